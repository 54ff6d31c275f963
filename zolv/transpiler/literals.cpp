// String literals, printf formats, predefined identifiers and compound
// literals.
#include <cstdint>
#include <string>
#include <vector>

#include "base/panic.h"
#include "base/utf8.h"
#include "golang/fmt/fmt.h"
#include "golang/strconv/strconv.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"
#include "zolv/util/regex_cache.h"

namespace zolv::transpiler {

using golang::fmt::Errorf;
using golang::fmt::Sprintf;
using golang::strconv::Quote;

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The length of the match of `pattern` that starts exactly at `at`; 0 when
// there is none.
size_t matchLengthAt(const util::Regex& pattern, std::string_view text, size_t at) {
  re2::StringPiece match;
  if (!pattern.Engine().Match(re2::StringPiece(text.data(), text.size()), at, text.size(), RE2::ANCHOR_START, &match,
                              1)) {
    return 0;
  }
  return match.size();
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A code point as []rune would hold it; out of range gives U+FFFD.
char32_t runeOf(uint64_t value) {
  return base::ValidRune(value <= base::kMaxRune ? static_cast<int64_t>(value) : -1) ? static_cast<char32_t>(value)
                                                                                     : base::kRuneError;
}

// The elements of a wide literal from clang's quoted text, by C's rules:
// clang writes each element that is not printable ASCII as one escape, \x
// with all its hex digits (\x20AC) or up to three octal digits (\351).
std::vector<char32_t> decodeWideText(std::string_view quoted) {
  std::string_view text = quoted;
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  std::vector<char32_t> runes;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      const base::DecodedRune decoded = base::DecodeRune(text.substr(i));
      runes.push_back(decoded.rune);
      i += decoded.size;
      continue;
    }
    const char escape = text[i + 1];
    i += 2;
    uint64_t value = 0;
    if (escape == 'x' || escape == 'u' || escape == 'U') {
      const size_t limit = escape == 'x' ? text.size() : escape == 'u' ? 4 : 8;
      size_t digits = 0;
      for (; i < text.size() && digits < limit && hexValue(text[i]) >= 0; ++i, ++digits) {
        value = value > (UINT64_MAX >> 4) ? UINT64_MAX : value << 4 | static_cast<uint64_t>(hexValue(text[i]));
      }
    } else if (escape >= '0' && escape <= '7') {
      value = static_cast<uint64_t>(escape - '0');
      for (int digits = 1; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++digits, ++i) {
        value = value << 3 | static_cast<uint64_t>(text[i] - '0');
      }
    } else {
      switch (escape) {
        case 'a': value = '\a'; break;
        case 'b': value = '\b'; break;
        case 'f': value = '\f'; break;
        case 'n': value = '\n'; break;
        case 'r': value = '\r'; break;
        case 't': value = '\t'; break;
        case 'v': value = '\v'; break;
        default: value = static_cast<unsigned char>(escape); break;  // \\ \' \" \? and unknown ones
      }
    }
    runes.push_back(runeOf(value));
  }
  return runes;
}

// The elements of a wide literal without clang's text: Value read as UTF-8,
// as Go's []rune conversion reads it.
std::vector<char32_t> decodeUtf8(std::string_view text) {
  std::vector<char32_t> runes;
  while (!text.empty()) {
    const base::DecodedRune decoded = base::DecodeRune(text);
    runes.push_back(decoded.rune);
    text.remove_prefix(decoded.size);
  }
  return runes;
}

// The result with its statements dropped.
ExprResult withoutStmts(ExprResult r) {
  r.preStmts.clear();
  r.postStmts.clear();
  return r;
}

}  // namespace

std::string ConvertToGoFlagFormat(std::string_view text) {
  const util::Regex& unsignedConversion = util::GetRegex(R"(%(\d+)?u)");
  // RE2 runs in Latin-1 mode: this "." matches one byte, where Go's matches
  // one UTF-8 character, so "%é5lf" stays as it is here.
  const util::Regex& longFloatConversion = util::GetRegex(R"(%(\d+)?(.\d+)?lf)");

  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      out += text[i++];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      out += "%%";
      i += 2;
      continue;
    }
    if (size_t length = matchLengthAt(unsignedConversion, text, i); length > 0) {
      out.append(text.substr(i, length - 1)) += 'd';
      i += length;
    } else if (size_t length = matchLengthAt(longFloatConversion, text, i); length > 0) {
      out.append(text.substr(i, length - 2)) += 'f';
      i += length;
    } else {
      out += text[i++];
    }
  }
  return out;
}

ExprResult transpileStringLiteral(ast::StringLiteral& n, program::Program& p, bool arrayToArray) {
  Frame frame("transpileStringLiteral", &n);
  golang::ast::Arena& arena = p.Arena();

  const std::string baseType = types::GetBaseType(n.Type);
  const bool wide = contains(baseType, "int") || contains(baseType, "wchar_t");
  if (baseType != "char" && !wide) {
    auto typedefEntry = p.TypedefType.find(baseType);
    if (typedefEntry == p.TypedefType.end()) {
      base::Error err = Errorf("type is not valid : `%v`", n.Type);
      p.AddWarning(err, &n);
      return ExprResult::Failed(err);
    }
    n.Type = typedefEntry->second;
  }

  auto [size, sizeErr] = types::GetAmountArraySize(n.Type, p);
  if (arrayToArray) {
    const std::string text = Sprintf("func() (b [%v]byte) {copy(b[:], %s);return }()", size, Quote(n.Value));
    return ExprResult{.expr = util::RawIdent(arena, text), .exprType = n.Type, .err = sizeErr};
  }
  const int64_t fill = sizeErr ? 0 : size;

  if (wide) {
    std::vector<char32_t> runes = n.RawValue.empty() ? decodeUtf8(n.Value) : decodeWideText(n.RawValue);
    // The size counts elements, not bytes.
    runes.push_back(0);
    while (static_cast<int64_t>(runes.size()) < fill) runes.push_back(0);
    std::string bytes;
    for (char32_t rune : runes) base::AppendRune(bytes, rune);
    return ExprResult::Of(util::NewCallExpr(arena, "[]rune", {util::NewStringLit(arena, Quote(bytes))}),
                          "const wchar_t *");
  }
  std::string bytes = n.Value;
  bytes += '\0';
  if (static_cast<int64_t>(bytes.size()) < fill) bytes.resize(static_cast<size_t>(fill), '\0');
  return ExprResult::Of(util::NewCallExpr(arena, "[]byte", {util::NewStringLit(arena, Quote(bytes))}), "const char *");
}

ExprResult transpilePredefinedExpr(ast::PredefinedExpr& n, program::Program& p) {
  Frame frame("transpilePredefinedExpr", &n);
  if (n.ChildNodes.size() != 1) return ExprResult::Failed(Errorf("unknown PredefinedExpr: %s", n.Name));
  return withoutStmts(transpileToExpr(n.ChildNodes.front(), p, false));
}

ExprResult transpileCompoundLiteralExpr(ast::CompoundLiteralExpr& n, program::Program& p) {
  Frame frame("transpileCompoundLiteralExpr", &n);
  // The list's statements carry its elements' side effects: (int[]){ i++ }.
  return transpileToExpr(base::At(n.ChildNodes, 0), p, false);
}

}  // namespace zolv::transpiler
