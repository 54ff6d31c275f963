// The vantrel command line: `vantrel path/to/sticker.tgs gif` writes
// path/to/sticker.gif.
//
// Exit codes: 0 done; 1 not exactly two arguments; 2 unknown format; 3 the
// conversion failed; 4 the output file could not be written. Every message
// goes to `out`, one line each.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "vantrel/libvantrel/settings.h"

namespace vantrel {

// Runs the program on its arguments (without the program name).
int Run(std::span<const std::string> args, std::ostream& out);
// The same with the conversion's internal settings, for tests.
int Run(std::span<const std::string> args, std::ostream& out, const libvantrel::ConversionSettings& settings);

// The input path with its extension (from the last "." after the last "/")
// replaced by `format`, or with "." and `format` appended when it has none.
std::string OutputPath(std::string_view input, std::string_view format);

}  // namespace vantrel
