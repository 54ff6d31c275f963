// The four image writers behind newImageWriter, and the pieces of the GIF
// writer that tests and the benchmark look at on their own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <webp/encode.h>
#include <webp/mux.h>

#include "vantrel/libvantrel/imagewriter.h"
#include "vantrel/libvantrel/pngchunks.h"
#include "vantrel/libvantrel/quantizer.h"

namespace vantrel::libvantrel {

// Animated PNG. A run of identical frames becomes one record whose delay is
// the sum of theirs. A record's pixels are deflated by its admission's finish,
// so only the previous raw frame (for the next comparison) and the compressed
// records are kept.
class toapng final : public imageWriter {
 public:
  std::string Result() override;
  bool SupportsAnimation() const override { return true; }
  uint64_t EncodedBytes() const override;
  void init(unsigned width, unsigned height, const ConverterOptions& options) override;

 private:
  Admission Admit(Frame frame, unsigned fps, size_t index) override;
  void Deflate(size_t record, size_t index, const Frame& frame);

  unsigned width_ = 0;
  unsigned height_ = 0;
  std::shared_ptr<const Frame> prev_frame_;  // shared with the finish that deflates it
  mutable std::mutex mutex_;                 // guards the fields below, which finish work writes too
  std::vector<PngFrameRecord> records_;
  uint64_t encoded_bytes_ = 0;
  bool failed_ = false;  // a deflate failed, which makes Result empty
};

// Animated GIF with one global palette for all frames, quantized by median cut
// when Result is called. GIF has one transparent palette entry and no partial
// alpha, so every kept frame becomes GifPixels once the next frame has been
// compared with it, and its colours are counted then, by that admission's
// finish. Result counts what is left, builds the palette and maps the frames
// to it on the worker count, while giflib encodes the mapped frames in order.
class togif final : public imageWriter {
 public:
  std::string Result() override;
  bool SupportsAnimation() const override { return true; }
  bool KeepsFrames() const override { return true; }
  void init(unsigned width, unsigned height, const ConverterOptions& options) override;

 private:
  struct Image {
    Frame frame;
    bool gif_pixels = false;            // the frame holds GifPixels
    std::optional<FrameColors> colors;  // counted early
  };

  Admission Admit(Frame frame, unsigned fps, size_t index) override;
  // Turns a frame that no comparison needs any more into GifPixels and counts
  // its colours; runs alongside later admissions, touching only `image`.
  void Classify(Image& image);

  unsigned width_ = 0;
  unsigned height_ = 0;
  std::vector<std::unique_ptr<Image>> images_;
  std::vector<uint32_t> delays_;  // hundredths of a second, summed over identical frames
  std::atomic<size_t> early_colors_{0};  // colours held by the counts of Classify
};

// Still PNG of the first frame.
class topng final : public imageWriter {
 public:
  std::string Result() override { return result_; }
  bool SupportsAnimation() const override { return false; }
  void init(unsigned, unsigned, const ConverterOptions&) override {}

 private:
  Admission Admit(Frame frame, unsigned fps, size_t index) override;

  std::string result_;
};

// Animated WebP through libwebp's animation encoder, which takes the frames
// one by one and keeps only its encoded data and a few canvases.
class towebp final : public imageWriter {
 public:
  towebp() = default;
  towebp(const towebp&) = delete;
  towebp& operator=(const towebp&) = delete;
  ~towebp() override;

  std::string Result() override;
  bool SupportsAnimation() const override { return true; }
  void init(unsigned width, unsigned height, const ConverterOptions& options) override;

 private:
  Admission Admit(Frame frame, unsigned fps, size_t index) override;

  int timestamp_ = 0;
  WebPAnimEncoder* webpanim_ = nullptr;
  WebPConfig config_{};
};

// The GIF frame delay in hundredths of a second at `fps`, truncated: 3 at 30.
uint32_t GifFrameDelay(unsigned fps);

// The least alpha a pixel needs to be opaque in a GIF; below it the pixel is
// transparent. Half alpha, as common GIF encoders choose.
inline constexpr uint8_t kGifOpaqueAlpha = 128;

// Turns premultiplied pixels into what a GIF can show, in place: alpha below
// kGifOpaqueAlpha gives (0, 0, 0, 0); any other pixel becomes opaque with its
// straight colour, each channel c * 255 / alpha rounded and at most 255.
void GifPixels(Frame& frame);

// The index of the palette entry nearest to `color`: each channel widened to
// 16 bits, floor(difference^2 / 4) per channel summed over R, G, B and A, the
// first of equal sums winning and an exact match returning at once.
size_t NearestPaletteIndex(const Palette& palette, Rgba color);

// Maps pixels to indices of a palette: alpha 0 gives `transparent` when
// `has_transparent`, any other pixel the nearest entry for its red, green and
// blue. Alpha is left out of the lookup key, so the first alpha met decides
// for a colour. One mapper keeps one lookup cache for all frames it maps and
// belongs to one thread; for GifPixels frames (alpha 0 or 255 only) every
// mapper gives the same indices.
class PaletteMapper {
 public:
  PaletteMapper(const Palette& palette, bool has_transparent, uint8_t transparent);

  // One index per pixel, rows from top to bottom, pixels from left to right.
  std::vector<uint8_t> Map(const Frame& frame);
  // The same indices, written over the first width * height bytes of the
  // frame's own pixels.
  void MapInPlace(Frame& frame);
  // Looks up `colors` as if met first, in this order, computing their nearest
  // entries on up to `workers` threads; pixels of these colours then cost one
  // cache probe. A copy of the mapper keeps what it learned.
  void Learn(const std::vector<colorPriority>& colors, unsigned workers);

 private:
  // `out` may be `in`: index i is written after pixel i is read.
  void MapPixels(const uint8_t* in, uint8_t* out, size_t count);
  uint8_t Lookup(uint32_t key, Rgba color);
  void Remember(uint32_t key, uint8_t index, size_t slot);
  size_t CacheSlot(uint32_t stored) const;
  void GrowCache();

  const Palette* palette_;
  bool has_transparent_;
  uint8_t transparent_;
  // Open-addressing cache: key + 1 (0 marks a free slot) and the index found.
  std::vector<uint32_t> cache_keys_;
  std::vector<uint8_t> cache_indices_;
  size_t cache_used_ = 0;
};

}  // namespace vantrel::libvantrel
