// The printer against Go's own, over the Go standard library sources: every
// file outside testdata folders is parsed, its comment list dropped (so that
// comments print as node comments, as in the translator's trees), every
// position set to none, and printed with the gofmt and the Fprint preset,
// each with comments dropped and with node comments. The text must equal
// what Go 1.19 prints for the same tree, compared by FNV-1a digest.
//
// The oracle's digests come from the build tree (print_corpus.txt, made once
// per build by tests/gooracle). Files listed in print_known_gaps.txt are
// reported without failing.
#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/process.h"
#include "golang/ast/ast.h"
#include "golang/parser/parser.h"
#include "golang/printer/printer.h"

namespace {

namespace fs = std::filesystem;

struct Variant {
  const char* name;  // as in the known-gaps file
  bool gofmt;
  bool comments;
};
// In the column order of print_corpus.txt.
constexpr Variant kVariants[] = {
    {"gofmt", true, false}, {"fprint", false, false}, {"gofmt-comments", true, true}, {"fprint-comments", false, true}};

struct OracleLine {
  std::string path;
  std::string digests[4];
};

std::vector<OracleLine> ReadOracle() {
  std::vector<OracleLine> lines;
  std::ifstream in(std::string(GOORACLE_DIR) + "/print_corpus.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    OracleLine e;
    if (!std::getline(fields, e.path, '\t')) continue;
    for (std::string& d : e.digests) std::getline(fields, d, '\t');
    lines.push_back(std::move(e));
  }
  return lines;
}

// "path\tvariant" of every known gap.
std::set<std::string> ReadKnownGaps() {
  std::set<std::string> gaps;
  std::ifstream in(PRINT_KNOWN_GAPS);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    gaps.insert(line.substr(0, b));
  }
  return gaps;
}

uint64_t Fnv1a(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(uint64_t v) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, v);
  return hex;
}

// Our text for one file, or the parse or print error.
base::Result<std::string> PrintOurs(const std::string& path, const Variant& v) {
  golang::token::FileSet fset;
  golang::ast::Arena arena;
  auto r = golang::parser::ParseFile(fset, arena, path, std::nullopt, v.comments ? static_cast<unsigned>(golang::parser::ParseComments) : 0u);
  if (r.err) return {std::string(), r.err};
  r.file->Comments.clear();
  golang::ast::ZeroPositions(r.file);
  const auto config = v.gofmt ? golang::printer::Config::Gofmt() : golang::printer::Config::Fprint();
  return golang::printer::Print(config, &fset, r.file);
}

std::vector<std::string> OracleArgs(const std::string& tool, const Variant& v, const std::string& path) {
  std::vector<std::string> args = {tool, "print", v.gofmt ? "-gofmt" : "-fprint"};
  if (v.comments) args.push_back("-comments");
  args.push_back(path);
  return args;
}

std::string FirstDifference(const std::string& ours, const std::string& theirs) {
  std::istringstream a(ours), b(theirs);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, la));
    const bool more_b = static_cast<bool>(std::getline(b, lb));
    if (!more_a && !more_b) return "(texts equal)";
    if (la != lb || more_a != more_b) {
      return "line " + std::to_string(line) + "\n      ours: " + la + "\n      go:   " + lb;
    }
  }
}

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

class PrintCorpusTest : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    oracle_ = new std::vector<OracleLine>(ReadOracle());
    gaps_ = new std::set<std::string>(ReadKnownGaps());
  }
  static void TearDownTestSuite() {
    delete oracle_;
    delete gaps_;
    oracle_ = nullptr;
    gaps_ = nullptr;
  }
  static std::vector<OracleLine>* oracle_;
  static std::set<std::string>* gaps_;
};
std::vector<OracleLine>* PrintCorpusTest::oracle_ = nullptr;
std::set<std::string>* PrintCorpusTest::gaps_ = nullptr;

TEST_F(PrintCorpusTest, OracleCoversEveryFileOutsideTestdata) {
  ASSERT_FALSE(oracle_->empty()) << "no oracle answers in " << GOORACLE_DIR;
  const fs::path root = fs::canonical(GO_SOURCE_ROOT);
  std::vector<std::string> walked;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory() && it->path().filename() == "testdata") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && it->path().extension() == ".go") walked.push_back(it->path().string());
  }
  std::vector<std::string> oracle;
  for (const OracleLine& e : *oracle_) oracle.push_back(e.path);
  std::sort(walked.begin(), walked.end());
  std::sort(oracle.begin(), oracle.end());
  EXPECT_EQ(walked, oracle);
  EXPECT_EQ(oracle.size(), 4727u);
}

TEST_P(PrintCorpusTest, TextEqualsGos) {
  const Variant& v = kVariants[GetParam()];
  const std::string root = fs::canonical(GO_SOURCE_ROOT).string() + "/";
  std::vector<char> differs(oracle_->size());
  std::vector<std::string> errors(oracle_->size());
  Parallel(oracle_->size(), [&](size_t i) {
    const OracleLine& e = (*oracle_)[i];
    auto [text, err] = PrintOurs(e.path, v);
    if (err) {
      errors[i] = err.Text();
      differs[i] = 1;
    } else {
      differs[i] = Hex(Fnv1a(text)) != e.digests[GetParam()];
    }
  });
  size_t compared = 0, identical = 0, different = 0, known = 0, shown = 0;
  for (size_t i = 0; i < oracle_->size(); ++i) {
    const OracleLine& e = (*oracle_)[i];
    ++compared;
    if (!differs[i]) {
      ++identical;
      continue;
    }
    ++different;
    const std::string relative = e.path.compare(0, root.size(), root) == 0 ? e.path.substr(root.size()) : e.path;
    if (gaps_->count(relative + "\t" + v.name) != 0) {
      ++known;
      std::printf("known gap: %s (%s)\n", relative.c_str(), v.name);
      continue;
    }
    if (++shown > 20) continue;
    if (!errors[i].empty()) {
      ADD_FAILURE() << relative << ": " << errors[i];
      continue;
    }
    const std::string theirs = base::Run(OracleArgs(std::string(GOORACLE_DIR) + "/gooracle", v, e.path)).stdout_text;
    ADD_FAILURE() << relative << " (" << v.name << ") " << FirstDifference(PrintOurs(e.path, v).value, theirs);
  }
  std::printf("%s: %zu files compared, %zu identical, %zu different (%zu known gaps)\n", v.name, compared, identical,
              different, known);
  RecordProperty("compared", static_cast<int>(compared));
  RecordProperty("identical", static_cast<int>(identical));
  RecordProperty("different", static_cast<int>(different));
  EXPECT_EQ(different, known) << "files printed differently from Go";
}

INSTANTIATE_TEST_SUITE_P(Variants, PrintCorpusTest, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name = kVariants[info.param].name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Printing with the parsed positions and the file's comment list gives the
// file back when it is gofmt-clean (4,712 of the files; import sorting and
// doc-comment reformatting, which gofmt does beyond printing, are not
// reproduced). Reported, and guarded against getting worse.
TEST_F(PrintCorpusTest, WithPositionsGofmtCleanFilesPrintUnchanged) {
  std::vector<char> same(oracle_->size());
  Parallel(oracle_->size(), [&](size_t i) {
    const std::string& path = (*oracle_)[i].path;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream source;
    source << in.rdbuf();
    golang::token::FileSet fset;
    golang::ast::Arena arena;
    auto r = golang::parser::ParseFile(fset, arena, path, source.str(), golang::parser::ParseComments);
    if (r.err) return;
    auto printed = golang::printer::Print(golang::printer::Config::Gofmt(), &fset, r.file);
    same[i] = !printed.err && printed.value == source.str();
  });
  const size_t identical = static_cast<size_t>(std::count(same.begin(), same.end(), 1));
  std::printf("with positions: %zu of %zu files print unchanged\n", identical, same.size());
  RecordProperty("unchanged", static_cast<int>(identical));
  EXPECT_GE(identical, 4712u);
}

// The command-line tools agree on a file in every variant.
TEST(PrintCommandTest, GocheckPrintEqualsGooraclePrint) {
  const std::string file = fs::canonical(GO_SOURCE_ROOT).string() + "/fmt/print.go";
  for (const Variant& v : kVariants) {
    const base::ProcessResult ours = base::Run(OracleArgs(GOCHECK, v, file));
    const base::ProcessResult theirs = base::Run(OracleArgs(std::string(GOORACLE_DIR) + "/gooracle", v, file));
    ASSERT_FALSE(theirs.stdout_text.empty()) << v.name;
    EXPECT_EQ(ours.stdout_text, theirs.stdout_text) << v.name;
  }
}

}  // namespace
