/*
 * Turns text into integers and booleans and back. ParseUint hands its text straight to
 * ParseDigits, while ParseInt and Atoi share ParseSigned, which takes off one sign, parses the
 * rest with ParseDigits and then applies the signed limits. A failure travels as an enum beside
 * the value and becomes text only where the function name and the whole input are known. A range
 * failure keeps its saturated value, and the other failures give 0.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "golang/strconv/numerror.h"
#include "golang/strconv/strconv.h"

namespace golang::strconv {

namespace {

using internal::kInvalidSyntax;
using internal::kOutOfRange;
using internal::NumError;

enum class Failure { kNone, kSyntax, kRange, kBase, kBitSize };

struct Unsigned {
  uint64_t value = 0;
  Failure failure = Failure::kNone;
};

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Setting bit 0x20 folds upper case onto lower, so 'F' (0x46) becomes 'f' (0x66) and yields 15.
  const char lower = static_cast<char>(c | 0x20);
  if (lower >= 'a' && lower <= 'z') return lower - 'a' + 10;
  // 99 is above the largest base, 36, so the check `d >= base` in ParseDigits also rejects
  // characters that are no digit at all.
  return 99;
}

bool IsDigitOf(char c, bool hex) {
  if (c >= '0' && c <= '9') return true;
  const char lower = static_cast<char>(c | 0x20);
  return hex && lower >= 'a' && lower <= 'f';
}

// Go's rule for digit separators: each "_" stands between two digits, or
// between a base prefix and a digit. `s` may carry a sign.
bool UnderscoresAllowed(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool hex = false;
  char previous = '^';  // '0' digit or prefix, '_' separator, '!' other, '^' start
  if (s.size() - i >= 2 && s[i] == '0') {
    const char p = static_cast<char>(s[i + 1] | 0x20);
    if (p == 'b' || p == 'o' || p == 'x') {
      hex = p == 'x';
      // The prefix counts as a digit, which is what lets "0x_10" pass.
      previous = '0';
      i += 2;
    }
  }
  for (; i < s.size(); ++i) {
    if (IsDigitOf(s[i], hex)) {
      previous = '0';
    } else if (s[i] == '_') {
      // In "1__0" the second separator finds '_' before it and fails here, as does one at the very
      // start.
      if (previous != '0') return false;
      previous = '_';
    } else {
      if (previous == '_') return false;
      previous = '!';
    }
  }
  return previous != '_';
}

int EffectiveBits(int bit_size) { return bit_size == 0 ? 64 : bit_size; }

Unsigned ParseDigits(std::string_view s, int base, int bit_size) {
  if (s.empty()) return {0, Failure::kSyntax};
  const bool base_zero = base == 0;
  std::string_view digits = s;
  if (base_zero) {
    base = 10;
    if (s[0] == '0') {
      // A prefix needs a character after it. "0x" therefore falls to the octal branch, where 'x'
      // has the value 33 and is a syntax error.
      const char p = s.size() >= 3 ? static_cast<char>(s[1] | 0x20) : '\0';
      if (p == 'b' || p == 'o' || p == 'x') {
        base = p == 'b' ? 2 : p == 'o' ? 8 : 16;
        digits.remove_prefix(2);
      } else {
        base = 8;
        // For "0" this leaves no digits, and the loop below then gives the correct value 0. "010"
        // leaves "10", read in base 8 as 8.
        digits.remove_prefix(1);
      }
    }
  } else if (base < 2 || base > 36) {
    return {0, Failure::kBase};
  }
  if (bit_size < 0 || bit_size > 64) return {0, Failure::kBitSize};
  const int bits = EffectiveBits(bit_size);
  // Shifting a 64-bit value by 64 is undefined, so the full width is a case of its own. Bit size 8
  // gives 255.
  const uint64_t max_value = bits == 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t{1} << bits) - 1;

  uint64_t value = 0;
  bool underscores = false;
  for (const char c : digits) {
    if (c == '_' && base_zero) {
      underscores = true;
      continue;
    }
    const int d = DigitValue(c);
    if (d >= base) return {0, Failure::kSyntax};
    const auto ubase = static_cast<uint64_t>(base), ud = static_cast<uint64_t>(d);
    // Go stops at the first digit that overflows, whatever follows it.
    if (value > (max_value - ud) / ubase) return {max_value, Failure::kRange};
    value = value * ubase + ud;
  }
  // The check needs the whole of `s`, since the prefix or leading 0 may be what stands before a
  // separator. It runs last, so a bad digit or an overflow is reported first.
  if (underscores && !UnderscoresAllowed(s)) return {0, Failure::kSyntax};
  return {value, Failure::kNone};
}

std::string Reason(Failure failure, int base, int bit_size) {
  switch (failure) {
    case Failure::kSyntax: return std::string(kInvalidSyntax);
    case Failure::kRange: return std::string(kOutOfRange);
    case Failure::kBase: return "invalid base " + std::to_string(base);
    case Failure::kBitSize: return "invalid bit size " + std::to_string(bit_size);
    case Failure::kNone: break;
  }
  return "";
}

base::Result<int64_t> ParseSigned(std::string_view function, std::string_view s, int base, int bit_size) {
  if (s.empty()) return {0, NumError(function, s, kInvalidSyntax)};
  std::string_view magnitude = s;
  const bool negative = s[0] == '-';
  if (s[0] == '+' || s[0] == '-') magnitude.remove_prefix(1);

  // The magnitude is parsed against the unsigned limit, so at bit size 8 it may reach 255 here. In
  // "+-1" only the "+" is removed and the "-" fails as a digit.
  const Unsigned u = ParseDigits(magnitude, base, bit_size);
  if (u.failure != Failure::kNone && u.failure != Failure::kRange) {
    return {0, NumError(function, s, Reason(u.failure, base, bit_size))};
  }
  const int bits = EffectiveBits(bit_size);
  // At bit size 8 this is 128: "-128" is accepted, while "128" is out of range and gives 127.
  const uint64_t limit = uint64_t{1} << (bits - 1);  // magnitude of the smallest value
  if (!negative && u.value >= limit) {
    return {static_cast<int64_t>(limit - 1), NumError(function, s, kOutOfRange)};
  }
  if (negative && u.value > limit) {
    // Unsigned subtraction wraps to the two's complement bits, so a limit of 128 becomes -128
    // without signed overflow, even at 64 bits.
    return {static_cast<int64_t>(0 - limit), NumError(function, s, kOutOfRange)};
  }
  // A range failure of the magnitude always lands in one of the two cases
  // above, since its saturated value is at least `limit`.
  return {negative ? static_cast<int64_t>(0 - u.value) : static_cast<int64_t>(u.value), base::Error()};
}

}  // namespace

base::Result<uint64_t> ParseUint(std::string_view s, int base, int bit_size) {
  const Unsigned u = ParseDigits(s, base, bit_size);
  if (u.failure == Failure::kNone) return {u.value, base::Error()};
  return {u.value, NumError("ParseUint", s, Reason(u.failure, base, bit_size))};
}

base::Result<int64_t> ParseInt(std::string_view s, int base, int bit_size) {
  return ParseSigned("ParseInt", s, base, bit_size);
}

// Base 10 is explicit here, so prefixes and "_" are syntax errors, unlike with base 0.
base::Result<int64_t> Atoi(std::string_view s) { return ParseSigned("Atoi", s, 10, 64); }

base::Result<bool> ParseBool(std::string_view s) {
  if (s == "1" || s == "t" || s == "T" || s == "TRUE" || s == "true" || s == "True") return {true, base::Error()};
  if (s == "0" || s == "f" || s == "F" || s == "FALSE" || s == "false" || s == "False") return {false, base::Error()};
  return {false, NumError("ParseBool", s, kInvalidSyntax)};
}

std::string FormatBool(bool v) { return v ? "true" : "false"; }

std::string Itoa(int64_t v) { return std::to_string(v); }

}  // namespace golang::strconv
