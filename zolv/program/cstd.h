// The Go snippets that stand in for some C library functions.
//
// A few C library functions (fmax and its kin, float variants of math
// functions, the classification routines behind isnan/isinf/signbit, the
// ctype table, realloc, memcpy, the assertion failure routine) are not mapped
// to an outside Go function: the translator copies a small Go function of the
// same name into every output that calls one. Their source is one text,
// zolv/program/cstd/library.go.txt, embedded by the build.
//
// The text is a sequence of blocks, each begun by a line "//---":
//   // free comment lines
//   // c function : <C signature>
//   // dep pkg    : <Go import paths the code needs, blank-separated>
//   // dep func   : <other snippets the code calls, blank-separated>
//   func <name>(...) ... { ... }
// The whole block, comments included, is what reaches the output.
//
// Blocks whose text holds "__" (glibc's internal names) are also available
// in two variants, with every "__" written "__inline_" and "__builtin_":
// the names the compiler's own builtins and inline forms call.
//
// The function table loads every snippet as a record with IsCstdFunction
// set (Program::loadFunctionDefinitions); Program::GetCstdFunction gives the
// text of the called ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zolv::program {

// One snippet.
struct stdFunction {
  // The C signature from the "c function :" line, trimmed.
  std::string cFunc;
  // Stays empty; nothing reads it.
  std::string includeHeader;
  // The whole block after its "//---", header comments included: the text
  // written into the output.
  std::string functionBody;
  // Go import paths the code needs.
  std::vector<std::string> dependPackages;
  // Names of other snippets the code calls.
  std::vector<std::string> dependFuncStd;
};

// Takes a snippet text apart:
//   1. it is split at every "//---";
//   2. for every piece holding "__", in order, a copy with every "__"
//      written "__inline_" and then one with "__builtin_" are appended
//      (appended pieces are not looked at again);
//   3. every piece that is not blank becomes a snippet. A header line counts
//      when its marker ("c function :", "dep pkg    :", "dep func   :")
//      stands after the line's first byte.
// A broken block panics (base::Panic): "c function :" with nothing after it
// with the error "no function name : [LINES]" (the piece's lines as Go prints
// a list), a missing header line with the piece's text.
std::vector<stdFunction> parseStdFunctions(std::string_view text);

// The embedded snippet text, with the support-package path filled in.
std::string_view cstdLibraryText();

// Every snippet of the embedded text, in the order parseStdFunctions gives
// (81: the 51 blocks in text order, then the two variants of each of the 15
// blocks holding "__"). Built on first use, never changed afterwards; the
// records of the function table point into it.
const std::vector<stdFunction>& std();

}  // namespace zolv::program
