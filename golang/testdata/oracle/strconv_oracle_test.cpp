// golang/strconv against Go's strconv: the unit-test tables (so that a wrong
// expected literal shows up) and generated corpora (so that a missed case
// does).
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "golang/strconv/strconv.h"
#include "golang/strconv/strconv_test_cases.h"
#include "golang/testdata/oracle/harness.h"

namespace golang::strconv {
namespace {

using namespace cases;
using oracle::Fields;
using oracle::Hex;

// A malformed field is reported as a test failure, and the caller goes on with an empty string.
std::string Bytes(const std::string& field) {
  auto [bytes, err] = oracle::Unhex(field);
  EXPECT_FALSE(err) << err.Text();
  return bytes;
}

// Gives the 64 bits of the double as 16 lowercase digits, padded with zeros: 1.0 becomes
// 3ff0000000000000. Comparing bits tells -0.0 (8000000000000000) from 0.0, which == would not. The
// buffer holds the digits and the final null.
std::string BitsHex(double v) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(std::bit_cast<uint64_t>(v)));
  return buffer;
}

// Asks the oracle in batches and hands every (case index, answer fields) to
// `check`, which reports its own mismatches; stops after a few failures.
void Compare(const std::vector<std::string>& cases,
             const std::function<bool(size_t, const std::vector<std::string>&)>& check) {
  // Limits how much text one run of the oracle takes and returns. A million cases make five runs.
  constexpr size_t kBatch = 200000;
  int failures = 0;
  for (size_t start = 0; start < cases.size(); start += kBatch) {
    const std::vector<std::string> batch(cases.begin() + static_cast<std::ptrdiff_t>(start),
                                         cases.begin() + static_cast<std::ptrdiff_t>(std::min(cases.size(), start + kBatch)));
    auto [answers, err] = oracle::Ask(batch);
    // A failed ASSERT or FAIL leaves only this function; the calling test carries on after
    // Compare.
    ASSERT_FALSE(err) << err.Text();
    for (size_t i = 0; i < answers.size(); ++i) {
      // start + i is the index in the full list, not in the batch, so checks can index their own
      // data with it. Only a check that returns false adds to failures, and the tenth one ends the
      // comparison. Checks that always return true, as in several table tests, report all their
      // mismatches.
      if (!check(start + i, Fields(answers[i])) && ++failures >= 10) FAIL() << "too many mismatches";
    }
  }
}

// --- The unit-test tables, answered by Go. ---

TEST(StrconvOracleTest, QuoteTables) {
  std::vector<std::string> cases;
  for (const auto& c : kQuoteCases) cases.push_back("quote " + Hex(c.input));
  Compare(cases, [](size_t i, const std::vector<std::string>& a) {
    const auto& c = kQuoteCases[i];
    EXPECT_EQ(Bytes(a.at(0)), c.quoted) << "table entry for " << c.quoted;
    // Repeats the comparison as the return value, because EXPECT_EQ records a failure but doesn't
    // tell Compare about it.
    return Bytes(a.at(0)) == c.quoted;
  });
  cases.clear();
  for (const auto& c : kQuoteRuneCases) {
    if (c.rune >= INT32_MIN && c.rune <= INT32_MAX) cases.push_back("quoterune " + std::to_string(c.rune));
  }
  Compare(cases, [](size_t i, const std::vector<std::string>& a) {
    const auto& c = kQuoteRuneCases[i];
    EXPECT_EQ(Bytes(a.at(0)), c.quoted) << "table entry for " << c.rune;
    return Bytes(a.at(0)) == c.quoted;
  });
}

// Checks the table's expected value and error text against Go; the C++ Unquote isn't called here.
TEST(StrconvOracleTest, UnquoteTable) {
  std::vector<std::string> cases;
  for (const auto& c : kUnquoteCases) cases.push_back("unquote " + Hex(c.input));
  Compare(cases, [](size_t i, const std::vector<std::string>& a) {
    const auto& c = kUnquoteCases[i];
    EXPECT_EQ(Bytes(a.at(0)), c.value) << "table entry for " << c.input;
    EXPECT_EQ(Bytes(a.at(1)), c.error) << "table entry for " << c.input;
    return true;
  });
}

TEST(StrconvOracleTest, NumberTables) {
  std::vector<std::string> cases;
  for (const auto& c : kParseFloatCases) cases.push_back("parsefloat " + Hex(c.input));
  Compare(cases, [](size_t i, const std::vector<std::string>& a) {
    const auto& c = kParseFloatCases[i];
    const bool nan = std::isnan(c.value);
    // NaN has many bit patterns, so any positive one is accepted: the prefix 7ff with something
    // other than the pattern of infinity, 7ff0000000000000. Other values must match bit for bit.
    EXPECT_TRUE(nan ? a.at(0).substr(0, 3) == "7ff" && a.at(0) != "7ff0000000000000" : a.at(0) == BitsHex(c.value))
        << "table entry for " << c.input << ": Go gives bits " << a.at(0);
    EXPECT_EQ(Bytes(a.at(1)), c.error) << "table entry for " << c.input;
    return true;
  });

  cases.clear();
  for (const auto& c : kParseBoolCases) cases.push_back("parsebool " + Hex(c.input));
  Compare(cases, [](size_t i, const std::vector<std::string>& a) {
    const auto& c = kParseBoolCases[i];
    // Booleans and integers come back as plain text; only byte strings, such as the error in the
    // next field, need Bytes.
    EXPECT_EQ(a.at(0), c.value ? "true" : "false") << "table entry for " << c.input;
    EXPECT_EQ(Bytes(a.at(1)), c.error) << "table entry for " << c.input;
    return true;
  });

  cases.clear();
  for (const auto& c : kParseIntCases) {
    switch (c.function) {
      case ParseIntCase::kParseInt:
        cases.push_back("parseint " + Hex(c.input) + " " + std::to_string(c.base) + " " + std::to_string(c.bits));
        break;
      case ParseIntCase::kParseUint:
        cases.push_back("parseuint " + Hex(c.input) + " " + std::to_string(c.base) + " " + std::to_string(c.bits));
        break;
      case ParseIntCase::kAtoi:
        // Atoi takes no base or size, so its request has one argument instead of three.
        cases.push_back("atoi " + Hex(c.input));
        break;
    }
  }
  Compare(cases, [](size_t i, const std::vector<std::string>& a) {
    const auto& c = kParseIntCases[i];
    // Results of the signed functions are read as int64_t before printing, so a value with all 64
    // bits set is expected as -1. ParseUint's value is printed as it is.
    const std::string expected = c.function == ParseIntCase::kParseUint ? std::to_string(c.value)
                                                                         : std::to_string(static_cast<int64_t>(c.value));
    EXPECT_EQ(a.at(0), expected) << "table entry for " << c.input;
    EXPECT_EQ(Bytes(a.at(1)), c.error) << "table entry for " << c.input;
    return true;
  });

  cases.clear();
  // The number travels as its bits, so no decimal conversion on the way can alter it.
  for (const auto& c : kFormatFloatCases) cases.push_back("formatfloat " + BitsHex(c.value));
  Compare(cases, [](size_t i, const std::vector<std::string>& a) {
    EXPECT_EQ(Bytes(a.at(0)), kFormatFloatCases[i].text) << "table entry";
    return true;
  });
}

// --- Generated corpora. ---

// About a million doubles from a fixed seed: random bit patterns, powers of
// two with their neighbours (subnormal and overflow edges included), decimal
// fractions and scaled integers.
std::vector<double> DoubleCorpus() {
  std::mt19937_64 random(20240519);
  std::vector<double> values;
  for (int i = 0; i < 400000; ++i) {
    const double v = std::bit_cast<double>(random());
    // Random bits often form a NaN, and these are dropped here; the list of special values at the
    // end adds one.
    if (!std::isnan(v)) values.push_back(v);
  }
  // Runs from the smallest subnormal, 2^-1074, to the largest power of two a double holds, 2^1023.
  // That is 2098 exponents with four values each. For the first one the neighbour towards zero is
  // zero itself.
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    values.push_back(p);
    values.push_back(std::nextafter(p, 0.0));
    values.push_back(std::nextafter(p, HUGE_VAL));
    values.push_back(-p);
  }
  // Numerators below a million over 10^0 to 10^11 give short decimals: 5 over 10 is 0.5.
  for (int i = 0; i < 300000; ++i) {
    const auto numerator = static_cast<double>(random() % 1000000);
    const double denominator = std::pow(10.0, static_cast<double>(random() % 12));
    values.push_back(numerator / denominator);
  }
  for (int i = 0; i < 290000; ++i) {
    const auto mantissa = static_cast<double>(random() % 100000000);
    // The exponent runs from -320 to 319. The cast to int comes before the subtraction because
    // random() is unsigned, and 5 - 320 would wrap to a huge number. Exponents at the top overflow
    // to infinity, and those at the bottom reach subnormals or zero.
    values.push_back(mantissa * std::pow(10.0, static_cast<double>(static_cast<int>(random() % 640) - 320)));
  }
  // NAN is a float constant; double{NAN} gives the braced list a single element type, which the
  // loop needs to deduce it.
  for (const double v : {0.0, -0.0, HUGE_VAL, -HUGE_VAL, double{NAN}, 1e21, 1e-7, 123456.0, 999999.0, 1e6 - 0.5}) {
    values.push_back(v);
  }
  return values;
}

// Go gets the exact bits and the C++ side the same double, so a difference can only come from the
// formatting.
TEST(StrconvOracleTest, FormatFloatCorpus) {
  const std::vector<double> values = DoubleCorpus();
  std::vector<std::string> cases;
  cases.reserve(values.size());
  for (const double v : values) cases.push_back("formatfloat " + BitsHex(v));
  Compare(cases, [&](size_t i, const std::vector<std::string>& a) {
    const std::string go = Bytes(a.at(0)), ours = FormatFloat(values[i]);
    EXPECT_EQ(ours, go) << "bits " << BitsHex(values[i]);
    return ours == go;
  });
}

TEST(StrconvOracleTest, ParseFloatCorpus) {
  // Each double written three ways: the shortest form, clang's 7-digit %e
  // form and 17 significant digits.
  std::vector<std::string> texts;
  for (const double v : DoubleCorpus()) {
    char buffer[64];
    texts.push_back(FormatFloat(v));
    if (texts.size() % 3 == 0) {
      std::snprintf(buffer, sizeof buffer, "%.6e", v);
      texts.push_back(buffer);
    } else if (texts.size() % 3 == 1) {
      std::snprintf(buffer, sizeof buffer, "%.17g", v);
      texts.push_back(buffer);
    }
  }
  // Random texts from the alphabet of float literals, mostly invalid.
  std::mt19937_64 random(7);
  // Holds the letters of inf, infinity and nan, the x and p of hexadecimal floats, and
  // underscores, so that special forms turn up by chance.
  const std::string alphabet = "0123456789._eEpPxX+-infatyINFATY";
  for (int i = 0; i < 300000; ++i) {
    std::string s;
    // Lengths run from 0 to 8, so the empty text is tried as well.
    for (size_t n = random() % 9; n > 0; --n) s += alphabet[random() % alphabet.size()];
    texts.push_back(s);
  }
  std::vector<std::string> cases;
  cases.reserve(texts.size());
  for (const auto& t : texts) cases.push_back("parsefloat " + Hex(t));
  Compare(cases, [&](size_t i, const std::vector<std::string>& a) {
    const auto [value, err] = ParseFloat(texts[i]);
    const std::string bits = BitsHex(value);
    // Go and C++ may pick different NaN payloads.
    const bool same_value = std::isnan(value) ? a.at(0).substr(0, 3) == "7ff" || a.at(0).substr(0, 3) == "fff"
                                              : bits == a.at(0);
    const std::string go_err = Bytes(a.at(1));
    EXPECT_TRUE(same_value) << texts[i] << ": ours " << bits << ", Go " << a.at(0);
    EXPECT_EQ(err.Text(), go_err) << texts[i];
    // The value counts even when there is an error, because Go returns one along with it, such as
    // infinity for a number out of range.
    return same_value && err.Text() == go_err;
  });
}

// Covers 0 to 0x10FFFF, surrogates included, plus one value beyond each end. Case 0 is rune -1, so
// the check gets the rune back as i - 1.
TEST(StrconvOracleTest, QuoteRuneEveryCodePoint) {
  std::vector<std::string> cases;
  for (int64_t r = -1; r <= 0x110000; ++r) cases.push_back("quoterune " + std::to_string(r));
  Compare(cases, [&](size_t i, const std::vector<std::string>& a) {
    const int64_t r = static_cast<int64_t>(i) - 1;
    const std::string go = Bytes(a.at(0)), ours = QuoteRune(r);
    EXPECT_EQ(ours, go) << r;
    return ours == go;
  });
}

// Random byte strings mixing ASCII, valid UTF-8 of every length and invalid
// bytes.
std::vector<std::string> ByteStringCorpus(uint64_t seed, int count) {
  // The caller's seed fixes the sequence, so each test gets its own corpus, the same on each run.
  std::mt19937_64 random(seed);
  // Beside whole characters there are a lone lead byte (c3), an encoded surrogate (ed a0 80), an
  // overlong form (e0 80 af) and bytes that can't start a character (80, f5, ff). The null byte
  // needs its explicit length, since a plain literal would end before it.
  const std::vector<std::string> pieces = {
      "a", "Z", " ", "\"", "'", "\\", "`", "\n", "\r", "\t", std::string("\0", 1), "\x7f", "\x1b", "\xc3\xa9",
      "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xc2\xa0", "\xc2\x80", "\xe2\x80\xa8", "\xef\xbb\xbf", "\xef\xbf\xbd",
      "\xee\x80\x80", "\xf4\x8f\xbf\xbf", "\xcd\xb8", "\xff", "\xc3", "\xed\xa0\x80", "\xe0\x80\xaf", "\xf5", "\x80"};
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    std::string s;
    for (size_t n = random() % 12; n > 0; --n) {
      // About one piece in four is a raw byte, which can break up a sequence or happen to complete
      // one.
      if (random() % 4 == 0) {
        s += static_cast<char>(random() % 256);
      } else {
        s += pieces[random() % pieces.size()];
      }
    }
    out.push_back(s);
  }
  return out;
}

// Failure messages show the input in Hex, since it may hold control characters and invalid UTF-8.
TEST(StrconvOracleTest, QuoteCorpus) {
  const auto inputs = ByteStringCorpus(11, 200000);
  std::vector<std::string> cases;
  for (const auto& s : inputs) cases.push_back("quote " + Hex(s));
  Compare(cases, [&](size_t i, const std::vector<std::string>& a) {
    const std::string go = Bytes(a.at(0)), ours = Quote(inputs[i]);
    EXPECT_EQ(ours, go) << Hex(inputs[i]);
    return ours == go;
  });
}

TEST(StrconvOracleTest, UnquoteCorpus) {
  // Literals with random bodies, from pieces that make escapes valid and
  // invalid, plus the quoted forms of random byte strings.
  std::mt19937_64 random(13);
  // Single characters can join into escapes by chance, and a lone backslash at the end of the body
  // can swallow the closing quote. The ready-made escapes sit around limits: \377 is 255, the
  // largest byte, while \400 is 256; \U0010ffff is the last code point and \U00110000 the one
  // after it.
  const std::vector<std::string> pieces = {"a", "\\", "\"", "'", "`", "\n", "\r", "x", "u", "U", "0", "7", "3",
                                           "4", "f", "F", "g", "n", "t", "\\x4", "\\u00e9", "\\ud800", "\\U0010ffff",
                                           "\\U00110000", "\\377", "\\400", "\xff", "\xc3\xa9", "\\'", "\\\""};
  const std::string quotes = "\"'`";
  std::vector<std::string> inputs;
  for (int i = 0; i < 200000; ++i) {
    std::string body;
    for (size_t n = random() % 5; n > 0; --n) body += pieces[random() % pieces.size()];
    const char open = quotes[random() % 3];
    // One time in ten the closing quote is drawn separately. It still matches the opening one in a
    // third of these cases, so about one literal in fifteen has mismatched quotes.
    const char close = random() % 10 == 0 ? quotes[random() % 3] : open;
    inputs.push_back(open + body + close);
  }
  // Adds literals with longer bodies and regular escapes, which random pieces seldom form. A fault
  // in Quote can change these inputs, but both sides still get the same text.
  for (const auto& s : ByteStringCorpus(17, 20000)) inputs.push_back(Quote(s));
  std::vector<std::string> cases;
  for (const auto& s : inputs) cases.push_back("unquote " + Hex(s));
  Compare(cases, [&](size_t i, const std::vector<std::string>& a) {
    const auto [value, err] = Unquote(inputs[i]);
    const std::string go_value = Bytes(a.at(0)), go_err = Bytes(a.at(1));
    EXPECT_EQ(value, go_value) << Hex(inputs[i]);
    EXPECT_EQ(err.Text(), go_err) << Hex(inputs[i]);
    return value == go_value && err.Text() == go_err;
  });
}

TEST(StrconvOracleTest, ParseIntCorpus) {
  std::mt19937_64 random(19);
  const std::string alphabet = "0123456789abfxoXOBzZ_+-";
  // Repeated entries act as weights: base 0 comes up three times in eleven. 1 and 37 lie just
  // outside the bases 2 to 36, and the sizes 65 and -1 below lie outside 0 to 64, to compare the
  // argument errors too.
  const int bases[] = {0, 0, 0, 2, 8, 10, 10, 16, 36, 1, 37};
  const int bits[] = {0, 8, 16, 32, 64, 64, 64, 65, -1};
  // function is 0 for ParseInt, 1 for ParseUint and 2 for Atoi; the request and the check must
  // both use this numbering.
  struct Case {
    int function;
    std::string s;
    int base, bits;
  };
  std::vector<Case> inputs;
  for (int i = 0; i < 300000; ++i) {
    std::string s;
    for (size_t n = random() % 8; n > 0; --n) s += alphabet[random() % alphabet.size()];
    // Nineteen nines alone exceed the largest int64_t, 9223372036854775807, but fit in uint64_t.
    // With a 2 in front they overflow both.
    if (random() % 8 == 0) s += "9999999999999999999";
    // A braced list is evaluated from left to right, so function, base and bits are drawn in a
    // fixed order. Changing that order would change the corpus for the same seed.
    inputs.push_back({static_cast<int>(random() % 3), s, bases[random() % std::size(bases)],
                      bits[random() % std::size(bits)]});
  }
  std::vector<std::string> cases;
  for (const auto& c : inputs) {
    const std::string args = Hex(c.s) + " " + std::to_string(c.base) + " " + std::to_string(c.bits);
    cases.push_back(c.function == 0 ? "parseint " + args : c.function == 1 ? "parseuint " + args : "atoi " + Hex(c.s));
  }
  Compare(cases, [&](size_t i, const std::vector<std::string>& a) {
    const auto& c = inputs[i];
    // Results are compared as decimal text, so one check serves signed and unsigned values and
    // needs no parsing of Go's answer.
    std::string value;
    base::Error err;
    if (c.function == 0) {
      auto r = ParseInt(c.s, c.base, c.bits);
      value = std::to_string(r.value);
      err = r.err;
    } else if (c.function == 1) {
      auto r = ParseUint(c.s, c.base, c.bits);
      value = std::to_string(r.value);
      err = r.err;
    } else {
      auto r = Atoi(c.s);
      value = std::to_string(r.value);
      err = r.err;
    }
    const std::string go_err = Bytes(a.at(1));
    EXPECT_EQ(value, a.at(0)) << cases[i];
    EXPECT_EQ(err.Text(), go_err) << cases[i];
    return value == a.at(0) && err.Text() == go_err;
  });
}

}  // namespace
}  // namespace golang::strconv
