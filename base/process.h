// Running a program and collecting its output, with the error texts of Go's
// os/exec ("exit status 1", "signal: killed",
// `exec: "clang": executable file not found in $PATH`).
//
// The program is started from an argument vector with posix_spawn, never
// through a shell, so no argument is ever interpreted. Its standard input is
// the null device; it inherits the environment and the working folder.
// Runs may happen from several threads at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace base {

enum class StderrMode {
  Capture,  // standard error into its own pipe: `stderr_text`
  Merge,    // standard error into the standard-output pipe, in write order
  Discard,  // standard error to the null device
};

struct ProcessResult {
  std::string stdout_text;
  std::string stderr_text;  // empty unless StderrMode::Capture
  int exit_code = -1;       // the status when the child exited, else -1
  // "exit status N" for a status N != 0, "signal: killed" (with
  // " (core dumped)" when a core was written) for a death by signal, the
  // lookup error, or "fork/exec <path>: <reason>" when it could not start.
  Error err;
};

// Runs argv[0] with the arguments argv. A name without "/" is looked up with
// LookPath; a name with "/" is used as it is. Both pipes are read at the same
// time, so any amount of output on either is safe.
ProcessResult Run(const std::vector<std::string>& argv, StderrMode mode = StderrMode::Capture);

// Finds an executable as Go's exec.LookPath does. A name with "/" is checked
// as it is. Otherwise the entries of $PATH are tried in order (an empty entry
// means "."; an empty $PATH has none) and the first regular or other
// non-folder file with an execute bit wins. Errors:
//   exec: "clang": executable file not found in $PATH
//   exec: "prog": cannot run executable found relative to current directory
//     (then the value is still the relative path that was found)
//   exec: "./prog": stat ./prog: no such file or directory
//   exec: "./dir": permission denied (a folder, or no execute bit)
Result<std::string> LookPath(std::string_view name);

}  // namespace base
