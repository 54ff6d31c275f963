// Image writers: each collects the rendered frames of one conversion and
// encodes them into one file of its format.
//
// The driver creates a writer with newImageWriter (which calls init), hands it
// every sampled frame in order and calls Result once at the end.
// Frames carry premultiplied colours; the writers of formats with an alpha
// channel (PNG, APNG, WebP) store straight alpha. GIF has no partial
// transparency: a pixel under half alpha is transparent, any other is opaque
// in its straight colour (GifPixels).
//
// A frame goes through two steps. AddFrame does both at once:
//
//   Admission a = writer->AdmitFrame(std::move(frame), fps);  // one frame at a time, in frame order
//   if (a.finish) a.finish();                      // any thread, alongside later frames
//
// The conversion driver calls the steps itself and runs each finish on its
// work pool (pool.h); the bytes of the file are the same either way. The GIF
// writer needs all frames for its one palette: a finish counts the colours of
// the frame before, and Result does the rest on the writer's worker count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/error.h"
#include "vantrel/libvantrel/frame.h"
#include "vantrel/libvantrel/options.h"
#include "vantrel/libvantrel/settings.h"

namespace vantrel::libvantrel {

// What a writer does with a frame in its turn: refuse it, or keep it and
// leave the rest of the work to `finish`.
struct Admission {
  base::Error error;
  std::function<void()> finish;
};

class imageWriter {
 public:
  virtual ~imageWriter() = default;

  // Takes one frame, shown at `fps` frames per second (at least 1): both
  // steps on the calling thread.
  base::Error AddFrame(Frame frame, unsigned fps);

  // Takes the frames in order, one call at a time. Its finish may run on
  // another thread; the writer guards what finish and later calls share.
  Admission AdmitFrame(Frame frame, unsigned fps) { return Admit(std::move(frame), fps, admitted_++); }

  // The encoded file; empty when no frame was added or encoding failed.
  virtual std::string Result() = 0;
  // False for PNG, which keeps only the first frame.
  virtual bool SupportsAnimation() const = 0;
  // True when the writer keeps every frame until Result (GIF); the others
  // keep encoded bytes and at most the previous frame.
  virtual bool KeepsFrames() const { return false; }
  // Bytes of encoded frames held so far, for the frame-memory limit; safe to
  // call while finish work runs. libwebp's own buffers are not counted.
  virtual uint64_t EncodedBytes() const { return 0; }
  virtual void init(unsigned width, unsigned height, const ConverterOptions& options) = 0;

  // Internal settings of the conversion: the threads Result may use, and the
  // test's failure injection.
  void UseSettings(unsigned workers, std::function<bool(FailurePoint, size_t)> inject_failure);

 protected:
  // `index` counts the frames admitted before this one.
  virtual Admission Admit(Frame frame, unsigned fps, size_t index) = 0;

  unsigned Workers() const { return workers_; }
  bool FailureInjected(FailurePoint point, size_t index) const {
    return inject_failure_ && inject_failure_(point, index);
  }

 private:
  size_t admitted_ = 0;
  unsigned workers_ = 1;
  std::function<bool(FailurePoint, size_t)> inject_failure_;
};

// A new writer for "apng", "gif", "png" or "webp", already initialised; none
// for any other format.
std::unique_ptr<imageWriter> newImageWriter(std::string_view format, unsigned width, unsigned height,
                                            const ConverterOptions& options);

}  // namespace vantrel::libvantrel
