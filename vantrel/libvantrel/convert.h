// The conversion driver: gzip-compressed Lottie JSON in, image file bytes out.
//
// ImportFromData decompresses the sticker, loads it with rlottie, checks it
// against the bounds of limits.h, samples frames over the animation's duration
// at min(fps, 50) per second, renders each and hands it to the writer of the
// chosen format. PNG takes only the frame at position 0.
//
// Frames are rendered in frame order and encoded on worker threads, one per
// processor, and reach the writer in frame order. An error in a frame ends the
// conversion with that frame's text, the first in frame order winning; every
// worker has stopped when ImportFromData returns.
//
// Errors are plain texts: a fixed prefix directly followed by the cause, e.g.
// "Failed to create gzip reader:EOF".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "vantrel/libvantrel/options.h"
#include "vantrel/libvantrel/settings.h"

namespace vantrel::libvantrel {

// Reads the file at `path` (at most the data limit) and converts it. A read
// failure is "Error when opening file:" followed by the system's text, such as
// "open x.tgs: no such file or directory".
base::Result<std::string> ImportFromFile(const std::string& path, const ConverterOptions& options);
base::Result<std::string> ImportFromFile(const std::string& path, const ConverterOptions& options,
                                         const ConversionSettings& settings);

// Converts the bytes of one sticker into the bytes of one image file.
base::Result<std::string> ImportFromData(std::string_view data, const ConverterOptions& options);

// The same with internal settings (worker count, failure injection); the
// bytes are the same for every worker count.
base::Result<std::string> ImportFromData(std::string_view data, const ConverterOptions& options,
                                         const ConversionSettings& settings);

// The sampling times of an animation of `duration` seconds: 0, step,
// step + step, ... while below `duration`, accumulated in float. Stops after
// `max_count + 1` times, so a caller can tell "too many" without the loop
// running away on an endless or huge duration.
std::vector<float> SampleTimes(float duration, float step, size_t max_count);

}  // namespace vantrel::libvantrel
