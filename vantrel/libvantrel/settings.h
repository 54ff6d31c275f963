// Settings of a conversion that users do not choose: tests and the benchmark
// set them, the command line leaves them at their defaults.
//
//   ConversionSettings settings;
//   settings.workers = 1;  // everything on the calling thread
//   auto [bytes, err] = ImportFromData(data, *options, settings);
//
// The output bytes are the same for every worker count.
#pragma once

#include <cstddef>
#include <functional>

namespace vantrel::libvantrel {

// Where a test may make one frame fail as it would fail by itself.
enum class FailurePoint {
  kRender,  // rlottie refuses the render buffer
  kEncode,  // the frame's encoder fails: deflate (PNG, APNG) or libwebp (WebP)
};

struct ConversionSettings {
  // Threads of a conversion, the calling one included, which renders the
  // frames in order while the others encode them; 0: one per processor the
  // process may run on. Never more than the frames, and fewer for very large
  // canvases (limits.h).
  unsigned workers = 0;
  // For tests: true makes that point fail for the frame of that sampling
  // index (0 for the first sampled frame). Called from any of the threads.
  std::function<bool(FailurePoint point, size_t frame)> inject_failure;
};

// The processors in this process's affinity mask (at least 1).
unsigned ProcessorCount();

}  // namespace vantrel::libvantrel
