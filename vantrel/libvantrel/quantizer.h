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

// The colours of one image in the order they first appear, each with the sum
// of its weights; `transparent` when some pixel has alpha 0. `complete` is
// false when the image had more colours than the count was allowed to keep;
// nothing else is then known (see addPixels).
struct FrameColors {
  std::vector<colorPriority> colors;
  bool transparent = false;
  bool complete = true;
};

// Counts colours in the order they first appear: a power-of-two hash of the
// packed RGBA value (never 0, since alpha 0 is not counted) to the colour's
// place in the list. Weights saturate at UINT32_MAX.
class ColorCounter {
 public:
  void Add(Rgba color, uint32_t weight);
  size_t Size() const { return colors_.size(); }
  const std::vector<colorPriority>& Colors() const { return colors_; }
  std::vector<colorPriority> TakeColors() && { return std::move(colors_); }

 private:
  size_t Slot(uint32_t key) const;
  void Grow();

  std::vector<uint32_t> keys_ = std::vector<uint32_t>(4096, 0);
  std::vector<uint32_t> places_ = std::vector<uint32_t>(4096, 0);
  int shift_ = 64 - 12;  // keys_ has 2^(64 - shift_) slots
  std::vector<colorPriority> colors_;
  uint32_t last_key_ = 0;  // no counted colour has key 0
  size_t last_place_ = 0;
};

// The open-addressing table that counts the colours of all images.
//
// A colour's first slot is its key R*65536 + G*256 + B modulo the table size
// d; on a collision the probes go to key + 2, key + 5, key + 9, ... The probe
// sequence repeats with a period dividing 2d, and for sizes that are not powers
// of two it reaches only part of the table, so after 2d probes the search goes
// on linearly from the last probed slot, and a full table doubles. Where the
// quadratic probes find a slot, the table order is theirs alone.
//
// A colour's slot depends only on the colours placed before it, so the table
// counts in a ColorCounter and places the distinct colours, in the order they
// came, only in Compact. Adding each image's FrameColors in image order
// therefore gives the table that adding every pixel would.
class ColorTable {
 public:
  explicit ColorTable(size_t size) : size_(size) {}

  void Add(Rgba color, uint32_t weight) { counter_.Add(color, weight); }
  void Add(const std::vector<colorPriority>& colors);
  // The used slots, in slot order.
  std::vector<colorPriority> Compact() &&;

 private:
  size_t size_;
  ColorCounter counter_;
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

  // The counted colours of one image, read only within `width` x `height`
  // (the first image's bounds), keeping at most `max_colors` of them. Changes
  // nothing, so several threads may count images at once (given a weighting
  // that allows it).
  FrameColors countColors(const Frame& image, unsigned width, unsigned height, size_t max_colors) const;
  // Adds every counted pixel of one image to `table`, read as countColors
  // reads; true when some pixel has alpha 0.
  bool addPixels(ColorTable& table, const Frame& image, unsigned width, unsigned height) const;

  Palette palettize(Palette palette, const std::vector<colorBucket>& buckets) const;
};

// Splits all of `colors` into min(num, colors.size()) buckets, first in, first
// split.
std::vector<colorBucket> bucketize(std::vector<colorPriority>& colors, size_t num);

}  // namespace vantrel::libvantrel
