// Character classes of Go's unicode package (Go 1.19, Unicode 13.0.0).
//
// Runes outside U+0000 to U+10FFFF belong to no class. White space is not
// here: it is base::IsSpace.
#pragma once

#include <string_view>

namespace golang::unicode {

// Letters, marks, numbers, punctuation and symbols, plus U+0020 (the ASCII
// space and no other space). Not printable: controls, U+00A0, U+00AD, U+2028,
// U+200B, U+FEFF, private use, unassigned code points. This is also the set
// strconv.Quote leaves unescaped.
bool IsPrint(char32_t rune);

// Unicode category L: upper, lower, title-case, modifier and other letters.
bool IsLetter(char32_t rune);

// Unicode category Nd: decimal digits of every script ("٣" too).
bool IsDigit(char32_t rune);

// The Unicode version of the tables.
std::string_view UnicodeVersion();

}  // namespace golang::unicode
