#include "vantrel/libvantrel/convert.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "base/oserror.h"
#include "vantrel/libvantrel/gzip.h"
#include "vantrel/libvantrel/imagewriter.h"
#include "vantrel/libvantrel/limits.h"
#include "vantrel/libvantrel/pool.h"
#include "vecplay/vecplay.h"

namespace vantrel::libvantrel {
namespace {

// A higher FPS option is lowered to this and not refused: 60 is sampled at 50, one frame every
// 0.02 s.
constexpr unsigned kMaxSampleRate = 50;

base::Error DataTooLarge() {
  return base::Error("Animation data exceeds " + std::to_string(kMaxAnimationDataBytes) + " bytes");
}

// Reads a whole file, but never more than the data limit plus one byte.
struct FileContent {
  std::string bytes;
  base::Error err;       // the system error, "open <path>: ..." or "read <path>: ..."
  bool too_large = false;
};

FileContent ReadBoundedFile(const std::string& path) {
  FileContent result;
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    result.err = base::PathError("open", path, errno);
    return result;
  }
  char chunk[64 * 1024];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.err = base::PathError("read", path, errno);
      break;
    }
    if (n == 0) break;
    result.bytes.append(chunk, static_cast<size_t>(n));
    // Tested after each chunk, so an input that never ends, such as a device, stops the loop soon
    // after the limit is crossed.
    if (result.bytes.size() > kMaxAnimationDataBytes) {
      result.too_large = true;
      break;
    }
  }
  close(fd);
  return result;
}

bool ValidOptions(const ConverterOptions& options) {
  const float scale = options.GetScale();
  // At least 1 FPS keeps the sampling step, 1 / rate, finite.
  return options.GetFPS() >= 1 && std::isfinite(scale) && scale > 0;
}

// A side of the canvas after scaling, or 0 when it is outside [1, 4096].
unsigned ScaledSide(size_t side, float scale) {
  const float scaled = static_cast<float>(side) * scale;
  // Written as a negation so that NaN is refused as well. The range also keeps the cast below
  // defined; 512 at scale 0.5 gives 256, while 1 at 0.5 falls below one pixel and gives 0.
  if (!(scaled >= 1.0f && scaled <= kMaxCanvasSide)) return 0;
  return static_cast<unsigned>(scaled);
}

base::Result<std::string> FrameMemoryExceeded() {
  return {"", base::Error("Animation frames exceed " + std::to_string(kMaxFrameMemoryBytes) + " bytes")};
}

// Encoded bytes that, with the frames in flight, would pass the frame memory.
bool EncodedOverLimit(uint64_t encoded) { return encoded > kMaxFrameMemoryBytes - kMaxFramesInFlightBytes; }

// Frame buffers made ahead, for a writer that keeps every frame (GIF), so that
// each buffer is fresh memory: its pages are cleared when it is first written,
// which costs about as much as rendering into it. The rendering thread
// allocates the next buffer (so the memory comes from its own allocator) and a
// worker clears it while the current frame renders. The rendering thread takes
// it when it is cleared and makes its own when it is not, so it never waits.
// The other writers free each frame soon and its memory is reused at once;
// made ahead, their buffers only scattered the heap.
class BufferAhead {
 public:
  explicit BufferAhead(size_t bytes) : bytes_(bytes) {}

  std::vector<uint8_t> Take() {
    std::optional<std::vector<uint8_t>> made;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      made = std::exchange(buffer_, std::nullopt);
    }
    std::vector<uint8_t> buffer = made ? std::move(*made) : std::vector<uint8_t>(bytes_);
    return buffer;
  }

  // Hands the next buffer to a worker of `pool` to clear, unless one is being
  // cleared or waits. The pool must end before this object.
  void Ask(WorkPool& pool) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (asked_ || buffer_) return;
      asked_ = true;
    }
    auto storage = std::make_shared<std::vector<uint8_t>>();
    storage->reserve(bytes_);
    pool.RunFirst([this, storage] {
      storage->resize(bytes_);
      std::lock_guard<std::mutex> lock(mutex_);
      buffer_ = std::move(*storage);
      asked_ = false;
    });
  }

 private:
  const size_t bytes_;
  std::mutex mutex_;
  std::optional<std::vector<uint8_t>> buffer_;
  bool asked_ = false;
};

// One worker per processor unless the test or benchmark says otherwise; never
// more than the frames, and fewer when their buffers would pass their bound.
unsigned WorkerCount(unsigned wanted, size_t frames, uint64_t frame_bytes, bool keeps_frames) {
  uint64_t count = wanted != 0 ? wanted : ProcessorCount();
  count = std::min<uint64_t>(count, frames);
  if (!keeps_frames) {
    const uint64_t buffers = kMaxFramesInFlightBytes / std::max<uint64_t>(frame_bytes, 1);
    count = std::min<uint64_t>(count, buffers > 4 ? (buffers - 4) / 2 : 1);
  }
  return static_cast<unsigned>(std::max<uint64_t>(count, 1));
}

}  // namespace

// Times start at 0 and stay below `duration`: 1 s in steps of 0.25 gives 0, 0.25, 0.5 and 0.75. Up
// to max_count + 1 entries are returned, and the extra one tells the caller that the limit was
// exceeded without the rest being listed.
std::vector<float> SampleTimes(float duration, float step, size_t max_count) {
  std::vector<float> times;
  for (float t = 0.0f; t < duration && times.size() <= max_count; t += step) times.push_back(t);
  return times;
}

base::Result<std::string> ImportFromFile(const std::string& path, const ConverterOptions& options) {
  return ImportFromFile(path, options, ConversionSettings{});
}

base::Result<std::string> ImportFromFile(const std::string& path, const ConverterOptions& options,
                                         const ConversionSettings& settings) {
  FileContent file = ReadBoundedFile(path);
  if (file.err) return {"", base::Wrap("Error when opening file:", file.err)};
  if (file.too_large) return {"", DataTooLarge()};
  return ImportFromData(file.bytes, options, settings);
}

base::Result<std::string> ImportFromData(std::string_view data, const ConverterOptions& options) {
  return ImportFromData(data, options, ConversionSettings{});
}

base::Result<std::string> ImportFromData(std::string_view data, const ConverterOptions& options,
                                         const ConversionSettings& settings) {
  // rlottie would otherwise keep every parsed animation for the whole process.
  static std::once_flag disabled_cache;
  std::call_once(disabled_cache, [] { vecplay::LottieConfigureModelCacheSize(0); });

  auto fail = [](std::string text) { return base::Result<std::string>{"", base::Error(std::move(text))}; };

  if (!ValidOptions(options)) return fail("Invalid converter options");
  if (data.size() > kMaxAnimationDataBytes) return {"", DataTooLarge()};

  GunzipResult json = Gunzip(data, kMaxAnimationDataBytes);
  switch (json.failure) {
    case GunzipResult::Failure::kNone: break;
    case GunzipResult::Failure::kCreate: return fail("Failed to create gzip reader:" + json.reason);
    case GunzipResult::Failure::kRead: return fail("Failed to read gzip archive");
    case GunzipResult::Failure::kTooLarge: return {"", DataTooLarge()};
  }

  vecplay::LottieAnimation animation = vecplay::LottieAnimationFromData(json.content, "", "");
  if (!animation) return fail("Failed to import lottie animation data");
  json.content = std::string();

  const vecplay::AnimationSize size = vecplay::LottieAnimationGetSize(animation);
  const unsigned width = ScaledSide(size.width, options.GetScale());
  const unsigned height = ScaledSide(size.height, options.GetScale());
  if (width == 0 || height == 0) {
    return fail("Unsupported animation size: " + std::to_string(size.width) + "x" + std::to_string(size.height));
  }

  // The frame rate is narrowed to float; a double beyond float's range would
  // make that narrowing undefined, so it is refused first.
  const double rate = vecplay::LottieAnimationGetFramerate(animation);
  if (!(std::isfinite(rate) && rate > 0 && rate <= static_cast<double>(FLT_MAX))) {
    return fail("Unsupported animation frame rate");
  }
  const float frame_rate = static_cast<float>(rate);
  if (!(frame_rate > 0.0f)) return fail("Unsupported animation frame rate");

  const size_t total_frames = vecplay::LottieAnimationGetTotalframe(animation);
  if (total_frames == 0) return fail("Animation has no frames");

  const float duration = static_cast<float>(total_frames) / frame_rate;
  const unsigned sample_rate = std::min(options.GetFPS(), kMaxSampleRate);
  const float step = 1.0f / static_cast<float>(sample_rate);

  std::unique_ptr<imageWriter> writer = newImageWriter(options.GetExtension(), width, height, options);
  if (!writer) return fail("Failed create imagewriter");

  const uint64_t frame_bytes = uint64_t{width} * height * 4;
  std::vector<float> times = SampleTimes(duration, step, kMaxSampledFrames);
  if (writer->SupportsAnimation()) {
    if (times.size() > kMaxSampledFrames) {
      return fail("Animation needs more than " + std::to_string(kMaxSampledFrames) + " frames");
    }
    if (writer->KeepsFrames() && times.size() * frame_bytes > kMaxFrameMemoryBytes) {
      return FrameMemoryExceeded();
    }
  } else if (times.size() > 1) {
    times.resize(1);
  }
  std::vector<size_t> frame_numbers;
  for (float t : times) frame_numbers.push_back(vecplay::LottieAnimationGetFrameAtPos(animation, t / duration));

  const unsigned workers = WorkerCount(settings.workers, frame_numbers.size(), frame_bytes, writer->KeepsFrames());
  writer->UseSettings(workers, settings.inject_failure);
  auto injected = [&](FailurePoint point, size_t frame) {
    return settings.inject_failure && settings.inject_failure(point, frame);
  };

  // The frames are rendered one at a time, in frame order, on the one
  // animation and on this thread: rlottie keeps values that barely changed
  // since the frame it rendered last, so a frame's pixels can depend on that
  // frame, and only the serial order gives the serial bytes. The writer takes
  // each frame as it is rendered; its finish work (deflate, GIF's colour
  // count) goes to the other workers, at most one frame per worker open at a
  // time, and a worker makes the next frame's buffer meanwhile.
  std::atomic<bool> over_memory{false};
  const bool counts_encoded = !writer->KeepsFrames();
  base::Error err;
  {
    BufferAhead buffers(frame_bytes);
    WorkPool pool(workers);
    for (size_t i = 0; i < frame_numbers.size() && !over_memory; ++i) {
      std::vector<uint8_t> buffer = buffers.Take();
      if (writer->KeepsFrames() && i + 1 < frame_numbers.size()) buffers.Ask(pool);
      if (injected(FailurePoint::kRender, i) ||
          !vecplay::LottieAnimationRender(animation, frame_numbers[i], buffer, width, height, 4 * size_t{width})) {
        err = base::Error("Failed to add frame:render buffer refused");
        break;
      }
      Admission admission = writer->AdmitFrame(imageFromBuffer(std::move(buffer), width, height), sample_rate);
      if (admission.error) {
        err = base::Wrap("Failed to add frame:", admission.error);
        break;
      }
      if (!admission.finish) continue;
      pool.Run([&, finish = std::move(admission.finish)] {
        finish();
        if (counts_encoded && EncodedOverLimit(writer->EncodedBytes())) over_memory = true;
      });
    }
    pool.Wait();
  }
  vecplay::LottieAnimationDestroy(animation);

  // The encoded bytes only grow and come from frames taken in order, so the
  // answer is the same for every worker count.
  if (over_memory) return FrameMemoryExceeded();
  if (err) return {"", err};
  std::string result = writer->Result();
  if (counts_encoded && EncodedOverLimit(result.size())) return FrameMemoryExceeded();
  if (result.empty()) return fail("Failed to encode image");
  return {std::move(result), base::Error()};
}

}  // namespace vantrel::libvantrel
