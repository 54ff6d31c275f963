// The unused command: for each Go source file on its own, the functions
// that the calls written in that file cannot reach from `main`.
//
//   zolv unused a.go b.go
//
// A file's call map holds, for each top-level function declaration
// (methods by their bare name, receivers ignored; a later declaration of a
// name replaces the earlier one), every call by plain identifier made
// anywhere inside it, nested function literals included. Names are then
// reached from "main" through that map. Every declared or called name that
// is not reached is written on a line of its own, in ascending byte order,
// each once; the report changes no file.
//
// What follows from this, as the output shows it:
//   - main is never listed when the file declares any function; a file
//     without function declarations lists nothing;
//   - a name called but not declared in the file is not listed when a
//     reached function calls it;
//   - methods called through a selector (t.m()), functions used only as
//     values and calls with a package qualifier (fmt.Println) count as no
//     use, so such a function is listed;
//   - conversions written as calls (uint8(x)) are recorded like calls,
//     unless the name is one of GoFuncs, which never show up.
//
// A file that does not parse (or cannot be read) writes the parser's error
// text, with no line end added, to `err` and ends the report: that file
// and all later ones list nothing. The command's exit code is 0 either way.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "golang/ast/ast.h"

namespace zolv {

// The built-in functions and conversions that are never recorded as calls.
inline constexpr std::array<std::string_view, 13> GoFuncs = {
    "len", "make", "append", "string", "float64", "float32", "int", "int64", "int32", "int16", "go", "close", "panic",
};

// Collects the names called by plain identifier, in visiting order with
// repeats, skipping GoFuncs. Walks into everything below the node it starts
// at.
class CallSearcher final : public golang::ast::Visitor {
 public:
  Visitor* Visit(golang::ast::Node* node) override;

  std::vector<std::string> used;
};

// Writes the report of `files` (in order) to `out`, a parse error to `err`
// (see the file comment). Each file's list is flushed before the next file
// is read.
void unused(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace zolv
