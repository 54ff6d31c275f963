// The Go 1.19 parser: source text to an ast::File.
//
//   token::FileSet fset;
//   ast::Arena arena;
//   parser::ParseResult r = parser::ParseFile(fset, arena, "a.go", source, parser::ParseComments);
//   if (r.err) ...  // "a.go:4:4: expected ';', found ':=' (and 1 more errors)"
//
// The whole Go 1.19 grammar is accepted, generics included, with the side
// conditions Go's own parser enforces (for example: every type parameter is
// named, `go` and `defer` take a call, a 3-index slice has all indices). The
// parser does no object resolution, no type checking and gives line
// directives no meaning.
//
// Nodes are allocated in the given arena, so that a parsed subtree can join
// a tree built elsewhere in the same arena (put it through ast::ZeroPositions
// first when it is to be printed among other nodes).
//
// Errors: each is "[file:]line:col: message", sorted by position, at most one
// per line from the parser itself; after more than 10 the parser gives up.
// The error text is the first error, followed by " (and N more errors)" when
// there are more. Messages follow Go's style: "expected 'IDENT', found
// 'EOF'", with literals unquoted ("found 1", "found x") and an inserted
// semicolon shown as "newline". On failure the File holds what was parsed,
// possibly with Bad nodes. Nesting deeper than kMaxNestingDepth levels fails
// with "exceeded max nesting depth", so that no input can exhaust the stack.
#pragma once

#include <optional>
#include <string_view>

#include "base/error.h"
#include "golang/ast/ast.h"
#include "golang/scanner/scanner.h"
#include "golang/token/token.h"

namespace golang::parser {

enum Mode : unsigned {
  ParseComments = 1,  // keep comments: File.Comments and the Doc/Comment fields
};

// The limit of nested expressions, types, statements and literal values.
inline constexpr int kMaxNestingDepth = 500;

struct ParseResult {
  // The file, partial on failure; null only when the source could not be
  // read.
  ast::File* file = nullptr;
  // Every error, sorted by position.
  scanner::ErrorList errors;
  // The errors' text, or the read error; success when parsing succeeded.
  base::Error err;
};

// Parses one Go source file into `arena`, adding it to `fset` under
// `file_name` (which may be empty). Without `source` the file is read from
// disk; a failure gives Go's text, such as "open x.go: no such file or
// directory".
ParseResult ParseFile(token::FileSet& fset, ast::Arena& arena, std::string_view file_name,
                      std::optional<std::string_view> source, unsigned mode);

}  // namespace golang::parser
