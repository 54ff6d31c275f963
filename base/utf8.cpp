/*
 * Converts between UTF-8 bytes and code points without ever failing: bad input turns into U+FFFD.
 * DecodeRune reads one rune and its width, and ValidString steps through a text by those widths.
 * AppendRune does the encoding for EncodeRune and uses ValidRune to filter its input.
 */
#include "base/utf8.h"

namespace base {

DecodedRune DecodeRune(std::string_view text) {
  if (text.empty()) return {kRuneError, 0};
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (b0 < 0x80) return {b0, 1};

  int size;
  char32_t rune;
  // The bounds of the second byte exclude overlong forms, surrogates and
  // values above U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms. Example: C2 A0 gives
  // 0x02 here, then (0x02 << 6) | 0x20 = U+00A0.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    size = 2;
    rune = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    size = 3;
    rune = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    size = 4;
    rune = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {kRuneError, 1};
  }
  // Width 1 rather than the whole remainder, so a caller resumes at the very next byte.
  if (text.size() < static_cast<size_t>(size)) return {kRuneError, 1};
  const auto b1 = static_cast<unsigned char>(text[1]);
  if (b1 < lo || b1 > hi) return {kRuneError, 1};
  rune = (rune << 6) | (b1 & 0x3F);
  for (int i = 2; i < size; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80 || b > 0xBF) return {kRuneError, 1};
    rune = (rune << 6) | (b & 0x3F);
  }
  return {rune, size};
}

// The signed 64-bit parameter lets negative and oversized numbers arrive unchanged and be
// rejected.
bool ValidRune(int64_t rune) {
  return rune >= 0 && rune <= kMaxRune && !(rune >= 0xD800 && rune <= 0xDFFF);
}

void AppendRune(std::string& out, char32_t rune) {
  if (!ValidRune(rune)) rune = kRuneError;
  if (rune < 0x80) {
    out += static_cast<char>(rune);
  } else if (rune < 0x800) {
    out += static_cast<char>(0xC0 | (rune >> 6));
    out += static_cast<char>(0x80 | (rune & 0x3F));
  } else if (rune < 0x10000) {
    out += static_cast<char>(0xE0 | (rune >> 12));
    out += static_cast<char>(0x80 | ((rune >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (rune & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (rune >> 18));
    out += static_cast<char>(0x80 | ((rune >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((rune >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (rune & 0x3F));
  }
}

std::string EncodeRune(char32_t rune) {
  std::string out;
  AppendRune(out, rune);
  return out;
}

bool ValidString(std::string_view text) {
  while (!text.empty()) {
    const auto [rune, size] = DecodeRune(text);
    // A real U+FFFD takes three bytes; width one means an invalid byte.
    if (rune == kRuneError && size == 1) return false;
    // A non-empty text decodes to a width of at least 1, so the loop ends.
    text.remove_prefix(static_cast<size_t>(size));
  }
  return true;
}

}  // namespace base
