// Rendered frames and the pixel conversions the writers share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel::libvantrel {

// One rendered frame: width x height pixels of premultiplied red, green, blue,
// alpha bytes, rows of 4 * width bytes. Frames are moved, never shared.
struct Frame {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<uint8_t> pixels;

  size_t Stride() const { return 4 * size_t{width}; }
};

// Turns an rlottie render buffer (blue, green, red, alpha in memory) into a
// frame: swaps bytes 0 and 2 of every pixel in place and moves the buffer in.
Frame imageFromBuffer(std::vector<uint8_t>&& buffer, unsigned width, unsigned height);

// True when both frames hold the same pixel bytes.
bool sameImage(const Frame& a, const Frame& b);

// Converts `count` premultiplied RGBA pixels to straight alpha, as PNG and
// WebP store them: alpha 0 gives (0, 0, 0, 0), alpha 255 is copied, otherwise
// each colour becomes min(255, floor(c * 65535 / a) >> 8). `out` may be `in`.
void Unpremultiply(const uint8_t* in, uint8_t* out, size_t count);

}  // namespace vantrel::libvantrel
