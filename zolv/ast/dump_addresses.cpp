#include "zolv/ast/dump_addresses.h"

#include <algorithm>

namespace zolv::ast {
namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool isWordByte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The hexadecimal number "0x..." that begins at `at` of `text`, standing
// alone (no letter, digit or "_" joined to it) and fitting 64 bits.
struct HexNumber {
  bool found = false;
  Address value = 0;
  size_t end = 0;  // one past its last digit
};

HexNumber hexNumberAt(std::string_view text, size_t at) {
  if (at + 2 >= text.size() || text[at] != '0' || text[at + 1] != 'x' || !isHexDigit(text[at + 2])) return {};
  if (at > 0 && isWordByte(text[at - 1])) return {};
  size_t end = at + 2;
  Address value = 0;
  while (end < text.size() && isHexDigit(text[end])) {
    const char c = text[end];
    value = value * 16 + static_cast<Address>(c <= '9' ? c - '0' : c - 'a' + 10);
    ++end;
  }
  if (end - at - 2 > 16 || (end < text.size() && isWordByte(text[end]))) return {};
  return {true, value, end};
}

// The index after the quote that closes the one at `open`; in a double-quoted
// text a backslash escapes the next byte. The line's end when none closes it.
size_t afterQuoted(std::string_view line, size_t open) {
  const char quote = line[open];
  for (size_t i = open + 1; i < line.size(); ++i) {
    if (line[i] == quote) return i + 1;
    if (quote == '"' && line[i] == '\\') ++i;
  }
  return line.size();
}

}  // namespace

DumpAddresses::DumpAddresses(std::span<const std::string_view> lines) {
  // Every address with the line it stands on, a line that names it counted
  // after every line that dumps it; sorted, the first entry of an address is
  // the one to keep.
  constexpr int64_t kNamedOnly = int64_t{1} << 40;
  numbers_.reserve(lines.size() + lines.size() / 4);
  for (size_t index = 0; index < lines.size(); ++index) {
    const std::string_view line = lines[index];
    const int64_t number = static_cast<int64_t>(index) + 1;
    bool own = true;  // the first address of a line is the node's own
    size_t i = 0;
    while (i < line.size()) {
      const char c = line[i];
      if (c == '"' || c == '\'') {
        i = afterQuoted(line, i);
        continue;
      }
      const HexNumber hex = c == '0' ? hexNumberAt(line, i) : HexNumber{};
      if (!hex.found) {
        ++i;
        continue;
      }
      numbers_.emplace_back(hex.value, own ? number : kNamedOnly + number);
      own = false;
      i = hex.end;
    }
  }
  std::sort(numbers_.begin(), numbers_.end());
  size_t kept = 0;
  for (const auto& [address, number] : numbers_) {
    if (kept > 0 && numbers_[kept - 1].first == address) continue;
    numbers_[kept++] = {address, number < kNamedOnly ? number : number - kNamedOnly};
  }
  numbers_.resize(kept);
  numbers_.shrink_to_fit();
}

int64_t DumpAddresses::LineOf(Address address) const {
  const auto it = std::lower_bound(numbers_.begin(), numbers_.end(), address,
                                   [](const std::pair<Address, int64_t>& entry, Address a) { return entry.first < a; });
  return it != numbers_.end() && it->first == address ? it->second : 0;
}

std::string DumpAddresses::Write(std::string_view text) const {
  if (numbers_.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  for (size_t at = text.find("0x"); at != std::string_view::npos; at = text.find("0x", at + 2)) {
    const HexNumber hex = hexNumberAt(text, at);
    if (!hex.found) continue;
    const int64_t line = LineOf(hex.value);
    if (line == 0) continue;
    out.append(text, copied, at - copied);
    out += std::to_string(line);
    copied = hex.end;
    at = hex.end - 2;
  }
  out.append(text, copied);
  return out;
}

}  // namespace zolv::ast
