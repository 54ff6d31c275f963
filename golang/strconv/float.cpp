/*
 * Converts between text and double by Go's rules on top of std::from_chars and std::to_chars.
 * Parsing handles infinities and NaN first, then checks the literal by hand and rewrites it into
 * the narrower form from_chars takes, while estimating its size so that overflow and underflow can
 * be told apart afterwards. Formatting goes the other way: it takes the shortest scientific digits
 * and lays them out again as plain or exponent notation.
 */
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "golang/strconv/numerror.h"
#include "golang/strconv/strconv.h"

namespace golang::strconv {

namespace {

using internal::kInvalidSyntax;
using internal::kOutOfRange;
using internal::NumError;

// `b` must be lowercase letters: setting bit 0x20 turns a byte into a given lowercase letter only
// if it is that letter in either case.
bool EqualFoldAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if ((a[i] | 0x20) != b[i]) return false;
  }
  return true;
}

bool IsDigitOf(char c, bool hex) {
  if (c >= '0' && c <= '9') return true;
  const char lower = static_cast<char>(c | 0x20);
  return hex && lower >= 'a' && lower <= 'f';
}

// A checked floating-point literal, rewritten for std::from_chars: no "+",
// no "0x", no "_".
struct Literal {
  // Stays false on every early return from Check; the other fields count only once it is true.
  bool valid = false;
  bool hex = false;
  bool zero = true;  // every mantissa digit is 0
  std::string text;
  // The exponent of the first significant digit: a power of ten, or a power
  // of two for hex. Only its sign matters, to tell overflow from underflow.
  int64_t magnitude = 0;
};

// Reads digits of one class with "_" allowed between two of them (or right
// after a base prefix, when `after_prefix`); appends them to out.
size_t ReadDigits(std::string_view s, size_t i, bool hex, bool after_prefix, std::string& out, bool& ok) {
  bool previous_is_digit = after_prefix;
  while (i < s.size()) {
    if (IsDigitOf(s[i], hex)) {
      out += s[i];
      previous_is_digit = true;
    } else if (s[i] == '_') {
      // "1__2", "1_" and "1_.5" all fail here, since the next character is not a digit. `ok` is
      // only ever cleared, so one flag can serve several calls, and reading goes on after a
      // failure.
      if (!previous_is_digit || i + 1 >= s.size() || !IsDigitOf(s[i + 1], hex)) ok = false;
      previous_is_digit = false;
    } else {
      break;
    }
    ++i;
  }
  return i;
}

// Walks sign, prefix, integer, fraction and exponent once, with `i` at the first unread character.
Literal Check(std::string_view s) {
  Literal lit;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') lit.text += '-';
    ++i;
  }
  lit.hex = s.size() - i >= 2 && s[i] == '0' && (s[i + 1] | 0x20) == 'x';
  if (lit.hex) i += 2;

  bool ok = true;
  std::string integer, fraction;
  i = ReadDigits(s, i, lit.hex, lit.hex, integer, ok);
  bool point = false;
  if (i < s.size() && s[i] == '.') {
    point = true;
    ++i;
    // "_" may not touch the point: the fraction starts without a digit before.
    i = ReadDigits(s, i, lit.hex, false, fraction, ok);
  }
  // Either side of the point may be empty, as in "5." or ".5", but not both.
  if (!ok || integer.size() + fraction.size() == 0) return lit;

  const std::string digits = integer + fraction;
  const size_t first = digits.find_first_not_of('0');
  lit.zero = first == std::string::npos;
  const int64_t unit = lit.hex ? 4 : 1;
  // For "0.001" the digits are "0001" and the first nonzero is at index 3, so the magnitude is 1 -
  // 3 - 1 = -3. A hex digit is worth four powers of two.
  if (!lit.zero) lit.magnitude = (static_cast<int64_t>(integer.size()) - static_cast<int64_t>(first) - 1) * unit;
  lit.text += integer;
  if (point) lit.text += '.';
  lit.text += fraction;

  const char exponent_mark = lit.hex ? 'p' : 'e';
  // In hex, "e" is a digit and has already been read, so only "p" can mark the exponent.
  if (i < s.size() && (s[i] | 0x20) == exponent_mark) {
    lit.text += exponent_mark;
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      negative = s[i] == '-';
      // A plus is kept here, because from_chars accepts one in the exponent, though not at the
      // start.
      lit.text += s[i];
      ++i;
    }
    std::string exponent;
    i = ReadDigits(s, i, false, false, exponent, ok);
    if (!ok || exponent.empty()) return lit;
    lit.text += exponent;
    int64_t e = 0;
    // The cap keeps a very long exponent from overflowing; the sign of the sum is what matters.
    for (const char c : exponent) e = std::min<int64_t>(e * 10 + (c - '0'), int64_t{1} << 40);
    lit.magnitude += negative ? -e : e;
  } else if (lit.hex) {
    return lit;  // a hexadecimal mantissa needs its p exponent
  }
  // Leftover characters make the literal invalid: "1p3" stops at "p".
  lit.valid = i == s.size();
  return lit;
}

}  // namespace

base::Result<double> ParseFloat(std::string_view s) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::string_view unsigned_part = s;
  const bool has_sign = !s.empty() && (s[0] == '+' || s[0] == '-');
  const bool negative = has_sign && s[0] == '-';
  if (has_sign) unsigned_part.remove_prefix(1);
  if (EqualFoldAscii(unsigned_part, "inf") || EqualFoldAscii(unsigned_part, "infinity")) {
    return {negative ? -kInf : kInf, base::Error()};
  }
  // A signed NaN falls through to Check, which rejects it.
  if (!has_sign && EqualFoldAscii(s, "nan")) return {std::numeric_limits<double>::quiet_NaN(), base::Error()};

  const Literal lit = Check(s);
  if (!lit.valid) return {0, NumError("ParseFloat", s, kInvalidSyntax)};
  double value = 0;
  const char* begin = lit.text.data();
  const char* end = begin + lit.text.size();
  const auto [ptr, ec] =
      std::from_chars(begin, end, value, lit.hex ? std::chars_format::hex : std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone and reports both directions alike.
    if (!lit.zero && lit.magnitude >= 0) return {negative ? -kInf : kInf, NumError("ParseFloat", s, kOutOfRange)};
    return {negative ? -0.0 : 0.0, base::Error()};
  }
  if (ec != std::errc() || ptr != end) return {0, NumError("ParseFloat", s, kInvalidSyntax)};
  return {value, base::Error()};
}

std::string FormatFloat(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  // The shortest digits that read back as v, as d.ddde±xx.
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
  const std::string_view scientific(buffer, static_cast<size_t>(end - buffer));
  const size_t e = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, e);
  std::string out;
  if (!mantissa.empty() && mantissa[0] == '-') {
    out += '-';
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (const char c : mantissa) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  // Integer from_chars rejects a leading plus, so it is stepped over; a minus is left for it to
  // read.
  std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'), scientific.data() + scientific.size(),
                  exponent);

  // 123456 has exponent 5 and stays plain, 1234567 becomes 1.234567e+06, and 0.00001 becomes
  // 1e-05.
  if (exponent < -4 || exponent >= 6) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    // The exponent has at least two digits.
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent < 0) {
    out += "0.";
    // For 0.0001 the exponent is -4, so three zeros come before the digit.
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const auto integer_digits = static_cast<size_t>(exponent) + 1;
    // 1500 has digits "15" and exponent 3, so two zeros fill it up to four places; 12.5 has "125"
    // and exponent 1, so the point goes after two digits.
    if (digits.size() <= integer_digits) {
      out += digits;
      out.append(integer_digits - digits.size(), '0');
    } else {
      out.append(digits, 0, integer_digits);
      out += '.';
      out.append(digits, integer_digits);
    }
  }
  return out;
}

}  // namespace golang::strconv
