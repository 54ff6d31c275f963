// Regular expressions with the operations and results of Go's regexp, over
// RE2.
//
// The engine runs in Latin-1 mode: every byte is one character, so `.` and
// negated classes match bytes of invalid UTF-8 as Go's matcher does (Go reads
// such a byte as U+FFFD of width one; RE2 in UTF-8 mode would fail the whole
// line). The one known difference: a lone `.` outside a repetition matches one
// byte, where Go matches one UTF-8 character. \d, \s and \w are ASCII classes
// as in Go; \s is [\t\n\f\r ] in both, so it does not match \v.
//
// Other settings are RE2's defaults, which agree with Go: leftmost-first
// matching, `.` does not match a line feed, case-sensitive, Perl classes.
// A compiled Regex is immutable and may be used from many threads at once.
// Patterns are normally obtained through GetRegex (regex_cache.h), which
// compiles each text once.
#pragma once

#include <re2/re2.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zolv::util {

class Regex {
 public:
  // Compiles `pattern`; an invalid one raises base::Panic with RE2's
  // message, for example "missing ): a(b".
  explicit Regex(std::string_view pattern);

  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // The pattern text as given.
  const std::string& String() const { return pattern_; }

  // Whether the pattern matches anywhere in `s`.
  bool MatchString(std::string_view s) const;

  // The leftmost match followed by the text of every group, or an empty list
  // when there is no match. A group that took no part gives "".
  std::vector<std::string> FindStringSubmatch(std::string_view s) const;

  // As FindStringSubmatch, as byte offsets: 2 * (NumSubexp() + 1) entries,
  // start and end of the match and of each group; -1, -1 for a group that
  // took no part. Empty when there is no match.
  std::vector<int> FindStringSubmatchIndex(std::string_view s) const;

  // The name of every group by number; index 0 (the whole match) and
  // unnamed groups are "".
  std::vector<std::string> SubexpNames() const;

  // The number of capturing groups.
  int NumSubexp() const { return engine_->NumberOfCapturingGroups(); }

  // Group name -> text, from the result of FindStringSubmatch. When a name is
  // used by several groups, the last of them wins even when it took no part:
  // (?P<n>x)?(?P<n>y)? on "x" gives n = "". An empty `submatch` (no match)
  // raises Go's index-out-of-range panic when the pattern has named groups.
  std::map<std::string, std::string> Groups(const std::vector<std::string>& submatch) const;

  // Successive non-overlapping matches, at most n of them (all when n < 0).
  // An empty match right after the previous match is skipped: a* on "baaac"
  // gives "", "aaa", "" at 0, 1-4 and 5.
  std::vector<std::string> FindAllString(std::string_view s, int n = -1) const;
  std::vector<std::pair<size_t, size_t>> FindAllStringIndex(std::string_view s, int n = -1) const;

  // `s` with every match of FindAllString replaced by `repl`, taken
  // literally: a* with "-" turns "baaac" into "-b-c-".
  std::string ReplaceAllLiteralString(std::string_view s, std::string_view repl) const;

  // The compiled RE2 object, for callers that match into their own buffers.
  const RE2& Engine() const { return *engine_; }

 private:
  std::string pattern_;
  std::unique_ptr<const RE2> engine_;
  // For each group number, its name ("" when unnamed), from group 0 on.
  std::vector<std::string> names_;
};

}  // namespace zolv::util
