/*
 * Prepares rendered pixels for the image writers, reordering channels within the buffer it takes
 * over, comparing frames byte by byte and undoing premultiplied alpha.
 */
#include "vantrel/libvantrel/frame.h"

#include <algorithm>
#include <utility>

namespace vantrel::libvantrel {

Frame imageFromBuffer(std::vector<uint8_t>&& buffer, unsigned width, unsigned height) {
  // Rounds down to whole pixels, so that i + 2 stays inside a buffer with leftover bytes.
  const size_t bytes = buffer.size() - buffer.size() % 4;
  for (size_t i = 0; i < bytes; i += 4) std::swap(buffer[i], buffer[i + 2]);
  return Frame{width, height, std::move(buffer)};
}

bool sameImage(const Frame& a, const Frame& b) { return a.pixels == b.pixels; }

void Unpremultiply(const uint8_t* in, uint8_t* out, size_t count) {
  for (size_t i = 0; i < 4 * count; i += 4) {
    // Read before any write, since `out` may overwrite `in`.
    const uint32_t a = in[i + 3];
    if (a == 0) {
      out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
    } else if (a == 255) {
      std::copy(in + i, in + i + 4, out + i);
    } else {
      // (c * 0x101 * 0xffff) / (a * 0x101) is floor(c * 65535 / a); it fits in
      // 32 bits for c <= 255.
      for (int c = 0; c < 3; ++c) {
        // For c = 100 and a = 200: 32767 >> 8 = 127.
        uint32_t straight = ((in[i + c] * 0x101u * 0xffffu) / (a * 0x101u)) >> 8;
        out[i + c] = static_cast<uint8_t>(std::min<uint32_t>(straight, 255));
      }
      out[i + 3] = static_cast<uint8_t>(a);
    }
  }
}

}  // namespace vantrel::libvantrel
