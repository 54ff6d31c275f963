// Conversion speed and output size for the bundled example sticker.
//
// For every format it prints, as the median of 5 runs: the frames rendered,
// the time rlottie alone needs to render exactly those frames (on a freshly
// loaded animation; loading is not counted), the time of the
// whole conversion (ImportFromData, no file I/O), their ratio and the output
// size. PNG and APNG also get a deflate baseline (zlib's default level over
// the straight RGBA bytes the writer encodes); GIF gets the shares of
// quantization and of palette mapping in its conversion time.
//
// Usage: vantrel_bench [sticker.tgs]   (default: vantrel/examples/example.tgs)

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "vantrel/libvantrel/convert.h"
#include "vantrel/libvantrel/gzip.h"
#include "vantrel/libvantrel/limits.h"
#include "vantrel/libvantrel/writers.h"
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

std::vector<Frame> Render(Sticker& s, const std::vector<size_t>& frame_numbers) {
  std::vector<Frame> frames;
  for (size_t number : frame_numbers) {
    std::vector<uint8_t> buffer(4 * size_t{s.width} * s.height);
    if (!vecplay::LottieAnimationRender(s.animation, number, buffer, s.width, s.height, 4 * size_t{s.width})) {
      std::fprintf(stderr, "render refused\n");
    }
    frames.push_back(imageFromBuffer(std::move(buffer), s.width, s.height));
  }
  return frames;
}

// The frames a writer keeps: consecutive identical frames count once.
std::vector<Frame> Distinct(std::vector<Frame> frames) {
  std::vector<Frame> kept;
  for (Frame& f : frames) {
    if (kept.empty() || !sameImage(kept.back(), f)) kept.push_back(std::move(f));
  }
  return kept;
}

double DeflateBaselineMs(const std::vector<Frame>& frames) {
  std::vector<std::vector<uint8_t>> straight;
  for (const Frame& f : frames) {
    straight.emplace_back(f.pixels.size());
    Unpremultiply(f.pixels.data(), straight.back().data(), f.pixels.size() / 4);
  }
  return MedianMs([&] {
    for (const auto& bytes : straight) {
      uLongf size = compressBound(bytes.size());
      std::vector<Bytef> out(size);
      compress2(out.data(), &size, bytes.data(), bytes.size(), Z_DEFAULT_COMPRESSION);
    }
  });
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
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
  std::printf("sticker %s: %ux%u, %zu sampled frames at %u fps; median of %d runs\n\n", path.c_str(),
              sticker.width, sticker.height, sticker.animated_frames.size(), options->GetFPS(), kRuns);
  std::printf("%-6s %7s %11s %13s %7s %12s %13s\n", "format", "frames", "render ms", "convert ms", "ratio",
              "bytes", "deflate ms");

  std::vector<std::string> notes;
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
    const double convert_ms = MedianMs([&] {
      auto result = ImportFromData(data, *options);
      failed = static_cast<bool>(result.err);
      output = std::move(result.value);
    });
    if (failed) {
      std::printf("%-6s conversion failed\n", format.c_str());
      continue;
    }
    std::string deflate_column = "-";
    if (format == "png" || format == "apng") {
      const double deflate_ms = DeflateBaselineMs(Distinct(Render(sticker, numbers)));
      char text[32];
      std::snprintf(text, sizeof text, "%.1f", deflate_ms);
      deflate_column = text;
      const double budget = 1.5 * (render_ms + deflate_ms);
      char note[200];
      std::snprintf(note, sizeof note, "%s: conversion %.1f ms against the goal of 1.5 x (render + deflate) = %.1f ms: %s",
                    format.c_str(), convert_ms, budget, convert_ms <= budget ? "met" : "NOT met");
      notes.push_back(note);
    }
    if (format == "gif") {
      std::vector<Frame> frames = Distinct(Render(sticker, numbers));
      for (Frame& f : frames) GifPixels(f);
      Palette palette;
      bool transparent = false;
      const double quantize_ms = MedianMs([&] {
        medianCutQuantizer quantizer;
        palette = quantizer.quantizeMultiple({}, 256, frames);
        transparent = quantizer.reserveTransparent;
      });
      const double map_ms = MedianMs([&] {
        PaletteMapper mapper(palette, transparent, static_cast<uint8_t>(palette.size()));
        for (const Frame& f : frames) mapper.Map(f);
      });
      char note[240];
      std::snprintf(note, sizeof note,
                    "gif: quantization %.1f ms (%.0f %% of the conversion), palette mapping %.1f ms (%.0f %%); "
                    "goal quantization below half: %s",
                    quantize_ms, 100 * quantize_ms / convert_ms, map_ms, 100 * map_ms / convert_ms,
                    quantize_ms < convert_ms / 2 ? "met" : "NOT met");
      notes.push_back(note);
    }
    std::printf("%-6s %7zu %11.1f %13.1f %7.1f %12zu %13s\n", format.c_str(), numbers.size(), render_ms, convert_ms,
                convert_ms / render_ms, output.size(), deflate_column.c_str());
  }
  std::printf("\n");
  for (const std::string& note : notes) std::printf("%s\n", note.c_str());
  std::printf("webp: reported only\n");
  return 0;
}
