// Dumping C files with clang the way zolv does, for the check tool and the
// real-corpus test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "zolv/preprocessor/preprocessor.h"

namespace astcheck {

struct Dump {
  std::string text;          // clang's dump, lines separated by line feeds
  std::string preprocessed;  // the text that was dumped (pp.c); empty for a direct dump
  base::Error err;
};

// Dumps a C file. By default it is first preprocessed as zolv does: a union
// file that includes it by absolute path goes through "clang -O0 -E -C
// -D_GNU_SOURCE", the flags are removed from the line markers, and the
// result is dumped as pp.c. With `direct` the file itself is dumped.
// Temporary folders are removed on every path.
Dump DumpCFile(const std::string& path, bool direct);

// A C file preprocessed by NewFilePP, as zolv does it, and the dump of its
// text (written as pp.c), made `runs` times.
struct FilePPDump {
  zolv::preprocessor::FilePP filePP;
  std::string text;                   // the dump of the last run
  std::vector<double> clang_seconds;  // the wall time of each dump run
  base::Error err;
};
FilePPDump DumpThroughFilePP(const std::string& path, int runs = 1);

// Removes the flags after the file name of every line marker
// ("# 12 \"a.h\" 1 3 4" becomes "# 12 \"a.h\"").
std::string StripLineMarkerFlags(std::string_view preprocessed);

// The first line of "clang --version", or the error.
base::Result<std::string> ClangVersion();

}  // namespace astcheck
