/*
 * Answers character class questions by plain comparisons for ASCII and by binary search in the
 * generated range tables for the rest. InTable needs its ranges sorted and disjoint.
 */
#include "golang/unicode/unicode.h"

#include <algorithm>
#include <span>

#include "golang/unicode/tables.h"

namespace golang::unicode {

namespace {

bool InTable(std::span<const tables::RuneRange> table, char32_t rune) {
  // The first range that ends at or after the rune is the only candidate.
  const auto it = std::lower_bound(
      table.begin(), table.end(), rune,
      [](const tables::RuneRange& range, char32_t r) { return range.hi < r; });
  // The candidate may start after the rune, which then lies in a gap between two ranges.
  return it != table.end() && it->lo <= rune;
}

}  // namespace

bool IsPrint(char32_t rune) {
  if (rune < 0x80) return rune >= 0x20 && rune < 0x7F;
  return InTable(tables::kPrint, rune);
}

bool IsLetter(char32_t rune) {
  if (rune < 0x80) {
    // Setting bit 0x20 folds upper case onto lower. The neighbours '@' and '[' become '`' and '{',
    // just outside the range.
    const char32_t folded = rune | 0x20;
    return folded >= 'a' && folded <= 'z';
  }
  return InTable(tables::kLetter, rune);
}

bool IsDigit(char32_t rune) {
  if (rune < 0x80) return rune >= '0' && rune <= '9';
  return InTable(tables::kDigit, rune);
}

std::string_view UnicodeVersion() { return tables::kUnicodeVersion; }

}  // namespace golang::unicode
