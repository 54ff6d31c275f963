// UTF-8 by Go's rules. Texts are byte strings and need not be valid UTF-8: an
// invalid byte decodes as U+FFFD of width 1, as Go's unicode/utf8 does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

inline constexpr char32_t kRuneError = 0xFFFD;
inline constexpr char32_t kMaxRune = 0x10FFFF;

struct DecodedRune {
  char32_t rune;
  int size;  // bytes taken: 1 to 4, or 0 for empty input
};

// The first rune of `text`. An invalid or truncated sequence, an overlong form,
// a surrogate or a value above U+10FFFF gives (U+FFFD, 1); empty input gives
// (U+FFFD, 0).
DecodedRune DecodeRune(std::string_view text);

// Appends the UTF-8 form of `rune`; surrogates and values above U+10FFFF
// append U+FFFD.
void AppendRune(std::string& out, char32_t rune);
std::string EncodeRune(char32_t rune);

// Whether every byte of `text` belongs to a valid UTF-8 sequence.
bool ValidString(std::string_view text);

// Whether `rune` is a code point that UTF-8 can encode (not a surrogate, not
// above U+10FFFF).
bool ValidRune(int64_t rune);

}  // namespace base
