// Reading one line of clang's textual syntax-tree dump into a node record.
#pragma once

#include <string_view>

#include "base/error.h"
#include "zolv/ast/records.h"

namespace zolv::ast {

struct ParseResult {
  // The record; null for "NullStmt" (an empty entry); the shared ZolvErrorNode
  // when err is set.
  NodePtr node;
  base::Error err;
};

// Reads one dump line without its tree prefix ("BinaryOperator 0x… <col:3,
// col:7> 'int' '+'"):
//   1. a line that begins with "array filler" or "array_filler" is an
//      ArrayFiller, whose inner line (after "array_filler: ") is read by Parse;
//   2. otherwise the line is split at its first blank into the word and the
//      rest (a line without a blank is both);
//   3. the word, compared whole, selects the reader of its kind, which matches
//      the rest against the kind's pattern; CXXMemberCallExpr and
//      CXXRecordDecl are read as CallExpr and RecordDecl and wrapped;
//   4. "NullStmt" gives no node and no error;
//   5. any other word gives ZolvErrorNode and "unknown node type: `LINE`";
//   6. a failure while reading gives ZolvErrorNode and
//      "cannot parse line: `LINE`. TEXT".
// Never throws (except when memory runs out). Safe to call from several
// threads at once.
ParseResult Parse(std::string_view line);

// Whether `word` is one of the 129 dump words of the table (the 127 readers,
// the two wrapped words) or "NullStmt".
bool IsKnownWord(std::string_view word);

// True for a word that is not a known word and ends in "Attr" or "Type"
// (SectionAttr, AtomicType, …). Tree building leaves such lines out together
// with their subtrees, since attribute and type lines carry nothing the
// translation reads, while their error is still reported.
bool IsUnknownAttributeOrTypeWord(std::string_view word);

// The address rule of the readers: the base follows the prefix ("0x" 16,
// "0b" 2, a leading "0" 8, else 10), read left to right; a character that is
// not a digit of the base gives 0, an overflow gives UINT64_MAX.
Address ParseAddress(std::string_view text);

// Trims white space, then removes one pair of enclosing double or single
// quotes when at least two characters remain.
std::string RemoveQuotes(std::string_view text);

}  // namespace zolv::ast
