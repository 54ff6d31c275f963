// The run driver: one ast, transpile or debug run for the settings of the
// command line.
//
// A run checks that every input exists, has clang preprocess them
// (preprocessor::NewFilePP: four clang runs), writes the preprocessed text as
// pp.c into a temporary folder and has clang dump its syntax tree:
//
//   clang -O0 -Xclang -ast-dump -fsyntax-only -fno-color-diagnostics $TMPDIR/zolvXXXXXX/pp.c
//
// (clang++ -std=c++98 with -cpp; the -clang-flag values reach only the
// preprocessing). When the dump run fails, a second run with -fsyntax-only
// collects clang's diagnostics for the error text; it compiles nothing, so no
// a.out is ever written. The folder is gone before the dump is used: the
// dump's positions name the input files, not pp.c.
//
// Then by state: ast prints the dump lines; transpile builds the tree,
// translates it (transpiler::TranspileAST), writes the Go file and runs
// "gofmt -s -w" on it, ignoring gofmt's outcome; debug writes instrumented
// copies of the C sources (debug.h).
// Every process is started by argument vector, looked up on PATH.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "zolv/preprocessor/preprocessor.h"
#include "zolv/program/program.h"
#include "zolv/program_args.h"

namespace zolv {

// One run. Every failure comes back wrapped "error in function Start: ".
base::Error Start(ProgramArgs args, Console& console);

// clang's dump of the inputs and their preprocessed form.
struct AstLines {
  // The dump as clang wrote it, held once; `lines` point into it.
  std::unique_ptr<const std::string> output;
  // The output split at every "\n": a final line end gives a last, empty line.
  std::vector<std::string_view> lines;
  preprocessor::FilePP filePP;
  base::Error err;
};

// Checks the inputs, preprocesses them and makes the dump (the steps up to
// the dump, see the file comment). The inputs of `args` become absolute.
AstLines generateAstLines(ProgramArgs& args, Console& console);

// The transpile run on the dump: tree, translation, output file, gofmt.
base::Error generateGoCode(const ProgramArgs& args, const AstLines& ast, Console& console);

// Its first part, by the Program `p` (its settings taken from `args`): the
// tree (each AST error on the console's standard error and among the
// messages), keyword marking and TranspileAST; the Go text.
base::Result<std::string> translateGoCode(const ProgramArgs& args, const AstLines& ast, Console& console,
                                          program::Program& p);

// Writes every line and a line end, then one more line end, through one
// buffer, and flushes once at the end.
void writeAstLines(std::ostream& out, std::span<const std::string_view> lines);

// The Go file of a transpile run: `outputFile` when it is not empty, else the
// last element of `firstInput` without its extension (from the last "." on)
// followed by ".go", in the working folder: "sub.dir/prog.c" gives "prog.go",
// "noext" gives "noext.go", "x.tar.c" gives "x.tar.go".
std::string outputGoFile(std::string_view outputFile, std::string_view firstInput);

}  // namespace zolv
