// Test support: builds the team's small Go programs with the Debian Go
// toolchain and runs them, so that tests can compare the C++ layers with Go
// itself.
//
// Each test process builds a program at most once, into a temporary folder of
// its own that also holds GOCACHE and GOPATH (CI may have no HOME); the folder
// is removed when the process ends. Tests that use this carry the ctest label
// "go-oracle" and fail, not skip, when `go` is missing: scripts/setup.sh
// installs it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace golang::oracle {

// The absolute path of a file of the repository, from its root:
// SourcePath("golang/unicode/gen/main.go").
std::string SourcePath(std::string_view relative);

// Builds the single-file Go program `main_go` (an absolute path) and gives
// the path of the executable. Later calls with the same file reuse it.
base::Result<std::string> BuildGoProgram(const std::string& main_go);

// Runs `argv` (no shell) with `input` on standard input and gives what it
// wrote on standard output. A failure to start, a non-zero exit or a signal is
// an error that carries the program's standard error.
base::Result<std::string> RunProgram(const std::vector<std::string>& argv, std::string_view input);

// Sends cases to golang/testdata/oracle/main.go, one per line, and gives its
// answers, one per case.
base::Result<std::vector<std::string>> Ask(const std::vector<std::string>& cases);

// The oracle's byte-string fields: "x" followed by the bytes in hexadecimal.
std::string Hex(std::string_view bytes);
// The bytes of such a field; a malformed field is an error.
base::Result<std::string> Unhex(std::string_view field);

// The blank-separated fields of an answer line.
std::vector<std::string> Fields(std::string_view line);

}  // namespace golang::oracle
