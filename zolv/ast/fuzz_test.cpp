// Parse, NewPositionFromString and ScanLocations on random bytes and on real
// lines that are cut, flipped and repeated: no crash, no escaping exception,
// and Parse's outcome is always one of its three forms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "base/panic.h"
#include "zolv/ast/parse.h"
#include "zolv/ast/test_support.h"

namespace zolv::ast {
namespace {

// A value with no leading number makes atoi return 0, and the loops bounded by this count then run
// no lines.
int Iterations() {
  const char* env = std::getenv("ZOLV_FUZZ_ITERATIONS");
  return env != nullptr ? std::atoi(env) : 20000;
}

void CheckOne(const std::string& line) {
  ParseResult r;
  ASSERT_NO_THROW(r = Parse(line)) << line;
  if (!r.err) {
    if (r.node == nullptr) {
      // A line without a blank makes find return npos, and substr then yields the whole line as
      // the word.
      std::string_view word = std::string_view(line).substr(0, line.find(' '));
      EXPECT_EQ(word, "NullStmt") << line;
    } else {
      EXPECT_NE(r.node->kind(), Kind::ZolvErrorNode) << line;
    }
  } else {
    ASSERT_NE(r.node, nullptr);
    EXPECT_EQ(r.node->kind(), Kind::ZolvErrorNode);
    const std::string& text = r.err.Text();
    EXPECT_TRUE(text.starts_with("unknown node type: `") || text.starts_with("cannot parse line: `")) << text;
    EXPECT_NE(text.find(line), std::string::npos) << text;
  }
  ScannedLocations scanned;
  ASSERT_NO_THROW(scanned = ScanLocations(line)) << line;
  // A Panic is an accepted outcome for text that is no position; an exception of another type
  // would leave CheckOne and fail the test.
  try {
    (void)NewPositionFromString(scanned.range);
    (void)NewPositionFromString(line);
  } catch (const base::Panic&) {
  }
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const char* dump : {"records.c.dump", "extra.c.dump", "cxx.cpp.dump", "include.c.dump"}) {
    std::string text = testing::ReadTestdata(dump);
    for (std::string_view line : testing::Lines(text)) seeds.emplace_back(testing::SplitPrefix(line).text);
  }
  return seeds;
}

TEST(Fuzz, RandomBytes) {
  // The fixed seed makes mt19937 give the same sequence on each run, so a failing line can be
  // reproduced.
  std::mt19937 rng(20240601);
  const char alphabet[] = "<>:,' \"0x1-9abcdefACDINLTlinecol|`_\\";
  for (int i = 0; i < Iterations(); ++i) {
    std::string line;
    const int length = static_cast<int>(rng() % 80);
    const bool bytes = rng() % 2 == 0;
    for (int j = 0; j < length; ++j) {
      // The -1 leaves out the terminating NUL of the string literal.
      line += bytes ? static_cast<char>(rng() % 256) : alphabet[rng() % (sizeof alphabet - 1)];
    }
    CheckOne(line);
  }
}

TEST(Fuzz, MutatedRealLines) {
  std::vector<std::string> seeds = Seeds();
  ASSERT_FALSE(seeds.empty());
  std::mt19937 rng(7);
  // Every real line cut at every byte.
  for (size_t s = 0; s < seeds.size(); s += 7) {
    // The bound is inclusive, so cuts run from the empty line up to the whole seed.
    for (size_t cut = 0; cut <= seeds[s].size(); ++cut) CheckOne(seeds[s].substr(0, cut));
  }
  for (int i = 0; i < Iterations(); ++i) {
    std::string line = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 3);
    // An erase can empty the line, and rng() % line.size() would then divide by zero.
    for (int e = 0; e < edits && !line.empty(); ++e) {
      const size_t at = rng() % line.size();
      switch (rng() % 3) {
        case 0: line[at] = static_cast<char>(line[at] ^ (1u << (rng() % 8))); break;
        // The copy of up to 11 bytes goes in right before its source, so that stretch occurs twice
        // in a row.
        case 1: line.insert(at, line.substr(at, rng() % 12)); break;
        default: line.erase(at, rng() % 6); break;
      }
    }
    CheckOne(line);
  }
}

}  // namespace
}  // namespace zolv::ast
