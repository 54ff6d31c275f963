// Bounds on untrusted sticker input. A sticker is gzip-compressed JSON from
// anywhere; these limits stop it from exhausting memory or time. Real stickers
// (512x512, at most 3 s at 60 fps, at most 64 KB compressed) are far below
// every one of them.
//
// ImportFromData checks them in this order:
//   1. options: fps >= 1, scale finite and > 0          "Invalid converter options"
//   2. compressed and decompressed size                   "Animation data exceeds 67108864 bytes"
//   3. canvas after scaling, each side in [1, 4096]       "Unsupported animation size: WxH"
//   4. frame rate finite and > 0 as a float               "Unsupported animation frame rate"
//   5. at least one frame                                 "Animation has no frames"
//   6. sampled frames (animated formats)                  "Animation needs more than 3000 frames"
//   7. sampled frames * w * h * 4 (GIF)                   "Animation frames exceed 1073741824 bytes"
//
// APNG and WebP keep encoded frames, not rendered ones, so for them the same
// text is given when the frames in flight (bounded by kMaxFramesInFlightBytes,
// counted as that bound) plus the encoded bytes would pass
// kMaxFrameMemoryBytes; this is known only while or after the frames are
// encoded, and it comes before any error of a frame.
#pragma once

#include <cstdint>

namespace vantrel::libvantrel {

// Largest input file and largest decompressed JSON, in bytes.
inline constexpr uint64_t kMaxAnimationDataBytes = uint64_t{64} << 20;
// Largest canvas side after scaling, in pixels.
inline constexpr float kMaxCanvasSide = 4096.0f;
// Most frames an animated output may sample.
inline constexpr uint64_t kMaxSampledFrames = 3000;
// Most bytes of rendered frames an animated output may hold.
inline constexpr uint64_t kMaxFrameMemoryBytes = uint64_t{1} << 30;
// Most bytes of frame-sized buffers a conversion holds at once: the frame being
// rendered, each worker's frame with its compressed bytes, and up to four more
// in the writer (the previous frame, libwebp's canvases). The worker count is
// lowered to fit, counting two buffers per worker.
inline constexpr uint64_t kMaxFramesInFlightBytes = uint64_t{512} << 20;

}  // namespace vantrel::libvantrel
