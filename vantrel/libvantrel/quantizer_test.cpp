/*
 * Checks the median-cut quantizer from the colour table up to the palette, on small frames whose
 * colours can be worked out by hand. FrameOf turns pixels into a frame, buildBucketMultiple counts
 * them into weighted colours, and buckets split those until each gives one palette colour. Some
 * tests pin the exact order of colours, because it decides which colour wins a tie. One test
 * rebuilds the table from separate frame counts, as the GIF writer does in its Result.
 */
#include "vantrel/libvantrel/quantizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace vantrel::libvantrel {
namespace {

// Stores four bytes a pixel in the order r, g, b, a. The caller must pass exactly width * height
// pixels; nothing here checks it.
Frame FrameOf(unsigned width, unsigned height, const std::vector<Rgba>& pixels) {
  Frame frame{width, height, {}};
  for (const Rgba& p : pixels) frame.pixels.insert(frame.pixels.end(), {p.r, p.g, p.b, p.a});
  return frame;
}

TEST(QuantizerTest, SpanPicksTheWeightedMedianOnTheWidestAxis) {
  struct Case {
    uint32_t w0, w1;
    uint8_t threshold;
  } cases[] = {{3, 1, 11}, {1, 3, 20}};
  for (const Case& c : cases) {
    // Red spans 10 and green only 5, so red is cut. Weights 3, 1, 1 put the median on red 10 and
    // the threshold just above it, at 11; weights 1, 3, 1 put it on red 20. Both cuts leave red 10
    // alone in the first part.
    std::vector<colorPriority> colors = {{c.w0, 10, 0, 0, 255}, {c.w1, 20, 0, 0, 255}, {1, 20, 5, 0, 255}};
    colorBucket bucket{&colors, 0, 3};
    auto [threshold, axis] = bucket.span();
    EXPECT_EQ(axis, colorAxis::red);
    EXPECT_EQ(threshold, c.threshold);
    auto [first, second] = bucket.partition();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].r, 10);
    EXPECT_EQ(second.size(), 2u);
  }
}

TEST(QuantizerTest, ColoursDifferingOnlyInAlphaStaySeparate) {
  std::vector<colorPriority> colors = {{1, 9, 9, 9, 100}, {1, 9, 9, 9, 150}, {1, 9, 9, 9, 200}};
  colorBucket bucket{&colors, 0, 3};
  // Red, green and blue all have range 0 here, so this pins the axis chosen on a tie; the
  // partition must still leave neither part empty.
  EXPECT_EQ(bucket.span().second, colorAxis::blue);
  auto [first, second] = bucket.partition();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].a, 200) << "the first exchange puts the last entry first";
  EXPECT_EQ(second.size(), 2u);

  medianCutQuantizer quantizer;
  Palette palette = quantizer.quantizeMultiple(
      {}, 256, {FrameOf(3, 1, {{9, 9, 9, 100}, {9, 9, 9, 150}, {9, 9, 9, 200}})});
  EXPECT_EQ(palette.size(), 3u);
}

TEST(QuantizerTest, FewColoursMapOneToOne) {
  for (bool with_transparency : {false, true}) {
    // A transparent pixel takes one of the 256 entries, leaving 255 for colours. It also brings
    // the pixels back to the 256 that a 16x16 frame needs.
    const unsigned count = with_transparency ? 255 : 256;
    std::vector<Rgba> pixels;
    for (unsigned i = 0; i < count; ++i) {
      pixels.push_back(Rgba{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), 255});
    }
    if (with_transparency) pixels.push_back(Rgba{0, 0, 0, 0});
    medianCutQuantizer quantizer;
    Palette palette = quantizer.quantizeMultiple({}, 256, {FrameOf(16, 16, pixels)});
    EXPECT_EQ(quantizer.reserveTransparent, with_transparency);
    ASSERT_EQ(palette.size(), count);
    // Sets ignore the palette's order. As the sizes already match, equal sets also rule out
    // duplicate entries.
    std::set<uint32_t> got, want;
    for (const Rgba& p : palette) got.insert(p.r << 16 | p.g << 8 | p.b);
    for (unsigned i = 0; i < count; ++i) want.insert(pixels[i].r << 16 | pixels[i].g << 8 | pixels[i].b);
    EXPECT_EQ(got, want);
  }
}

TEST(QuantizerTest, OneColourAndNoColour) {
  medianCutQuantizer one;
  Palette palette = one.quantizeMultiple({}, 256, {FrameOf(2, 1, {{5, 6, 7, 200}, {5, 6, 7, 200}})});
  EXPECT_EQ(palette, (Palette{{5, 6, 7, 200}}));

  medianCutQuantizer none;
  EXPECT_TRUE(none.quantizeMultiple({}, 256, {FrameOf(2, 1, {{0, 0, 0, 0}, {0, 0, 0, 0}})}).empty());
  EXPECT_TRUE(none.reserveTransparent);
}

TEST(QuantizerTest, TablesWhereQuadraticProbingCannotReachAFreeSlotStillEnd) {
  // d = 6: every key is 0 mod 6 and the probes reach only slots 0, 2, 3 and 5,
  // so the fifth colour needs the linear fallback.
  std::vector<Frame> frames = {FrameOf(3, 1, {{0, 0, 0, 255}, {0, 0, 6, 255}, {0, 0, 12, 255}}),
                               FrameOf(3, 1, {{0, 0, 18, 255}, {0, 0, 24, 255}, {0, 0, 0, 255}})};
  medianCutQuantizer quantizer;
  std::vector<colorPriority> colors = quantizer.buildBucketMultiple(frames);
  // The last pixel repeats the first colour, and a multiset would show a second 0 if the lookup
  // missed the existing entry.
  std::multiset<uint8_t> blues;
  for (const colorPriority& c : colors) blues.insert(c.b);
  EXPECT_EQ(blues, (std::multiset<uint8_t>{0, 6, 12, 18, 24}));
  EXPECT_EQ(quantizer.quantizeMultiple({}, 256, frames).size(), 5u);
}

TEST(QuantizerTest, FullTablesGrow) {
  // 2 x 1 pixels give 4 slots; three frames bring 6 distinct colours.
  std::vector<Frame> frames;
  for (uint8_t i = 0; i < 3; ++i) {
    frames.push_back(FrameOf(2, 1, {{uint8_t(10 * i), 1, 2, 255}, {uint8_t(10 * i + 5), 1, 2, 255}}));
  }
  medianCutQuantizer quantizer;
  std::vector<colorPriority> colors = quantizer.buildBucketMultiple(frames);
  ASSERT_EQ(colors.size(), 6u);
  for (const colorPriority& c : colors) EXPECT_EQ(c.p, 1u);
}

TEST(QuantizerTest, CollisionsFixTheTableOrder) {
  // A 2x2 frame gives d = 8. Keys: (0,0,1) = 1 -> slot 1; (0,0,9) = 9 -> slot 1
  // taken, 11 -> slot 3; (0,0,3) = 3 -> slot 3 taken, 5 -> slot 5; (0,0,2) = 2.
  Frame frame = FrameOf(2, 2, {{0, 0, 1, 255}, {0, 0, 9, 255}, {0, 0, 3, 255}, {0, 0, 2, 255}});
  medianCutQuantizer quantizer;
  std::vector<colorPriority> colors = quantizer.buildBucketMultiple({frame});
  std::vector<uint8_t> order;
  for (const colorPriority& c : colors) order.push_back(c.b);
  // Colours come out by slot, not by arrival: slots 1, 2, 3 and 5 hold 1, 2, 9 and 3.
  EXPECT_EQ(order, (std::vector<uint8_t>{1, 2, 9, 3}));
}

TEST(QuantizerTest, FrameCountsAddedInOrderGiveTheTableOfEveryPixel) {
  // 3x2 frames give d = 12 slots, so the 30 colours collide, fill the table
  // and make it grow; frame 2 has more colours than its count may keep and is
  // added pixel by pixel.
  std::vector<Frame> frames;
  for (int f = 0; f < 5; ++f) {
    std::vector<Rgba> pixels;
    for (int i = 0; i < 6; ++i) {
      const int v = (f * 7 + i * 5) % 30;
      // Blue wraps from v = 22 on (264 becomes 8), yet no two v share a blue. Pixel 4 of frames 1
      // and 3 is transparent, which leaves 28 distinct colours.
      pixels.push_back(i == 4 && f % 2 ? Rgba{} : Rgba{0, uint8_t(v % 4), uint8_t(12 * v), 255});
    }
    frames.push_back(FrameOf(3, 2, pixels));
  }
  medianCutQuantizer quantizer;
  const std::vector<colorPriority> every_pixel = quantizer.buildBucketMultiple(frames);
  EXPECT_TRUE(quantizer.reserveTransparent);

  // Starts with 2 * 3 * 2 slots, like the table it is compared with, since the slot count affects
  // the order.
  ColorTable table(12);
  bool transparent = false;
  for (size_t f = 0; f < frames.size(); ++f) {
    FrameColors counted = quantizer.countColors(frames[f], 3, 2, f == 2 ? 2 : 100);
    EXPECT_EQ(counted.complete, f != 2);
    if (!counted.complete) counted.transparent = quantizer.addPixels(table, frames[f], 3, 2);
    transparent = transparent || counted.transparent;
    // This also runs for frame 2, whose pixels were just added, so an incomplete count must bring
    // no colours or they would count twice.
    table.Add(counted.colors);
  }
  EXPECT_TRUE(transparent);
  EXPECT_EQ(std::move(table).Compact(), every_pixel);
  EXPECT_GT(every_pixel.size(), 12u);
}

TEST(QuantizerTest, BucketizeSplitsInArrivalOrderUpToTheCount) {
  std::vector<colorPriority> colors;
  for (uint8_t i = 0; i < 10; ++i) colors.push_back({1, uint8_t(i * 20), 0, 0, 255});
  EXPECT_EQ(bucketize(colors, 4).size(), 4u);
  // A bucket of one colour cannot be split, so ten colours give at most ten buckets.
  EXPECT_EQ(bucketize(colors, 100).size(), 10u);
  EXPECT_TRUE(bucketize(colors, 0).empty());
  std::vector<colorPriority> none;
  EXPECT_TRUE(bucketize(none, 5).empty());
}

TEST(QuantizerTest, ModeTakesTheFirstOfTheHeaviest) {
  std::vector<colorPriority> colors = {{2, 1, 1, 1, 255}, {5, 2, 2, 2, 255}, {5, 3, 3, 3, 255}};
  medianCutQuantizer quantizer;
  // One bucket gives one entry. Weights 2, 5, 5 tie at 5, and the earlier colour wins.
  Palette palette = quantizer.palettize({}, {colorBucket{&colors, 0, 3}});
  EXPECT_EQ(palette, (Palette{{2, 2, 2, 255}}));
}

}  // namespace
}  // namespace vantrel::libvantrel
