/*
 * Checks the conversions against the shared case tables and then against each other. The table
 * tests compare both the value and the error text, where an empty text stands for success. The
 * round-trip tests feed the output of Quote, QuoteRune and FormatFloat back to Unquote and
 * ParseFloat, so they reach inputs that no table lists.
 */
#include "golang/strconv/strconv.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "golang/strconv/strconv_test_cases.h"

namespace golang::strconv {
namespace {

using namespace cases;

// Equal as Go compares them, except that NaN equals NaN and -0 differs
// from 0.
bool SameDouble(double a, double b) {
  // NaN compares unequal even to itself, so it is settled before the bits are compared; NaNs with
  // different bits count as the same.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // Comparing bits tells -0 from 0, which == would treat as equal.
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

TEST(QuoteTest, Table) {
  for (const auto& c : kQuoteCases) {
    EXPECT_EQ(Quote(c.input), c.quoted) << Quote(c.input);
  }
}

TEST(QuoteRuneTest, Table) {
  for (const auto& c : kQuoteRuneCases) {
    EXPECT_EQ(QuoteRune(c.rune), c.quoted) << c.rune;
  }
}

TEST(UnquoteTest, Table) {
  for (const auto& c : kUnquoteCases) {
    const auto [value, err] = Unquote(c.input);
    EXPECT_EQ(value, c.value) << c.input;
    EXPECT_EQ(err.Text(), c.error) << c.input;
  }
}

TEST(UnquoteTest, ReadsBackWhatQuoteWrites) {
  for (const auto& c : kQuoteCases) {
    const auto [value, err] = Unquote(Quote(c.input));
    EXPECT_FALSE(err) << c.quoted;
    EXPECT_EQ(value, c.input) << c.quoted;
  }
  // The step of 97 samples the whole rune range in about eleven thousand values instead of over a
  // million.
  for (int64_t r = 0; r <= 0x10FFFF; r += 97) {
    // Surrogates have no literal of their own, since QuoteRune writes U+FFFD for them.
    if (r >= 0xD800 && r <= 0xDFFF) continue;
    const auto [value, err] = Unquote(QuoteRune(r));
    ASSERT_FALSE(err) << r;
  }
}

TEST(ParseFloatTest, Table) {
  for (const auto& c : kParseFloatCases) {
    const auto [value, err] = ParseFloat(c.input);
    EXPECT_TRUE(SameDouble(value, c.value)) << c.input << " gave " << value;
    EXPECT_EQ(err.Text(), c.error) << c.input;
  }
}

TEST(ParseFloatTest, ReadsClangFloatingLiterals) {
  // clang dumps floating literals in printf %e form with 7 digits, and a
  // too large constant as INF.
  EXPECT_EQ(ParseFloat("1.234568e-01").value, 0.1234568);
  EXPECT_EQ(ParseFloat("2.500000e+00").value, 2.5);
  EXPECT_EQ(ParseFloat("INF").value, kInf);
}

TEST(ParseBoolTest, Table) {
  for (const auto& c : kParseBoolCases) {
    const auto [value, err] = ParseBool(c.input);
    EXPECT_EQ(value, c.value) << c.input;
    EXPECT_EQ(err.Text(), c.error) << c.input;
  }
}

TEST(ParseIntTest, Table) {
  for (const auto& c : kParseIntCases) {
    // One unsigned variable serves all three functions. Signed results are stored as their two's
    // complement bits, the form in which the table writes them with Bits().
    uint64_t value = 0;
    base::Error err;
    switch (c.function) {
      case ParseIntCase::kParseInt: {
        auto r = ParseInt(c.input, c.base, c.bits);
        value = static_cast<uint64_t>(r.value);
        err = r.err;
        break;
      }
      case ParseIntCase::kParseUint: {
        auto r = ParseUint(c.input, c.base, c.bits);
        value = r.value;
        err = r.err;
        break;
      }
      case ParseIntCase::kAtoi: {
        // Atoi takes neither base nor bit size, so those two fields of the row go unused.
        auto r = Atoi(c.input);
        value = static_cast<uint64_t>(r.value);
        err = r.err;
        break;
      }
    }
    EXPECT_EQ(value, c.value) << c.input;
    EXPECT_EQ(err.Text(), c.error) << c.input;
  }
}

TEST(FormatFloatTest, Table) {
  for (const auto& c : kFormatFloatCases) {
    EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
  }
}

TEST(FormatFloatTest, ReadsBackExactly) {
  // The fixed start makes the sequence the same on every run, so a failure can be repeated. The
  // generator wraps modulo 2^64, and its states are used directly as the bits of a double, which
  // spreads the values over very large and very small exponents.
  uint64_t state = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 100000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const double v = std::bit_cast<double>(state);
    if (std::isnan(v)) continue;
    const auto [back, err] = ParseFloat(FormatFloat(v));
    ASSERT_TRUE(SameDouble(back, v)) << FormatFloat(v);
    ASSERT_FALSE(err && !std::isinf(v)) << FormatFloat(v);
  }
}

TEST(ItoaTest, FormatsDecimal) {
  EXPECT_EQ(Itoa(0), "0");
  // 9223372036854775808 does not fit in int64_t, so the smallest value has to be written as a
  // subtraction.
  EXPECT_EQ(Itoa(-9223372036854775807 - 1), "-9223372036854775808");
  EXPECT_EQ(FormatBool(true), "true");
}

}  // namespace
}  // namespace golang::strconv
