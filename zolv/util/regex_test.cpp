/*
 * Checks the regex wrapper against expected results and the shared pattern cache under contention
 * and after failed compiles. A table pairs a pattern and input with an operation that renders its
 * result as one string, so texts, spans and offsets are compared alike. The cache tests compare
 * the process-wide compile counter with its value at their start; an expected rise of one holds
 * only if the pattern text was not fetched earlier in the same process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "base/panic.h"
#include "zolv/util/regex.h"
#include "zolv/util/regex_cache.h"

namespace zolv::util {
namespace {

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  // The bar goes before every part but the first, so empty parts stay visible: "b", "", "b" gives
  // "b||b". An empty list and a list of one empty string both give "", so the no-match case
  // compares the size instead.
  for (size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? "|" : "") + parts[i];
  return out;
}

std::string Joined(const std::vector<std::pair<size_t, size_t>>& spans) {
  std::string out;
  for (const auto& [start, end] : spans) out += "[" + std::to_string(start) + "," + std::to_string(end) + "]";
  return out;
}

TEST(RegexTest, BehavesAsGoRegexp) {
  struct Case {
    std::string pattern, input;
    std::function<std::string(const Regex&, const std::string&)> op;
    std::string expected;
  } cases[] = {
      // Bytes of invalid UTF-8 are characters for `.`.
      {"^a(.*)b$", "a\xff\xfe" "b", [](auto& re, auto& s) { return Joined(re.FindStringSubmatch(s)); },
       "a\xff\xfe" "b|\xff\xfe"},
      {"^[^x]+$", "\xc3(", [](auto& re, auto& s) { return std::to_string(re.MatchString(s)); }, "1"},
      // A group that took no part is "".
      {"(a)|(b)", "b", [](auto& re, auto& s) { return Joined(re.FindStringSubmatch(s)); }, "b||b"},
      {"(a)|(b)", "b", [](auto& re, auto& s) {
         std::string out;
         for (int offset : re.FindStringSubmatchIndex(s)) out += std::to_string(offset) + " ";
         return out;
       }, "0 1 -1 -1 0 1 "},
      {"z", "abc", [](auto& re, auto& s) { return std::to_string(re.FindStringSubmatch(s).size()); }, "0"},
      // The last group of a repeated name wins, even when it took no part.
      {"(?P<n>x)?(?P<n>y)?", "x", [](auto& re, auto& s) { return re.Groups(re.FindStringSubmatch(s)).at("n"); }, ""},
      {"(?P<n>x)?(?P<n>y)?", "", [](auto& re, auto&) { return Joined(re.SubexpNames()); }, "|n|n"},
      {"(?P<a>\\d+)-(?P<b>\\w+)", "x 12-ab_3 y",
       [](auto& re, auto& s) {
         const auto groups = re.Groups(re.FindStringSubmatch(s));
         return groups.at("a") + "," + groups.at("b");
       },
       "12,ab_3"},
      // Empty matches right after a match are skipped.
      {"a*", "baaac", [](auto& re, auto& s) { return Joined(re.FindAllStringIndex(s)); }, "[0,0][1,4][5,5]"},
      {"a*", "baaac", [](auto& re, auto& s) { return Joined(re.FindAllString(s)); }, "|aaa|"},
      {"a*", "baaac", [](auto& re, auto& s) { return re.ReplaceAllLiteralString(s, "-"); }, "-b-c-"},
      {"x*", "xaxx", [](auto& re, auto& s) { return re.ReplaceAllLiteralString(s, "-"); }, "-a-"},
      {"a*", "baaac", [](auto& re, auto& s) { return Joined(re.FindAllStringIndex(s, 2)); }, "[0,0][1,4]"},
      // An empty match steps over a whole UTF-8 character.
      {"a*", "\xc3\xa9", [](auto& re, auto& s) { return Joined(re.FindAllStringIndex(s)); }, "[0,0][2,2]"},
      {"\\b", "ab cd", [](auto& re, auto& s) { return re.ReplaceAllLiteralString(s, "|"); }, "|ab| |cd|"},
      {"^x", "xxx", [](auto& re, auto& s) { return re.ReplaceAllLiteralString(s, "-"); }, "-xx"},
      // \s is [\t\n\f\r ]: no vertical tab.
      {"\\s", "\v", [](auto& re, auto& s) { return std::to_string(re.MatchString(s)); }, "0"},
      {"\\s", "\f", [](auto& re, auto& s) { return std::to_string(re.MatchString(s)); }, "1"},
      {"a.c", "a\nc", [](auto& re, auto& s) { return std::to_string(re.MatchString(s)); }, "0"},
  };
  for (const auto& c : cases) {
    // Built directly, not through GetRegex, so the table leaves the cache and its counter alone.
    const Regex re(c.pattern);
    EXPECT_EQ(c.op(re, c.input), c.expected) << c.pattern << " on " << c.input;
  }
}

TEST(RegexTest, GroupsOfNoMatchPanicsLikeGo) {
  const Regex re("(?P<n>x)");
  // "y" does not match, so Groups gets an empty list while the pattern still names group 1.
  EXPECT_THROW(re.Groups(re.FindStringSubmatch("y")), base::Panic);
}

TEST(RegexCacheTest, ManyThreadsCompileANewPatternOnce) {
  const std::string pattern = "^threads (?P<word>\\w+) [0-9]+$";
  constexpr int kThreads = 32;
  const uint64_t before = RegexCompileCount();
  // Holds every thread until the last has arrived, so that several lookups can miss under the
  // shared lock before one of them compiles.
  std::latch start(kThreads);
  std::vector<const Regex*> seen(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // i is captured by value because the loop goes on changing it; each thread writes only its own
    // element of the presized vector, which needs no lock.
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      seen[i] = &GetRegex(pattern);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(RegexCompileCount(), before + 1);
  for (const Regex* regex : seen) EXPECT_EQ(regex, seen[0]);
  // A separately built string with equal text must find the same entry: the key is the content,
  // not the address.
  EXPECT_EQ(&GetRegex(std::string("^threads (?P<word>\\w+) ") + "[0-9]+$"), seen[0]);
  EXPECT_EQ(RegexCompileCount(), before + 1);
  EXPECT_EQ(seen[0]->String(), pattern);
}

TEST(RegexCacheTest, InvalidPatternPanicsEveryTimeAndReleasesTheLock) {
  const uint64_t before = RegexCompileCount();
  // The second round would return normally if the failed compile had left an entry, and would
  // block if the panic had left the exclusive lock held.
  for (int i = 0; i < 2; ++i) {
    try {
      (void)GetRegex("a(b");
      ADD_FAILURE() << "no panic";
    } catch (const base::Panic& panic) {
      EXPECT_STREQ(panic.what(), "missing ): a(b");
    }
  }
  EXPECT_EQ(RegexCompileCount(), before);
  // A new pattern needs the exclusive lock again; the optional group matches nothing here.
  EXPECT_TRUE(GetRegex("^valid after (an )?invalid one$").MatchString("valid after invalid one"));
  EXPECT_EQ(RegexCompileCount(), before + 1);
}

}  // namespace
}  // namespace zolv::util
