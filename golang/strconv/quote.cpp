/*
 * Writes text as Go literals and reads such literals back. Quote copies runs of plain ASCII,
 * escapes invalid bytes itself and passes other runes to AppendQuotedRune, which QuoteRune shares
 * with the other delimiter. Unquote checks the delimiters, handles raw strings apart, and
 * otherwise walks the body, sending each backslash to AppendEscape and decoding the rest rune by
 * rune. A failure drops what was built so far and returns an empty string with the error.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "golang/strconv/strconv.h"
#include "golang/unicode/unicode.h"

namespace golang::strconv {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Works from the highest digit down, which keeps leading zeros: 0xE9 with 4 digits gives "00e9".
void AppendHex(std::string& out, uint32_t value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 15];
}

// Appends rune r of a literal delimited by `quote`; r is a valid code point.
void AppendQuotedRune(std::string& out, char32_t r, char quote) {
  // This comes before the printable test because the delimiter and the backslash are printable
  // themselves and would otherwise go out bare.
  if (r == static_cast<char32_t>(quote) || r == '\\') {
    out += '\\';
    out += static_cast<char>(r);
    return;
  }
  if (unicode::IsPrint(r)) {
    base::AppendRune(out, r);
    return;
  }
  switch (r) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\v': out += "\\v"; return;
    default: break;
  }
  if (r < ' ' || r == 0x7F) {
    out += "\\x";
    AppendHex(out, r, 2);
  } else if (r < 0x10000) {
    out += "\\u";
    AppendHex(out, r, 4);
  } else {
    out += "\\U";
    AppendHex(out, r, 8);
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the escape at the start of `text` (just after its backslash) inside a
// literal delimited by `quote`, appends its value and gives the bytes taken,
// or 0 when it is not a valid escape.
size_t AppendEscape(std::string& out, std::string_view text, char quote) {
  if (text.empty()) return 0;
  const char kind = text[0];
  switch (kind) {
    case 'a': out += '\a'; return 1;
    case 'b': out += '\b'; return 1;
    case 'f': out += '\f'; return 1;
    case 'n': out += '\n'; return 1;
    case 'r': out += '\r'; return 1;
    case 't': out += '\t'; return 1;
    case 'v': out += '\v'; return 1;
    case '\\': out += '\\'; return 1;
    case '\'':
    case '"':
      // Each quote may be escaped only inside its own kind of literal.
      if (kind != quote) return 0;
      out += kind;
      return 1;
    case 'x':
    case 'u':
    case 'U': {
      const size_t digits = kind == 'x' ? 2 : kind == 'u' ? 4 : 8;
      // The 1 is the kind letter, which is still at the front of `text`.
      if (text.size() < 1 + digits) return 0;
      uint32_t value = 0;
      for (size_t i = 1; i <= digits; ++i) {
        const int d = HexValue(text[i]);
        if (d < 0) return 0;
        // Eight hex digits fill exactly 32 bits, so the value cannot overflow before it is
        // checked.
        value = value * 16 + static_cast<uint32_t>(d);
      }
      if (kind == 'x') {
        out += static_cast<char>(value);  // a byte, not a code point
      } else {
        if (!base::ValidRune(value)) return 0;
        base::AppendRune(out, value);
      }
      return 1 + digits;
    }
    default:
      break;
  }
  if (kind >= '0' && kind <= '7') {
    // An octal escape has exactly three digits, so "\12" alone is invalid.
    if (text.size() < 3) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < 3; ++i) {
      if (text[i] < '0' || text[i] > '7') return 0;
      value = value * 8 + static_cast<uint32_t>(text[i] - '0');
    }
    // Three octal digits reach 511, but the result is one byte: \377 is 255 and passes, \400 is
    // 256 and fails.
    if (value > 0xFF) return 0;
    out += static_cast<char>(value);
    return 3;
  }
  return 0;
}

base::Error InvalidSyntax() { return base::Error("invalid syntax"); }

}  // namespace

std::string Quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  while (!s.empty()) {
    // Printable ASCII other than the quote and the backslash stays as it is.
    size_t plain = 0;
    while (plain < s.size() && s[plain] >= ' ' && s[plain] < 0x7F && s[plain] != '"' && s[plain] != '\\') ++plain;
    // The run also stops at bytes of 0x80 and above, whether char is signed or not, so what
    // follows needs decoding or escaping.
    out.append(s.substr(0, plain));
    s.remove_prefix(plain);
    if (s.empty()) break;
    const auto [r, width] = base::DecodeRune(s);
    // The width tells an invalid byte from a real U+FFFD, which takes three bytes in UTF-8 and is
    // kept as a character.
    if (r == base::kRuneError && width == 1) {
      out += "\\x";
      AppendHex(out, static_cast<unsigned char>(s[0]), 2);
    } else {
      AppendQuotedRune(out, r, '"');
    }
    s.remove_prefix(static_cast<size_t>(width));
  }
  out += '"';
  return out;
}

std::string QuoteRune(int64_t rune) {
  const char32_t r = base::ValidRune(rune) ? static_cast<char32_t>(rune) : base::kRuneError;
  std::string out = "'";
  AppendQuotedRune(out, r, '\'');
  out += '\'';
  return out;
}

base::Result<std::string> Unquote(std::string_view s) {
  // The size check keeps a lone quote from serving as both its opening and closing delimiter.
  if (s.size() < 2 || s.front() != s.back()) return {"", InvalidSyntax()};
  const char quote = s.front();
  std::string_view body = s.substr(1, s.size() - 2);

  if (quote == '`') {
    if (body.find('`') != std::string_view::npos) return {"", InvalidSyntax()};
    std::string out;
    for (const char c : body) {
      // Bytes are copied undecoded, so an invalid byte survives in a raw string, whereas the loop
      // below turns it into U+FFFD.
      if (c != '\r') out += c;
    }
    return {std::move(out), base::Error()};
  }
  if (quote != '"' && quote != '\'') return {"", InvalidSyntax()};
  // Only a real line break is refused; the escape \n is still a backslash and a letter at this
  // point.
  if (body.find('\n') != std::string_view::npos) return {"", InvalidSyntax()};

  std::string out;
  int characters = 0;
  while (!body.empty()) {
    // A second character in a single-quoted literal ends the parse before it is read, as in 'ab'.
    if (quote == '\'' && characters == 1) return {"", InvalidSyntax()};
    ++characters;
    if (body[0] == quote) return {"", InvalidSyntax()};
    if (body[0] == '\\') {
      // If the backslash is the last byte of the body, the escape text is empty and AppendEscape
      // gives 0.
      const size_t taken = AppendEscape(out, body.substr(1), quote);
      if (taken == 0) return {"", InvalidSyntax()};
      body.remove_prefix(1 + taken);
      continue;
    }
    // A raw invalid byte reads as U+FFFD.
    const auto [r, width] = base::DecodeRune(body);
    base::AppendRune(out, r);
    body.remove_prefix(static_cast<size_t>(width));
  }
  return {std::move(out), base::Error()};
}

}  // namespace golang::strconv
