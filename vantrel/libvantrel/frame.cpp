#include "vantrel/libvantrel/frame.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vantrel::libvantrel {

Frame imageFromBuffer(std::vector<uint8_t>&& buffer, unsigned width, unsigned height) {
  // Rounds down to whole pixels, so that i + 2 stays inside a buffer with leftover bytes.
  const size_t bytes = buffer.size() - buffer.size() % 4;
  for (size_t i = 0; i < bytes; i += 4) std::swap(buffer[i], buffer[i + 2]);
  return Frame{width, height, std::move(buffer)};
}

bool sameImage(const Frame& a, const Frame& b) { return a.pixels == b.pixels; }

namespace {

// The straight value of every colour value c at every alpha a from 1 to 254:
// (c * 0x101 * 0xffff) / (a * 0x101), which is floor(c * 65535 / a), shifted
// down by 8 and at most 255. Looked up, it costs no division per pixel.
using StraightTable = std::array<std::array<uint8_t, 256>, 256>;

const StraightTable& Straight() {
  static const StraightTable table = [] {
    StraightTable t{};
    for (uint32_t a = 1; a < 255; ++a) {
      for (uint32_t c = 0; c < 256; ++c) {
        t[a][c] = static_cast<uint8_t>(std::min<uint32_t>(((c * 0x101u * 0xffffu) / (a * 0x101u)) >> 8, 255));
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

void Unpremultiply(const uint8_t* in, uint8_t* out, size_t count) {
  const StraightTable& straight = Straight();
  for (size_t i = 0; i < 4 * count; i += 4) {
    const uint8_t a = in[i + 3];
    if (a == 0) {
      out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
    } else if (a == 255) {
      std::copy(in + i, in + i + 4, out + i);
    } else {
      const std::array<uint8_t, 256>& row = straight[a];
      out[i] = row[in[i]];
      out[i + 1] = row[in[i + 1]];
      out[i + 2] = row[in[i + 2]];
      out[i + 3] = a;
    }
  }
}

}  // namespace vantrel::libvantrel
