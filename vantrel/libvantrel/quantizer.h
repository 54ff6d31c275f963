// A median-cut palette quantizer for all frames of one animation.
//
// The colours of every frame are counted in one open-addressing table, the
// distinct colours are split into buckets by a median cut on the widest of the
// red, green and blue spans, and each bucket gives one palette colour. Pixels
// with alpha 0 are not counted; they only ask the caller to reserve a
// transparent palette entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "vantrel/libvantrel/frame.h"

namespace vantrel::libvantrel {

// An 8-bit RGBA colour, in the byte order of the frames.
struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

using Palette = std::vector<Rgba>;

// One distinct colour and the number of pixels that have it.
struct colorPriority {
  uint32_t p = 0;
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const colorPriority&) const = default;
};

enum class colorAxis : uint8_t { red = 0, green = 1, blue = 2 };

// A bucket: the half-open range [begin, end) of entries in `colors`. Splitting
// a bucket rearranges its entries in place.
struct colorBucket {
  std::vector<colorPriority>* colors = nullptr;
  size_t begin = 0;
  size_t end = 0;

  size_t size() const { return end - begin; }
  colorPriority& operator[](size_t i) const { return (*colors)[begin + i]; }

  // The axis with the widest span (ties go to green over red, and to blue over
  // both) and the weighted median threshold on it.
  std::pair<uint8_t, colorAxis> span() const;
  // Splits a bucket of at least three entries around the threshold of `span`.
  // Neither half is empty.
  std::pair<colorBucket, colorBucket> partition() const;
};

enum class aggregationType : uint8_t {
  mode = 0,  // a bucket gives its most frequent colour (the first of equals)
  mean = 1,  // the weighted average of red, green and blue, with alpha 255
};

class medianCutQuantizer {
 public:
  // A pixel's weight; none means 1 for every pixel. Weight 0 skips the pixel.
  using Weighting = std::function<uint32_t(const Frame& image, unsigned x, unsigned y)>;

  aggregationType aggregation = aggregationType::mode;
  Weighting weighting;
  // Set when some pixel has alpha 0.
  bool reserveTransparent = false;

  // Appends to `palette` at most `capacity - palette.size()` colours for all
  // `images` (one fewer when a transparent entry must be reserved; the caller
  // appends that entry itself).
  Palette quantizeMultiple(Palette palette, size_t capacity, const std::vector<Frame>& images);

  // Appends one colour per bucket of `colors` to `palette`.
  Palette quantizeSlice(Palette palette, size_t capacity, std::vector<colorPriority>& colors);

  // The distinct counted colours of all images, in table order. The table has
  // 2 * width * height slots of the first image.
  std::vector<colorPriority> buildBucketMultiple(const std::vector<Frame>& images);

  Palette palettize(Palette palette, const std::vector<colorBucket>& buckets) const;
};

// Splits all of `colors` into min(num, colors.size()) buckets, first in, first
// split.
std::vector<colorBucket> bucketize(std::vector<colorPriority>& colors, size_t num);

}  // namespace vantrel::libvantrel
