// White space by Go's Unicode rules.
#pragma once

#include <string_view>

namespace base {

// Go's unicode.IsSpace: U+0009 to U+000D, U+0020, U+0085, U+00A0, U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
bool IsSpace(char32_t rune);

// Go's strings.TrimSpace: leading and trailing white space removed, decoded
// as UTF-8; bytes of invalid UTF-8 are not space.
std::string_view TrimSpace(std::string_view text);

}  // namespace base
