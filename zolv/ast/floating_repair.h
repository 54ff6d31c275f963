// Re-reading floating-point literals from the preprocessed text.
//
// clang prints a FloatingLiteral's value rounded to six significant digits
// ("1.234568e-01"), so once the tree is built and its positions are complete
// every literal's value is read again from its own text in the source that
// was dumped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "zolv/ast/records.h"

namespace zolv::ast {

// Where the literals' texts come from: the preprocessed input (FilePP), or a
// stub in tests. GetSnippet gives the text of one source line of `file` (line
// `lineEnd`, or `line` when `lineEnd` is 0) from column `col` to `colEnd`
// (0: to the end of the line), or an error.
class SnippetSource {
 public:
  virtual ~SnippetSource() = default;
  virtual base::Result<std::string> GetSnippet(std::string_view file, int line, int lineEnd, int col,
                                               int colEnd) const = 0;
};

// A literal whose text could not be found; it keeps its dump value.
struct FloatingLiteralError {
  ::zolv::ast::Node* Node = nullptr;  // the FloatingLiteral record
  base::Error Err;                    // what GetSnippet returned
};

// Repairs every FloatingLiteral under `root` (root included), in pre-order:
// asks `source` for the snippet at the literal's File, Line, LineEnd, Column
// and end column 0, and stores the number the snippet starts with in Value.
// A snippet that holds no number, or one out of range (1e999), keeps the
// dump's value without an error; a failed GetSnippet gives one
// FloatingLiteralError. A null root gives no errors. Call it on one thread
// at a time: the source may keep state.
std::vector<FloatingLiteralError> RepairFloatingLiteralsFromSource(Node* root, const SnippetSource& source);

// The number at the start of `text`, after white space (line feeds
// included): the longest prefix that is a C floating constant with an
// optional sign and without its suffix. Decimal: digits with an optional
// point and fraction digits, or a point and digits, then an optional
// exponent (e/E, optional sign, digits). After 0x/0X: hexadecimal digits
// with an optional point and fraction digits, then an optional p/P exponent
// (decimal digits). An exponent letter counts only when digits follow.
// Empty when no number is there, or when its value is out of range; an
// underflow gives 0.
std::optional<double> ReadFloatingNumber(std::string_view text);

}  // namespace zolv::ast
