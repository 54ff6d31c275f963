#include "zolv/ast/floating_repair.h"

#include "golang/strconv/strconv.h"
#include "zolv/ast/tree.h"

namespace zolv::ast {

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The end of the digits of `is_digit` starting at `i`.
template <class Predicate>
size_t SkipDigits(std::string_view text, size_t i, Predicate is_digit) {
  while (i < text.size() && is_digit(text[i])) ++i;
  return i;
}

// The end of an exponent starting at `i` (letter, optional sign, decimal
// digits), or `i` itself when there is no complete exponent there.
size_t SkipExponent(std::string_view text, size_t i, char lower, char upper) {
  if (i >= text.size() || (text[i] != lower && text[i] != upper)) return i;
  size_t j = i + 1;
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
  size_t end = SkipDigits(text, j, IsDecimalDigit);
  return end == j ? i : end;
}

// The end of a hexadecimal mantissa after "0x" at `i`, or npos when it has no digit.
size_t SkipHexMantissa(std::string_view text, size_t i) {
  size_t end = SkipDigits(text, i, IsHexDigit);
  bool digits = end > i;
  if (end < text.size() && text[end] == '.') {
    size_t fraction = SkipDigits(text, end + 1, IsHexDigit);
    digits = digits || fraction > end + 1;
    end = fraction;
  }
  return digits ? end : std::string_view::npos;
}

// The end of a decimal mantissa at `i`, or npos when it has no digit.
size_t SkipDecimalMantissa(std::string_view text, size_t i) {
  size_t end = SkipDigits(text, i, IsDecimalDigit);
  bool digits = end > i;
  if (end < text.size() && text[end] == '.') {
    size_t fraction = SkipDigits(text, end + 1, IsDecimalDigit);
    if (digits || fraction > end + 1) {
      digits = true;
      end = fraction;
    }
  }
  return digits ? end : std::string_view::npos;
}

}  // namespace

std::optional<double> ReadFloatingNumber(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  size_t i = start;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;

  std::string number;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    size_t mantissa = SkipHexMantissa(text, i + 2);
    if (mantissa != std::string_view::npos) {
      size_t end = SkipExponent(text, mantissa, 'p', 'P');
      number = text.substr(start, end - start);
      // C requires the binary exponent; the conversion does too.
      if (end == mantissa) number += "p0";
    }
  }
  if (number.empty()) {
    // Also "0x" without hexadecimal digits, which reads as the number 0.
    size_t mantissa = SkipDecimalMantissa(text, i);
    if (mantissa == std::string_view::npos) return std::nullopt;
    size_t end = SkipExponent(text, mantissa, 'e', 'E');
    number = text.substr(start, end - start);
  }
  auto [value, err] = golang::strconv::ParseFloat(number);
  if (err) return std::nullopt;
  return value;
}

std::vector<FloatingLiteralError> RepairFloatingLiteralsFromSource(Node* root, const SnippetSource& source) {
  std::vector<FloatingLiteralError> errors;
  for (Node* node : GetAllNodesOfType(root, Kind::FloatingLiteral)) {
    auto* literal = static_cast<FloatingLiteral*>(node);
    // A literal is one location: its end line and column are not used, and
    // the end column is passed as 0 whatever the record holds.
    const Position& pos = literal->Pos;
    auto [snippet, err] = source.GetSnippet(pos.File, static_cast<int>(pos.Line), static_cast<int>(pos.LineEnd),
                                            static_cast<int>(pos.Column), 0);
    if (err) {
      errors.push_back({literal, err});
      continue;
    }
    if (std::optional<double> value = ReadFloatingNumber(snippet)) literal->Value = *value;
  }
  return errors;
}

}  // namespace zolv::ast
