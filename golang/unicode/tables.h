// The rune tables behind golang/unicode, generated from Go's own unicode
// package by gen/main.go into tables.cpp. Regenerate instead of editing.
#pragma once

#include <span>
#include <string_view>

namespace golang::unicode::tables {

// The code points lo to hi, both included.
struct RuneRange {
  char32_t lo;
  char32_t hi;
};

// The Unicode version the tables describe ("13.0.0").
extern const std::string_view kUnicodeVersion;

// Sorted, disjoint and not adjacent, as the generator writes them.
extern const std::span<const RuneRange> kPrint;   // unicode.IsPrint
extern const std::span<const RuneRange> kLetter;  // unicode.IsLetter (category L)
extern const std::span<const RuneRange> kDigit;   // unicode.IsDigit (category Nd)

}  // namespace golang::unicode::tables
