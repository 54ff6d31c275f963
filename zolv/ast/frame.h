// The reading frame every reader matches its line in (internal to zolv/ast).
//
// A reader's pattern is stored laid out over several lines, as written in its
// reader; the frame removes every line feed and then every tab, puts
// "^(?P<address>[0-9a-fx]+) " in front and "[\s]*$" behind, and matches the
// whole rest of the line with RE2 (Latin-1, leftmost-first). Each reader keeps
// its Frame in a function-local static, so the full pattern is built and
// compiled once per process and group names are resolved once.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "zolv/ast/position.h"
#include "zolv/ast/records.h"
#include "zolv/util/regex.h"

namespace zolv::ast::detail {

class Frame;

// The groups of one match, as views into the matched line.
class Groups {
 public:
  // The text of the named group; "" when the group took no part in the match
  // or the pattern has no such group.
  std::string_view operator[](std::string_view name) const;
  // The group trimmed of white space.
  std::string_view Trimmed(std::string_view name) const;
  // A flag group: true when its text is not empty.
  bool Flag(std::string_view name) const { return !(*this)[name].empty(); }
  // The group read by the address rule.
  Address AddressOf(std::string_view name) const;
  // The node's own address (group "address").
  Address Addr() const { return AddressOf("address"); }
  // The group read by NewPositionFromString.
  Position PositionOf(std::string_view name) const;
  // The group trimmed and read with Atoi ("bad integer: …" on failure).
  int64_t Int(std::string_view name) const;
  // Like Int, but an empty group gives 0 without a conversion.
  int64_t IntOrZero(std::string_view name) const;
  // The group read as a 64-bit float; the conversion error is the panic.
  double Float(std::string_view name) const;
  // The group without its first two characters and its last one (":'T'"
  // gives "T"); "" when the group is empty.
  std::string_view Unwrapped(std::string_view name) const;

 private:
  friend class Frame;
  static constexpr int kMaxGroups = 32;
  const Frame* frame_ = nullptr;
  std::array<std::string_view, kMaxGroups> texts_{};
};

class Frame {
 public:
  // `pattern` as its reader stores it, layout included.
  explicit Frame(std::string_view pattern);

  // Matches `rest`, the line after its word; panics with "could not match
  // regexp with string\n" + full pattern + "\n" + rest + "\n" on no match.
  Groups Match(std::string_view rest) const;

  const std::string& FullPattern() const { return full_; }
  // The index of a named group, or -1.
  int IndexOf(std::string_view name) const;

 private:
  std::string full_;
  const util::Regex* regex_;
  int groups_;  // capturing groups + 1
  std::vector<std::pair<std::string, int>> names_;
};

}  // namespace zolv::ast::detail
