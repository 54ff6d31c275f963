#include "zolv/util/util.h"

#include <algorithm>
#include <array>
#include <limits>

#include "zolv/util/regex_cache.h"

namespace zolv::util {
namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool IsIdentifierByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsAsciiDigit(c) || c == '_';
}

// The conversion error in Go's strconv form.
base::Error ParseIntError(std::string_view s, std::string_view reason) {
  return base::Error("strconv.ParseInt: parsing \"" + std::string(s) + "\": " + std::string(reason));
}

base::Error ParseDecimal(std::string_view s, int64_t& value) {
  std::string_view digits = s;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return ParseIntError(s, "invalid syntax");
  // Left to right as Go does: the first fault seen decides between a syntax
  // and a range error ("99999999999999999999x" is out of range).
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  for (const char c : digits) {
    if (!IsAsciiDigit(c)) return ParseIntError(s, "invalid syntax");
    const auto digit = static_cast<uint64_t>(c - '0');
    if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return ParseIntError(s, "value out of range");
    magnitude = magnitude * 10 + digit;
  }
  if (magnitude > limit) return ParseIntError(s, "value out of range");
  value = negative ? static_cast<int64_t>(~magnitude + 1) : static_cast<int64_t>(magnitude);
  return base::Error();
}

}  // namespace

int64_t Atoi(std::string_view s) {
  int64_t value = 0;
  PanicOnError(ParseDecimal(s, value), "bad integer");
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

}  // namespace zolv::util
