// The Go tokenizer, and the error list that the scanner and the parser fill.
//
//   token::FileSet fset;
//   token::File* file = fset.AddFile("a.go", -1, src.size());
//   scanner::ErrorList errors;
//   scanner::Scanner s;
//   s.Init(file, src, [&](const token::Position& p, std::string_view msg) { errors.Add(p, msg); },
//          scanner::ScanComments);
//   for (;;) {
//     scanner::Scanned t = s.Scan();
//     if (t.tok == token::EOF_) break;
//   }
//
// Source is UTF-8 bytes. A byte order mark is skipped at the start and is an
// error anywhere else, as are NUL bytes and invalid UTF-8. Semicolons are
// inserted as Go's rule says: at a line end, at the end of the file, and
// before a comment that runs to the end of the line, when the last token was
// an identifier, a literal, one of `break continue fallthrough return`, or
// one of `++ -- ) ] }`; a general comment that spans lines counts as a line
// end. An inserted semicolon has the literal "\n" and the position of the
// line feed, of the end of the file, or of the comment.
//
// Line directives (`//line file:line`) are plain comments here.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "golang/token/token.h"

namespace golang::scanner {

// ---- Errors --------------------------------------------------------------

struct Error {
  token::Position Pos;
  std::string Msg;

  // "file:line:col: msg", "line:col: msg" without a file name, and the bare
  // message without any position.
  std::string String() const;
};

// Errors in the order they are added; Sort and RemoveMultiples give the
// form that is reported.
class ErrorList {
 public:
  void Add(const token::Position& pos, std::string_view msg);
  void Reset() { errors_.clear(); }

  // By file name, line, column, then message.
  void Sort();
  // Sorts and keeps the first error of each line.
  void RemoveMultiples();

  size_t size() const { return errors_.size(); }
  bool empty() const { return errors_.empty(); }
  const Error& operator[](size_t i) const { return errors_.at(i); }
  std::vector<Error>::const_iterator begin() const { return errors_.begin(); }
  std::vector<Error>::const_iterator end() const { return errors_.end(); }

  // "no errors", the first error, or the first followed by
  // " (and N more errors)".
  std::string Text() const;
  // Text() as an error; success when the list is empty.
  base::Error Err() const;

 private:
  std::vector<Error> errors_;
};

// ---- Scanner -------------------------------------------------------------

enum Mode : unsigned {
  ScanComments = 1,  // return comments as COMMENT tokens instead of skipping them
};

// One token. `lit` is the source text of identifiers, keywords, literals and
// comments, ";" or "\n" for semicolons, and empty for operators and EOF. It
// stays valid until the next Scan: raw strings and comments with carriage
// returns are rebuilt without them in a buffer of the scanner.
struct Scanned {
  token::Pos pos = token::NoPos;
  token::Token tok = token::ILLEGAL;
  std::string_view lit;
};

class Scanner {
 public:
  using ErrorHandler = std::function<void(const token::Position&, std::string_view)>;

  // Prepares to scan `src`, which `file` describes (its size must be
  // src.size()); the scanner adds the line starts to `file`. `src` must
  // outlive the scanner. Errors go to `on_error` when it is set.
  void Init(token::File* file, std::string_view src, ErrorHandler on_error, unsigned mode);

  // The next token; EOF_ at the end, again and again.
  Scanned Scan();

  // Errors reported so far.
  int ErrorCount() const { return error_count_; }

 private:
  void Next();
  char32_t Peek() const;
  void SkipPlain(std::string_view stop);
  void ReportError(int offset, std::string_view msg);
  void SkipWhitespace();
  bool CommentEndsLine();
  std::string_view ScanComment();
  std::string_view ScanIdentifier();
  token::Token ScanNumber(std::string_view* lit);
  int ScanDigits(int base, int* invalid);
  bool ScanEscape(char32_t quote);
  std::string_view ScanRune();
  std::string_view ScanString();
  std::string_view ScanRawString();
  token::Token Switch2(token::Token plain, token::Token with_assign);
  token::Token Switch3(token::Token plain, token::Token with_assign, char32_t second, token::Token doubled);
  token::Token Switch4(token::Token plain, token::Token with_assign, char32_t second, token::Token doubled,
                       token::Token doubled_assign);

  token::File* file_ = nullptr;
  std::string_view src_;
  ErrorHandler on_error_;
  unsigned mode_ = 0;

  char32_t ch_ = 0;      // current character; kEof at the end
  int offset_ = 0;       // offset of ch_
  int read_offset_ = 0;  // offset after ch_
  int line_offset_ = 0;  // offset of the current line's start
  bool insert_semi_ = false;
  int error_count_ = 0;
  std::string buffer_;  // literals rebuilt without carriage returns
};

}  // namespace golang::scanner
