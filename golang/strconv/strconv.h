// Go's strconv: quoted literals and number conversions, with the results and
// error texts of Go 1.19.
//
// Texts are byte strings and need not be valid UTF-8; runes are decoded as
// base::DecodeRune does (an invalid byte is U+FFFD of width 1). A conversion
// error reads as Go's *NumError prints:
//
//   strconv.ParseFloat: parsing "1e": invalid syntax
//   strconv.Atoi: parsing "99999999999999999999": value out of range
//
// with the input in Quote form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"

namespace golang::strconv {

// Go's double-quoted literal of s. Printable runes stay as they are (so does
// a real U+FFFD), `"` and `\` get a backslash, the usual \a \b \f \n \r \t \v
// escapes are used, other bytes below 0x20 and 0x7F become \xhh, an invalid
// byte becomes \x and its value, and other unprintable runes become \uhhhh or
// \Uhhhhhhhh.
std::string Quote(std::string_view s);

// Go's single-quoted literal of a rune: the rules of Quote, with `'` escaped
// and `"` not. A value that is negative, above U+10FFFF or a surrogate is
// U+FFFD, written as that character. The value is taken as 64-bit so that a
// number out of rune range is not wrapped into it.
std::string QuoteRune(int64_t rune);

// The value of a Go string or rune literal: double-quoted with escapes,
// back-quoted (raw, carriage returns dropped) or single-quoted with exactly
// one character. Anything else gives the error "invalid syntax".
base::Result<std::string> Unquote(std::string_view s);

// A Go floating-point literal as a float64: decimal or hexadecimal (which
// needs a p exponent), "_" between digits, "inf", "infinity" and "nan" in any
// case (only the infinities take a sign). Out of range gives ±Inf with
// "value out of range"; a value too small to represent rounds, to zero if
// need be, without error. A syntax error gives 0.
base::Result<double> ParseFloat(std::string_view s);

// "1", "t", "T", "TRUE", "true", "True" and the same forms of false.
base::Result<bool> ParseBool(std::string_view s);

// Integers in base 2 to 36, or base 0: then the prefixes 0x, 0o, 0b (either
// case) and a leading 0 for octal are read, and "_" may separate digits.
// `bit_size` 0 means 64. A syntax error gives 0; out of range gives the
// nearest value of the bit size. ParseUint takes no sign.
base::Result<int64_t> ParseInt(std::string_view s, int base, int bit_size);
base::Result<uint64_t> ParseUint(std::string_view s, int base, int bit_size);
// ParseInt(s, 10, 64), with "strconv.Atoi" in its errors.
base::Result<int64_t> Atoi(std::string_view s);

// FormatFloat(v, 'g', -1, 64): the shortest decimal that reads back as v, in
// exponent form ("1e+06", "1e-05") when the exponent is below -4 or at
// least 6, else plain ("123456", "0.0001", "2"); "+Inf", "-Inf", "NaN".
std::string FormatFloat(double v);

std::string Itoa(int64_t v);
std::string FormatBool(bool v);  // "true", "false"

}  // namespace golang::strconv
