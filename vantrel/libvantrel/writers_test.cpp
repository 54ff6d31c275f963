/*
 * Feeds small hand-made frames through the image writers, decodes the bytes that come out and
 * checks what a viewer of the file would see. Encode is the common path: options, newImageWriter,
 * AddFrame for each frame, then Result, whose string goes to DecodePng, DecodeGif or DecodeWebp.
 * Frames hold premultiplied RGBA as the renderer gives it, while the decoded PNG and WebP pixels
 * carry straight alpha, so expected values differ from the input wherever alpha is below 255. The
 * remaining tests call the helpers below the writers directly: pixel conversion, fractions,
 * palette lookup and GIF delays.
 */
#include "vantrel/libvantrel/writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <iterator>

#include "vantrel/libvantrel/fraction.h"
#include "vantrel/testing/testing.h"

namespace vantrel::libvantrel {
namespace {

using testing::DecodeGif;
using testing::DecodePng;
using testing::DecodeWebp;
using testing::Fill;
using testing::PixelAt;

// The sides differ, so swapping width and height would show in the decoded sizes.
constexpr unsigned kW = 8, kH = 6;

// Takes a straight colour, since Fill does the premultiplying; with alpha 255 the bytes stay as
// given.
Frame Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return Frame{kW, kH, Fill(kW, kH, r, g, b, a)}; }

// A frame of premultiplied (127, 0, 0, 127) with a transparent top row.
Frame HalfRed() {
  Frame frame{kW, kH, std::vector<uint8_t>(4 * kW * kH, 0)};
  // Starts at byte 32, the first pixel of the second row, which leaves the 8 pixels of the top row
  // at zero.
  for (size_t i = 4 * kW; i < frame.pixels.size(); i += 4) {
    frame.pixels[i] = 127;
    frame.pixels[i + 3] = 127;
  }
  return frame;
}

// Takes the frames by value because AddFrame consumes them, so a test that encodes twice has to
// build its frames twice. The rate is fixed at 30 fps, from which the expected delays follow: 1/30
// s in APNG, 3 hundredths in GIF, 33 ms in WebP. AddFrame returns something that tests as false on
// success.
std::string Encode(std::string_view format, std::vector<Frame> frames, float quality = 75.0f) {
  auto options = NewConverterOptions();
  options->SetWebpQuality(quality);
  auto writer = newImageWriter(format, kW, kH, *options);
  EXPECT_TRUE(writer) << format;
  // A failed EXPECT does not stop the function, so a null writer has to be caught here before it
  // is used.
  if (!writer) return "";
  for (Frame& frame : frames) EXPECT_FALSE(writer->AddFrame(std::move(frame), 30)) << format;
  return writer->Result();
}

TEST(ImageFromBufferTest, TurnsRlottiesByteOrderIntoRgba) {
  // rlottie's 50 % red lies in memory as blue, green, red, alpha.
  std::vector<uint8_t> buffer = {0, 0, 127, 127, 30, 20, 10, 40};
  // Taken before the move, because the vector gives up its storage there; the pointer is only
  // compared afterwards.
  const uint8_t* before = buffer.data();
  Frame frame = imageFromBuffer(std::move(buffer), 2, 1);
  EXPECT_EQ(frame.pixels, (std::vector<uint8_t>{127, 0, 0, 127, 10, 20, 30, 40}));
  EXPECT_EQ(frame.pixels.data(), before) << "the buffer is moved, not copied";
  EXPECT_EQ(frame.Stride(), 8u);
}

// The division truncates: 64 * 255 / 128 is 127.5 and gives 127, and 30 * 255 / 40 is 191.25 and
// gives 191. GifPixels rounds instead, so the same pixel (64, 32, 0, 128) becomes (128, 64, 0) in
// a GIF. Alpha 0 gives four zeros whatever colour is stored.
TEST(UnpremultiplyTest, GivesStraightAlpha) {
  struct Case {
    std::vector<uint8_t> in, out;
  } cases[] = {
      {{127, 0, 0, 127}, {255, 0, 0, 127}},   {{64, 32, 0, 128}, {127, 63, 0, 128}},
      {{1, 0, 0, 2}, {127, 0, 0, 2}},         {{10, 20, 30, 40}, {63, 127, 191, 40}},
      {{9, 9, 9, 0}, {0, 0, 0, 0}},           {{1, 2, 3, 255}, {1, 2, 3, 255}},
      {{200, 0, 0, 100}, {255, 0, 0, 100}},  // c > a never comes from rlottie; clamped
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(4);
    Unpremultiply(c.in.data(), out.data(), 1);
    EXPECT_EQ(out, c.out);
  }
}

// The sums are formed in floating point, as delays are when identical frames merge, and the small
// fraction has to come back out: 2/15 + 1/30 is 5/30 and must give 1/6. Zero gives 0/1, so the
// denominator stays usable.
TEST(FractionTest, ContinuedFractionsWithinAThousandth) {
  struct Case {
    double value;
    uint64_t num, den;
  } cases[] = {
      {1.0 / 30 + 1.0 / 30, 1, 15}, {0.1, 1, 10}, {2.0 / 15 + 1.0 / 30, 1, 6}, {91.0 / 30, 91, 30},
      {0.5, 1, 2}, {3.0, 3, 1}, {0.0, 0, 1},
  };
  for (const Case& c : cases) {
    Fraction f = DecimalToFraction(c.value, 0.001);
    EXPECT_EQ(f.numerator, c.num) << c.value;
    EXPECT_EQ(f.denominator, c.den) << c.value;
  }
}

TEST(WritersTest, IdenticalFramesMerge) {
  // APNG: one record of 1/15, which is a plain PNG.
  testing::DecodedPng png = DecodePng(Encode("apng", [] {
    std::vector<Frame> f;
    f.push_back(HalfRed());
    f.push_back(HalfRed());
    return f;
  }()));
  // ASSERT rather than EXPECT, because after a failed decode the vectors read below may be empty.
  ASSERT_TRUE(png.ok) << png.error;
  // One record needs no animation chunks, so acTL and fcTL are absent and the merged delay is not
  // stored anywhere.
  EXPECT_EQ(png.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(png.frames.size(), 1u);

  // With a third, different frame the merged record shows its 1/15.
  std::vector<Frame> three;
  three.push_back(HalfRed());
  three.push_back(HalfRed());
  three.push_back(Solid(0, 0, 255, 255));
  testing::DecodedPng apng = DecodePng(Encode("apng", std::move(three)));
  ASSERT_TRUE(apng.ok) << apng.error;
  ASSERT_EQ(apng.controls.size(), 2u);
  EXPECT_EQ(apng.controls[0].delay_num, 1);
  EXPECT_EQ(apng.controls[0].delay_den, 15);

  std::vector<Frame> two;
  two.push_back(HalfRed());
  two.push_back(HalfRed());
  testing::DecodedGif gif = DecodeGif(Encode("gif", std::move(two)));
  ASSERT_TRUE(gif.ok) << gif.error;
  ASSERT_EQ(gif.frames.size(), 1u);
  // Each frame contributes its own truncated delay of 3 hundredths, and the run adds them up to 6.
  EXPECT_EQ(gif.frames[0].delay, 6);
  // A GIF of one image has nothing to repeat, so the loop extension is left out.
  EXPECT_FALSE(gif.has_netscape_loop);

  // A longer run accumulates through the stored fraction: 3/30 is 1/10.
  std::vector<Frame> run;
  // The stored delay goes 1/30, then 1/15, then 1/15 + 1/30 = 1/10, so an error in reducing the
  // intermediate sum would show in the last step.
  for (int i = 0; i < 3; ++i) run.push_back(HalfRed());
  run.push_back(Solid(0, 0, 255, 255));
  testing::DecodedPng longer = DecodePng(Encode("apng", std::move(run)));
  ASSERT_TRUE(longer.ok) << longer.error;
  ASSERT_EQ(longer.controls.size(), 2u);
  EXPECT_EQ(longer.controls[0].delay_num, 1);
  EXPECT_EQ(longer.controls[0].delay_den, 10);

  // The vector was moved from above; clear gives it a known empty state before it is filled again.
  two.clear();
  two.push_back(HalfRed());
  two.push_back(HalfRed());
  testing::DecodedWebp webp = DecodeWebp(Encode("webp", std::move(two)));
  ASSERT_TRUE(webp.ok) << webp.error;
  // libwebp merges the identical frames and, left with one, writes a still
  // image: no ANIM, no ANMF.
  EXPECT_EQ(webp.frame_count, 1u);
  ASSERT_FALSE(webp.chunks.empty());
  EXPECT_EQ(webp.chunks[0], "VP8X");
  EXPECT_EQ(std::count(webp.chunks.begin(), webp.chunks.end(), "ANMF"), 0);
  EXPECT_EQ(std::count(webp.chunks.begin(), webp.chunks.end(), "ANIM"), 0);
}

TEST(WritersTest, ThreeDifferentFramesAnimate) {
  // A lambda, because Encode consumes the frames and each of the three formats needs a fresh set.
  auto frames = [] {
    std::vector<Frame> f;
    f.push_back(Solid(255, 0, 0, 255));
    f.push_back(Solid(0, 255, 0, 255));
    f.push_back(Solid(0, 0, 255, 255));
    return f;
  };
  const std::vector<std::vector<int>> colors = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};

  testing::DecodedPng apng = DecodePng(Encode("apng", frames()));
  ASSERT_TRUE(apng.ok) << apng.error;
  // The first frame's pixels sit in IDAT, so plain PNG readers can show them; later frames use
  // fdAT.
  EXPECT_EQ(apng.chunks, (std::vector<std::string>{"IHDR", "acTL", "fcTL", "IDAT", "fcTL", "fdAT", "fcTL",
                                                    "fdAT", "IEND"}));
  EXPECT_EQ(apng.width, kW);
  EXPECT_EQ(apng.color_type, 6);
  EXPECT_EQ(apng.num_frames, 3u);
  EXPECT_EQ(apng.num_plays, 0u);
  ASSERT_EQ(apng.controls.size(), 3u);
  // fcTL and fdAT share one counter and IDAT has no number. The file therefore counts fcTL 0, fcTL
  // 1, fdAT 2, fcTL 3, fdAT 4, which splits into {2, 4} here and {0, 1, 3} for the controls.
  EXPECT_EQ(apng.fdat_sequences, (std::vector<uint32_t>{2, 4}));
  std::vector<uint32_t> fctl_sequences;
  for (const auto& c : apng.controls) fctl_sequences.push_back(c.sequence);
  EXPECT_EQ(fctl_sequences, (std::vector<uint32_t>{0, 1, 3}));
  for (size_t i = 0; i < 3; ++i) {
    const testing::PngFrameControl& c = apng.controls[i];
    EXPECT_EQ(c.width, kW);
    EXPECT_EQ(c.height, kH);
    EXPECT_EQ(c.x + c.y, 0u);
    EXPECT_EQ(c.delay_num, 1);
    EXPECT_EQ(c.delay_den, 30);
    // Dispose 1 clears the frame's area to transparent and blend 0 overwrites instead of
    // compositing, so each full-size frame stands alone and nothing of the previous one shines
    // through.
    EXPECT_EQ(c.dispose, 1);
    EXPECT_EQ(c.blend, 0);
    EXPECT_EQ(PixelAt(apng.frames[i], kW, 3, 3), colors[i]);
  }

  testing::DecodedGif gif = DecodeGif(Encode("gif", frames()));
  ASSERT_TRUE(gif.ok) << gif.error;
  EXPECT_EQ(gif.version, "GIF89a");
  EXPECT_EQ(gif.width, int(kW));
  EXPECT_TRUE(gif.has_netscape_loop);
  EXPECT_EQ(gif.loop_count, 0);
  EXPECT_EQ(gif.palette.size(), 4u);  // 3 colours, padded to a power of two
  ASSERT_EQ(gif.frames.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const testing::GifFrame& f = gif.frames[i];
    EXPECT_EQ(f.delay, 3);
    // Disposal 2 restores the background before the next image, which matters once frames have
    // transparent pixels.
    EXPECT_EQ(f.disposal, 2);
    // Opaque input needs no transparent entry, and -1 stands for none.
    EXPECT_EQ(f.transparent, -1);
    EXPECT_FALSE(f.has_local_map);
    // Index 10 is column 2 of the second row; the frames are solid, so any pixel would do.
    const uint32_t rgb = gif.palette.at(f.indices.at(10));
    EXPECT_EQ(rgb, uint32_t(colors[i][0] << 16 | colors[i][1] << 8 | colors[i][2]));
  }

  testing::DecodedWebp webp = DecodeWebp(Encode("webp", frames()));
  ASSERT_TRUE(webp.ok) << webp.error;
  EXPECT_EQ(webp.chunks, (std::vector<std::string>{"VP8X", "ANIM", "ANMF", "ANMF", "ANMF"}));
  EXPECT_EQ(webp.loop_count, 0u);
  EXPECT_EQ(webp.frame_count, 3u);
  ASSERT_EQ(webp.timestamps.size(), 3u);
  // The animation decoder reports when a frame ends, not when it starts, so the first value is 33
  // (1000 / 30 truncated) and the second 66.
  EXPECT_EQ(webp.timestamps[0], 33);
  EXPECT_EQ(webp.timestamps[1], 66);
  EXPECT_EQ(webp.durations[0], 33);
  EXPECT_EQ(webp.durations[1], 33);
  for (size_t i = 0; i < 3; ++i) {
    std::vector<int> got = PixelAt(webp.frames[i], kW, 3, 3);
    // Lossy coding may shift the colours a little, hence the margin of 8; alpha is expected to be
    // exact.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], colors[i][c], 8) << i;
    EXPECT_EQ(got[3], 255);
  }
}

TEST(WritersTest, HalfRedKeepsItsColourWhereThereIsAlpha) {
  // Premultiplied red 127 at alpha 127 is full red once divided out: 127 * 255 / 127 = 255.
  const std::vector<int> straight = {255, 0, 0, 127};
  for (std::string_view format : {"png", "apng"}) {
    std::vector<Frame> frames;
    frames.push_back(HalfRed());
    testing::DecodedPng png = DecodePng(Encode(format, std::move(frames)));
    ASSERT_TRUE(png.ok) << png.error;
    ASSERT_EQ(png.frames.size(), 1u);
    EXPECT_EQ(PixelAt(png.frames[0], kW, 2, 3), straight) << format;
    // Row 0 is the transparent top row, where colour as well as alpha must be zero.
    EXPECT_EQ(PixelAt(png.frames[0], kW, 2, 0), (std::vector<int>{0, 0, 0, 0})) << format;
  }

  std::vector<Frame> frames;
  frames.push_back(HalfRed());
  testing::DecodedWebp webp = DecodeWebp(Encode("webp", std::move(frames)));
  ASSERT_TRUE(webp.ok) << webp.error;
  std::vector<int> got = PixelAt(webp.frames.at(0), kW, 2, 3);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], straight[c], 8);
  EXPECT_EQ(got[3], 127);

  // GIF: alpha 127 is under half, so the square is transparent like the top
  // row; the palette holds no colour at all, only the transparent entry.
  frames.clear();
  frames.push_back(HalfRed());
  testing::DecodedGif gif = DecodeGif(Encode("gif", std::move(frames)));
  ASSERT_TRUE(gif.ok) << gif.error;
  ASSERT_EQ(gif.frames.size(), 1u);
  const testing::GifFrame& f = gif.frames[0];
  EXPECT_EQ(f.transparent, 0);
  for (uint8_t index : f.indices) ASSERT_EQ(index, 0);
}

// Sum of squared RGB differences.
int Distance(uint32_t a, uint32_t b) {
  // Both colours are 0xRRGGBB. The largest sum is 3 * 255 * 255 = 195075, well inside an int.
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = int((a >> shift) & 0xff) - int((b >> shift) & 0xff);
    sum += d * d;
  }
  return sum;
}

TEST(GifTranslucencyTest, PixelsUnderHalfAlphaAreTransparentTheOthersStraight) {
  struct Case {
    const char* name;
    uint8_t r, g, b, a;  // premultiplied, as rendered
    int want;            // 0xRRGGBB, or -1 for transparent
  } cases[] = {
      {"transparent", 0, 0, 0, 0, -1},
      {"alpha 127", 127, 0, 0, 127, -1},
      {"alpha 1", 1, 1, 1, 1, -1},
      {"alpha 128", 64, 32, 0, 128, 0x804000},  // 127.5 and 63.75 rounded
      {"opaque", 10, 20, 30, 255, 0x0a141e},
      {"straight differs", 78, 118, 157, 200, 0x6396c8},  // (99, 150, 200) at alpha 200
      {"clamped", 201, 0, 0, 200, 0xff0000},  // more than alpha never comes from rlottie
  };
  // The same cases run twice: alone, where each colour gets its own entry and must be exact, and
  // among so many others that entries are shared and only the nearest one can be asked for.
  for (bool many_colours : {false, true}) {
    SCOPED_TRACE(many_colours ? "with 400 other colours" : "alone");
    // One pixel per case, then (with many_colours) a ramp of opaque colours
    // that overfills the palette, so entries are shared.
    const unsigned width = many_colours ? 410 : std::size(cases);
    Frame frame{width, 1, std::vector<uint8_t>(4 * size_t{width}, 0)};
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      // The temporary array lives until the end of the full expression, so its iterator is still
      // valid while copy_n reads from it.
      std::copy_n(std::array<uint8_t, 4>{c.r, c.g, c.b, c.a}.begin(), 4, frame.pixels.begin() + 4 * i);
    }
    for (size_t i = std::size(cases); i < width; ++i) {
      // The product wraps at 256, so pixel 7 gets v = 259 - 256 = 3 and the colour (3, 252, 7).
      // The ramp repeats after 256 pixels; its 256 colours, the four opaque cases and the
      // transparent entry together exceed a palette of 256.
      const uint8_t v = static_cast<uint8_t>(i * 37);
      std::copy_n(std::array<uint8_t, 4>{v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(i), 255}.begin(),
                  4, frame.pixels.begin() + 4 * i);
    }
    auto options = NewConverterOptions();
    auto writer = newImageWriter("gif", width, 1, *options);
    ASSERT_FALSE(writer->AddFrame(std::move(frame), 30));
    testing::DecodedGif gif = DecodeGif(writer->Result());
    ASSERT_TRUE(gif.ok) << gif.error;
    ASSERT_EQ(gif.frames.size(), 1u);
    const testing::GifFrame& f = gif.frames[0];
    ASSERT_GE(f.transparent, 0);
    if (many_colours) {
      EXPECT_EQ(gif.palette.size(), 256u) << "more colours than entries";
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      const int index = f.indices.at(i);
      if (c.want < 0) {
        EXPECT_EQ(index, f.transparent) << c.name;
        continue;
      }
      // An opaque pixel that landed on the transparent entry would vanish in a viewer, however
      // close that entry's colour is.
      ASSERT_NE(index, f.transparent) << c.name;
      // The colour written is the palette's nearest to the straight colour.
      int best = INT32_MAX;
      // The search goes over the decoded palette and compares distances, not indices, so two
      // entries at the same distance are both accepted.
      for (int e = 0; e < int(gif.palette.size()); ++e) {
        if (e != f.transparent) best = std::min(best, Distance(gif.palette[e], uint32_t(c.want)));
      }
      EXPECT_EQ(Distance(gif.palette.at(index), uint32_t(c.want)), best) << c.name;
      if (!many_colours) {
        EXPECT_EQ(gif.palette.at(index), uint32_t(c.want)) << c.name;
      }
    }
  }
}

TEST(GifTranslucencyTest, FramesAreComparedAsRendered) {
  // Two frames that differ only under half alpha look the same in the GIF,
  // but they are not the same frame: both are kept, each with its delay.
  Frame first = Solid(0, 0, 255, 255);
  Frame second = Solid(0, 0, 255, 255);
  // Only pixel 0 differs. It is (0, 0, 255, 0) in the first frame and (100, 0, 255, 100) in the
  // second, and both alphas are under 128, so both turn into the transparent entry. Comparing
  // after that conversion would merge the frames into one.
  first.pixels[3] = 0;
  second.pixels[0] = second.pixels[3] = 100;
  std::vector<Frame> frames;
  frames.push_back(std::move(first));
  frames.push_back(std::move(second));
  testing::DecodedGif gif = DecodeGif(Encode("gif", std::move(frames)));
  ASSERT_TRUE(gif.ok) << gif.error;
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[0].indices, gif.frames[1].indices);
  EXPECT_EQ(gif.frames[0].indices.at(0), gif.frames[0].transparent);
}

TEST(WritersTest, AllTransparentGifHasTwoEntries) {
  std::vector<Frame> frames;
  frames.push_back(Solid(0, 0, 0, 0));
  testing::DecodedGif gif = DecodeGif(Encode("gif", std::move(frames)));
  ASSERT_TRUE(gif.ok) << gif.error;
  // The transparent entry is the only one used, but a GIF colour table has at least two, so it is
  // padded.
  EXPECT_EQ(gif.palette.size(), 2u);
  ASSERT_EQ(gif.frames.size(), 1u);
  EXPECT_EQ(gif.frames[0].transparent, 0);
  for (uint8_t index : gif.frames[0].indices) ASSERT_EQ(index, 0);
}

TEST(WritersTest, NothingAddedGivesEmptyResults) {
  for (std::string_view format : {"apng", "gif", "png", "webp"}) {
    // The braces pass no frames, so Result is called on a writer that never saw AddFrame and must
    // give an empty string for each format.
    EXPECT_EQ(Encode(format, {}), "") << format;
  }
  auto options = NewConverterOptions();
  // An unknown format name gives a null writer, which is what Encode checks for.
  EXPECT_FALSE(newImageWriter("jpeg", kW, kH, *options));
  EXPECT_FALSE(newImageWriter("png", kW, kH, *options)->SupportsAnimation());
}

TEST(WritersTest, WebpQualityReachesTheEncoder) {
  auto frames = [] {
    std::vector<Frame> f;
    Frame noisy{kW, kH, {}};
    for (unsigned i = 0; i < kW * kH; ++i) {
      // The products wrap at 256 and scatter the colours. A flat picture could compress to the
      // same bytes at both qualities, and the comparison would then prove nothing.
      noisy.pixels.insert(noisy.pixels.end(), {uint8_t(i * 37), uint8_t(i * 91), uint8_t(i * 13), 255});
    }
    f.push_back(std::move(noisy));
    return f;
  };
  EXPECT_NE(Encode("webp", frames(), 10.0f), Encode("webp", frames(), 95.0f));
}

TEST(GifPaletteTest, NearestEntryUsesSixteenBitQuarterSquares) {
  // Tied at 4 under 8-bit squared differences; 66049 against 66048 here.
  const Rgba pixel{0, 0, 0, 2};
  // Widening multiplies by 257. Entry (2, 0, 0, 2) is off by 514 in red: 514 * 514 / 4 = 66049.
  // Entry (1, 1, 1, 3) is off by 257 in four channels: 66049 / 4 is floored to 16512, and four of
  // these make 66048, so it wins. The next line swaps the entries to show that position plays no
  // part.
  EXPECT_EQ(NearestPaletteIndex({{2, 0, 0, 2}, {1, 1, 1, 3}}, pixel), 1u);
  EXPECT_EQ(NearestPaletteIndex({{1, 1, 1, 3}, {2, 0, 0, 2}}, pixel), 0u);
  // Both later entries match exactly, and the first of them is taken.
  EXPECT_EQ(NearestPaletteIndex({{9, 9, 9, 9}, {5, 5, 5, 5}, {5, 5, 5, 5}}, Rgba{5, 5, 5, 5}), 1u);
}

TEST(GifPaletteTest, CacheKeyLeavesOutAlphaButKeepsEveryColour) {
  const Palette palette = {{100, 0, 0, 100}, {100, 0, 0, 255}, {0, 0, 10, 255}, {0, 0, 20, 255},
                           {0, 10, 0, 255},  {0, 20, 0, 255}};
  // Same RGB, alpha 100 then 255: the second pixel reuses the first's index.
  Frame alpha{2, 1, {100, 0, 0, 100, 100, 0, 0, 255}};
  PaletteMapper mapper(palette, false, 0);
  EXPECT_EQ(mapper.Map(alpha), (std::vector<uint8_t>{0, 0}));

  Frame reversed{2, 1, {100, 0, 0, 255, 100, 0, 0, 100}};
  // A new mapper, because the first one already remembers index 0 for this red.
  PaletteMapper fresh(palette, false, 0);
  EXPECT_EQ(fresh.Map(reversed), (std::vector<uint8_t>{1, 1}));

  Frame blue_green{4, 1, {0, 0, 10, 255, 0, 0, 20, 255, 0, 10, 0, 255, 0, 20, 0, 255}};
  // The four colours differ only in green or blue, so a key that lost or mixed these channels
  // would return an earlier pixel's index.
  EXPECT_EQ(fresh.Map(blue_green), (std::vector<uint8_t>{2, 3, 4, 5}));
}

TEST(GifPaletteTest, DelaysAreTruncatedHundredths) {
  EXPECT_EQ(GifFrameDelay(30), 3u);
  // Integer division on both sides: 7 fps gives 14, 30 gives 3 and 50 gives 2.
  for (unsigned fps = 1; fps <= 50; ++fps) EXPECT_EQ(GifFrameDelay(fps), 100 / fps) << fps;
}

}  // namespace
}  // namespace vantrel::libvantrel
