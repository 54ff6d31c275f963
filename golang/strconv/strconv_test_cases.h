// Test tables of golang/strconv with Go 1.19's answers. The unit tests check
// the C++ functions against them; the go-oracle tests check them against Go.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace golang::strconv::cases {

struct QuoteCase {
  // Raw bytes, which need not be valid UTF-8.
  std::string input;
  // The whole literal, delimiters included.
  std::string quoted;
};

// Raw string literals show the expected backslashes as they are printed. The bytes ed a0 80 would
// encode a surrogate and c0 af is an overlong form, so every byte of them is invalid and gets its
// own \x. In "\xc3(" only the first byte is bad and the parenthesis stays. The bytes f3 a0 80 81
// are valid UTF-8 for U+E0001, which is unprintable and so becomes a \U escape. The zero byte
// needs an explicit length, because a string built from a plain literal would end before it.
inline const std::vector<QuoteCase> kQuoteCases = {
    {"", R"("")"},
    {"a\"b", R"("a\"b")"},
    {"it's", R"("it's")"},
    {"back\\slash", R"("back\\slash")"},
    {"\xff", R"("\xff")"},
    {"\u00a0", R"("\u00a0")"},
    {"\u00ad", R"("\u00ad")"},
    {"\u0080", R"("\u0080")"},
    {"\u2028\u200b\ufeff\ue000", R"("\u2028\u200b\ufeff\ue000")"},
    {"\U0010ffff", R"("\U0010ffff")"},
    {"\xf3\xa0\x80\x81", R"("\U000e0001")"},
    {"é€😀", "\"é€😀\""},
    {"\ufffd", "\"\ufffd\""},
    {"\x7f", R"("\x7f")"},
    {std::string("\0", 1), R"("\x00")"},
    {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
    {"\x1b[0m", R"("\x1b[0m")"},
    {"\xed\xa0\x80", R"("\xed\xa0\x80")"},
    {"\xc3", R"("\xc3")"},
    {"\xc3(", R"("\xc3(")"},
    {"\xf0\x9f\x98", R"("\xf0\x9f\x98")"},
    {"\xc0\xaf", R"("\xc0\xaf")"},
    {"a\u0300", "\"a\u0300\""},
    {"\u3000", R"("\u3000")"},
};

struct QuoteRuneCase {
  // 64 bits wide, so that a row can hold numbers outside the range of runes, on either side.
  int64_t rune;
  std::string quoted;
};

inline const std::vector<QuoteRuneCase> kQuoteRuneCases = {
    {'a', "'a'"},
    {0, R"('\x00')"},
    {'\'', R"('\'')"},
    {'"', "'\"'"},
    {'\\', R"('\\')"},
    {0xE9, "'é'"},
    {0x80, R"('\u0080')"},
    {0xA0, R"('\u00a0')"},
    {0xFF, "'ÿ'"},
    {0x7F, R"('\x7f')"},
    {27, R"('\x1b')"},
    {'\n', R"('\n')"},
    {0x1F600, "'😀'"},
    {0xFFFD, "'\ufffd'"},
    {0xE000, R"('\ue000')"},
    {0x10FFFF, R"('\U0010ffff')"},
    {0x110000, "'\ufffd'"},
    {0xD800, "'\ufffd'"},
    {-1, "'\ufffd'"},
    {4294967295, "'\ufffd'"},
};

struct UnquoteCase {
  // The literal with its delimiters, or text that is not a literal at all.
  std::string input;
  // Empty in the rows that expect an error, since Unquote returns no partial text.
  std::string value;
  // Empty when the call must succeed.
  std::string error;
};

// Several rows differ only in how a byte above 0x7F arrives. '\x80' written as an escape gives
// that single byte, a raw e9 inside quotes is decoded to U+FFFD, and a raw ff between back quotes
// is kept. Of the failures, \400 is 256 and too large for a byte, and the row "\" has a body of
// one backslash with nothing after it. The input with a raw ff is split in two literals because a
// C++ hex escape takes in every hex digit that follows, and b is one.
inline const std::vector<UnquoteCase> kUnquoteCases = {
    {R"("")", "", ""},
    {R"("abc")", "abc", ""},
    {R"("a\"b")", "a\"b", ""},
    {R"("\a\b\f\n\r\t\v\\")", "\a\b\f\n\r\t\v\\", ""},
    {R"("\x41\xff")", "A\xff", ""},
    {R"("\101\377\000")", std::string("A\xff\0", 3), ""},
    {R"("\u00e9\U0001F600")", "é😀", ""},
    {"\"a\xff" "b\"", "a\ufffd" "b", ""},
    {"\"é\"", "é", ""},
    {"`raw \\n \"x\"`", "raw \\n \"x\"", ""},
    {"`a\r\nb`", "a\nb", ""},
    {"`a\xff`", "a\xff", ""},
    {R"('a')", "a", ""},
    {R"('\'')", "'", ""},
    {R"('"')", "\"", ""},
    {R"('\x80')", "\x80", ""},
    {R"('\u00e9')", "é", ""},
    {"'é'", "é", ""},
    {"'\xe9'", "\ufffd", ""},
    {"''", "", ""},
    {R"("\q")", "", "invalid syntax"},
    {R"("\400")", "", "invalid syntax"},
    {R"("\12")", "", "invalid syntax"},
    {R"("\x4")", "", "invalid syntax"},
    {R"("\ud800")", "", "invalid syntax"},
    {R"("\U00110000")", "", "invalid syntax"},
    {R"("\'")", "", "invalid syntax"},
    {R"('\"')", "", "invalid syntax"},
    {"\"a\nb\"", "", "invalid syntax"},
    {R"('ab')", "", "invalid syntax"},
    {R"(''')", "", "invalid syntax"},
    {R"("a"b")", "", "invalid syntax"},
    {R"("abc)", "", "invalid syntax"},
    {R"(")", "", "invalid syntax"},
    {"", "", "invalid syntax"},
    {"abc", "", "invalid syntax"},
    {R"("abc')", "", "invalid syntax"},
    {"`a`b`", "", "invalid syntax"},
    {R"("\")", "", "invalid syntax"},
};

struct ParseFloatCase {
  std::string input;
  // Compared bit by bit, so a row must write -0.0 where the sign of zero matters. Rows out of
  // range expect an infinity with the sign of the input.
  double value;
  // The full text, with the input quoted as Quote would print it; empty for success.
  std::string error;
};

inline constexpr double kInf = std::numeric_limits<double>::infinity();
// Not equal to itself, so a row holding it needs a comparison that handles NaN, such as SameDouble
// in the tests.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Many rows probe rounding. Half of the smallest subnormal lies between 2.4703282292062327e-324,
// which gives 0, and the same number ending in 8, which gives 5e-324; 0x1p-1075 is exactly that
// half and goes to the even neighbour, 0. The last row starts with 2^53 + 1, midway between two
// doubles. The tie alone would go down to 9007199254740992, but the 1 after two hundred zeros
// lifts it above the middle, so the answer ends in 994. A parser that drops late digits fails
// there.
inline const std::vector<ParseFloatCase> kParseFloatCases = {
    {"0", 0, ""},
    {"-0", -0.0, ""},
    {"1.5", 1.5, ""},
    {"+1.5", 1.5, ""},
    {"-2.5e-3", -2.5e-3, ""},
    {".5", 0.5, ""},
    {"1.", 1, ""},
    {"1.e2", 100, ""},
    {"1E+2", 100, ""},
    {"007", 7, ""},
    {"1_000", 1000, ""},
    {"1e1_0", 1e10, ""},
    {"1_0.2_5", 10.25, ""},
    {"1.234568e-01", 0.1234568, ""},
    {"0x1p-2", 0.25, ""},
    {"0x.8p1", 1, ""},
    {"0X1P+3", 8, ""},
    {"0x1_0p0", 16, ""},
    {"0x_1p0", 1, ""},
    {"0x1.8p1", 3, ""},
    {"-0x1p-1074", -5e-324, ""},
    {"inf", kInf, ""},
    {"INF", kInf, ""},
    {"-Inf", -kInf, ""},
    {"+infinity", kInf, ""},
    {"NaN", kNaN, ""},
    {"nan", kNaN, ""},
    {"1.7976931348623157e308", 1.7976931348623157e308, ""},
    {"2.2250738585072014e-308", 2.2250738585072014e-308, ""},
    {"4.9e-324", 5e-324, ""},
    {"2.4703282292062328e-324", 5e-324, ""},
    {"2.4703282292062327e-324", 0, ""},
    {"5e-325", 0, ""},
    {"1e-400", 0, ""},
    {"-1e-400", -0.0, ""},
    {"0e999999999999999999999", 0, ""},
    {"0x1p-1075", 0, ""},
    {"1e999", kInf, R"(strconv.ParseFloat: parsing "1e999": value out of range)"},
    {"-1e999", -kInf, R"(strconv.ParseFloat: parsing "-1e999": value out of range)"},
    {"1.7976931348623159e308", kInf, R"(strconv.ParseFloat: parsing "1.7976931348623159e308": value out of range)"},
    {"0x1p1024", kInf, R"(strconv.ParseFloat: parsing "0x1p1024": value out of range)"},
    {"1e99999999999999999999", kInf, R"(strconv.ParseFloat: parsing "1e99999999999999999999": value out of range)"},
    {"", 0, R"(strconv.ParseFloat: parsing "": invalid syntax)"},
    {".", 0, R"(strconv.ParseFloat: parsing ".": invalid syntax)"},
    {"e5", 0, R"(strconv.ParseFloat: parsing "e5": invalid syntax)"},
    {"1e", 0, R"(strconv.ParseFloat: parsing "1e": invalid syntax)"},
    {"1e+", 0, R"(strconv.ParseFloat: parsing "1e+": invalid syntax)"},
    {"0x1", 0, R"(strconv.ParseFloat: parsing "0x1": invalid syntax)"},
    {"0x1.8", 0, R"(strconv.ParseFloat: parsing "0x1.8": invalid syntax)"},
    {"0x", 0, R"(strconv.ParseFloat: parsing "0x": invalid syntax)"},
    {"0xp1", 0, R"(strconv.ParseFloat: parsing "0xp1": invalid syntax)"},
    {"1__0", 0, R"(strconv.ParseFloat: parsing "1__0": invalid syntax)"},
    {"_1", 0, R"(strconv.ParseFloat: parsing "_1": invalid syntax)"},
    {"1_", 0, R"(strconv.ParseFloat: parsing "1_": invalid syntax)"},
    {"1_.5", 0, R"(strconv.ParseFloat: parsing "1_.5": invalid syntax)"},
    {"1e_1", 0, R"(strconv.ParseFloat: parsing "1e_1": invalid syntax)"},
    {"-nan", 0, R"(strconv.ParseFloat: parsing "-nan": invalid syntax)"},
    {"infinit", 0, R"(strconv.ParseFloat: parsing "infinit": invalid syntax)"},
    {"1f", 0, R"(strconv.ParseFloat: parsing "1f": invalid syntax)"},
    {" 1", 0, R"(strconv.ParseFloat: parsing " 1": invalid syntax)"},
    {"1 ", 0, R"(strconv.ParseFloat: parsing "1 ": invalid syntax)"},
    {"+-1", 0, R"(strconv.ParseFloat: parsing "+-1": invalid syntax)"},
    {"1\xff", 0, R"(strconv.ParseFloat: parsing "1\xff": invalid syntax)"},
    // Long digit strings are converted exactly, not cut short.
    {"0." + std::string(400, '0') + "1", 0, ""},
    {"1" + std::string(400, '0'), kInf,
     "strconv.ParseFloat: parsing \"1" + std::string(400, '0') + "\": value out of range"},
    {"0.1" + std::string(300, '0') + "1", 0.1, ""},
    {"9007199254740993" + std::string(1, '.') + std::string(200, '0') + "1", 9007199254740994.0, ""},
};

struct ParseBoolCase {
  std::string input;
  // False in the error rows too, so only the error text tells "yes" from "false".
  bool value;
  std::string error;
};

// Lists the six accepted spellings of each value. "tRUE" is there because case is not folded in
// general: only all lower, all upper and a leading capital are taken.
inline const std::vector<ParseBoolCase> kParseBoolCases = {
    {"1", true, ""},      {"t", true, ""},      {"T", true, ""},      {"TRUE", true, ""},
    {"true", true, ""},   {"True", true, ""},   {"0", false, ""},     {"f", false, ""},
    {"F", false, ""},     {"FALSE", false, ""}, {"false", false, ""}, {"False", false, ""},
    {"yes", false, R"(strconv.ParseBool: parsing "yes": invalid syntax)"},
    {"tRUE", false, R"(strconv.ParseBool: parsing "tRUE": invalid syntax)"},
    {"", false, R"(strconv.ParseBool: parsing "": invalid syntax)"},
};

// One case of ParseInt, ParseUint or Atoi; `value` holds the uint64 bits of
// a ParseUint result.
struct ParseIntCase {
  // Chooses which function the test calls for the row.
  enum Function { kParseInt, kParseUint, kAtoi } function;
  std::string input;
  // Passed on for ParseInt and ParseUint only; the Atoi rows carry the 10 and 64 that Atoi fixes
  // for itself.
  int base;
  // 0 asks for the full 64 bits.
  int bits;
  uint64_t value;
  std::string error;
};

// Lets a table row state a negative result in the unsigned field: Bits(-42) is 2^64 - 42, or
// 18446744073709551574.
inline uint64_t Bits(int64_t v) { return static_cast<uint64_t>(v); }

// Some rows fix the order of the checks. The twenty nines followed by x are out of range, not a
// syntax error, because the twentieth digit overflows before the x is reached. "08" in base 0 is
// octal, so the 8 is a bad digit. "0_7" passes because the leading 0 counts as the digit before
// the separator. "1_000" is read in base 0, yet "1_0" is refused in base 10. "zz" in base 36 is 35
// * 36 + 35 = 1295. Results beyond the bit size stop at its edge: 256 in 8 bits gives 255, and
// -129 gives -128.
inline const std::vector<ParseIntCase> kParseIntCases = {
    {ParseIntCase::kParseUint, "0x10", 0, 64, 16, ""},
    {ParseIntCase::kParseUint, "0X1f", 0, 64, 31, ""},
    {ParseIntCase::kParseUint, "010", 0, 64, 8, ""},
    {ParseIntCase::kParseUint, "0o17", 0, 64, 15, ""},
    {ParseIntCase::kParseUint, "0b101", 0, 64, 5, ""},
    {ParseIntCase::kParseUint, "0", 0, 64, 0, ""},
    {ParseIntCase::kParseUint, "1_000", 0, 64, 1000, ""},
    {ParseIntCase::kParseUint, "0x_10", 0, 64, 16, ""},
    {ParseIntCase::kParseUint, "0_7", 0, 64, 7, ""},
    {ParseIntCase::kParseUint, "08", 0, 64, 0, R"(strconv.ParseUint: parsing "08": invalid syntax)"},
    {ParseIntCase::kParseUint, "0x", 0, 64, 0, R"(strconv.ParseUint: parsing "0x": invalid syntax)"},
    {ParseIntCase::kParseUint, "0x_", 0, 64, 0, R"(strconv.ParseUint: parsing "0x_": invalid syntax)"},
    {ParseIntCase::kParseUint, "1__0", 0, 64, 0, R"(strconv.ParseUint: parsing "1__0": invalid syntax)"},
    {ParseIntCase::kParseUint, "1_", 0, 64, 0, R"(strconv.ParseUint: parsing "1_": invalid syntax)"},
    {ParseIntCase::kParseUint, "1_0", 10, 64, 0, R"(strconv.ParseUint: parsing "1_0": invalid syntax)"},
    {ParseIntCase::kParseUint, "+1", 10, 64, 0, R"(strconv.ParseUint: parsing "+1": invalid syntax)"},
    {ParseIntCase::kParseUint, "-1", 10, 64, 0, R"(strconv.ParseUint: parsing "-1": invalid syntax)"},
    {ParseIntCase::kParseUint, "", 10, 64, 0, R"(strconv.ParseUint: parsing "": invalid syntax)"},
    {ParseIntCase::kParseUint, "18446744073709551615", 0, 64, 18446744073709551615u, ""},
    {ParseIntCase::kParseUint, "18446744073709551616", 0, 64, 18446744073709551615u,
     R"(strconv.ParseUint: parsing "18446744073709551616": value out of range)"},
    {ParseIntCase::kParseUint, "99999999999999999999x", 10, 64, 18446744073709551615u,
     R"(strconv.ParseUint: parsing "99999999999999999999x": value out of range)"},
    {ParseIntCase::kParseUint, "256", 10, 8, 255, R"(strconv.ParseUint: parsing "256": value out of range)"},
    {ParseIntCase::kParseUint, "zz", 36, 64, 1295, ""},
    {ParseIntCase::kParseUint, "1", 1, 64, 0, R"(strconv.ParseUint: parsing "1": invalid base 1)"},
    {ParseIntCase::kParseUint, "1", 10, 65, 0, R"(strconv.ParseUint: parsing "1": invalid bit size 65)"},
    {ParseIntCase::kParseInt, "-42", 10, 64, Bits(-42), ""},
    {ParseIntCase::kParseInt, "+42", 10, 64, 42, ""},
    {ParseIntCase::kParseInt, "-0x10", 0, 64, Bits(-16), ""},
    {ParseIntCase::kParseInt, "9223372036854775807", 10, 64, 9223372036854775807u, ""},
    {ParseIntCase::kParseInt, "-9223372036854775808", 10, 64, Bits(std::numeric_limits<int64_t>::min()), ""},
    {ParseIntCase::kParseInt, "9223372036854775808", 10, 64, 9223372036854775807u,
     R"(strconv.ParseInt: parsing "9223372036854775808": value out of range)"},
    {ParseIntCase::kParseInt, "-99999999999999999999", 10, 64, Bits(std::numeric_limits<int64_t>::min()),
     R"(strconv.ParseInt: parsing "-99999999999999999999": value out of range)"},
    {ParseIntCase::kParseInt, "-129", 10, 8, Bits(-128), R"(strconv.ParseInt: parsing "-129": value out of range)"},
    {ParseIntCase::kParseInt, "-128", 10, 8, Bits(-128), ""},
    {ParseIntCase::kParseInt, "12", 10, 0, 12, ""},
    {ParseIntCase::kParseInt, "-", 10, 64, 0, R"(strconv.ParseInt: parsing "-": invalid syntax)"},
    {ParseIntCase::kParseInt, "+-1", 10, 64, 0, R"(strconv.ParseInt: parsing "+-1": invalid syntax)"},
    {ParseIntCase::kParseInt, "1e3", 10, 64, 0, R"(strconv.ParseInt: parsing "1e3": invalid syntax)"},
    {ParseIntCase::kParseInt, "7", 37, 64, 0, R"(strconv.ParseInt: parsing "7": invalid base 37)"},
    {ParseIntCase::kAtoi, "123", 10, 64, 123, ""},
    {ParseIntCase::kAtoi, "-7", 10, 64, Bits(-7), ""},
    {ParseIntCase::kAtoi, "", 10, 64, 0, R"(strconv.Atoi: parsing "": invalid syntax)"},
    {ParseIntCase::kAtoi, "0x10", 10, 64, 0, R"(strconv.Atoi: parsing "0x10": invalid syntax)"},
    {ParseIntCase::kAtoi, " 1", 10, 64, 0, R"(strconv.Atoi: parsing " 1": invalid syntax)"},
    {ParseIntCase::kAtoi, "1_000", 10, 64, 0, R"(strconv.Atoi: parsing "1_000": invalid syntax)"},
    {ParseIntCase::kAtoi, "99999999999999999999", 10, 64, 9223372036854775807u,
     R"(strconv.Atoi: parsing "99999999999999999999": value out of range)"},
};

struct FormatFloatCase {
  double value;
  // Compared as text, so the sign and the two-digit exponent must match exactly.
  std::string text;
};

// The form depends on the decimal exponent. 123456 has exponent 5 and stays plain, while 1e6 and
// 1234567 have 6 and switch to exponent form. On the small side 0.0001 and 0.000123 have -4 and
// stay plain, and 0.00001 has -5 and becomes 1e-05. The exponent has at least two digits and grows
// to three when needed, as in 1e+100. The digits are the fewest that identify the double, so the
// smallest subnormal is just 5e-324. Negative zero keeps its sign.
inline const std::vector<FormatFloatCase> kFormatFloatCases = {
    {1.5, "1.5"},
    {100, "100"},
    {2.0, "2"},
    {123456, "123456"},
    {1234567, "1.234567e+06"},
    {1e6, "1e+06"},
    {0.0001, "0.0001"},
    {0.00001, "1e-05"},
    {0.000123, "0.000123"},
    {1e21, "1e+21"},
    {1e20, "1e+20"},
    {1e100, "1e+100"},
    {-2.5, "-2.5"},
    {0.1, "0.1"},
    {1.0 / 3, "0.3333333333333333"},
    {5e-324, "5e-324"},
    {2.2250738585072014e-308, "2.2250738585072014e-308"},
    {1.7976931348623157e308, "1.7976931348623157e+308"},
    {0, "0"},
    {-0.0, "-0"},
    {kInf, "+Inf"},
    {-kInf, "-Inf"},
    {kNaN, "NaN"},
};

}  // namespace golang::strconv::cases
