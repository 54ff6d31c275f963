// Conversion speed, memory and output size for the bundled example sticker.
//
// For every format it prints, as medians of 5 runs: the frames rendered, the
// time rlottie alone needs to render exactly those frames on one thread (on a
// freshly loaded animation; loading is not counted), the time of the whole
// conversion (ImportFromData, no file I/O) with the default worker count and
// with one worker, the ratio of the default conversion to the one-thread
// render, the peak resident size of one default conversion (measured in a
// fresh process, `vantrel_bench --peak FORMAT STICKER`, above its size before
// the conversion) and the output size. Then the goals, as ratios to the
// one-thread render time.
//
// Usage: vantrel_bench [sticker.tgs]   (default: vantrel/examples/example.tgs)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/process.h"
#include "vantrel/libvantrel/convert.h"
#include "vantrel/libvantrel/gzip.h"
#include "vantrel/libvantrel/limits.h"
#include "vantrel/libvantrel/settings.h"
#include "vantrel/libvantrel/writers.h"
#include "vantrel/testing/peak_memory.h"
#include "vecplay/vecplay.h"

namespace {

using namespace vantrel::libvantrel;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;

// The median time of `work`; `setup` runs before each run, outside the clock.
double MedianMs(const std::function<void()>& work, const std::function<void()>& setup = [] {}) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    setup();
    auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[kRuns / 2];
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// `--peak FORMAT STICKER`: one default conversion; prints the peak resident
// MiB above the size before it, or "-" when unknown.
int PrintPeak(const std::string& format, const std::string& path) {
  const std::string data = ReadAll(path);
  auto options = NewConverterOptions();
  options->SetExtension(format);
  vantrel::testing::PeakMemory peak;
  auto result = ImportFromData(data, *options);
  const uint64_t bytes = peak.AboveStart();
  if (result.err || !peak.Known()) {
    std::printf("-\n");
  } else {
    std::printf("%.1f\n", double(bytes) / (1 << 20));
  }
  return 0;
}

// The peak of one conversion, in a process of its own, so that what earlier
// conversions left in the allocator does not count.
std::string PeakInFreshProcess(const std::string& format, const std::string& path) {
  base::ProcessResult run = base::Run({"/proc/self/exe", "--peak", format, path});
  std::string text = run.err ? "-" : run.stdout_text;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

struct Sticker {
  vecplay::LottieAnimation animation;
  unsigned width = 0, height = 0;
  std::vector<size_t> animated_frames;  // the frame numbers the animated formats sample
};

Sticker Load(const std::string& json, const ConverterOptions& options) {
  Sticker s;
  s.animation = vecplay::LottieAnimationFromData(json, "", "");
  if (!s.animation) return s;
  auto size = vecplay::LottieAnimationGetSize(s.animation);
  s.width = static_cast<unsigned>(static_cast<float>(size.width) * options.GetScale());
  s.height = static_cast<unsigned>(static_cast<float>(size.height) * options.GetScale());
  const float duration = static_cast<float>(vecplay::LottieAnimationGetTotalframe(s.animation)) /
                         static_cast<float>(vecplay::LottieAnimationGetFramerate(s.animation));
  const unsigned rate = std::min(options.GetFPS(), 50u);
  for (float t : SampleTimes(duration, 1.0f / static_cast<float>(rate), kMaxSampledFrames)) {
    s.animated_frames.push_back(vecplay::LottieAnimationGetFrameAtPos(s.animation, t / duration));
  }
  return s;
}

void Render(Sticker& s, const std::vector<size_t>& frame_numbers) {
  for (size_t number : frame_numbers) {
    std::vector<uint8_t> buffer(4 * size_t{s.width} * s.height);
    if (!vecplay::LottieAnimationRender(s.animation, number, buffer, s.width, s.height, 4 * size_t{s.width})) {
      std::fprintf(stderr, "render refused\n");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--peak") return PrintPeak(argv[2], argv[3]);
  const std::string path = argc > 1 ? argv[1] : std::string(VANTREL_PROJECT_ROOT) + "/vantrel/examples/example.tgs";
  const std::string data = ReadAll(path);
  GunzipResult json = Gunzip(data, kMaxAnimationDataBytes);
  if (data.empty() || json.failure != GunzipResult::Failure::kNone) {
    std::fprintf(stderr, "cannot read the sticker %s\n", path.c_str());
    return 1;
  }
  auto options = NewConverterOptions();
  Sticker sticker = Load(json.content, *options);
  if (!sticker.animation) {
    std::fprintf(stderr, "rlottie refuses %s\n", path.c_str());
    return 1;
  }
  std::printf("sticker %s: %ux%u, %zu sampled frames at %u fps; %u workers by default; median of %d runs\n\n",
              path.c_str(), sticker.width, sticker.height, sticker.animated_frames.size(), options->GetFPS(),
              ProcessorCount(), kRuns);
  std::printf("%-6s %6s %10s %11s %12s %6s %9s %10s\n", "format", "frames", "render ms", "convert ms",
              "1 worker ms", "ratio", "peak MiB", "bytes");

  ConversionSettings one_worker;
  one_worker.workers = 1;
  std::vector<std::string> goals;
  for (std::string format : {"png", "apng", "gif", "webp"}) {
    options->SetExtension(format);
    std::vector<size_t> numbers = sticker.animated_frames;
    if (format == "png") numbers.resize(1);
    // A freshly loaded animation each run: rlottie skips work when it renders
    // the frame it rendered last.
    const double render_ms = MedianMs([&] { Render(sticker, numbers); },
                                      [&] { sticker = Load(json.content, *options); });
    std::string output;
    bool failed = false;
    auto convert = [&](const ConversionSettings& settings) {
      auto result = ImportFromData(data, *options, settings);
      failed = failed || static_cast<bool>(result.err);
      output = std::move(result.value);
    };
    const double serial_ms = MedianMs([&] { convert(one_worker); });
    const double convert_ms = MedianMs([&] { convert(ConversionSettings{}); });
    const std::string peak = PeakInFreshProcess(format, path);
    if (failed) {
      std::printf("%-6s conversion failed\n", format.c_str());
      continue;
    }
    const double ratio = convert_ms / render_ms;
    std::printf("%-6s %6zu %10.1f %11.1f %12.1f %6.2f %9s %10zu\n", format.c_str(), numbers.size(), render_ms,
                convert_ms, serial_ms, ratio, peak.c_str(), output.size());
    char goal[160];
    if (format == "apng" || format == "gif") {
      const double limit = format == "apng" ? 2.5 : 4.0;
      std::snprintf(goal, sizeof goal, "%s: conversion %.2f x the one-thread render time, goal at most %.1f x: %s",
                    format.c_str(), ratio, limit, ratio <= limit ? "met" : "NOT met");
    } else if (format == "png") {
      std::snprintf(goal, sizeof goal, "png: one frame on one worker; %.1f ms with one worker, %.1f ms by default",
                    serial_ms, convert_ms);
    } else {
      std::snprintf(goal, sizeof goal, "webp: reported only (%.2f x; libwebp encodes the frames one by one)", ratio);
    }
    goals.push_back(goal);
  }
  std::printf("\n");
  for (const std::string& goal : goals) std::printf("%s\n", goal.c_str());
  return 0;
}
