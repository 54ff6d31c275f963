// Go's lexical tokens and source positions.
//
// Tokens carry the numbers the Go 1.19 toolchain gives them, because those
// numbers are visible: Go-style value printing of a syntax node shows
// `Op:44` for `!=`. The table in token.cpp is checked against Go itself.
//
// A `Pos` is a compact position: an offset into the range of a `FileSet`,
// where each added file owns the range [base, base+size]. `NoPos` (0) means
// "no position"; bases start at 1, so the first byte of the first file is 1.
// `FileSet::PositionOf` turns a `Pos` into file name, line and column.
//
//   token::FileSet fset;
//   token::File* file = fset.AddFile("a.go", -1, source.size());
//   ... the scanner calls file->AddLine(offset) after each line feed ...
//   fset.PositionOf(pos).String()   // "a.go:3:7"
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace golang::token {

// The tokens, named as Go names them. `EOF_` has a trailing underscore
// because <cstdio> defines EOF as a macro. Gaps in the numbering (3, 10, 11,
// 59, 60, 86, 87) are Go's internal range markers, which are not tokens.
enum Token : uint8_t {
  ILLEGAL = 0,
  EOF_ = 1,
  COMMENT = 2,

  // Literals: their text is in the literal, not in the token.
  IDENT = 4,   // main
  INT = 5,     // 12345
  FLOAT = 6,   // 123.45
  IMAG = 7,    // 123.45i
  CHAR = 8,    // 'a'
  STRING = 9,  // "abc"

  // Operators and delimiters.
  ADD = 12,  // +
  SUB,       // -
  MUL,       // *
  QUO,       // /
  REM,       // %

  AND,      // &
  OR,       // |
  XOR,      // ^
  SHL,      // <<
  SHR,      // >>
  AND_NOT,  // &^

  ADD_ASSIGN,  // +=
  SUB_ASSIGN,  // -=
  MUL_ASSIGN,  // *=
  QUO_ASSIGN,  // /=
  REM_ASSIGN,  // %=

  AND_ASSIGN,      // &=
  OR_ASSIGN,       // |=
  XOR_ASSIGN,      // ^=
  SHL_ASSIGN,      // <<=
  SHR_ASSIGN,      // >>=
  AND_NOT_ASSIGN,  // &^=

  LAND,   // &&
  LOR,    // ||
  ARROW,  // <-
  INC,    // ++
  DEC,    // --

  EQL,     // ==
  LSS,     // <
  GTR,     // >
  ASSIGN,  // =
  NOT,     // !

  NEQ,       // !=
  LEQ,       // <=
  GEQ,       // >=
  DEFINE,    // :=
  ELLIPSIS,  // ...

  LPAREN,  // (
  LBRACK,  // [
  LBRACE,  // {
  COMMA,   // ,
  PERIOD,  // .

  RPAREN,     // )
  RBRACK,     // ]
  RBRACE,     // }
  SEMICOLON,  // ;
  COLON,      // :

  // Keywords.
  BREAK = 61,
  CASE,
  CHAN,
  CONST,
  CONTINUE,

  DEFAULT,
  DEFER,
  ELSE,
  FALLTHROUGH,
  FOR,

  FUNC,
  GO,
  GOTO,
  IF,
  IMPORT,

  INTERFACE,
  MAP,
  PACKAGE,
  RANGE,
  RETURN,

  SELECT,
  STRUCT,
  SWITCH,
  TYPE,
  VAR,

  TILDE = 88,  // ~ (type constraints)
};

// Every token above, in numeric order.
const std::vector<Token>& AllTokens();

// The token's spelling: "+", "func", or the class name of a literal or
// special token ("IDENT", "INT", "EOF", "ILLEGAL"). A number that is no
// token gives "token(N)", as Go prints it.
std::string_view String(Token tok);

// Binary operator precedence: `||` 1, `&&` 2, comparisons 3, `+ - | ^` 4,
// `* / % << >> & &^` 5, and 0 for every other token (assignments included).
int Precedence(Token tok);
inline constexpr int kLowestPrec = 0;
inline constexpr int kUnaryPrec = 6;
inline constexpr int kHighestPrec = 7;

// The keyword spelled `ident`, or IDENT when it is none.
Token Lookup(std::string_view ident);

bool IsLiteral(Token tok);   // IDENT, INT, FLOAT, IMAG, CHAR, STRING
bool IsOperator(Token tok);  // operators and delimiters, `~` included
bool IsKeyword(Token tok);
// Whether `name` is spelled as a Go keyword.
bool IsKeyword(std::string_view name);

// A compact position; see the file comment.
using Pos = int;
inline constexpr Pos NoPos = 0;
inline bool IsValid(Pos p) { return p != NoPos; }

// A resolved position. Line and column count from 1; the column is a byte
// count, so "é" takes two columns and a tab one.
struct Position {
  std::string Filename;  // may be empty
  int Offset = 0;        // byte offset, from 0
  int Line = 0;          // 0 means invalid
  int Column = 0;

  bool IsValid() const { return Line > 0; }
  // "file:line:col", "line:col" without a file name, "file" or "-" when
  // invalid.
  std::string String() const;
};

// One source file of a FileSet: its name, its range and its line starts.
class File {
 public:
  File(std::string name, int base, int size);

  const std::string& Name() const { return name_; }
  int Base() const { return base_; }
  int Size() const { return size_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }

  // Records that a line starts at `offset`. Offsets must grow; others are
  // ignored, as is an offset beyond the file's size.
  void AddLine(int offset);
  // The Pos of a byte offset (0 <= offset <= Size()).
  Pos PosAt(int offset) const { return base_ + offset; }
  // The byte offset of a Pos of this file.
  int Offset(Pos p) const { return p - base_; }
  // The line of a Pos of this file.
  int Line(Pos p) const;
  Position PositionOf(Pos p) const;

 private:
  std::string name_;
  int base_;
  int size_;
  std::vector<int> lines_;  // offsets of the line starts; lines_[0] == 0
};

// A set of files sharing one position space.
class FileSet {
 public:
  FileSet() = default;
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;

  // The base the next file gets by default; 1 for an empty set.
  int Base() const { return base_; }
  // Adds a file of `size` bytes at `base` (-1: Base()). The next default
  // base is base+size+1, so that the end of a file has a position of its
  // own. A base below Base() raises base::Panic, as Go panics. The file
  // lives as long as the set.
  File* AddFile(std::string name, int base, int size);
  // The file owning `p`, or null.
  const File* FileOf(Pos p) const;
  // The resolved position of `p`; an invalid Position for NoPos and for
  // positions outside every file.
  Position PositionOf(Pos p) const;

 private:
  std::vector<std::unique_ptr<File>> files_;
  int base_ = 1;
};

}  // namespace golang::token
