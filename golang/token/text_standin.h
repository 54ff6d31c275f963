// TEMPORARY stand-ins for golang/unicode and golang/strconv, which are being
// written on another branch. Same signatures; replace the calls and delete
// this file once they are on main. Non-ASCII runes count as letters and as
// printable here, which accepts a few identifiers Go rejects.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"
#include "base/utf8.h"

namespace golang::standin {

// All runes from 0x80 up pass except U+FEFF, the byte order mark, so even U+FFFD is a letter here
// although IsPrint refuses it.
inline bool IsLetter(char32_t r) { return (r >= 'a' && r <= 'z') || (r >= 'A' && r <= 'Z') || (r >= 0x80 && r != 0xFEFF); }
inline bool IsDigit(char32_t r) { return r >= '0' && r <= '9'; }
inline bool IsPrint(char32_t r) { return (r >= 0x20 && r < 0x7F) || (r >= 0xA1 && r != 0xFEFF && r != 0xFFFD); }

inline std::string Quote(std::string_view s) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  while (!s.empty()) {
    base::DecodedRune d = base::DecodeRune(s);
    // The raw byte is kept because kRuneError does not say which byte failed to decode. It is
    // unsigned so that c >> 4 stays within 0 to 15 as an index into kHex.
    const unsigned char c = static_cast<unsigned char>(s[0]);
    // The size tells a bad byte from a correctly encoded U+FFFD, which takes three bytes and is
    // copied as it stands. A lone byte 0xFF becomes \xff.
    if (d.rune == base::kRuneError && d.size == 1) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (d.rune == '"' || d.rune == '\\') {
      out += '\\';
      out += static_cast<char>(d.rune);
    } else if (d.rune >= 0x80 || (d.rune >= 0x20 && d.rune < 0x7F)) {
      out.append(s.substr(0, static_cast<size_t>(d.size)));
    } else {
      switch (d.rune) {
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        default:
          // What arrives here is one ASCII control byte, so c is the whole rune: 0x7F gives \x7f.
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 15];
      }
    }
    s.remove_prefix(static_cast<size_t>(d.size));
  }
  out += '"';
  return out;
}

// Only what the parser needs: literals the scanner has already accepted.
inline base::Result<std::string> Unquote(std::string_view s) {
  // Without this check, size() - 2 below would wrap around to a huge length.
  if (s.size() < 2) return {"", base::Error("invalid syntax")};
  std::string out;
  if (s[0] == '`') {
    // Raw strings have no escapes, and Go drops carriage returns from their value.
    for (char c : s.substr(1, s.size() - 2)) {
      if (c != '\r') out += c;
    }
    return {out, base::Error()};
  }
  s = s.substr(1, s.size() - 2);
  // Reading past the end yields '0', so an escape that is cut short never indexes outside s.
  auto at = [&](size_t k) { return k < s.size() ? s[k] : '0'; };
  // Setting bit 0x20 folds upper case to lower: 'F' becomes 'f', which gives 15. The argument must
  // be a hex digit.
  auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    // Each case leaves i on the last character of its escape, and the loop's own ++i then steps
    // past it.
    const char e = at(++i);
    switch (e) {
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      case 'x': out += static_cast<char>(hex(at(i + 1)) * 16 + hex(at(i + 2))); i += 2; break;
      case 'u':
      case 'U': {
        const int n = e == 'u' ? 4 : 8;
        char32_t r = 0;
        for (int k = 1; k <= n; ++k) r = r * 16 + static_cast<char32_t>(hex(at(i + k)));
        base::AppendRune(out, r);
        i += static_cast<size_t>(n);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          // Octal escapes have three digits: \101 is 1*64 + 0*8 + 1 = 65, the letter A.
          out += static_cast<char>((e - '0') * 64 + (at(i + 1) - '0') * 8 + (at(i + 2) - '0'));
          i += 2;
        } else {
          out += e;
        }
    }
  }
  return {out, base::Error()};
}

}  // namespace golang::standin
