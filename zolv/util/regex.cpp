#include "zolv/util/regex.h"

#include "base/panic.h"
#include "base/utf8.h"

namespace zolv::util {
namespace {

RE2::Options EngineOptions() {
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingLatin1);
  options.set_log_errors(false);  // RE2 would otherwise write to standard error
  return options;
}

re2::StringPiece Piece(std::string_view s) { return re2::StringPiece(s.data(), s.size()); }

}  // namespace

Regex::Regex(std::string_view pattern) : pattern_(pattern) {
  auto engine = std::make_unique<const RE2>(Piece(pattern_), EngineOptions());
  if (!engine->ok()) throw base::Panic(engine->error());
  engine_ = std::move(engine);
  // CapturingGroupNames lists every group with its own name, in group order;
  // NamedCapturingGroups would map a repeated name to its first group only.
  names_.assign(static_cast<size_t>(NumSubexp()) + 1, "");
  for (const auto& [index, name] : engine_->CapturingGroupNames()) names_[static_cast<size_t>(index)] = name;
}

bool Regex::MatchString(std::string_view s) const {
  return engine_->Match(Piece(s), 0, s.size(), RE2::UNANCHORED, nullptr, 0);
}

std::vector<std::string> Regex::FindStringSubmatch(std::string_view s) const {
  const int count = NumSubexp() + 1;
  std::vector<re2::StringPiece> pieces(static_cast<size_t>(count));
  if (!engine_->Match(Piece(s), 0, s.size(), RE2::UNANCHORED, pieces.data(), count)) return {};
  std::vector<std::string> submatch;
  submatch.reserve(pieces.size());
  // A group that took no part has a null data pointer; it reads as "".
  for (const auto& piece : pieces) submatch.emplace_back(piece.data() != nullptr ? piece.data() : "", piece.size());
  return submatch;
}

std::vector<int> Regex::FindStringSubmatchIndex(std::string_view s) const {
  const int count = NumSubexp() + 1;
  std::vector<re2::StringPiece> pieces(static_cast<size_t>(count));
  if (!engine_->Match(Piece(s), 0, s.size(), RE2::UNANCHORED, pieces.data(), count)) return {};
  std::vector<int> offsets;
  offsets.reserve(2 * pieces.size());
  for (const auto& piece : pieces) {
    if (piece.data() == nullptr) {
      offsets.insert(offsets.end(), {-1, -1});
    } else {
      const int start = static_cast<int>(piece.data() - s.data());
      offsets.insert(offsets.end(), {start, start + static_cast<int>(piece.size())});
    }
  }
  return offsets;
}

std::vector<std::string> Regex::SubexpNames() const { return names_; }

std::map<std::string, std::string> Regex::Groups(const std::vector<std::string>& submatch) const {
  std::map<std::string, std::string> groups;
  for (size_t i = 1; i < names_.size(); ++i) {
    if (names_[i].empty()) continue;
    groups[names_[i]] = base::At(submatch, i);  // later groups overwrite earlier ones
  }
  return groups;
}

std::vector<std::pair<size_t, size_t>> Regex::FindAllStringIndex(std::string_view s, int n) const {
  std::vector<std::pair<size_t, size_t>> matches;
  const re2::StringPiece text = Piece(s);
  size_t pos = 0;
  bool have_previous = false;
  size_t previous_end = 0;
  while (pos <= s.size() && (n < 0 || matches.size() < static_cast<size_t>(n))) {
    re2::StringPiece found;
    // Matching inside the whole text keeps ^ and \b aware of what precedes pos.
    if (!engine_->Match(text, pos, s.size(), RE2::UNANCHORED, &found, 1)) break;
    const size_t start = static_cast<size_t>(found.data() - s.data());
    const size_t end = start + found.size();
    if (found.empty()) {
      // An empty match directly after the previous match is not reported.
      const bool adjacent = have_previous && start == previous_end;
      if (!adjacent) matches.emplace_back(start, end);
      // Step over one character, as Go does: a whole UTF-8 sequence, or one
      // byte of anything else.
      const int width = start < s.size() ? base::DecodeRune(s.substr(start)).size : 1;
      pos = end + static_cast<size_t>(width);
    } else {
      matches.emplace_back(start, end);
      pos = end;
    }
    have_previous = true;
    previous_end = end;
  }
  return matches;
}

std::vector<std::string> Regex::FindAllString(std::string_view s, int n) const {
  std::vector<std::string> texts;
  for (const auto& [start, end] : FindAllStringIndex(s, n)) texts.emplace_back(s.substr(start, end - start));
  return texts;
}

std::string Regex::ReplaceAllLiteralString(std::string_view s, std::string_view repl) const {
  std::string out;
  out.reserve(s.size());
  size_t copied = 0;
  for (const auto& [start, end] : FindAllStringIndex(s)) {
    out.append(s.substr(copied, start - copied));
    out.append(repl);
    copied = end;
  }
  out.append(s.substr(copied));
  return out;
}

}  // namespace zolv::util
