// The parser against Go's own, over the Go standard library sources: every
// file Go accepts is accepted, every file Go rejects is rejected at the same
// first position, and for accepted files the debugging dump equals Go's
// ast.Fprint (compared by digest, computed while dumping).
//
// The oracle's answers come from the build tree (corpus.txt, made once per
// build by tests/gooracle); the walk here must find the same paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/process.h"
#include "golang/ast/ast.h"
#include "golang/parser/parser.h"

namespace {

namespace fs = std::filesystem;

struct OracleEntry {
  std::string path;
  std::string result;  // "ok" or Go's error text
  std::string digest;  // for accepted files
};

std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  return out;
}

std::vector<OracleEntry> ReadOracle() {
  std::vector<OracleEntry> entries;
  std::ifstream in(std::string(GOORACLE_DIR) + "/corpus.txt");
  std::string line;
  while (std::getline(in, line)) {
    const size_t a = line.find('\t');
    const size_t b = line.rfind('\t');
    if (a == std::string::npos || a == b) continue;
    entries.push_back({line.substr(0, a), Unescape(line.substr(a + 1, b - a - 1)), line.substr(b + 1)});
  }
  return entries;
}

bool InTestdata(const std::string& path) { return path.find("/testdata/") != std::string::npos; }

// The "file:line:col" in front of an error text.
std::string PositionPrefix(const std::string& err) {
  // The file name may hold ':' only in theory; positions end in two numbers.
  size_t end = err.find(": ");
  return end == std::string::npos ? err : err.substr(0, end);
}

// Runs f(i) for i in [0, n) on every processor.
template <class F>
void Parallel(size_t n, F f) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back([&] {
      for (size_t i = next++; i < n; i = next++) f(i);
    });
  }
  for (std::thread& t : threads) t.join();
}

// The oracle's dump of one file, for showing where two dumps part.
std::string OracleDump(const std::string& path) {
  return base::Run({std::string(GOORACLE_DIR) + "/gooracle", "dump", path}).stdout_text;
}

std::string FirstDifference(const std::string& ours, const std::string& theirs) {
  std::istringstream a(ours), b(theirs);
  std::string la, lb;
  for (;;) {
    const bool more_a = static_cast<bool>(std::getline(a, la));
    const bool more_b = static_cast<bool>(std::getline(b, lb));
    if (!more_a && !more_b) return "(no difference)";
    if (la != lb || more_a != more_b) return "ours: " + la + "\n    go: " + lb;
  }
}

class CorpusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { entries_ = new std::vector<OracleEntry>(ReadOracle()); }
  static void TearDownTestSuite() {
    delete entries_;
    entries_ = nullptr;
  }
  static std::vector<OracleEntry>* entries_;
};
std::vector<OracleEntry>* CorpusTest::entries_ = nullptr;

TEST_F(CorpusTest, WalkFindsTheOraclesPathsWithGosCounts) {
  ASSERT_FALSE(entries_->empty()) << "no oracle answers in " << GOORACLE_DIR;
  // Debian's src folder is a symbolic link: resolve it, or the walk is empty.
  const fs::path root = fs::canonical(GO_SOURCE_ROOT);
  std::vector<std::string> walked;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    if (path.size() > 3 && path.compare(path.size() - 3, 3, ".go") == 0) walked.push_back(path);
  }
  std::vector<std::string> oracle;
  for (const OracleEntry& e : *entries_) oracle.push_back(e.path);
  std::sort(walked.begin(), walked.end());
  std::sort(oracle.begin(), oracle.end());
  EXPECT_EQ(walked, oracle);

  size_t outside = 0, inside = 0, rejected_outside = 0, rejected_inside = 0;
  for (const OracleEntry& e : *entries_) {
    const bool ok = e.result == "ok";
    if (InTestdata(e.path)) {
      ++inside;
      rejected_inside += ok ? 0 : 1;
    } else {
      ++outside;
      rejected_outside += ok ? 0 : 1;
    }
  }
  EXPECT_EQ(outside, 4727u);
  EXPECT_EQ(rejected_outside, 0u);
  EXPECT_EQ(inside, 838u);  // 837 files and one folder named like a file
  EXPECT_EQ(rejected_inside, 55u);
}

TEST_F(CorpusTest, AcceptsAndRejectsAsGoDoesAtGosFirstErrorPosition) {
  std::vector<std::string> failures(entries_->size());
  Parallel(entries_->size(), [&](size_t i) {
    const OracleEntry& e = (*entries_)[i];
    golang::token::FileSet fset;
    golang::ast::Arena arena;
    auto r = golang::parser::ParseFile(fset, arena, e.path, std::nullopt, golang::parser::ParseComments);
    const std::string ours = r.err ? r.err.Text() : "ok";
    if ((ours == "ok") != (e.result == "ok")) {
      failures[i] = e.path + "\n    ours: " + ours + "\n    go:   " + e.result;
    } else if (ours != "ok" && PositionPrefix(ours) != PositionPrefix(e.result)) {
      failures[i] = e.path + " (first error elsewhere)\n    ours: " + ours + "\n    go:   " + e.result;
    }
  });
  size_t count = 0;
  for (const std::string& f : failures) {
    if (f.empty()) continue;
    if (++count <= 20) ADD_FAILURE() << f;
  }
  EXPECT_EQ(count, 0u) << "files parsed differently from Go";
}

TEST_F(CorpusTest, DumpsEqualGos) {
  std::vector<std::string> failures(entries_->size());
  Parallel(entries_->size(), [&](size_t i) {
    const OracleEntry& e = (*entries_)[i];
    if (e.result != "ok") return;
    golang::token::FileSet fset;
    golang::ast::Arena arena;
    auto r = golang::parser::ParseFile(fset, arena, e.path, std::nullopt, golang::parser::ParseComments);
    if (r.err) return;  // reported by the acceptance test
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, golang::ast::DebugDumpDigest(fset, r.file));
    if (e.digest != hex) failures[i] = e.path;
  });
  size_t count = 0;
  for (const std::string& path : failures) {
    if (path.empty()) continue;
    if (++count > 10) continue;
    golang::token::FileSet fset;
    golang::ast::Arena arena;
    auto r = golang::parser::ParseFile(fset, arena, path, std::nullopt, golang::parser::ParseComments);
    ADD_FAILURE() << path << "\n    " << FirstDifference(golang::ast::DebugDumpString(fset, r.file), OracleDump(path));
  }
  EXPECT_EQ(count, 0u) << "files whose dump differs from Go's";
}

}  // namespace
