/*
 * Parses numbers, classifies C and Go names and type texts, and rewrites such texts. A failed
 * parse in Atoi goes through PanicOnError and leaves as a thrown base::Panic. The rewriters build
 * new strings, so no result refers to the caller's text. GetExportedName has the longest path: it
 * turns slice marks into suffixes, strips leading marks, then relies on Ucfirst and
 * IsIdentifierByte.
 */
#include "zolv/util/util.h"

#include <algorithm>
#include <array>

#include "golang/strconv/strconv.h"
#include "zolv/util/regex_cache.h"

namespace zolv::util {
namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Knows ASCII only, so in GetExportedName a two-byte UTF-8 letter turns into two underscores.
bool IsIdentifierByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsAsciiDigit(c) || c == '_';
}

}  // namespace

int64_t Atoi(std::string_view s) {
  auto [value, err] = golang::strconv::ParseInt(s, 10, 64);
  PanicOnError(err, "bad integer");
  return value;
}

void PanicOnError(const base::Error& err, std::string_view message) {
  if (!err) return;
  std::string text(message);
  text += ": ";
  text += err.Text();
  throw base::Panic(std::move(text));
}

std::string Ucfirst(std::string_view word) {
  std::string out(word);
  // Plain range checks keep the result independent of the locale.
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

bool IsAValidFunctionName(std::string_view s) { return GetRegex("^[a-zA-Z_]").MatchString(s); }

std::string GetExportedName(std::string_view field) {
  if (field.find("interface{}") != std::string_view::npos || field.find("Interface{}") != std::string_view::npos) {
    return "Interface";
  }
  std::string name(field);
  // The length check sees the "Slice" already appended: "[][]" ends as
  // "SliceSlice".
  while (name.size() > 2 && name.starts_with("[]")) {
    name.erase(0, 2);
    name += "Slice";
  }
  // Parentheses become "_" before the strip below, so a leading "(" goes too: "(*int)" becomes
  // "_*int_", then "int_", then "Int_".
  std::replace(name.begin(), name.end(), '(', '_');
  std::replace(name.begin(), name.end(), ')', '_');
  const size_t first_kept = name.find_first_not_of("*_");
  name.erase(0, first_kept == std::string::npos ? name.size() : first_kept);
  name = Ucfirst(name);
  // The name becomes part of a Go identifier ("zolvPointerArith" + name):
  // blanks, commas, brackets and the like would make the generated function
  // declaration unparsable.
  std::replace_if(name.begin(), name.end(), [](char c) { return !IsIdentifierByte(c); }, '_');
  return name;
}

bool IsFunction(std::string_view s) {
  std::string rest;
  rest.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    // Near the end, compare sees fewer than three bytes and does not match. "int (*)(int)" leaves
    // "int (int)", which still has a "(".
    if (s.compare(i, 3, "(*)") == 0) {
      i += 3;
    } else {
      rest += s[i++];
    }
  }
  return rest.find('(') != std::string::npos;
}

bool InStrings(std::string_view item, const std::vector<std::string>& items) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

bool IsGoKeyword(std::string_view w) {
  // The size must equal the number of words: a spare element would be an empty view, and "" would
  // then count as a keyword.
  static constexpr std::array<std::string_view, 27> kWords = {
      "break",  "case",    "chan",   "const",  "continue", "default", "defer",     "else",  "fallthrough",
      "for",    "func",    "go",     "goto",   "if",       "import",  "interface", "map",   "package",
      "range",  "return",  "select", "struct", "switch",   "type",    "var",       "_",     "init"};
  return std::find(kWords.begin(), kWords.end(), w) != kWords.end();
}

bool IsGoPackage(std::string_view w) {
  static constexpr std::array<std::string_view, 6> kPackages = {"os", "fmt", "math", "ioutil", "unsafe", "testing"};
  return std::find(kPackages.begin(), kPackages.end(), w) != kPackages.end();
}

bool IsLastArray(std::string_view s) { return s.find('[') != std::string_view::npos; }

std::string ConvertFunctionNameFromCtoGo(std::string_view name) {
  if (name == "_") return "__";
  return std::string(name);
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  size_t start = 0;
  for (size_t at = s.find(from); at != std::string_view::npos; at = s.find(from, start)) {
    out.append(s.substr(start, at - start));
    out.append(to);
    // Resuming behind the match means inserted text is never searched again. For "aaa" with "aa"
    // to "b", start becomes 2 and the tail "a" completes "ba".
    start = at + from.size();
  }
  out.append(s.substr(start));
  return out;
}

std::string WithoutBlanks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

}  // namespace zolv::util
