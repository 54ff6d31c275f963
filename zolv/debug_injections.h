// What the debug command inserts into a copy of a C source file, and the
// checks that keep each insertion where it belongs.
//
// Two kinds of insertion record stand behind `Positioner`:
//   - `compount`: a block-entry call, inserted right after a "{":
//       {;zolv_debug_compount(LINE,"NAME");
//   - `argument`: a value printer, inserted right after the byte at its
//     column, for the C types of `FuncArgs` and for strings:
//       ;zolv_debug_function_arg_int(LINE,"DESCRIPTION","x",x);
//       ;zolv_debug_function_arg_string(LINE,"DESCRIPTION","s",s);
//
// Both refuse a position on line 1 or outside the file, and a line whose
// text up to the column differs from the preprocessed text clang saw (a
// macro expanded on it, or a file edited since): the copy must stay the
// program clang read. `debugCode` is the C prelude at the head of every copy;
// the calls append their trace to "./debug.txt" in the working folder of the
// instrumented program (exit code 53 when it cannot be opened).
//
// Lines are the file's content split at every "\n"; positions are 1-based
// and column C names the C-th byte of its line.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "zolv/ast/position.h"
#include "zolv/preprocessor/preprocessor.h"

namespace zolv {

// One insertion into the lines of a file.
class Positioner {
 public:
  virtual ~Positioner() = default;
  // Inserts the record's text into `lines`, or refuses with an error and
  // leaves them as they are.
  virtual base::Error Inject(std::vector<std::string>& lines, const preprocessor::FilePP& filePP) const = 0;
  virtual ast::Position Position() const = 0;
};

// A block-entry call: writes "Line: LINE. name: NAME" when the block is entered.
class compount final : public Positioner {
 public:
  compount(std::string name, ast::Position pos) : name(std::move(name)), pos(std::move(pos)) {}

  // Refusals, in this order: getByte's errors; "unacceptable char '{' : %c"
  // when the byte is not "{"; the snippet error or "lines in source and pp
  // source is not equal".
  base::Error Inject(std::vector<std::string>& lines, const preprocessor::FilePP& filePP) const override;
  ast::Position Position() const override { return pos; }

  std::string name;
  ast::Position pos;
};

// A value printer: writes the line, the description, the expression's text
// and its value when the program passes the position.
class argument final : public Positioner {
 public:
  argument() = default;
  argument(ast::Position pos, std::string description, std::string varName, std::string cType)
      : pos(std::move(pos)),
        description(std::move(description)),
        varName(std::move(varName)),
        cType(std::move(cType)) {}

  // Refusals, in this order: "outside lines" (line 1 or below, or beyond the
  // last line); "column is outside line" (column below 1 or beyond the
  // line's last byte); the snippet error or "lines in source and pp source
  // is not equal". A type that is neither in FuncArgs nor "char *" nor
  // "const char *" inserts nothing and succeeds.
  base::Error Inject(std::vector<std::string>& lines, const preprocessor::FilePP& filePP) const override;
  ast::Position Position() const override { return pos; }

  ast::Position pos;
  std::string description;  // the parameter's index, or how the variable was found ("VarDecl", "BinEQ_Decl", ...)
  std::string varName;      // the C expression printed: a name, "s.x", "p->x" or "*p"
  std::string cType;        // clang's type of that expression
};

// A printable C type: its printer is zolv_debug_function_arg_ + postfix,
// which prints the value with `format`.
struct FuncArg {
  std::string_view cType;
  std::string_view postfix;
  std::string_view format;
};

// The printable C types besides the strings ("char *", "const char *").
// A char prints as its number.
inline constexpr std::array<FuncArg, 6> FuncArgs = {{
    {"int", "int", "%d"},
    {"char", "char", "%d"},
    {"unsigned int", "uint", "%d"},
    {"long", "long", "%ld"},
    {"float", "float", "%f"},
    {"double", "double", "%f"},
}};

// The byte at the position. Errors: "outside line" for line 1 or below; "try
// to add debug on outside of allowable line: %v" for a line beyond the last;
// "try to add debug on outside of allowable column: %v" for a column below 1
// or beyond the line's end (both with the position).
base::Result<char> getByte(const std::vector<std::string>& lines, const ast::Position& pos);

// The C prelude of an instrumented copy: the trace functions, then one
// zolv_arg macro use per FuncArgs row on a line of its own, in table order.
std::string debugCode();

}  // namespace zolv
