// Marking Go names in node texts before translation.
//
// A C name such as `len`, `string` or `type` would collide in the Go output
// with a Go keyword, a predeclared name or an imported package. The pass
// appends "_" to every whole-word occurrence of a word of goKeywords in the
// plain text fields of every node, so a declaration and all its uses change
// alike. It also replaces the value of the environment variable GOPATH by
// the word "GOPATH" in the same texts, which therefore changes the output
// when GOPATH is set (a short value such as "go" changes ordinary names).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "zolv/ast/records.h"

namespace zolv {

// The words, in the order they are applied: 23 Go keywords (not const and
// struct), "init", "_", six package names, 20 predeclared type and constant
// names, 14 built-in functions, "error" and five names with "Type".
extern const std::array<std::string_view, 71> goKeywords;

// The word bytes: "_qwertyuiopasdfghjklzxcvbnm1234567890><".
inline constexpr std::string_view letters = "_qwertyuiopasdfghjklzxcvbnm1234567890><";

// Whether `b`, lower-cased (ASCII), is a word byte; bytes of 128 and above never are.
bool isLetter(unsigned char b);

// Walks the tree children first, then each node's own text fields whose name
// does not contain "Value" (held records of CXXMemberCallExpr and
// CXXRecordDecl and the texts of positions are not fields of the node).
// StringLiteral subtrees and empty entries are passed over. GOPATH is read
// once per call. Iterative: any depth is fine.
void avoidGoKeywords(std::span<ast::Node* const> tree);

// Marks one text: every occurrence of a non-empty `gopath` becomes "GOPATH";
// then, word by word in table order, at most 100 occurrences of the word are
// examined, each search resuming after the previous occurrence, and a whole
// occurrence (neither neighbour a word byte; the ends of the text are
// boundaries) gets "_" inserted after it.
void markGoKeywords(std::string& text, std::string_view gopath);

// markGoKeywords without its shortcut: every word is searched in every text.
// The two give the same result; this one is kept for tests.
void markGoKeywordsLiterally(std::string& text, std::string_view gopath);

}  // namespace zolv
