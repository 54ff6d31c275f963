// Go source text from a syntax tree, laid out as the Go 1.19 toolchain's
// printer lays it out, byte for byte.
//
//   auto [text, err] = printer::Print(printer::Config::Gofmt(), &fset, file);
//
// Print takes a File, a declaration, a spec, a statement or an expression
// and prints it starting at indentation 0; a File ends with one line feed,
// other nodes end without one. Lines never end in blanks or tabs.
//
// Trees without positions (every position NoPos, as the translator builds
// them) are the main path:
//   - every block is multi-line, one statement per line, with no blank lines
//     inside bodies; expression lists and composite literals stay on one
//     line however long they are;
//   - binary operators get blanks by precedence and nesting depth, and
//     parentheses are added where precedence needs them;
//   - a blank line separates top-level declarations of different tokens
//     (import, const, type, var, func);
//   - node comments (the Doc and Comment fields) are written before the next
//     token: a doc comment of a top-level declaration stands on the lines
//     right above it, other comments are glued to the token before them, a
//     `//` comment loses its trailing white space and a block comment's later
//     lines lose their common indentation.
// With positions, line breaks of the source are kept where the layout rules
// allow them, as Go does. A File whose Comments list is not empty has its
// comments placed by position instead of through the node fields.
//
// Identifiers are written raw, so a tab in an identifier separates alignment
// cells (comment statements rely on that); literal and comment texts are
// opaque to alignment.
//
// A tree that cannot be printed gives an error naming the node kind and the
// field: a required child that is absent ("cannot print *ast.BinaryExpr: X
// is missing"), the empty call, or a node of a kind that cannot stand in its
// place. Go's printer would crash on these. So does a tree nested deeper
// than parsed source can be ("nested too deeply"), rather than exhausting
// the stack; long operator chains on the left, such as a + b + ... + z, are
// fine at any length.
#pragma once

#include <string>

#include "base/error.h"
#include "golang/ast/ast.h"
#include "golang/token/token.h"

namespace golang::printer {

struct Config {
  // Lay out without the aligner: no column alignment, tabs as written.
  bool raw = false;
  // Indentation is written as tabs whatever the padding character.
  bool tab_indent = false;
  // Alignment pads with blanks instead of tabs.
  bool use_spaces = false;
  // Number literals get lower-case prefix and exponent letters: 0X1F gives
  // 0x1F, 1E6 gives 1e6, 0B101 gives 0b101, 0O17 gives 0o17.
  bool normalize_numbers = false;
  int tab_width = 8;
  int indent = 0;  // extra indentation of every line

  // What Go's go/format prints (gofmt): tab indentation, blank alignment,
  // tab width 8, numbers normalised.
  static Config Gofmt() { return {.tab_indent = true, .use_spaces = true, .normalize_numbers = true}; }
  // Go's printer in mode 0 with tab width 8: alignment padded with tabs,
  // cells at least 8 wide.
  static Config Fprint() { return {}; }
};

// Prints `node` (see the file comment). `fset` resolves the node's
// positions and may be null when it has none.
base::Result<std::string> Print(const Config& config, const token::FileSet* fset, const ast::Node* node);

}  // namespace golang::printer
