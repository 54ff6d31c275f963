/*
 * Turns Go source into tokens, one for each Scan call, and provides lists in which errors are
 * collected, sorted and thinned out. Next decodes one character into ch_ and registers line starts
 * with the file; the Scan helpers build on it and leave ch_ on the first character after what they
 * took. Literals are views into the source, or into buffer_ when their text had to be changed, and
 * the latter last only until buffer_ is used again. insert_semi_ carries over from one token to
 * the next whether a line end counts as a semicolon. Init has to run before the first Scan.
 */
#include "golang/scanner/scanner.h"

#include <algorithm>
#include <tuple>

#include "base/utf8.h"
#include "golang/unicode/unicode.h"

namespace golang::scanner {

// ---- Errors --------------------------------------------------------------

std::string Error::String() const {
  if (!Pos.Filename.empty() || Pos.IsValid()) return Pos.String() + ": " + Msg;
  return Msg;
}

void ErrorList::Add(const token::Position& pos, std::string_view msg) {
  errors_.push_back(Error{pos, std::string(msg)});
}

// Errors at the same place are ordered by message, so the result does not depend on the order in
// which different messages were added.
void ErrorList::Sort() {
  std::stable_sort(errors_.begin(), errors_.end(), [](const Error& a, const Error& b) {
    return std::tie(a.Pos.Filename, a.Pos.Line, a.Pos.Column, a.Msg) <
           std::tie(b.Pos.Filename, b.Pos.Line, b.Pos.Column, b.Msg);
  });
}

// Keeps one error per file and line. Sorting first brings the errors of a line together, leftmost
// first, so comparing with the last kept one is enough: of errors at columns 9 and 4, the one at
// column 4 stays.
void ErrorList::RemoveMultiples() {
  Sort();
  std::vector<Error> kept;
  for (Error& e : errors_) {
    if (!kept.empty() && kept.back().Pos.Filename == e.Pos.Filename && kept.back().Pos.Line == e.Pos.Line) continue;
    kept.push_back(std::move(e));
  }
  errors_ = std::move(kept);
}

// Three errors read as the first one followed by " (and 2 more errors)". The first is whichever
// stands at the front, so the list should be sorted beforehand if that matters.
std::string ErrorList::Text() const {
  if (errors_.empty()) return "no errors";
  std::string text = errors_.front().String();
  if (errors_.size() > 1) text += " (and " + std::to_string(errors_.size() - 1) + " more errors)";
  return text;
}

base::Error ErrorList::Err() const {
  if (errors_.empty()) return base::Error();
  return base::Error(Text());
}

// ---- Scanner -------------------------------------------------------------

namespace {

// Lies outside the Unicode range, so no decoded character can equal it. It is also above 0x80,
// which is why the letter and digit tests exclude it before asking the Unicode tables.
constexpr char32_t kEof = static_cast<char32_t>(-1);
constexpr char32_t kBom = 0xFEFF;

// Setting bit 0x20 folds upper case onto lower case. The neighbours stay out: '@' becomes '`',
// just below 'a', and '[' becomes '{', just above 'z'.
bool IsAsciiLetter(char32_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || c == '_' || (c >= 0x80 && c != kEof && unicode::IsLetter(c)); }
bool IsDecimal(char32_t c) { return c >= '0' && c <= '9'; }
bool IsDigit(char32_t c) { return IsDecimal(c) || (c >= 0x80 && c != kEof && unicode::IsDigit(c)); }
bool IsHex(char32_t c) { return IsDecimal(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
char32_t Lower(char32_t c) { return c | 0x20; }

// Returns 16 for anything that is no hex digit. That is at least as large as every base in use, so
// callers reject bad characters and digits too large for the base with one comparison.
int DigitValue(char32_t c) {
  if (IsDecimal(c)) return static_cast<int>(c - '0');
  if (Lower(c) >= 'a' && Lower(c) <= 'f') return static_cast<int>(Lower(c) - 'a' + 10);
  return 16;
}

// Go's %#U: "U+0041 'A'", or "U+0001" when the rune is not printable.
std::string RuneDescription(char32_t r) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string digits;
  // Takes the lowest four bits first and inserts each digit at the front. The size test pads short
  // values with zeros, so 7 gives "0007", while 0x1F600 runs on to five digits.
  for (char32_t v = r; v != 0 || digits.size() < 4; v >>= 4) digits.insert(digits.begin(), kHex[v & 15]);
  std::string text = "U+" + digits;
  if (unicode::IsPrint(r)) {
    text += " '";
    base::AppendRune(text, r);
    text += "'";
  }
  return text;
}

// The prefix is the one ScanNumber found: '0' stands for an octal literal with a bare leading
// zero, and 0 for a literal with no prefix at all.
std::string_view LiteralName(char prefix) {
  switch (prefix) {
    case 'x':
      return "hexadecimal literal";
    case 'o':
    case '0':
      return "octal literal";
    case 'b':
      return "binary literal";
    default:
      return "decimal literal";
  }
}

// The index of the first '_' in a number literal that does not stand
// between two digits (or between a base prefix and a digit), or -1.
int InvalidSeparator(std::string_view lit) {
  size_t i = 0;
  char prev = '.';  // class of the previous character: '0' digit, '_', '.' other
  bool hex = false;
  if (lit.size() >= 2 && lit[0] == '0' && (Lower(lit[1]) == 'x' || Lower(lit[1]) == 'o' || Lower(lit[1]) == 'b')) {
    hex = Lower(lit[1]) == 'x';
    prev = '0';  // the prefix counts as a digit
    i = 2;
  }
  for (; i < lit.size(); ++i) {
    const char c = lit[i];
    if (c == '_') {
      // In "1__2" the second '_' follows a '_' and not a digit, so index 2 is returned.
      if (prev != '0') return static_cast<int>(i);
      prev = '_';
    } else if (IsDecimal(static_cast<unsigned char>(c)) || (hex && IsHex(static_cast<unsigned char>(c)))) {
      prev = '0';
    } else {
      // A '_' after a digit proves wrong only when the next character is seen, hence the step
      // back: "1_.5" fails at the '.', and the result is 1.
      if (prev == '_') return static_cast<int>(i) - 1;
      prev = '.';
    }
  }
  // A '_' at the very end, as in "1_", has no following character to expose it in the loop.
  return prev == '_' ? static_cast<int>(lit.size()) - 1 : -1;
}

}  // namespace

void Scanner::Init(token::File* file, std::string_view src, ErrorHandler on_error, unsigned mode) {
  file_ = file;
  src_ = src;
  on_error_ = std::move(on_error);
  mode_ = mode;
  // Next registers a new line when ch_ holds a line feed. Resetting it keeps a value left from an
  // earlier source from adding a line at offset 0.
  ch_ = ' ';
  offset_ = 0;
  read_offset_ = 0;
  line_offset_ = 0;
  insert_semi_ = false;
  error_count_ = 0;
  Next();
  // Next complains about a byte order mark only past offset 0, so this one passes silently.
  if (ch_ == kBom) Next();  // a byte order mark at the start is ignored
}

// Without a handler the error is still counted. Scanning goes on in either case, and callers
// decide how to recover.
void Scanner::ReportError(int offset, std::string_view msg) {
  if (on_error_) on_error_(file_->PositionOf(file_->PosAt(offset)), msg);
  ++error_count_;
}

// Reads the next character into ch_.
void Scanner::Next() {
  const int size = static_cast<int>(src_.size());
  if (read_offset_ < size) {
    offset_ = read_offset_;
    // A line is registered when its first character is read, not at the line feed: in "a\nb"
    // reading 'b' adds a line at offset 2.
    if (ch_ == '\n') {
      line_offset_ = offset_;
      file_->AddLine(offset_);
    }
    const unsigned char c = static_cast<unsigned char>(src_[read_offset_]);
    if (c < 0x80) {
      ch_ = c;
      ++read_offset_;
      if (c == 0) ReportError(offset_, "illegal character NUL");
      return;
    }
    base::DecodedRune d = base::DecodeRune(src_.substr(read_offset_));
    ch_ = d.rune;
    read_offset_ += d.size;
    // The size tells an invalid byte from a correctly encoded U+FFFD, which takes three bytes and
    // is no error.
    if (d.rune == base::kRuneError && d.size == 1) {
      ReportError(offset_, "illegal UTF-8 encoding");
    } else if (d.rune == kBom && offset_ > 0) {
      ReportError(offset_, "illegal byte order mark");
    }
    return;
  }
  // Calling Next again at the end is harmless: ch_ is kEof by then, so a final line feed registers
  // its line just once.
  offset_ = size;
  if (ch_ == '\n') {
    line_offset_ = offset_;
    file_->AddLine(offset_);
  }
  ch_ = kEof;
}

// Moves over a run of plain characters (printable ASCII and tabs, none of
// `stop`) starting at ch_, so that ch_ lands on the next character that
// needs attention: a line feed, a carriage return, a control or non-ASCII
// byte, a stop character, or the end.
void Scanner::SkipPlain(std::string_view stop) {
  auto plain = [&](char32_t c) {
    return ((c >= 0x20 && c < 0x7F) || c == '\t') && stop.find(static_cast<char>(c)) == std::string_view::npos;
  };
  // ch_ has been read already but not yet passed. If it needs attention itself, moving
  // read_offset_ would lose it.
  if (!plain(ch_)) return;
  const int size = static_cast<int>(src_.size());
  int i = read_offset_;
  while (i < size && plain(static_cast<unsigned char>(src_[i]))) ++i;
  read_offset_ = i;
  ch_ = ' ';  // no line feed was passed
  // Decodes the character that stopped the run, so its errors are reported as usual.
  Next();
}

// Looks at one raw byte, not at a decoded character, and gives 0 at the end. That suffices for
// callers that compare it with '.' or ASCII digits.
char32_t Scanner::Peek() const {
  if (read_offset_ < static_cast<int>(src_.size())) return static_cast<unsigned char>(src_[read_offset_]);
  return 0;
}

// A line feed is blank only while no semicolon is due. Otherwise ch_ stays on it, and Scan turns
// it into a SEMICOLON token.
void Scanner::SkipWhitespace() {
  while (ch_ == ' ' || ch_ == '\t' || (ch_ == '\n' && !insert_semi_) || ch_ == '\r') Next();
}

// At a '/' that starts a comment (ch_ is the second character): whether
// only comments and blanks follow up to a line end or the end of the file.
// The scanner state is restored afterwards. Errors met on the way are
// reported now and again when the comment is scanned, as Go's scanner
// does; the parser's one-error-per-line rule depends on that order.
bool Scanner::CommentEndsLine() {
  const char32_t saved_ch = ch_;
  const int saved_offset = offset_, saved_read = read_offset_, saved_line = line_offset_;
  bool ends = false;
  for (;;) {
    // ch_ is the character after a '/'.
    if (ch_ == '/') {
      ends = true;  // a line comment runs to the line end
      break;
    }
    if (ch_ != '*') break;
    Next();
    bool closed = false;
    while (ch_ != kEof) {
      const char32_t c = ch_;
      // Stops on the line feed without stepping over it. Next would otherwise register the new
      // line here, and once more when the comment is really scanned.
      if (c == '\n') {
        ends = true;
        break;
      }
      Next();
      if (c == '*' && ch_ == '/') {
        Next();
        closed = true;
        break;
      }
    }
    if (ends || !closed) {
      ends = true;  // a line feed inside, or the comment runs to the end
      break;
    }
    while (ch_ == ' ' || ch_ == '\t' || ch_ == '\r') Next();
    if (ch_ == '\n' || ch_ == kEof) {
      ends = true;
      break;
    }
    if (ch_ != '/') break;
    Next();
  }
  ch_ = saved_ch;
  offset_ = saved_offset;
  read_offset_ = saved_read;
  line_offset_ = saved_line;
  return ends;
}

// At the second character of a comment; the first '/' is at offset_-1.
std::string_view Scanner::ScanComment() {
  const int start = offset_ - 1;
  int carriage_returns = 0;
  if (ch_ == '/') {
    Next();
    // The line feed is left in ch_ and is not part of the comment, so the next Scan still sees it.
    while (ch_ != '\n' && ch_ != kEof) {
      if (ch_ == '\r') ++carriage_returns;
      Next();
      // Stops at carriage returns, which have to pass through the loop to be counted.
      SkipPlain("");
    }
  } else {
    Next();
    bool closed = false;
    while (ch_ != kEof) {
      // A '*' needs a look at its successor, so runs of plain text end before it.
      if (ch_ != '*') SkipPlain("*");
      const char32_t c = ch_;
      if (c == kEof) break;
      if (c == '\r') ++carriage_returns;
      Next();
      if (c == '*' && ch_ == '/') {
        Next();
        closed = true;
        break;
      }
    }
    if (!closed) ReportError(start, "comment not terminated");
  }
  std::string_view lit = src_.substr(static_cast<size_t>(start), static_cast<size_t>(offset_ - start));
  if (carriage_returns == 0) return lit;
  // Carriage returns are dropped, except in a general comment where that
  // would join '*' and '/' into an early end: "/* a *\r/ b */".
  const bool general = lit[1] == '*';
  buffer_.clear();
  for (size_t i = 0; i < lit.size(); ++i) {
    if (lit[i] != '\r') {
      buffer_ += lit[i];
      continue;
    }
    if (general && buffer_.size() > 2 && buffer_.back() == '*') {
      size_t j = i;
      while (j < lit.size() && lit[j] == '\r') ++j;
      if (j < lit.size() && lit[j] == '/') buffer_ += '\r';
    }
  }
  return buffer_;
}

// Expects ch_ to be a letter; digits are accepted from the second character on.
std::string_view Scanner::ScanIdentifier() {
  const int start = offset_;
  if (ch_ < 0x80) {
    // Fast path over ASCII letters and digits; no line feed can be passed.
    const int size = static_cast<int>(src_.size());
    int i = read_offset_;
    while (i < size) {
      const unsigned char c = static_cast<unsigned char>(src_[i]);
      if (!IsAsciiLetter(c) && c != '_' && !IsDecimal(c)) break;
      ++i;
    }
    // Jumps to the end of the ASCII run in one step. Next then decodes the character behind it,
    // and if that is a non-ASCII letter or digit, the slower loop below carries on with the same
    // identifier.
    read_offset_ = i;
    ch_ = 'a';
    Next();
  }
  while (IsLetter(ch_) || IsDigit(ch_)) Next();
  return src_.substr(static_cast<size_t>(start), static_cast<size_t>(offset_ - start));
}

// Digits of `base` and '_' separators (decimal digits for bases up to 10,
// so that an out-of-range digit can be reported). Returns bit 0 for a digit
// seen, bit 1 for a '_' seen; *invalid gets the offset of the first digit
// not in base.
int Scanner::ScanDigits(int base, int* invalid) {
  int seen = 0;
  if (base <= 10) {
    for (; IsDecimal(ch_) || ch_ == '_'; Next()) {
      int bit = 1;
      if (ch_ == '_') {
        // Only the first bad digit is noted, and nothing is reported yet: ScanNumber learns later
        // whether the literal is an integer, where it matters.
        bit = 2;
      } else if (static_cast<int>(ch_ - '0') >= base && *invalid < 0) {
        *invalid = offset_;
      }
      seen |= bit;
    }
  } else {
    for (; IsHex(ch_) || ch_ == '_'; Next()) seen |= ch_ == '_' ? 2 : 1;
  }
  return seen;
}

// Called with ch_ on a digit, or on a '.' that a digit follows. Malformed numbers are consumed to
// their end and returned as one token, with the errors reported on the way, so the parser does not
// meet the rest as stray tokens.
token::Token Scanner::ScanNumber(std::string_view* lit) {
  const int start = offset_;
  token::Token tok = token::INT;
  int base = 10;
  char prefix = 0;
  int seen = 0;
  int invalid = -1;

  // Integer part, with its base prefix.
  if (ch_ != '.') {
    if (ch_ == '0') {
      Next();
      switch (Lower(ch_)) {
        case 'x':
          Next();
          base = 16, prefix = 'x';
          break;
        case 'o':
          Next();
          base = 8, prefix = 'o';
          break;
        case 'b':
          Next();
          base = 2, prefix = 'b';
          break;
        default:
          // A bare leading zero means octal only if the literal stays an integer. The base is
          // provisional: "089.5" is a valid decimal number, "089" is not.
          base = 8, prefix = '0';
          seen = 1;  // the leading 0
      }
    }
    seen |= ScanDigits(base, &invalid);
  }
  // Fraction.
  if (ch_ == '.') {
    tok = token::FLOAT;
    if (prefix == 'o' || prefix == 'b')
      ReportError(offset_, "invalid radix point in " + std::string(LiteralName(prefix)));
    Next();
    seen |= ScanDigits(base, &invalid);
  }
  // Reached by prefixes with nothing behind them, such as "0x" or "0b_". The prefix letters set no
  // bit in `seen`, whereas a bare "0" has set it.
  if ((seen & 1) == 0) ReportError(offset_, std::string(LiteralName(prefix)) + " has no digits");
  // Exponent.
  const char32_t e = Lower(ch_);
  if (e == 'e' || e == 'p') {
    // Concerns 'o' and 'b' only, because in a hexadecimal literal 'e' is a digit and ScanDigits
    // has taken it. A leading zero is allowed: "01e5" is a decimal float.
    if (e == 'e' && prefix != 0 && prefix != '0') {
      ReportError(offset_, "'e' exponent requires decimal mantissa");
    } else if (e == 'p' && prefix != 'x') {
      ReportError(offset_, "'p' exponent requires hexadecimal mantissa");
    }
    Next();
    tok = token::FLOAT;
    if (ch_ == '+' || ch_ == '-') Next();
    // Required by ScanDigits but never set, as every decimal digit is valid in base 10.
    int exponent_invalid = -1;
    const int digits = ScanDigits(10, &exponent_invalid);
    // Separators in the exponent count too, so "1e5_" is checked at the end.
    seen |= digits;
    if ((digits & 1) == 0) ReportError(offset_, "exponent has no digits");
  } else if (prefix == 'x' && tok == token::FLOAT) {
    // "0x1.8" lacks its exponent, while "0x1.8p0" is complete.
    ReportError(offset_, "hexadecimal mantissa requires a 'p' exponent");
  }
  // Imaginary suffix.
  if (ch_ == 'i') {
    tok = token::IMAG;
    Next();
  }
  *lit = src_.substr(static_cast<size_t>(start), static_cast<size_t>(offset_ - start));
  // For "089" this names '8' and points at offset 1 of the literal. Floats and imaginary numbers
  // are exempt, being read as decimal there.
  if (tok == token::INT && invalid >= 0) {
    std::string msg = "invalid digit '";
    msg += src_[static_cast<size_t>(invalid)];
    msg += "' in ";
    msg += LiteralName(prefix);
    ReportError(invalid, msg);
  }
  // The literal is walked a second time only if it holds a '_'.
  if ((seen & 2) != 0) {
    const int i = InvalidSeparator(*lit);
    if (i >= 0) ReportError(start + i, "'_' must separate successive digits");
  }
  return tok;
}

// After a backslash; `quote` is the literal's delimiter.
bool Scanner::ScanEscape(char32_t quote) {
  const int start = offset_;
  int digits = 0;
  int base = 0;
  uint32_t max = 0;
  switch (ch_) {
    case 'a':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
    case 'v':
    case '\\':
      Next();
      return true;
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
      // The first octal digit is not skipped, since it is part of the value, unlike the letters
      // 'x', 'u' and 'U' below. Three digits can exceed a byte: "\400" is 256 and is rejected
      // against max.
      digits = 3, base = 8, max = 255;
      break;
    case 'x':
      Next();
      digits = 2, base = 16, max = 255;
      break;
    case 'u':
      Next();
      digits = 4, base = 16, max = base::kMaxRune;
      break;
    case 'U':
      Next();
      // Eight hex digits are 32 bits, so the value just fits into uint32_t and cannot wrap before
      // the range check.
      digits = 8, base = 16, max = base::kMaxRune;
      break;
    default:
      // Only the literal's own delimiter may be escaped: \" is unknown in a rune literal, and \'
      // in a string.
      if (ch_ == quote) {
        Next();
        return true;
      }
      ReportError(start, ch_ == kEof ? "escape sequence not terminated" : "unknown escape sequence");
      return false;
  }
  uint32_t value = 0;
  for (; digits > 0; --digits) {
    const int d = ch_ == kEof ? 16 : DigitValue(ch_);
    if (d >= base) {
      ReportError(offset_, ch_ == kEof ? "escape sequence not terminated"
                                       : "illegal character " + RuneDescription(ch_) + " in escape sequence");
      return false;
    }
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
    Next();
  }
  if (value > max || (value >= 0xD800 && value < 0xE000)) {
    ReportError(start, "escape sequence is invalid Unicode code point");
    return false;
  }
  return true;
}

// After the opening quote.
std::string_view Scanner::ScanRune() {
  const int start = offset_ - 1;
  bool valid = true;
  int count = 0;
  for (;;) {
    const char32_t c = ch_;
    // The line feed is not consumed, so an unterminated literal ends with its line and the next
    // Scan can still insert a semicolon.
    if (c == '\n' || c == kEof) {
      if (valid) {
        ReportError(start, "rune literal not terminated");
        valid = false;
      }
      break;
    }
    Next();
    if (c == '\'') break;
    // An escape counts as one character, because ScanEscape takes everything after the backslash.
    ++count;
    if (c == '\\' && !ScanEscape('\'')) valid = false;
  }
  // Catches both '' with a count of 0 and 'ab' with a count of 2. A literal that already had an
  // error gets no second one.
  if (valid && count != 1) ReportError(start, "illegal rune literal");
  return src_.substr(static_cast<size_t>(start), static_cast<size_t>(offset_ - start));
}

// Called after the opening quote; the result includes both quotes and leaves the escapes as
// written. A missing end quote stops the literal before the line feed, so damage stays within one
// line.
std::string_view Scanner::ScanString() {
  const int start = offset_ - 1;
  for (;;) {
    if (ch_ != '"' && ch_ != '\\') SkipPlain("\"\\");
    const char32_t c = ch_;
    if (c == '\n' || c == kEof) {
      ReportError(start, "string literal not terminated");
      break;
    }
    Next();
    if (c == '"') break;
    // The result is not needed: a bad escape has been reported, and the scan goes on to the
    // closing quote. A good \" is consumed here and therefore cannot end the string.
    if (c == '\\') ScanEscape('"');
  }
  return src_.substr(static_cast<size_t>(start), static_cast<size_t>(offset_ - start));
}

// Line feeds are allowed and a backslash has no meaning, so only a backquote or the end of the
// source stops it. Once carriage returns are dropped, the literal is shorter than the source it
// covers; its length then does not give the end position.
std::string_view Scanner::ScanRawString() {
  const int start = offset_ - 1;
  bool carriage_return = false;
  for (;;) {
    const char32_t c = ch_;
    if (c == kEof) {
      ReportError(start, "raw string literal not terminated");
      break;
    }
    Next();
    if (c == '`') break;
    if (c == '\r') carriage_return = true;
  }
  std::string_view lit = src_.substr(static_cast<size_t>(start), static_cast<size_t>(offset_ - start));
  if (!carriage_return) return lit;
  buffer_.clear();
  for (char c : lit) {
    if (c != '\r') buffer_ += c;
  }
  return buffer_;
}

// The Switch helpers are called with the operator's first character already consumed and take the
// longest operator they can. Here ':' becomes DEFINE if '=' follows, and otherwise nothing more is
// consumed.
token::Token Scanner::Switch2(token::Token plain, token::Token with_assign) {
  if (ch_ == '=') {
    Next();
    return with_assign;
  }
  return plain;
}

// Adds a second possible character: after '&', a '=' gives AND_ASSIGN, another '&' gives LAND, and
// anything else leaves AND.
token::Token Scanner::Switch3(token::Token plain, token::Token with_assign, char32_t second, token::Token doubled) {
  if (ch_ == '=') {
    Next();
    return with_assign;
  }
  if (ch_ == second) {
    Next();
    return doubled;
  }
  return plain;
}

// Looks one character further than Switch3: "<<=" passes through the doubled branch and ends in
// doubled_assign, while "<<" stops at doubled.
token::Token Scanner::Switch4(token::Token plain, token::Token with_assign, char32_t second, token::Token doubled,
                              token::Token doubled_assign) {
  if (ch_ == '=') {
    Next();
    return with_assign;
  }
  if (ch_ == second) {
    Next();
    if (ch_ == '=') {
      Next();
      return doubled_assign;
    }
    return doubled;
  }
  return plain;
}

// Returns the next token. The loop repeats only to pass over a comment that the mode does not ask
// for; every other path returns. Past the end, each call gives EOF_ again.
Scanned Scanner::Scan() {
  for (;;) {
    SkipWhitespace();
    Scanned t;
    // Taken after the blanks and before anything of the token is consumed; the comment and error
    // branches below derive the token's offset from it.
    t.pos = file_->PosAt(offset_);
    bool insert_semi = false;

    if (IsLetter(ch_)) {
      t.lit = ScanIdentifier();
      // No Go keyword has just one letter, so the lookup can be spared.
      t.tok = t.lit.size() > 1 ? token::Lookup(t.lit) : token::IDENT;
      // A line end after one of these can finish a statement. Other keywords need something to
      // follow, so the line feed after them is plain white space.
      switch (t.tok) {
        case token::IDENT:
        case token::BREAK:
        case token::CONTINUE:
        case token::FALLTHROUGH:
        case token::RETURN:
          insert_semi = true;
          break;
        default:
          break;
      }
      insert_semi_ = insert_semi;
      return t;
    }
    // A '.' starts a number only if a digit follows, so ".5" is a FLOAT and "x.y" yields a PERIOD.
    if (IsDecimal(ch_) || (ch_ == '.' && IsDecimal(Peek()))) {
      t.tok = ScanNumber(&t.lit);
      insert_semi_ = true;
      return t;
    }

    const char32_t c = ch_;
    Next();  // always make progress
    switch (c) {
      case kEof:
        // A last line without a line feed still gets its semicolon. The flag is cleared, so the
        // following call falls through to EOF_.
        if (insert_semi_) {
          insert_semi_ = false;
          t.tok = token::SEMICOLON;
          t.lit = "\n";
          return t;
        }
        t.tok = token::EOF_;
        break;
      case '\n':
        // Only reached when a semicolon is due.
        insert_semi_ = false;
        t.tok = token::SEMICOLON;
        t.lit = "\n";
        return t;
      case '"':
        insert_semi = true;
        t.tok = token::STRING;
        t.lit = ScanString();
        break;
      case '\'':
        insert_semi = true;
        t.tok = token::CHAR;
        t.lit = ScanRune();
        break;
      case '`':
        insert_semi = true;
        t.tok = token::STRING;
        t.lit = ScanRawString();
        break;
      case ':':
        t.tok = Switch2(token::COLON, token::DEFINE);
        break;
      case '.':
        t.tok = token::PERIOD;
        // Both further dots must be there before any is consumed: ".." gives two PERIOD tokens.
        if (ch_ == '.' && Peek() == '.') {
          Next();
          Next();
          t.tok = token::ELLIPSIS;
        }
        break;
      case ',':
        t.tok = token::COMMA;
        break;
      case ';':
        t.tok = token::SEMICOLON;
        // A written semicolon carries ";" and an inserted one "\n", so the two can be told apart.
        t.lit = ";";
        break;
      case '(':
        t.tok = token::LPAREN;
        break;
      case ')':
        insert_semi = true;
        t.tok = token::RPAREN;
        break;
      case '[':
        t.tok = token::LBRACK;
        break;
      case ']':
        insert_semi = true;
        t.tok = token::RBRACK;
        break;
      case '{':
        t.tok = token::LBRACE;
        break;
      case '}':
        insert_semi = true;
        t.tok = token::RBRACE;
        break;
      case '+':
        t.tok = Switch3(token::ADD, token::ADD_ASSIGN, '+', token::INC);
        // "x++" can end a statement, while a line that ends in '+' goes on.
        insert_semi = t.tok == token::INC;
        break;
      case '-':
        t.tok = Switch3(token::SUB, token::SUB_ASSIGN, '-', token::DEC);
        insert_semi = t.tok == token::DEC;
        break;
      case '*':
        t.tok = Switch2(token::MUL, token::MUL_ASSIGN);
        break;
      case '/':
        if (ch_ == '/' || ch_ == '*') {
          // A comment that reaches the line end would hide the line feed a semicolon depends on.
          // In "x // note" the SEMICOLON is therefore returned first, at the comment's position.
          if (insert_semi_ && CommentEndsLine()) {
            // The semicolon comes first; the comment is scanned next time.
            ch_ = '/';
            // Goes back to the first '/', which is one byte long. With the flag cleared, the
            // second visit skips this branch and scans the comment; otherwise the same semicolon
            // would come back forever.
            offset_ = file_->Offset(t.pos);
            read_offset_ = offset_ + 1;
            insert_semi_ = false;
            t.tok = token::SEMICOLON;
            t.lit = "\n";
            return t;
          }
          std::string_view comment = ScanComment();
          if ((mode_ & ScanComments) == 0) {
            // If a semicolon was due, CommentEndsLine has found more text on this line, so no line
            // end directly follows the comment.
            insert_semi_ = false;
            continue;  // skip it
          }
          insert_semi_ = false;
          t.tok = token::COMMENT;
          t.lit = comment;
          return t;
        }
        t.tok = Switch2(token::QUO, token::QUO_ASSIGN);
        break;
      case '%':
        t.tok = Switch2(token::REM, token::REM_ASSIGN);
        break;
      case '^':
        t.tok = Switch2(token::XOR, token::XOR_ASSIGN);
        break;
      case '<':
        // Tested before Switch4, which knows only '=' and a doubled '<'.
        if (ch_ == '-') {
          Next();
          t.tok = token::ARROW;
        } else {
          t.tok = Switch4(token::LSS, token::LEQ, '<', token::SHL, token::SHL_ASSIGN);
        }
        break;
      case '>':
        t.tok = Switch4(token::GTR, token::GEQ, '>', token::SHR, token::SHR_ASSIGN);
        break;
      case '=':
        t.tok = Switch2(token::ASSIGN, token::EQL);
        break;
      case '!':
        t.tok = Switch2(token::NOT, token::NEQ);
        break;
      case '&':
        // "&^" is an operator of its own with its own assignment form, so '^' is looked for before
        // the usual '&' forms.
        if (ch_ == '^') {
          Next();
          t.tok = Switch2(token::AND_NOT, token::AND_NOT_ASSIGN);
        } else {
          t.tok = Switch3(token::AND, token::AND_ASSIGN, '&', token::LAND);
        }
        break;
      case '|':
        t.tok = Switch3(token::OR, token::OR_ASSIGN, '|', token::LOR);
        break;
      case '~':
        t.tok = token::TILDE;
        break;
      default:
        // A stray byte order mark was reported by Next already.
        if (c != kBom) ReportError(file_->Offset(t.pos), "illegal character " + RuneDescription(c));
        insert_semi = insert_semi_;  // keep what the previous token asked for
        t.tok = token::ILLEGAL;
        buffer_.clear();
        base::AppendRune(buffer_, c);  // an invalid byte reads as U+FFFD
        t.lit = buffer_;
        break;
    }
    // Stores the choice for the operators, delimiters and quoted literals that broke out of the
    // switch; the branches that return early have set the flag themselves.
    insert_semi_ = insert_semi;
    return t;
  }
}

}  // namespace golang::scanner
