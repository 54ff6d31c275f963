/*
 * Checks the character classes on chosen runes and the shape of the tables behind them. The
 * samples cover both the ASCII shortcuts and the table search.
 */
#include "golang/unicode/unicode.h"

#include <gtest/gtest.h>

#include "golang/unicode/tables.h"

namespace golang::unicode {
namespace {

TEST(UnicodeTest, PrintableRunes) {
  for (const char32_t r : {U'a', U' ', U'~', U'\u00e9', U'\u0300', U'\ufffd', U'\U0001f600', U'\u4e2d'}) {
    // The cast makes a failure print the code point as a number.
    EXPECT_TRUE(IsPrint(r)) << static_cast<uint32_t>(r);
  }
  for (const char32_t r : {U'\0', U'\t', U'\x7f', U'\u0080', U'\u00a0', U'\u00ad', U'\u2028', U'\u200b',
                           U'\ufeff', U'\ue000', U'\u0378', U'\u3000', U'\U0010ffff', char32_t{0x110000},
                           char32_t{0xD800}}) {
    EXPECT_FALSE(IsPrint(r)) << static_cast<uint32_t>(r);
  }
}

// The ASCII signs '@', '[' and '`' border the letter ranges and would expose a wrong case fold.
// U+00B2, superscript two, looks like a digit but is not in category Nd, and U+01C5 is a
// title-case letter.
TEST(UnicodeTest, LettersAndDigits) {
  struct Case {
    char32_t rune;
    bool letter;
    bool digit;
  } cases[] = {
      {U'a', true, false},       {U'Z', true, false},       {U'\u00e9', true, false}, {U'\u01c5', true, false},
      {U'\u4e2d', true, false},  {U'7', false, true},       {U'\u0663', false, true}, {U'\u00b2', false, false},
      {U'_', false, false},      {U'@', false, false},      {U'[', false, false},     {U'`', false, false},
      {U'\u0300', false, false}, {U'\U0001d7ce', false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsLetter(c.rune), c.letter) << static_cast<uint32_t>(c.rune);
    EXPECT_EQ(IsDigit(c.rune), c.digit) << static_cast<uint32_t>(c.rune);
  }
}

TEST(UnicodeTest, TablesAreSortedDisjointRanges) {
  // The binary search in InTable gives wrong answers if this order is broken.
  for (const auto table : {tables::kPrint, tables::kLetter, tables::kDigit}) {
    ASSERT_FALSE(table.empty());
    for (size_t i = 0; i < table.size(); ++i) {
      EXPECT_LE(table[i].lo, table[i].hi);
      if (i > 0) {
        // The + 1 also forbids ranges that touch: 10 to 20 followed by 21 to 30 fails, since they
        // should be one range.
        EXPECT_LT(table[i - 1].hi + 1, table[i].lo);
      }
    }
  }
  // The sizes are exact, so tables regenerated from other Unicode data can fail here even when
  // they are well formed.
  EXPECT_EQ(tables::kPrint.size(), 678u);
  EXPECT_EQ(tables::kLetter.size(), 622u);
  EXPECT_EQ(tables::kDigit.size(), 61u);
  EXPECT_EQ(UnicodeVersion(), "13.0.0");
}

}  // namespace
}  // namespace golang::unicode
