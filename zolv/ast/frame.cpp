/*
 * Builds a regular expression from a reader's pattern, matches the rest of a dump line against it
 * and hands the captured texts out by name. The Frame constructor compiles the pattern and records
 * name-to-index pairs; Match then fills a Groups with views and a pointer back to the Frame. The
 * Groups accessors go through operator[], which asks that Frame for the index, so both the Frame
 * and the matched line must outlive the Groups.
 */
#include "zolv/ast/frame.h"

#include <re2/re2.h>

#include "base/panic.h"
#include "base/text.h"
#include "golang/strconv/strconv.h"
#include "zolv/ast/parse.h"
#include "zolv/util/regex_cache.h"
#include "zolv/util/util.h"

namespace zolv::ast::detail {

namespace {

// Blanks stay in the pattern and are matched literally, so a layout may be indented with tabs but
// not with spaces.
std::string FullPatternOf(std::string_view pattern) {
  std::string body;
  body.reserve(pattern.size());
  for (char c : pattern) {
    if (c != '\n') body += c;
  }
  std::string without_tabs;
  without_tabs.reserve(body.size());
  for (char c : body) {
    if (c != '\t') without_tabs += c;
  }
  return "^(?P<address>[0-9a-fx]+) " + without_tabs + "[\\s]*$";
}

}  // namespace

Frame::Frame(std::string_view pattern)
    : full_(FullPatternOf(pattern)), regex_(&util::GetRegex(full_)) {
  groups_ = regex_->NumSubexp() + 1;
  // Match writes groups_ entries into arrays of kMaxGroups, so 32 leaves room for 31 capturing
  // groups beside the whole match, one of them the address.
  if (groups_ > Groups::kMaxGroups) {
    throw base::Panic("too many groups in pattern " + full_);
  }
  std::vector<std::string> names = regex_->SubexpNames();
  for (int i = 1; i < static_cast<int>(names.size()); ++i) {
    if (names[i].empty()) continue;
    // Go's rule: of two groups with one name, the last one wins.
    bool replaced = false;
    for (auto& [name, index] : names_) {
      if (name == names[i]) {
        index = i;
        replaced = true;
      }
    }
    if (!replaced) names_.emplace_back(names[i], i);
  }
}

int Frame::IndexOf(std::string_view name) const {
  for (const auto& [group, index] : names_) {
    if (group == name) return index;
  }
  return -1;
}

Groups Frame::Match(std::string_view rest) const {
  std::array<re2::StringPiece, Groups::kMaxGroups> pieces;
  const RE2& engine = regex_->Engine();
  if (!engine.Match(re2::StringPiece(rest.data(), rest.size()), 0, rest.size(), RE2::ANCHOR_BOTH,
                    pieces.data(), groups_)) {
    std::string text = "could not match regexp with string\n";
    text += full_;
    text += '\n';
    text += rest;
    text += '\n';
    throw base::Panic(std::move(text));
  }
  Groups groups;
  groups.frame_ = this;
  for (int i = 0; i < groups_; ++i) {
    // A group that took no part has null data and keeps its empty view.
    if (pieces[i].data() != nullptr) groups.texts_[i] = std::string_view(pieces[i].data(), pieces[i].size());
  }
  return groups;
}

std::string_view Groups::operator[](std::string_view name) const {
  int index = frame_->IndexOf(name);
  return index < 0 ? std::string_view() : texts_[index];
}

std::string_view Groups::Trimmed(std::string_view name) const { return base::TrimSpace((*this)[name]); }

Address Groups::AddressOf(std::string_view name) const { return ParseAddress((*this)[name]); }

Position Groups::PositionOf(std::string_view name) const { return NewPositionFromString((*this)[name]); }

int64_t Groups::Int(std::string_view name) const { return util::Atoi(Trimmed(name)); }

int64_t Groups::IntOrZero(std::string_view name) const {
  // Emptiness is tested before trimming, so a group of blanks alone still reaches Atoi.
  std::string_view text = (*this)[name];
  return text.empty() ? 0 : util::Atoi(base::TrimSpace(text));
}

double Groups::Float(std::string_view name) const {
  auto [value, err] = golang::strconv::ParseFloat((*this)[name]);
  if (err) throw base::Panic(err);
  return value;
}

std::string_view Groups::Unwrapped(std::string_view name) const {
  std::string_view text = (*this)[name];
  if (text.empty()) return text;
  // For ":'T'" the size is 4 and the slice runs from 2 to 3, which leaves "T".
  return base::Slice(text, 2, static_cast<int64_t>(text.size()) - 1);
}

}  // namespace zolv::ast::detail
