// Image writers: each collects the rendered frames of one conversion and
// encodes them into one file of its format.
//
// The driver creates a writer with newImageWriter (which calls init), calls
// AddFrame for every sampled frame in order and Result once at the end.
// Frames carry premultiplied colours; the writers of formats with an alpha
// channel (PNG, APNG, WebP) store straight alpha. GIF has no partial
// transparency: a pixel under half alpha is transparent, any other is opaque
// in its straight colour (GifPixels).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/error.h"
#include "vantrel/libvantrel/frame.h"
#include "vantrel/libvantrel/options.h"

namespace vantrel::libvantrel {

class imageWriter {
 public:
  virtual ~imageWriter() = default;

  // Takes one frame, shown at `fps` frames per second (at least 1).
  virtual base::Error AddFrame(Frame frame, unsigned fps) = 0;
  // The encoded file; empty when no frame was added or encoding failed.
  virtual std::string Result() = 0;
  // False for PNG, which keeps only the first frame.
  virtual bool SupportsAnimation() const = 0;
  virtual void init(unsigned width, unsigned height, const ConverterOptions& options) = 0;
};

// A new writer for "apng", "gif", "png" or "webp", already initialised; none
// for any other format.
std::unique_ptr<imageWriter> newImageWriter(std::string_view format, unsigned width, unsigned height,
                                            const ConverterOptions& options);

}  // namespace vantrel::libvantrel
