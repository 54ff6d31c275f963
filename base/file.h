// Whole-file reading and writing with Go's error texts
// ("open out.go: permission denied").
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"

namespace base {

// The whole content of the file. Errors: "open <path>: ...", "read <path>:
// ..." (a folder gives "read <path>: is a directory").
Result<std::string> ReadFile(const std::string& path);

// Writes `bytes` as the file's whole content. The file is opened with
// O_WRONLY|O_CREAT|O_TRUNC: `mode` (through the umask) applies only when the
// file is created; an existing file keeps its mode and owner and is truncated
// in place, not replaced. Errors: "open <path>: ...", "write <path>: ...",
// "close <path>: ..." (a failing close can be the first sign of a full disk).
Error WriteFile(const std::string& path, std::string_view bytes, unsigned mode = 0644);

// Whether stat of the path succeeds (symbolic links followed).
bool FileExists(const std::string& path);

}  // namespace base
