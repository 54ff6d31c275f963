#include "base/text.h"

#include "base/utf8.h"

namespace base {

bool IsSpace(char32_t rune) {
  switch (rune) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return rune >= 0x2000 && rune <= 0x200A;
  }
}

namespace {

// Size of the last rune of a non-empty text, decoded as Go's
// utf8.DecodeLastRune does: an invalid tail counts as one byte.
DecodedRune DecodeLastRune(std::string_view text) {
  const size_t end = text.size();
  const size_t limit = end >= 4 ? end - 4 : 0;
  size_t start = end - 1;
  while (start > limit && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const auto decoded = DecodeRune(text.substr(start));
  if (start + static_cast<size_t>(decoded.size) != end) return {kRuneError, 1};
  return decoded;
}

}  // namespace

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty()) {
    const auto [rune, size] = DecodeRune(text);
    if (!IsSpace(rune)) break;  // an invalid byte decodes as U+FFFD, not space
    text.remove_prefix(static_cast<size_t>(size));
  }
  while (!text.empty()) {
    const auto [rune, size] = DecodeLastRune(text);
    if (!IsSpace(rune)) break;
    text.remove_suffix(static_cast<size_t>(size));
  }
  return text;
}

}  // namespace base
