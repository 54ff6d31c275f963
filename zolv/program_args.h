// The settings of one zolv run, as the command line builds them, and the
// streams the run writes to.
#pragma once

#include <iostream>
#include <ostream>
#include <string>
#include <vector>

namespace zolv {

// What the run does with clang's dump lines.
enum class ProgramState : int {
  Ast = 0,        // print them
  Transpile = 1,  // translate them to Go
  Debug = 2,      // write instrumented copies of the C sources
};

// Passed by value: the preprocessing makes the copy's input paths absolute.
struct ProgramArgs {
  ProgramState state = ProgramState::Transpile;
  bool verbose = false;                  // -V: progress lines on standard output
  std::vector<std::string> inputFiles;   // in command-line order
  std::vector<std::string> clangFlags;   // the -clang-flag items, split at blanks
  std::string outputFile;                // -o of transpile; may be empty
  std::string packageName;               // -p of transpile
  bool cppCode = false;                  // -cpp
  bool outsideStructs = false;           // -s: records of every header too
  std::string debugPrefix;               // -p of debug

  bool operator==(const ProgramArgs&) const = default;
};

// Transpile, package "main", debug prefix "debug.", everything else empty.
// Each command overwrites only its own fields.
ProgramArgs DefaultProgramArgs();

// Where a run writes. `out` gets progress lines, the "cannot parse" texts and
// "Error: ..." and is flushed after each of them; `err` gets usage texts,
// flag listings, the version and the AST errors (standard error is
// unit-buffered); `ast` gets the dump of the ast command, written through
// one buffer and flushed once at its end.
struct Console {
  std::ostream& out = std::cout;
  std::ostream& err = std::cerr;
  std::ostream& ast = std::cout;
};

}  // namespace zolv
