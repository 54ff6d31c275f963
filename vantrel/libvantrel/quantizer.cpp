/*
 * Turns the pixels of several frames into palette colours. Pixels are counted in a ColorCounter,
 * ColorTable then places the distinct colours in slot order, bucketize splits that list, and
 * palettize takes one colour from each bucket. Buckets are only index ranges into one shared
 * vector, which partition reorders in place, so that vector must stay alive and keep its size
 * until palettize is done. Counting comes first also because it sets `reserveTransparent`, which
 * decides how many buckets are asked for.
 */
#include "vantrel/libvantrel/quantizer.h"

#include <algorithm>
#include <array>
#include <deque>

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

void AddWeight(colorPriority& entry, uint32_t weight) {
  // A zero weight would make the slot look free; saturate instead.
  entry.p = entry.p > UINT32_MAX - weight ? UINT32_MAX : entry.p + weight;
}

// Weight 0 marks a free slot, so an entry placed in the table must have a nonzero weight.
bool Fits(const colorPriority& entry, Rgba color) {
  return entry.p == 0 || (entry.r == color.r && entry.g == color.g && entry.b == color.b && entry.a == color.a);
}

constexpr size_t kNoSlot = SIZE_MAX;

// The slot for `color` in the d-slot table: free or holding the same colour.
// kNoSlot when the table has neither.
size_t FindSlot(const std::vector<colorPriority>& slots, Rgba color) {
  const uint64_t d = slots.size();
  // Alpha is left out of the key: colours that differ only in alpha start at the same slot and are
  // told apart by Fits. With d = 8 and key 5 the first probes are slots 5, 7, 2 and 6.
  const uint64_t key = (uint64_t{color.r} << 16) | (uint64_t{color.g} << 8) | color.b;
  uint64_t slot = key % d;
  // The step before probe k (from 1) is k + 1, and it stays below 2d + 2, so
  // the slot is kept reduced by subtraction.
  for (uint64_t k = 1;; ++k) {
    if (Fits(slots[slot], color)) return slot;
    // Leaving before the step keeps `slot` on the last probed slot, where the linear search
    // starts.
    if (k == 2 * d) break;
    slot += (k + 1) % d;
    if (slot >= d) slot -= d;
  }
  // These d - 1 steps visit every other slot, so kNoSlot means that the table is full and lacks
  // the colour.
  for (uint64_t i = 1; i < d; ++i) {
    uint64_t next = (slot + i) % d;
    if (Fits(slots[next], color)) return next;
  }
  return kNoSlot;
}

Rgba ColorOf(const colorPriority& c) { return Rgba{c.r, c.g, c.b, c.a}; }

}  // namespace

// With `shift_` at 52 the top 12 bits remain, giving 0 to 4095 for the initial 4096 slots. The
// shift and the table size must change together.
size_t ColorCounter::Slot(uint32_t key) const {
  // The high bits of a Fibonacci hash: the low byte of a key is alpha, which
  // is the same for most colours.
  return static_cast<size_t>((uint64_t{key} * 0x9E3779B97F4A7C15u) >> shift_);
}

void ColorCounter::Add(Rgba color, uint32_t weight) {
  const uint32_t key = (uint32_t{color.r} << 24) | (uint32_t{color.g} << 16) | (uint32_t{color.b} << 8) | color.a;
  // A run of equal pixels skips the hash lookup. The remembered place is an index into `colors_`,
  // which Grow leaves alone, so it stays valid when the slots move.
  if (key != last_key_) {
    size_t slot = Slot(key);
    while (keys_[slot] != 0 && keys_[slot] != key) slot = (slot + 1) & (keys_.size() - 1);
    if (keys_[slot] == 0) {
      keys_[slot] = key;
      places_[slot] = static_cast<uint32_t>(colors_.size());
      // The weight starts at 0 and is added below, on the path shared with colours already known.
      colors_.push_back(colorPriority{0, color.r, color.g, color.b, color.a});
    }
    last_key_ = key;
    last_place_ = places_[slot];
    // At most half the slots stay used, so the probe loop above always meets a free one. The first
    // growth comes with colour 2049, as 4098 > 4096. `slot` is stale afterwards, hence the place
    // is read before.
    if (2 * colors_.size() > keys_.size()) Grow();
  }
  AddWeight(colors_[last_place_], weight);
}

void ColorCounter::Grow() {
  std::vector<uint32_t> keys = std::move(keys_);
  std::vector<uint32_t> places = std::move(places_);
  keys_.assign(2 * keys.size(), 0);
  places_.assign(keys_.size(), 0);
  // Slot reads `shift_`, so it has to change before any key is placed again.
  --shift_;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == 0) continue;
    size_t slot = Slot(keys[i]);
    while (keys_[slot] != 0) slot = (slot + 1) & (keys_.size() - 1);
    keys_[slot] = keys[i];
    places_[slot] = places[i];
  }
}

void ColorTable::Add(const std::vector<colorPriority>& colors) {
  for (const colorPriority& c : colors) counter_.Add(ColorOf(c), c.p);
}

std::vector<colorPriority> ColorTable::Compact() && {
  // A table of no slots cannot hold a colour; one slot behaves the same.
  std::vector<colorPriority> slots(std::max<size_t>(size_, 1));
  for (const colorPriority& c : counter_.Colors()) {
    size_t slot = FindSlot(slots, ColorOf(c));
    if (slot == kNoSlot) {
      // Full: double the table, placing the colours already there in slot order.
      std::vector<colorPriority> grown(2 * slots.size());
      for (const colorPriority& placed : slots) {
        // `grown` has twice as many slots as there are colours to move, so FindSlot finds one
        // here.
        if (placed.p != 0) grown[FindSlot(grown, ColorOf(placed))] = placed;
      }
      slots = std::move(grown);
      slot = FindSlot(slots, ColorOf(c));
    }
    slots[slot] = c;
  }
  size_t kept = 0;
  for (const colorPriority& entry : slots) {
    // `kept` never passes the entry being read, so compacting in place overwrites nothing still
    // needed.
    if (entry.p != 0) slots[kept++] = entry;
  }
  slots.resize(kept);
  return slots;
}

std::pair<uint8_t, colorAxis> colorBucket::span() const {
  struct constraint {
    uint8_t min = 255;
    uint8_t max = 0;
    std::array<uint64_t, 256> vals{};
  };
  std::array<constraint, 3> channels;
  // Sums are 64-bit because a single weight may already be UINT32_MAX.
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
    // `counted` holds the weight strictly below v, so the threshold lies just past the median
    // value. Values 10, 20 and 30 of weight 1 give 21: 10 and 20 go left, 30 goes right.
    if (counted > total / 2) return {static_cast<uint8_t>(v), axis};
    counted += vals[v];
    // Stops at the largest used value when the weight below it is not over half. Value 10 with
    // weight 1 and value 20 with weight 5 give 20, not 21, so 20 still falls on the right side.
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
    // Each pass swaps first and scans after. Once both scans stop apart, the left entry belongs
    // right and the right one left, which the next swap mends. For 10, 20, 30 and threshold 21 the
    // loop ends with `left` at 2.
    std::swap((*this)[left], (*this)[right]);
    while (Channel((*this)[left], axis) < threshold && left < right) ++left;
    while (Channel((*this)[right], axis) >= threshold && right > left) --right;
  }
  size_t split = left;
  // No entry is below the threshold when, for example, all share one RGB value and differ in
  // alpha. Taking one entry off keeps the left half from being empty.
  if (left == 0) split = 1;
  // left == last already splits off the last entry alone.
  return {colorBucket{colors, begin, begin + split}, colorBucket{colors, begin + split, end}};
}

std::vector<colorBucket> bucketize(std::vector<colorPriority>& colors, size_t num) {
  if (colors.empty() || num == 0) return {};
  std::deque<colorBucket> queue{colorBucket{&colors, 0, colors.size()}};
  // While there are fewer buckets than colours, some bucket holds at least two entries, so passing
  // single ones to the back cannot loop for ever.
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
    // Only set here, never cleared, so a true value from before the call stays.
    if (addPixels(table, image, width, height)) reserveTransparent = true;
  }
  return std::move(table).Compact();
}

namespace {

// Calls add(color, weight) for every counted pixel of `image` within `width` x
// `height`, rows from top to bottom, until add returns false; true when some
// pixel has alpha 0.
template <class Add>
bool ForEachCountedPixel(const Frame& image, unsigned width, unsigned height,
                         const medianCutQuantizer::Weighting& weighting, Add add) {
  bool transparent = false;
  // Every frame has the first one's size; a smaller one is read only where it
  // has pixels.
  const unsigned rows = std::min(height, image.height);
  const unsigned columns = std::min(width, image.width);
  for (unsigned y = 0; y < rows; ++y) {
    const uint8_t* pixel = image.pixels.data() + y * image.Stride();
    for (unsigned x = 0; x < columns; ++x, pixel += 4) {
      // Checked before the weighting, so a transparent pixel is reported whatever weight it would
      // get.
      if (pixel[3] == 0) {
        transparent = true;
        continue;
      }
      const uint32_t weight = weighting ? weighting(image, x, y) : 1;
      if (weight == 0) continue;
      // After an early stop the result covers only the pixels read so far.
      if (!add(Rgba{pixel[0], pixel[1], pixel[2], pixel[3]}, weight)) return transparent;
    }
  }
  return transparent;
}

}  // namespace

bool medianCutQuantizer::addPixels(ColorTable& table, const Frame& image, unsigned width, unsigned height) const {
  return ForEachCountedPixel(image, width, height, weighting, [&](Rgba color, uint32_t weight) {
    table.Add(color, weight);
    return true;
  });
}

FrameColors medianCutQuantizer::countColors(const Frame& image, unsigned width, unsigned height,
                                            size_t max_colors) const {
  FrameColors result;
  ColorCounter counter;
  result.transparent = ForEachCountedPixel(image, width, height, weighting, [&](Rgba color, uint32_t weight) {
    counter.Add(color, weight);
    // Counting ends at the first colour over the limit, so the list never holds more than
    // max_colors + 1.
    return counter.Size() <= max_colors;
  });
  // The scan stopped early, so its transparent flag could be wrong and is dropped with the
  // colours.
  if (counter.Size() > max_colors) return FrameColors{{}, false, false};
  result.colors = std::move(counter).TakeColors();
  return result;
}

Palette medianCutQuantizer::palettize(Palette palette, const std::vector<colorBucket>& buckets) const {
  for (const colorBucket& bucket : buckets) {
    if (aggregation == aggregationType::mode) {
      uint32_t best = 0;
      Rgba chosen;
      for (size_t i = 0; i < bucket.size(); ++i) {
        const colorPriority& c = bucket[i];
        // The strict comparison keeps the first of equals in bucket order, which is the order
        // partition left, not that of the frames.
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
      // Avoids dividing by zero for a bucket without weight.
      if (total == 0) total = 1;
      // Division truncates: red 10 with weight 1 and red 21 with weight 2 give 52 / 3 = 17.
      palette.push_back(Rgba{static_cast<uint8_t>(r / total), static_cast<uint8_t>(g / total),
                             static_cast<uint8_t>(b / total), 255});
    }
  }
  return palette;
}

Palette medianCutQuantizer::quantizeSlice(Palette palette, size_t capacity,
                                          std::vector<colorPriority>& colors) {
  // The comparison keeps the unsigned subtraction from wrapping when the palette is already at or
  // over capacity.
  size_t wanted = capacity > palette.size() ? capacity - palette.size() : 0;
  // An empty palette with capacity 256 asks for 255 buckets, leaving one entry free for the
  // caller.
  if (reserveTransparent && wanted > 0) --wanted;
  return palettize(std::move(palette), bucketize(colors, wanted));
}

Palette medianCutQuantizer::quantizeMultiple(Palette palette, size_t capacity,
                                             const std::vector<Frame>& images) {
  // Must run before quantizeSlice, which reads the `reserveTransparent` set here and then reorders
  // `colors`.
  std::vector<colorPriority> colors = buildBucketMultiple(images);
  return quantizeSlice(std::move(palette), capacity, colors);
}

}  // namespace vantrel::libvantrel
