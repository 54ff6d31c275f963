#include "vantrel/libvantrel/quantizer.h"

#include <array>
#include <deque>
#include <limits>

namespace vantrel::libvantrel {
namespace {

uint8_t Channel(const colorPriority& c, colorAxis axis) {
  switch (axis) {
    case colorAxis::red: return c.r;
    case colorAxis::green: return c.g;
    case colorAxis::blue: break;
  }
  return c.b;
}

// The open-addressing table that counts colours.
//
// A colour's first slot is its key R*65536 + G*256 + B modulo the table size
// d; on a collision the probes go to key + 2, key + 5, key + 9, ... The probe
// sequence repeats with a period dividing 2d, and for sizes that are not powers
// of two it reaches only part of the table, so after 2d probes the search goes
// on linearly from the last probed slot, and a full table doubles. Where the
// quadratic probes find a slot, the table order is theirs alone.
class ColorTable {
 public:
  explicit ColorTable(size_t size) : slots_(size) {}

  void Add(Rgba color, uint32_t weight) {
    // Runs of one colour are common; they hit the same slot again.
    if (last_slot_ != kNone && color == last_color_) {
      AddWeight(slots_[last_slot_], weight);
      return;
    }
    size_t slot = Find(slots_, color);
    if (slot == kNone) {
      Grow();
      slot = Find(slots_, color);
    }
    colorPriority& entry = slots_[slot];
    AddWeight(entry, weight);
    entry.r = color.r;
    entry.g = color.g;
    entry.b = color.b;
    entry.a = color.a;
    last_slot_ = slot;
    last_color_ = color;
  }

  // The used slots, in slot order.
  std::vector<colorPriority> Compact() && {
    size_t kept = 0;
    for (const colorPriority& entry : slots_) {
      if (entry.p != 0) slots_[kept++] = entry;
    }
    slots_.resize(kept);
    return std::move(slots_);
  }

 private:
  static constexpr size_t kNone = std::numeric_limits<size_t>::max();

  static void AddWeight(colorPriority& entry, uint32_t weight) {
    // A zero weight would make the slot look free; saturate instead.
    entry.p = entry.p > UINT32_MAX - weight ? UINT32_MAX : entry.p + weight;
  }

  static bool Fits(const colorPriority& entry, Rgba color) {
    return entry.p == 0 ||
           (entry.r == color.r && entry.g == color.g && entry.b == color.b && entry.a == color.a);
  }

  // The slot for `color`: free or holding the same colour. kNone when the
  // table has neither.
  static size_t Find(const std::vector<colorPriority>& slots, Rgba color) {
    const uint64_t d = slots.size();
    const uint64_t key = (uint64_t{color.r} << 16) | (uint64_t{color.g} << 8) | color.b;
    uint64_t slot = key % d;
    // The step before probe k (from 1) is k + 1, and it stays below 2d + 2,
    // so the slot is kept reduced by subtraction.
    for (uint64_t k = 1;; ++k) {
      if (Fits(slots[slot], color)) return slot;
      if (k == 2 * d) break;
      slot += (k + 1) % d;
      if (slot >= d) slot -= d;
    }
    for (uint64_t i = 1; i < d; ++i) {
      uint64_t next = (slot + i) % d;
      if (Fits(slots[next], color)) return next;
    }
    return kNone;
  }

  void Grow() {
    std::vector<colorPriority> grown(2 * slots_.size());
    for (const colorPriority& entry : slots_) {
      if (entry.p == 0) continue;
      grown[Find(grown, Rgba{entry.r, entry.g, entry.b, entry.a})] = entry;
    }
    slots_ = std::move(grown);
    last_slot_ = kNone;
  }

  std::vector<colorPriority> slots_;
  size_t last_slot_ = kNone;
  Rgba last_color_;
};

}  // namespace

std::pair<uint8_t, colorAxis> colorBucket::span() const {
  struct constraint {
    uint8_t min = 255;
    uint8_t max = 0;
    std::array<uint64_t, 256> vals{};
  };
  std::array<constraint, 3> channels;
  uint64_t total = 0;
  for (size_t i = 0; i < size(); ++i) {
    const colorPriority& c = (*this)[i];
    const uint8_t values[3] = {c.r, c.g, c.b};
    for (int axis = 0; axis < 3; ++axis) {
      constraint& k = channels[axis];
      if (values[axis] < k.min) k.min = values[axis];
      if (values[axis] > k.max) k.max = values[axis];
      k.vals[values[axis]] += c.p;
    }
    total += c.p;
  }
  auto spread = [&](int axis) { return channels[axis].max - channels[axis].min; };
  colorAxis axis;
  if (spread(0) > spread(1) && spread(0) > spread(2)) {
    axis = colorAxis::red;
  } else if (spread(1) > spread(2)) {
    axis = colorAxis::green;
  } else {
    axis = colorAxis::blue;
  }
  const auto& vals = channels[static_cast<int>(axis)].vals;
  uint64_t counted = 0;
  for (int v = 0; v < 256; ++v) {
    if (counted > total / 2) return {static_cast<uint8_t>(v), axis};
    counted += vals[v];
    if (counted == total) return {static_cast<uint8_t>(v), axis};
  }
  return {255, axis};
}

std::pair<colorBucket, colorBucket> colorBucket::partition() const {
  const auto [threshold, axis] = span();
  const size_t last = size() - 1;
  size_t left = 0;
  size_t right = last;
  while (left < right) {
    std::swap((*this)[left], (*this)[right]);
    while (Channel((*this)[left], axis) < threshold && left < right) ++left;
    while (Channel((*this)[right], axis) >= threshold && right > left) --right;
  }
  size_t split = left;
  if (left == 0) split = 1;
  // left == last already splits off the last entry alone.
  return {colorBucket{colors, begin, begin + split}, colorBucket{colors, begin + split, end}};
}

std::vector<colorBucket> bucketize(std::vector<colorPriority>& colors, size_t num) {
  if (colors.empty() || num == 0) return {};
  std::deque<colorBucket> queue{colorBucket{&colors, 0, colors.size()}};
  while (queue.size() < num && queue.size() < colors.size()) {
    colorBucket bucket = queue.front();
    queue.pop_front();
    if (bucket.size() == 1) {
      queue.push_back(bucket);
    } else if (bucket.size() == 2) {
      queue.push_back(colorBucket{&colors, bucket.begin, bucket.begin + 1});
      queue.push_back(colorBucket{&colors, bucket.begin + 1, bucket.end});
    } else {
      auto [first, second] = bucket.partition();
      queue.push_back(first);
      queue.push_back(second);
    }
  }
  return {queue.begin(), queue.end()};
}

std::vector<colorPriority> medianCutQuantizer::buildBucketMultiple(const std::vector<Frame>& images) {
  if (images.empty()) return {};
  const unsigned width = images.front().width;
  const unsigned height = images.front().height;
  const size_t table_size = 2 * size_t{width} * height;
  if (table_size == 0) return {};
  ColorTable table(table_size);
  for (const Frame& image : images) {
    // Every frame has the first one's size; a smaller one is read only where it
    // has pixels.
    const unsigned rows = std::min(height, image.height);
    const unsigned columns = std::min(width, image.width);
    for (unsigned y = 0; y < rows; ++y) {
      const uint8_t* pixel = image.pixels.data() + y * image.Stride();
      for (unsigned x = 0; x < columns; ++x, pixel += 4) {
        if (pixel[3] == 0) {
          reserveTransparent = true;
          continue;
        }
        const uint32_t weight = weighting ? weighting(image, x, y) : 1;
        if (weight == 0) continue;
        table.Add(Rgba{pixel[0], pixel[1], pixel[2], pixel[3]}, weight);
      }
    }
  }
  return std::move(table).Compact();
}

Palette medianCutQuantizer::palettize(Palette palette, const std::vector<colorBucket>& buckets) const {
  for (const colorBucket& bucket : buckets) {
    if (aggregation == aggregationType::mode) {
      uint32_t best = 0;
      Rgba chosen;
      for (size_t i = 0; i < bucket.size(); ++i) {
        const colorPriority& c = bucket[i];
        if (c.p > best) {
          best = c.p;
          chosen = Rgba{c.r, c.g, c.b, c.a};
        }
      }
      palette.push_back(chosen);
    } else {
      uint64_t r = 0, g = 0, b = 0, total = 0;
      for (size_t i = 0; i < bucket.size(); ++i) {
        const colorPriority& c = bucket[i];
        r += uint64_t{c.r} * c.p;
        g += uint64_t{c.g} * c.p;
        b += uint64_t{c.b} * c.p;
        total += c.p;
      }
      if (total == 0) total = 1;
      palette.push_back(Rgba{static_cast<uint8_t>(r / total), static_cast<uint8_t>(g / total),
                             static_cast<uint8_t>(b / total), 255});
    }
  }
  return palette;
}

Palette medianCutQuantizer::quantizeSlice(Palette palette, size_t capacity,
                                          std::vector<colorPriority>& colors) {
  size_t wanted = capacity > palette.size() ? capacity - palette.size() : 0;
  if (reserveTransparent && wanted > 0) --wanted;
  return palettize(std::move(palette), bucketize(colors, wanted));
}

Palette medianCutQuantizer::quantizeMultiple(Palette palette, size_t capacity,
                                             const std::vector<Frame>& images) {
  std::vector<colorPriority> colors = buildBucketMultiple(images);
  return quantizeSlice(std::move(palette), capacity, colors);
}

}  // namespace vantrel::libvantrel
