/*
 * Checks the conversion from compressed sticker to image bytes by decoding the results and
 * comparing pixels, frame counts, delays and error texts. Small generated stickers give exact
 * expected values, while the example sticker and a folder of real animations, where present, cover
 * richer drawings. A plain serial conversion serves as the reference for the threaded one, whose
 * bytes must match it at 1, 2 and 8 workers. Further tests inject failures at chosen frames and
 * bound the peak memory of a large animation.
 */
#include "vantrel/libvantrel/convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <unistd.h>
#include <numeric>
#include <set>

#include "vantrel/libvantrel/gzip.h"
#include "vantrel/libvantrel/imagewriter.h"
#include "vantrel/libvantrel/limits.h"
#include "vantrel/testing/peak_memory.h"
#include "vantrel/testing/testing.h"
#include "vecplay/vecplay.h"

namespace vantrel::libvantrel {
namespace {

using testing::Gzip;
using testing::PixelAt;
using testing::SquareJson;
using testing::SquareOptions;

// Compresses the JSON first, because the conversion accepts gzip data and not bare JSON. Apart
// from the format the options keep their defaults.
base::Result<std::string> Convert(const std::string& json, std::string_view format) {
  auto options = NewConverterOptions();
  options->SetExtension(std::string(format));
  return ImportFromData(Gzip(json), *options);
}

std::string ConvertOk(const std::string& json, std::string_view format) {
  auto [bytes, err] = Convert(json, format);
  // A fatal assertion needs a function returning void, so this one records the failure and goes
  // on. The caller then gets empty bytes, which its own decoding check has to catch.
  EXPECT_FALSE(err) << format << ": " << err.Text();
  return bytes;
}

// The names of the .json files in `folder`, sorted; a failure when none.
std::vector<std::string> JsonFiles(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      // Asking for more than five characters leaves out a file named just ".json" and keeps the
      // start passed to substr from wrapping below zero.
      if (name.size() > 5 && name.substr(name.size() - 5) == ".json") names.push_back(name);
    }
    closedir(dir);
  }
  // readdir promises no order, so sorting makes the tests visit the animations in the same order
  // on every machine.
  std::sort(names.begin(), names.end());
  // Without this an empty folder would let the tests that loop over it pass without converting
  // anything.
  EXPECT_FALSE(names.empty()) << folder;
  return names;
}

// GIF delays count hundredths of a second, so the sum is the length of the whole animation in that
// unit.
int TotalGifDelay(const testing::DecodedGif& gif) {
  int total = 0;
  for (const auto& f : gif.frames) total += f.delay;
  return total;
}

// Three seconds at 30 per second would be 90 samples in exact arithmetic. The float sum of 90
// steps stays just below 3, so one more time is taken and 91 come out; two seconds give 61 in the
// same way. One second gives the plain 30.
TEST(ConvertTest, SamplesAtThirtyPerSecondInFloatSteps) {
  struct Case {
    std::string fr, op;
    size_t samples;
  } cases[] = {{"60", "60", 30}, {"60", "180", 91}, {"60", "120", 61}};
  for (const Case& c : cases) {
    const float duration = std::stof(c.op) / std::stof(c.fr);
    EXPECT_EQ(SampleTimes(duration, 1.0f / 30, kMaxSampledFrames).size(), c.samples) << c.op;
    SquareOptions square;
    square.fr = c.fr;
    square.op = c.op;
    testing::DecodedGif gif = testing::DecodeGif(ConvertOk(SquareJson(square), "gif"));
    ASSERT_TRUE(gif.ok) << gif.error;
    // A step of 1/30 s is 3.33 hundredths, which a GIF stores as 3. Equal frames may be merged
    // into one with a longer delay, so the test compares the sum and not the number of frames: 91
    // samples give 273.
    EXPECT_EQ(TotalGifDelay(gif), int(3 * c.samples)) << "every sample adds 3 cs, merged or not";
  }
  // The first time, 0, is not below a duration of 0, so there is no sample at all.
  EXPECT_TRUE(SampleTimes(0.0f, 1.0f / 30, kMaxSampledFrames).empty());
  // An endless duration stops at one time more than the bound of 10. That extra entry is how the
  // caller recognises that there were too many.
  EXPECT_EQ(SampleTimes(INFINITY, 1.0f / 30, 10).size(), 11u);
}

TEST(ConvertTest, TranslucentSquareInEveryFormat) {
  const std::string json = SquareJson();
  // The colour is straight, not premultiplied: red stays 255 at alpha 127, where a premultiplied
  // pixel would hold about 127.
  const std::vector<int> straight = {255, 0, 0, 127};

  testing::DecodedPng png = testing::DecodePng(ConvertOk(json, "png"));
  ASSERT_TRUE(png.ok) << png.error;
  // The exact chunk list shows that a still PNG carries no animation chunks.
  EXPECT_EQ(png.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(png.width, 64u);
  EXPECT_EQ(png.height, 48u);
  // The frame at position 0: the square at x 8-23.
  EXPECT_EQ(PixelAt(png.frames.at(0), 64, 8, 16), straight);
  // Pixel (23, 31) is the last one inside the square, and x 24 in the next check is the first
  // outside, so an edge shifted by one pixel is noticed.
  EXPECT_EQ(PixelAt(png.frames.at(0), 64, 23, 31), straight);
  EXPECT_EQ(PixelAt(png.frames.at(0), 64, 24, 16), (std::vector<int>{0, 0, 0, 0}));

  testing::DecodedPng apng = testing::DecodePng(ConvertOk(json, "apng"));
  ASSERT_TRUE(apng.ok) << apng.error;
  EXPECT_EQ(apng.num_frames, 30u);
  EXPECT_EQ(apng.controls.size(), 30u);
  EXPECT_EQ(PixelAt(apng.frames.at(0), 64, 8, 16), straight);

  testing::DecodedWebp webp = testing::DecodeWebp(ConvertOk(json, "webp"));
  ASSERT_TRUE(webp.ok) << webp.error;
  EXPECT_EQ(webp.frame_count, 30u);
  std::vector<int> pixel = PixelAt(webp.frames.at(0), 64, 12, 20);
  // WebP colours may differ by up to 8 per channel, but the alpha has to be exact.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], straight[c], 8);
  EXPECT_EQ(pixel[3], 127);

  // GIF: 50 % opacity is alpha 127, under half, so the square is as
  // transparent as the rest; at 60 % it is opaque in its straight red.
  testing::DecodedGif gif = testing::DecodeGif(ConvertOk(json, "gif"));
  ASSERT_TRUE(gif.ok) << gif.error;
  ASSERT_EQ(gif.frames.size(), 30u);
  for (const auto& f : gif.frames) {
    ASSERT_GE(f.transparent, 0);
    // The count equals the whole canvas, 64 * 48 = 3072 pixels, so not one pixel of the square is
    // drawn.
    EXPECT_EQ(std::count(f.indices.begin(), f.indices.end(), f.transparent), 64 * 48);
    // Disposal 2 clears the frame's area before the next one. Otherwise the transparent pixels of
    // a later frame would let the earlier square show through.
    EXPECT_EQ(f.disposal, 2);
  }
  SquareOptions sixty;
  sixty.opacity = 60;
  testing::DecodedGif opaque = testing::DecodeGif(ConvertOk(SquareJson(sixty), "gif"));
  ASSERT_TRUE(opaque.ok) << opaque.error;
  const testing::GifFrame& first = opaque.frames.at(0);
  ASSERT_GE(first.transparent, 0);
  // Pixel 0 is the top left corner, outside the square, so it has to use the transparent entry.
  EXPECT_EQ(first.indices.at(0), first.transparent);
  // Index 20 * 64 + 12 = 1292 is the pixel at x 12, y 20, inside the square of the first frame.
  EXPECT_EQ(opaque.palette.at(first.indices.at(20 * 64 + 12)), 0xff0000u);
  // The frames share one palette, so the transparent entry must have the same index in all of
  // them.
  for (const auto& f : opaque.frames) EXPECT_EQ(f.transparent, first.transparent);
}

TEST(ConvertTest, OneFrameGivesStillImages) {
  SquareOptions square;
  // With an end frame of 1 the animation is so short that time 0 is its single sample.
  square.op = "1";
  const std::string json = SquareJson(square);
  testing::DecodedPng apng = testing::DecodePng(ConvertOk(json, "apng"));
  ASSERT_TRUE(apng.ok) << apng.error;
  // An APNG with one frame is written as an ordinary PNG, without the animation control chunk or
  // frame controls.
  EXPECT_FALSE(apng.has_actl);
  EXPECT_TRUE(apng.controls.empty());
  testing::DecodedGif gif = testing::DecodeGif(ConvertOk(json, "gif"));
  ASSERT_TRUE(gif.ok) << gif.error;
  EXPECT_EQ(gif.frames.size(), 1u);
  // A loop extension makes sense only with several frames, so it must be absent here.
  EXPECT_FALSE(gif.has_netscape_loop);
  testing::DecodedWebp webp = testing::DecodeWebp(ConvertOk(json, "webp"));
  ASSERT_TRUE(webp.ok) << webp.error;
  EXPECT_EQ(webp.frame_count, 1u);
}

TEST(ConvertTest, OpaqueStickersHaveNoTransparentGifEntry) {
  SquareOptions square;
  square.opaque_backdrop = true;
  square.opacity = 100;
  testing::DecodedGif gif = testing::DecodeGif(ConvertOk(SquareJson(square), "gif"));
  ASSERT_TRUE(gif.ok) << gif.error;
  // The decoder gives -1 for a frame without a transparent index. The backdrop covers the canvas,
  // so no palette entry may be spent on transparency.
  for (const auto& f : gif.frames) EXPECT_EQ(f.transparent, -1);
}

TEST(ConvertTest, FourHundredColoursGiveAFullTableOfSourceColours) {
  const std::string json = testing::ColorGridJson();
  testing::DecodedPng png = testing::DecodePng(ConvertOk(json, "png"));
  ASSERT_TRUE(png.ok) << png.error;
  std::set<uint32_t> source;
  const auto& rgba = png.frames.at(0);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    // Only fully opaque pixels count as source colours. They are packed as 0xRRGGBB, the layout of
    // the decoded palette, so that the two sets can be compared.
    if (rgba[i + 3] == 255) source.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
  }
  // The grid must really hold more than the 256 colours a GIF palette can, or no colour would have
  // to be dropped and the test would show nothing.
  EXPECT_EQ(source.size(), 400u);

  testing::DecodedGif gif = testing::DecodeGif(ConvertOk(json, "gif"));
  ASSERT_TRUE(gif.ok) << gif.error;
  EXPECT_EQ(gif.palette.size(), 256u);
  ASSERT_EQ(gif.frames.size(), 1u);
  EXPECT_EQ(gif.frames[0].transparent, -1) << "the grid covers the whole canvas";
  std::set<uint32_t> entries(gif.palette.begin(), gif.palette.end());
  // 256 distinct entries mean that none is wasted on a repeat. The loop below then checks that
  // each is a colour of the picture and not an average of several.
  EXPECT_EQ(entries.size(), 256u);
  for (uint32_t entry : entries) EXPECT_TRUE(source.count(entry)) << std::hex << entry;
}

TEST(ConvertTest, FailuresAndLimits) {
  // A side of 4096 is still accepted, so this sticker reaches the memory check. One frame takes
  // 4096 * 4096 * 4 = 67108864 bytes, and the 30 samples of one second need 2013265920, above the
  // bound of 1073741824.
  const std::string big_empty =
      testing::EmptyJson(R"("fr":60,"ip":0,"op":60,"w":4096,"h":4096)");
  // Some rows aim at integer traps. A canvas of 65536 by 65536 has 2^32 pixels, which is 0 in 32
  // bits, so the sides must be checked before they are multiplied. A width of -5 arrives as an
  // unsigned 64-bit number, 2^64 - 5, and is refused as too large. The rate 1e300 is finite as a
  // double but does not fit a float.
  struct Case {
    std::string name;
    std::string data;  // already gzipped
    std::string format;
    std::string text;
  } cases[] = {
      {"empty", "", "png", "Failed to create gzip reader:EOF"},
      {"short", "\x1f\x8b", "png", "Failed to create gzip reader:unexpected EOF"},
      {"not gzip", "{\"v\":\"5.5.2\"}", "png", "Failed to create gzip reader:gzip: invalid header"},
      {"cut", Gzip(SquareJson()).substr(0, 40), "png", "Failed to read gzip archive"},
      {"not lottie", Gzip("not json"), "png", "Failed to import lottie animation data"},
      {"unknown format", Gzip(SquareJson()), "jpeg", "Failed create imagewriter"},
      {"huge canvas", Gzip(testing::EmptyJson(R"("fr":60,"ip":0,"op":60,"w":100000,"h":100000)")), "png",
       "Unsupported animation size: 100000x100000"},
      {"wrapping canvas", Gzip(testing::EmptyJson(R"("fr":60,"ip":0,"op":60,"w":65536,"h":65536)")), "gif",
       "Unsupported animation size: 65536x65536"},
      {"too wide", Gzip(testing::EmptyJson(R"("fr":60,"ip":0,"op":60,"w":4097,"h":8)")), "webp",
       "Unsupported animation size: 4097x8"},
      {"no width", Gzip(testing::EmptyJson(R"("fr":60,"ip":0,"op":60,"w":0,"h":8)")), "apng",
       "Unsupported animation size: 0x8"},
      {"negative width", Gzip(testing::EmptyJson(R"("fr":60,"ip":0,"op":60,"w":-5,"h":8)")), "png",
       "Unsupported animation size: 18446744073709551611x8"},
      {"rate 0", Gzip(testing::EmptyJson(R"("fr":0,"ip":0,"op":60,"w":8,"h":8)")), "gif",
       "Unsupported animation frame rate"},
      {"rate -5", Gzip(testing::EmptyJson(R"("fr":-5,"ip":0,"op":60,"w":8,"h":8)")), "png",
       "Unsupported animation frame rate"},
      {"rate 1e300", Gzip(testing::EmptyJson(R"("fr":1e300,"ip":0,"op":60,"w":8,"h":8)")), "png",
       "Unsupported animation frame rate"},
      {"no frames", Gzip(testing::EmptyJson(R"("fr":60,"ip":0,"op":0,"w":8,"h":8)")), "png",
       "Animation has no frames"},
      {"no frames gif", Gzip(testing::EmptyJson(R"("fr":60,"ip":0,"op":0,"w":8,"h":8)")), "gif",
       "Animation has no frames"},
      {"endless", Gzip(testing::EmptyJson(R"("fr":60,"ip":0,"op":1000000000,"w":8,"h":8)")), "apng",
       "Animation needs more than 3000 frames"},
      {"frame memory gif", Gzip(big_empty), "gif", "Animation frames exceed 1073741824 bytes"},
  };
  for (const Case& c : cases) {
    auto options = NewConverterOptions();
    options->SetExtension(c.format);
    auto [bytes, err] = ImportFromData(c.data, *options);
    EXPECT_EQ(err.Text(), c.text) << c.name;
    // A failure must not hand over partly built bytes next to its text.
    EXPECT_EQ(bytes, "") << c.name;
  }
}

TEST(ConvertTest, HugeInputsStopEarly) {
  auto options = NewConverterOptions();
  // A gzip bomb: 64 MiB + 1 zero bytes in about 65 KB.
  const std::string bomb = Gzip(std::string(kMaxAnimationDataBytes + 1, '\0'));
  // The compressed size is far below the data limit, so the refusal that follows can come only
  // from counting bytes during decompression.
  EXPECT_LT(bomb.size(), 100000u);
  EXPECT_EQ(ImportFromData(bomb, *options).err.Text(), "Animation data exceeds 67108864 bytes");
  // These bytes are not gzip at all. The size error, in place of a header error, shows that the
  // length is checked before decompression starts.
  const std::string big(kMaxAnimationDataBytes + 1, 'x');
  EXPECT_EQ(ImportFromData(big, *options).err.Text(), "Animation data exceeds 67108864 bytes");
}

// The sparse file has its full length but takes almost no disk space. Its text is the plain size
// error, without the prefix for a failed open, because reading itself succeeds and merely stops
// past the limit.
TEST(ConvertTest, LargeFilesAreReadOnlyUpToTheLimit) {
  char path[] = "/tmp/vantrel_large_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // A sparse file one byte over the limit.
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(kMaxAnimationDataBytes + 1)), 0);
  close(fd);
  auto options = NewConverterOptions();
  EXPECT_EQ(ImportFromFile(path, *options).err.Text(), "Animation data exceeds 67108864 bytes");
  unlink(path);
}

// A rate of 100 is valid although sampling stops at 50 per second: the conversion caps it and does
// not refuse it. NaN and infinity need their own rows, since infinity would pass a plain test for
// a scale above 0.
TEST(ConvertTest, OptionsAreChecked) {
  const std::string data = Gzip(SquareJson());
  struct Case {
    unsigned fps;
    float scale;
    bool valid;
  } cases[] = {{0, 1.0f, false}, {30, 0.0f, false}, {30, -1.0f, false}, {30, NAN, false},
               {30, INFINITY, false}, {1, 1.0f, true}, {100, 0.5f, true}};
  for (const Case& c : cases) {
    auto options = NewConverterOptions();
    options->SetFPS(c.fps);
    options->SetScale(c.scale);
    auto [bytes, err] = ImportFromData(data, *options);
    if (c.valid) {
      EXPECT_FALSE(err) << err.Text();
    } else {
      EXPECT_EQ(err.Text(), "Invalid converter options") << c.fps << " " << c.scale;
    }
  }
  // Scaling applies to the canvas; sides below one pixel are refused.
  auto half = NewConverterOptions();
  half->SetScale(0.5f);
  testing::DecodedPng png = testing::DecodePng(ImportFromData(data, *half).value);
  EXPECT_EQ(png.width, 32u);
  EXPECT_EQ(png.height, 24u);
  // At 0.01 the width becomes 0.64 and the height 0.48, both below one pixel. The message names
  // the size before scaling, 64x48.
  half->SetScale(0.01f);
  EXPECT_EQ(ImportFromData(data, *half).err.Text(), "Unsupported animation size: 64x48");
}

// The same end frame of 1000000000 makes APNG fail above. For PNG the list of times still stops at
// one past the bound and is then cut to its first entry.
TEST(ConvertTest, StillFormatsIgnoreTheFrameBounds) {
  // PNG renders one frame, so the sampling bounds do not apply.
  auto [bytes, err] =
      Convert(testing::EmptyJson(R"("fr":60,"ip":0,"op":1000000000,"w":8,"h":8)"), "png");
  EXPECT_FALSE(err) << err.Text();
  EXPECT_TRUE(testing::DecodePng(bytes).ok);
}

// Both conversions run in one process, so anything the first leaves behind that changes the second
// shows up as different bytes.
TEST(ConvertTest, ConvertingTwiceGivesTheSameBytes) {
  const std::string json = SquareJson();
  for (std::string_view format : {"apng", "gif", "png", "webp"}) {
    std::string first = ConvertOk(json, format);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, ConvertOk(json, format)) << format;
  }
}

TEST(ConvertTest, ExampleStickerIsTheGzipOfItsJson) {
  const std::string folder = testing::ProjectRoot() + "/vantrel/examples/";
  const std::string tgs = testing::ReadFileForTest(folder + "example.tgs");
  const std::string json = testing::ReadFileForTest(folder + "example.json");
  // Two empty strings would compare equal below, so the JSON must have content for the comparison
  // to mean anything.
  ASSERT_FALSE(json.empty());
  GunzipResult result = Gunzip(tgs, kMaxAnimationDataBytes);
  EXPECT_EQ(result.failure, GunzipResult::Failure::kNone);
  // The plain == inside EXPECT_TRUE keeps a mismatch from printing both whole files.
  EXPECT_TRUE(result.content == json) << "example.tgs is out of date: gzip -n -9 example.json";
}

TEST(ConvertTest, ExampleStickerDecodesInEveryFormat) {
  const std::string tgs = testing::ReadFileForTest(testing::ProjectRoot() + "/vantrel/examples/example.tgs");
  auto options = NewConverterOptions();
  // The lambda changes the extension on the shared options, so the calls differ in their format
  // and in nothing else.
  auto convert = [&](const std::string& format) {
    options->SetExtension(format);
    auto [bytes, err] = ImportFromData(tgs, *options);
    EXPECT_FALSE(err) << format << ": " << err.Text();
    return bytes;
  };

  testing::DecodedPng png = testing::DecodePng(convert("png"));
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_EQ(png.width, 512u);
  EXPECT_EQ(png.frames.size(), 1u);

  // 91 samples at 30 fps, 3 s in all.
  testing::DecodedPng apng = testing::DecodePng(convert("apng"));
  ASSERT_TRUE(apng.ok) << apng.error;
  EXPECT_TRUE(apng.has_actl);
  EXPECT_EQ(apng.frames.size(), apng.num_frames);
  double seconds = 0;
  // An APNG stores each delay as a fraction of a second, so the numerator must be divided by its
  // own denominator before adding.
  for (const auto& c : apng.controls) seconds += double(c.delay_num) / c.delay_den;
  EXPECT_NEAR(seconds, 91.0 / 30, 0.01);

  testing::DecodedGif gif = testing::DecodeGif(convert("gif"));
  ASSERT_TRUE(gif.ok) << gif.error;
  // The 91 samples at 3 hundredths each give 273, whether or not equal frames were merged.
  EXPECT_EQ(TotalGifDelay(gif), 273);
  EXPECT_EQ(gif.palette.size(), 256u) << "gradients give well over 256 colours";
  // Index 255 is the last of the 256 entries, which leaves 255 for the colours themselves.
  EXPECT_EQ(gif.frames.at(0).transparent, 255);

  testing::DecodedWebp webp = testing::DecodeWebp(convert("webp"));
  ASSERT_TRUE(webp.ok) << webp.error;
  EXPECT_EQ(webp.width, 512u);
  EXPECT_GT(webp.frame_count, 1u);
  // A loop count of 0 means in WebP that the animation repeats without end.
  EXPECT_EQ(webp.loop_count, 0u);
}

TEST(ConvertTest, ExampleStickerGifShowsTheColoursOfThePng) {
  // The example's spinner is a gradient square at 70 % opacity and its
  // shadow an ellipse of low alpha. Where the GIF is opaque its colours are
  // the PNG's straight colours up to the palette's error (mean 0.6 per channel
  // on frame 0), which differ from the PNG drawn on white only by the missing
  // blend (mean 28). Premultiplied colours, opaque as if drawn over black,
  // were 39 from the straight colours and 70 from the PNG on white. Pixels
  // under half alpha, the shadow among them, are transparent.
  const std::string tgs = testing::ReadFileForTest(testing::ProjectRoot() + "/vantrel/examples/example.tgs");
  auto options = NewConverterOptions();
  options->SetExtension("png");
  testing::DecodedPng png = testing::DecodePng(ImportFromData(tgs, *options).value);
  options->SetExtension("gif");
  testing::DecodedGif gif = testing::DecodeGif(ImportFromData(tgs, *options).value);
  ASSERT_TRUE(png.ok) << png.error;
  ASSERT_TRUE(gif.ok) << gif.error;
  const std::vector<uint8_t>& rgba = png.frames.at(0);
  const testing::GifFrame& frame = gif.frames.at(0);
  // The GIF has one index per pixel and the PNG four bytes, so this match lets the loop address
  // both with the same i.
  ASSERT_EQ(frame.indices.size() * 4, rgba.size());

  double from_white = 0, from_straight = 0;
  size_t opaque = 0, translucent_below_half = 0;
  for (size_t i = 0; i < frame.indices.size(); ++i) {
    const unsigned alpha = rgba[4 * i + 3];
    const bool transparent = frame.indices[i] == frame.transparent;
    // The cut lies between alpha 127, transparent, and 128, opaque. A fatal check stops at the
    // first wrong pixel and avoids a report for each of the others.
    ASSERT_EQ(transparent, alpha < 128) << "pixel " << i << " alpha " << alpha;
    // Counts the visible pixels that the cut removes. Without enough of them the check above would
    // compare little more than empty and solid areas.
    if (alpha > 0 && alpha < 128) ++translucent_below_half;
    if (transparent) continue;
    ++opaque;
    const uint32_t colour = gif.palette.at(frame.indices[i]);
    for (int c = 0; c < 3; ++c) {
      // The shift is 16, 8 and 0 for red, green and blue, matching the byte order of the PNG
      // pixel.
      const double written = (colour >> (16 - 8 * c)) & 0xff;
      // Blends the PNG's straight colour onto white. A channel of 200 at alpha 178 becomes (200 *
      // 178 + 255 * 77) / 255, about 216.6.
      from_white += std::abs(written - (rgba[4 * i + c] * alpha + 255.0 * (255 - alpha)) / 255);
      from_straight += std::abs(written - rgba[4 * i + c]);
    }
  }
  EXPECT_GT(translucent_below_half, 2000u) << "the shadow and the edges";
  // This has to be fatal, because the sums are divided by the count next.
  ASSERT_GT(opaque, 100000u);
  // The limits of 2 and 32 sit just above the means of 0.6 and 28 and well below the 39 and 70 of
  // premultiplied colours, so that mistake would fail both checks.
  EXPECT_LT(from_straight / (3.0 * opaque), 2.0);
  EXPECT_LT(from_white / (3.0 * opaque), 32.0);
}

// The conversion done the plain way, as a reference: every sampled frame
// rendered on this thread and given to the writer's AddFrame in order.
std::string SerialConversion(const std::string& sticker, const ConverterOptions& options) {
  // This reference leaves out the size, rate and memory checks of the real conversion, so it suits
  // only stickers that are known to pass them.
  GunzipResult json = Gunzip(sticker, kMaxAnimationDataBytes);
  vecplay::LottieAnimation animation = vecplay::LottieAnimationFromData(json.content, "", "");
  if (!animation) return "";
  const vecplay::AnimationSize size = vecplay::LottieAnimationGetSize(animation);
  // The size goes to float, is scaled and then cut to a whole number, the same steps as in the
  // conversion. Rounding differently here could give another canvas and so other bytes.
  const auto width = static_cast<unsigned>(static_cast<float>(size.width) * options.GetScale());
  const auto height = static_cast<unsigned>(static_cast<float>(size.height) * options.GetScale());
  const float duration = static_cast<float>(vecplay::LottieAnimationGetTotalframe(animation)) /
                         static_cast<float>(vecplay::LottieAnimationGetFramerate(animation));
  const unsigned rate = std::min(options.GetFPS(), 50u);
  auto writer = newImageWriter(options.GetExtension(), width, height, options);
  std::vector<float> times = SampleTimes(duration, 1.0f / static_cast<float>(rate), kMaxSampledFrames);
  if (!writer->SupportsAnimation()) times.resize(1);
  // Frames must be rendered in this order on the one animation, because the renderer keeps values
  // from the frame it drew last and the pixels can depend on them.
  for (float t : times) {
    std::vector<uint8_t> buffer(4 * size_t{width} * height);
    const size_t frame = vecplay::LottieAnimationGetFrameAtPos(animation, t / duration);
    EXPECT_TRUE(vecplay::LottieAnimationRender(animation, frame, buffer, width, height, 4 * size_t{width}));
    EXPECT_FALSE(writer->AddFrame(imageFromBuffer(std::move(buffer), width, height), rate));
  }
  return writer->Result();
}

// Every format at 1, 2 and 8 workers gives the serial conversion's bytes.
void ExpectTheSameBytesAtEveryWorkerCount(const std::string& sticker, ConverterOptions& options) {
  // The format is set on the caller's options, which hold "webp" when this returns.
  for (std::string format : {"png", "apng", "gif", "webp"}) {
    SCOPED_TRACE(format);
    options.SetExtension(format);
    const std::string serial = SerialConversion(sticker, options);
    // An empty reference would mean that the serial path itself failed, and comparing against it
    // would be pointless.
    ASSERT_FALSE(serial.empty());
    for (unsigned workers : {1u, 2u, 8u}) {
      ConversionSettings settings;
      settings.workers = workers;
      auto [bytes, err] = ImportFromData(sticker, options, settings);
      ASSERT_FALSE(err) << err.Text();
      // Comparing with == and printing only the sizes keeps binary image data out of the failure
      // message.
      EXPECT_TRUE(bytes == serial) << workers << " workers: " << bytes.size() << " bytes, serially " << serial.size();
    }
  }
}

TEST(ParallelConversionTest, TheExampleHasTheSameBytesAtEveryWorkerCount) {
  const std::string sticker = testing::ReadFileForTest(testing::ProjectRoot() + "/vantrel/examples/example.tgs");
  auto options = NewConverterOptions();
  ExpectTheSameBytesAtEveryWorkerCount(sticker, *options);
}

TEST(ParallelConversionTest, RealAnimationsHaveTheSameBytesAtEveryWorkerCount) {
  const std::string folder = testing::SharedLottieFolder();
  if (folder.empty()) GTEST_SKIP() << "../shared/testdata/lottie is absent (only the team's machines have it)";
  for (const std::string& name : JsonFiles(folder)) {
    SCOPED_TRACE(name);
    auto options = NewConverterOptions();
    // Fewer and smaller frames keep the sanitized runs short.
    options->SetFPS(5);
    options->SetScale(0.5f);
    ExpectTheSameBytesAtEveryWorkerCount(Gzip(testing::ReadFileForTest(folder + "/" + name)), *options);
  }
}

// The text must depend on the frames and not on thread timing, so each case runs at three worker
// counts. In WebP the earlier failure wins whichever kind it is: render 6 beats encode 12, and
// encode 6 beats render 12. Frames 0 and 29 are the two ends of the 30, where no frame precedes or
// follows the failed one.
TEST(ParallelConversionTest, AFailedFrameGivesItsOwnTextAndNoBytes) {
  // The moving square: 30 sampled frames, all different.
  const std::string sticker = Gzip(SquareJson());
  using enum FailurePoint;
  struct Failure {
    FailurePoint point;
    size_t frame;
  };
  struct Case {
    std::string format;
    std::vector<Failure> failures;
    std::string text;
  } cases[] = {
      {"apng", {{kRender, 17}}, "Failed to add frame:render buffer refused"},
      // A failed deflate leaves APNG without a file, known only at the end, so
      // a later refused frame is what is reported.
      {"apng", {{kEncode, 17}}, "Failed to encode image"},
      {"apng", {{kEncode, 5}, {kRender, 20}}, "Failed to add frame:render buffer refused"},
      {"gif", {{kRender, 0}}, "Failed to add frame:render buffer refused"},
      {"gif", {{kRender, 29}}, "Failed to add frame:render buffer refused"},
      {"webp", {{kEncode, 12}}, "Failed to add frame:Failed to add frame in animation ecoder"},
      {"webp", {{kRender, 6}, {kEncode, 12}}, "Failed to add frame:render buffer refused"},
      {"webp", {{kEncode, 6}, {kRender, 12}}, "Failed to add frame:Failed to add frame in animation ecoder"},
      {"png", {{kEncode, 0}}, "Failed to add frame:png: zlib deflate failed"},
      {"png", {{kRender, 0}}, "Failed to add frame:render buffer refused"},
  };
  for (const Case& c : cases) {
    for (unsigned workers : {1u, 2u, 8u}) {
      SCOPED_TRACE(c.format + " at " + std::to_string(workers) + " workers: " + c.text);
      auto options = NewConverterOptions();
      options->SetExtension(c.format);
      ConversionSettings settings;
      settings.workers = workers;
      // The callback keeps no state of its own, so its answer for a point and frame is the same
      // whatever the order of the calls.
      settings.inject_failure = [&](FailurePoint point, size_t frame) {
        return std::any_of(c.failures.begin(), c.failures.end(),
                           [&](const Failure& f) { return f.point == point && f.frame == frame; });
      };
      auto [bytes, err] = ImportFromData(sticker, *options, settings);
      EXPECT_EQ(err.Text(), c.text);
      EXPECT_EQ(bytes, "");
    }
  }
}

TEST(FrameMemoryTest, LargeAnimationsKeepEncodedFramesNotRenderedOnes) {
  // About 1.5 GiB of rendered frames: APNG and WebP hold the encoded frames and
  // a few frame buffers per worker; GIF needs every frame and refuses.
  const std::string sticker = Gzip(testing::LargeAnimationJson());
  const uint64_t rendered = 195 * uint64_t{1920} * 1080 * 4;
  // Guards the premise of the test. The 195 frames of 8294400 bytes make 1617408000, about 1.5
  // times the bound of 1073741824, so keeping them all would be refused.
  ASSERT_GT(rendered, kMaxFrameMemoryBytes * 14 / 10);
  auto options = NewConverterOptions();
  ConversionSettings settings;
  // A fixed number of workers keeps the peak from growing with the processors of the machine,
  // since each worker can hold frame buffers.
  settings.workers = 4;
  for (std::string format : {"apng", "webp"}) {
    SCOPED_TRACE(format);
    options->SetExtension(format);
    // Created anew for each format and before the conversion, so its start is the level just
    // before that format's work.
    testing::PeakMemory peak;
    auto [bytes, err] = ImportFromData(sticker, *options, settings);
    // The peak is read before decoding, which allocates the decoded frames and would otherwise be
    // counted as the conversion's own memory.
    const uint64_t held = peak.AboveStart();
    ASSERT_FALSE(err) << err.Text();
    if (format == "apng") {
      testing::DecodedPng png = testing::DecodePng(bytes);
      ASSERT_TRUE(png.ok) << png.error;
      // The counts are lower bounds below the 195 samples, enough to show that the animation was
      // really written and not cut short.
      EXPECT_GT(png.num_frames, 150u);
    } else {
      testing::DecodedWebp webp = testing::DecodeWebp(bytes);
      ASSERT_TRUE(webp.ok) << webp.error;
      EXPECT_GT(webp.frame_count, 100u);
    }
    // Where the peak cannot be measured the memory bound is skipped, but the conversion and
    // decoding checks have already run.
    if (!peak.Known()) continue;
    // A tenth of the rendered size is about 154 MiB, room for the encoded frames and some 19 raw
    // frame buffers together.
    EXPECT_LT(held, rendered / 10) << held / (1 << 20) << " MiB at the peak";
    std::printf("%s: %zu bytes, peak %.0f MiB above the start\n", format.c_str(), bytes.size(),
                double(held) / (1 << 20));
  }
  options->SetExtension("gif");
  // GIF keeps its frames until the end, so the refusal follows from the number of samples times
  // the frame size, before any frame is rendered.
  EXPECT_EQ(ImportFromData(sticker, *options, settings).err.Text(), "Animation frames exceed 1073741824 bytes");
}

TEST(ConvertTest, RealStickersDecodeInEveryFormat) {
  const std::string folder = testing::SharedLottieFolder();
  if (folder.empty()) GTEST_SKIP() << "../shared/testdata/lottie is absent (only the team's machines have it)";
  for (const std::string& name : JsonFiles(folder)) {
    SCOPED_TRACE(name);
    const std::string data = Gzip(testing::ReadFileForTest(folder + "/" + name));
    auto options = NewConverterOptions();
    // Fewer and smaller frames keep the sanitized run short.
    options->SetFPS(5);
    options->SetScale(0.5f);
    for (std::string format : {"png", "apng", "gif", "webp"}) {
      options->SetExtension(format);
      auto [bytes, err] = ImportFromData(data, *options);
      ASSERT_FALSE(err) << format << ": " << err.Text();
      if (format == "gif") {
        testing::DecodedGif gif = testing::DecodeGif(bytes);
        EXPECT_TRUE(gif.ok) << gif.error;
        EXPECT_GE(gif.frames.size(), 1u);
        // The real drawings may hold far more colours, but a GIF palette has at most 256 entries.
        EXPECT_LE(gif.palette.size(), 256u);
      } else if (format == "webp") {
        testing::DecodedWebp webp = testing::DecodeWebp(bytes);
        EXPECT_TRUE(webp.ok) << webp.error;
        EXPECT_GE(webp.frame_count, 1u);
      } else {
        testing::DecodedPng png = testing::DecodePng(bytes);
        EXPECT_TRUE(png.ok) << png.error;
        // The animation control chunk must be there exactly when there are several frames. This
        // holds for PNG, which has one frame, and for an APNG of any length.
        EXPECT_EQ(png.has_actl, png.frames.size() > 1);
      }
    }
  }
}

}  // namespace
}  // namespace vantrel::libvantrel
