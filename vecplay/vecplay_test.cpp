/*
 * Loads small JSON animations through the binding into the real rlottie and checks what comes
 * back: sizes, frame counts, rates, rendered pixels and refused loads. Most expected numbers
 * follow from the header fields and the square's geometry in the JSON texts. The remaining tests
 * cover the binding's own rules, which are the buffer checks made before rendering and the
 * ownership of the handle across moves and early release.
 */
#include "vecplay/vecplay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/panic.h"

namespace vecplay {
namespace {

// A 64x48 animation at 60 fps with 60 frames: a 16x16 square of 50 % red
// moving from x 8-23 (frame 0) to x 40-55 (frame 59), y 16-31.
const std::string kMovingSquare = R"({"v":"5.5.2","fr":60,"ip":0,"op":60,"w":64,"h":48,"nm":"t","ddd":0,"assets":[],
 "layers":[{"ddd":0,"ind":1,"ty":4,"nm":"rect","sr":1,
   "ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},
         "p":{"a":1,"k":[{"t":0,"s":[16,24,0],"i":{"x":[0.5],"y":[0.5]},"o":{"x":[0.5],"y":[0.5]}},{"t":59,"s":[48,24,0]}]},
         "a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},
   "ao":0,
   "shapes":[{"ty":"gr","nm":"g","it":[
        {"ty":"rc","d":1,"s":{"a":0,"k":[16,16]},"p":{"a":0,"k":[0,0]},"r":{"a":0,"k":0},"nm":"r"},
        {"ty":"fl","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":50},"r":1,"nm":"f"},
        {"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},"o":{"a":0,"k":100},"sk":{"a":0,"k":0},"sa":{"a":0,"k":0}}
     ]}],
   "ip":0,"op":60,"st":0,"bm":0}]})";

// A header-only animation: no layers, so every frame is fully transparent.
std::string Empty(const std::string& fields) {
  // The fields are spliced in between two commas, so they must come without a leading or trailing
  // one.
  return R"({"v":"5.5.2",)" + fields + R"(,"ddd":0,"assets":[],"layers":[]})";
}

// Reads one pixel as a native-endian word, for rows of exactly 4 * width bytes with no padding.
// The copy avoids reading bytes through a uint32_t pointer; x and y are not checked.
uint32_t WordAt(const std::vector<uint8_t>& buffer, size_t width, size_t x, size_t y) {
  uint32_t word;
  std::memcpy(&word, buffer.data() + 4 * (y * width + x), 4);
  return word;
}

TEST(VecplayTest, LoadsTheMovingSquare) {
  LottieAnimation animation = LottieAnimationFromData(kMovingSquare, "", "");
  ASSERT_TRUE(animation);
  AnimationSize size = LottieAnimationGetSize(animation);
  EXPECT_EQ(size.width, 64u);
  EXPECT_EQ(size.height, 48u);
  EXPECT_EQ(LottieAnimationGetFramerate(animation), 60.0);
  EXPECT_EQ(LottieAnimationGetTotalframe(animation), 60u);

  // The expected frames fit pos * 59 with the fraction dropped, 59 being the last frame: 0.5 gives
  // 29.5, so 29, and 0.99 gives 58.41, so 58.
  struct { float pos; size_t frame; } positions[] = {{0.0f, 0}, {0.5f, 29}, {0.99f, 58}, {1.0f, 59}};
  for (const auto& p : positions) {
    EXPECT_EQ(LottieAnimationGetFrameAtPos(animation, p.pos), p.frame) << "pos " << p.pos;
  }
}

TEST(VecplayTest, RendersPremultipliedWordsInBlueGreenRedAlphaOrder) {
  LottieAnimation animation = LottieAnimationFromData(kMovingSquare, "", "");
  ASSERT_TRUE(animation);
  std::vector<uint8_t> buffer(64 * 48 * 4);
  ASSERT_TRUE(LottieAnimationRender(animation, 0, buffer, 64, 48, 64 * 4));
  for (size_t y = 0; y < 48; ++y) {
    for (size_t x = 0; x < 64; ++x) {
      bool inside = x >= 8 && x <= 23 && y >= 16 && y <= 31;
      // Half of 255 rounds down to 127, or 0x7f. Premultiplying scales full red by the same alpha,
      // so alpha and red are both 0x7f. The assertion ends the test at the first wrong pixel
      // instead of reporting up to 3072 of them.
      ASSERT_EQ(WordAt(buffer, 64, x, y), inside ? 0x7f7f0000u : 0u) << x << "," << y;
    }
  }
  const uint8_t* pixel = buffer.data() + 4 * (16 * 64 + 8);
  EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{0, 0, 127, 127}));

  // The buffer still holds frame 0, where the pixel at (16, 24) was red. Finding 0 there
  // afterwards shows that rendering replaces the old contents and does not draw over them.
  ASSERT_TRUE(LottieAnimationRender(animation, 59, buffer, 64, 48, 64 * 4));
  EXPECT_EQ(WordAt(buffer, 64, 40, 24), 0x7f7f0000u);
  EXPECT_EQ(WordAt(buffer, 64, 55, 24), 0x7f7f0000u);
  EXPECT_EQ(WordAt(buffer, 64, 16, 24), 0u);
}

TEST(VecplayTest, RefusesBuffersThatCannotHoldTheFrame) {
  LottieAnimation animation = LottieAnimationFromData(kMovingSquare, "", "");
  ASSERT_TRUE(animation);
  std::vector<uint8_t> empty;
  EXPECT_FALSE(LottieAnimationRender(animation, 0, empty, 64, 48, 256));
  // One byte short of 12288: 12287 / 48 rounds down to 255, which is below the 256 bytes of a
  // line. The 0xaa filling would show a write to the first byte.
  std::vector<uint8_t> short_buffer(64 * 48 * 4 - 1, 0xaa);
  EXPECT_FALSE(LottieAnimationRender(animation, 0, short_buffer, 64, 48, 256));
  EXPECT_EQ(short_buffer.front(), 0xaa) << "rlottie must not have been called";
  std::vector<uint8_t> buffer(64 * 48 * 4);
  // 48 lines of 255 bytes fit in the buffer, so only the width check can refuse this call.
  EXPECT_FALSE(LottieAnimationRender(animation, 0, buffer, 64, 48, 255)) << "line too short";
  // The buffer size divided by this height is 0, so a line of 256 bytes is refused without the
  // product ever being computed.
  EXPECT_FALSE(LottieAnimationRender(animation, 0, buffer, 64, SIZE_MAX / 8, 256)) << "overflow";
}

TEST(VecplayTest, InvalidJsonGivesNoHandle) {
  // The last input is well-formed JSON whose "ip" lies after its "op". Equal values are a
  // different case: they load and report 0 frames, as the next test shows.
  const std::string inputs[] = {
      "{}",
      "not json",
      kMovingSquare.substr(0, kMovingSquare.size() / 2),
      Empty(R"("fr":60,"ip":10,"op":5,"w":8,"h":8)"),
  };
  for (const std::string& json : inputs) {
    EXPECT_FALSE(LottieAnimationFromData(json, "", "")) << json;
  }
}

TEST(VecplayTest, OddHeadersLoadAndReportWhatTheySay) {
  // Loading succeeds for each of these, so a caller that divides by the rate or allocates from the
  // size has to check the values itself. With "ip" at 0, the frame count equals "op", even at
  // 1000000000.
  struct Case {
    std::string fields;
    size_t width, height, frames;
    double rate;
  } cases[] = {
      {R"("fr":60,"ip":0,"op":60,"w":8,"h":8)", 8, 8, 60, 60},
      {R"("fr":0,"ip":0,"op":60,"w":8,"h":8)", 8, 8, 60, 0},
      {R"("fr":-5,"ip":0,"op":60,"w":8,"h":8)", 8, 8, 60, -5},
      {R"("fr":60,"ip":0,"op":0,"w":8,"h":8)", 8, 8, 0, 60},
      {R"("fr":60,"ip":0,"op":60,"w":0,"h":8)", 0, 8, 60, 60},
      {R"("fr":60,"ip":0,"op":60,"w":100000,"h":100000)", 100000, 100000, 60, 60},
      {R"("fr":60,"ip":0,"op":60,"w":-5,"h":8)", static_cast<size_t>(-5), 8, 60, 60},
      {R"("fr":60,"ip":0,"op":1000000000,"w":8,"h":8)", 8, 8, 1000000000, 60},
  };
  for (const Case& c : cases) {
    LottieAnimation animation = LottieAnimationFromData(Empty(c.fields), "", "");
    ASSERT_TRUE(animation) << c.fields;
    AnimationSize size = LottieAnimationGetSize(animation);
    EXPECT_EQ(size.width, c.width) << c.fields;
    EXPECT_EQ(size.height, c.height) << c.fields;
    EXPECT_EQ(LottieAnimationGetTotalframe(animation), c.frames) << c.fields;
    EXPECT_EQ(LottieAnimationGetFramerate(animation), c.rate) << c.fields;
  }
}

TEST(VecplayTest, AnimationsLoadedWithEmptyKeysKeepTheirOwnSizes) {
  // Both loads share the empty key, so a cache that went by key alone would give the second
  // animation the first one's size. The pass without the setting must come first, because the
  // cache size is process-wide and stays 0 after the second pass.
  for (bool configure : {false, true}) {
    if (configure) LottieConfigureModelCacheSize(0);
    LottieAnimation first = LottieAnimationFromData(Empty(R"("fr":30,"ip":0,"op":10,"w":10,"h":20)"), "", "");
    LottieAnimation second = LottieAnimationFromData(Empty(R"("fr":30,"ip":0,"op":10,"w":30,"h":40)"), "", "");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(LottieAnimationGetSize(first).width, 10u);
    EXPECT_EQ(LottieAnimationGetSize(second).width, 30u);
    EXPECT_EQ(LottieAnimationGetSize(second).height, 40u);
  }
}

TEST(VecplayTest, DestroyEmptiesTheOwnerAndLaterUseFaults) {
  LottieAnimation animation = LottieAnimationFromData(kMovingSquare, "", "");
  ASSERT_TRUE(animation);
  // The move empties the source, so the handle has one owner when it is destroyed. The later query
  // panics in Handle() before rlottie could receive a null pointer.
  LottieAnimation moved = std::move(animation);
  EXPECT_FALSE(animation);
  LottieAnimationDestroy(moved);
  EXPECT_FALSE(moved);
  EXPECT_THROW((void)LottieAnimationGetTotalframe(moved), base::Panic);
}

}  // namespace
}  // namespace vecplay
