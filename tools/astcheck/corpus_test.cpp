// The reader on real C: the SQLite amalgamation and a file that includes
// every standard C header, preprocessed and dumped as zolv does. Every line
// of a known word must be read, and the positions must point at the text.
// Also the check tool's exit status on readable and unreadable input.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "base/file.h"
#include "base/process.h"
#include "tools/astcheck/clang_dump.h"
#include "zolv/ast/parse.h"

namespace {

using namespace zolv::ast;

// Strips the tree-drawing prefix and returns a view into `line`, or into `storage` when the null
// marker had to be replaced, so both must outlive the result. For example "| |-<<<NULL>>>" becomes
// "NullStmt"; the 10 below is the length of the marker.
std::string_view NodeText(std::string_view line, std::string& storage) {
  size_t n = line.find_first_not_of("|\\- `");
  std::string_view text = n == std::string_view::npos ? std::string_view() : line.substr(n);
  size_t null_marker = text.find("<<<NULL>>>");
  if (null_marker == std::string_view::npos) return text;
  storage = std::string(text);
  storage.replace(null_marker, 10, "NullStmt");
  return storage;
}

// Maps a presumed file and line, as line markers give them, to a line of
// the preprocessed text.
class MarkerMap {
 public:
  // The map holds views into `text`, which must outlive it. Rows ahead of the first marker are
  // filed under an empty file name.
  explicit MarkerMap(std::string_view text) {
    std::string file;
    int64_t line = 1;
    while (!text.empty()) {
      size_t end = text.find('\n');
      std::string_view row = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      if (row.size() > 2 && row[0] == '#' && row[1] == ' ' && isdigit(static_cast<unsigned char>(row[2]))) {
        size_t open = row.find('"');
        size_t close = row.rfind('"');
        if (open != std::string_view::npos && close > open) {
          // For `# 12 "a.h"` the quote is at index 5, so two characters from index 2 give "12".
          // The marker names the row after it, hence the continue: it is neither stored nor
          // counted.
          line = std::stoll(std::string(row.substr(2, open - 3)));
          file = std::string(row.substr(open + 1, close - open - 1));
          continue;
        }
      }
      // When a later marker returns to the same file and line, the later row replaces the earlier
      // one.
      rows_[{file, line}] = row;
      ++line;
    }
  }
  const std::string_view* Find(const std::string& file, int64_t line) const {
    auto found = rows_.find({file, line});
    return found == rows_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::pair<std::string, int64_t>, std::string_view> rows_;
};

// One dump line and what was read from it. `text` may point into this object's own `storage`, so a
// Line must not be moved once NodeText has run on it; CheckCorpus fills the vector completely
// before that.
struct Line {
  std::string_view text;
  std::string storage;
  ParseResult parsed;
  ScannedLocations locations;
};

// Dumps the source, parses its lines in parallel, then walks them once in order to check ranges,
// union initializer lists and reference positions. The ASSERT lines leave the function early, so
// the later checks do not run on a failed or tiny dump.
void CheckCorpus(const std::string& source) {
  astcheck::Dump dump = astcheck::DumpCFile(source, false);
  ASSERT_FALSE(dump.err) << dump.err.Text();
  std::vector<Line> lines;
  {
    std::string_view text = dump.text;
    while (!text.empty()) {
      size_t end = text.find('\n');
      Line line;
      line.text = text.substr(0, end);
      lines.push_back(std::move(line));
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
  }
  // Guards against passing on a nearly empty dump, where the checks below would have little to
  // look at.
  ASSERT_GT(lines.size(), 1000u);
  // Parse in parallel, as tree building does.
  const size_t workers = std::max(2u, std::thread::hardware_concurrency());
  // Worker w takes lines w, w + workers, and so on: with 8 workers, worker 3 takes 3, 11, 19. No
  // two threads touch the same Line, so no lock is needed, and the join below must come before any
  // result is read.
  std::vector<std::thread> threads;
  for (size_t w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      for (size_t i = w; i < lines.size(); i += workers) {
        Line& line = lines[i];
        line.text = NodeText(line.text, line.storage);
        // Skipped lines keep their default parse result and locations.
        if (line.text.find_first_not_of(" \t") == std::string_view::npos || line.text == "...") continue;
        line.parsed = Parse(line.text);
        line.locations = ScanLocations(line.text);
      }
    });
  }
  for (auto& t : threads) t.join();

  MarkerMap markers(dump.preprocessed);
  // Clang leaves out the file or line of a location when it equals the last one printed, so the
  // resolver carries state from line to line. It has to see the lines in dump order, which is why
  // this pass is not parallel.
  PositionResolver resolver;
  int64_t failures = 0, ranges_checked = 0, union_lists = 0, refs = 0, refs_ok = 0;
  for (Line& line : lines) {
    if (line.text.empty()) continue;
    std::string word(line.text.substr(0, line.text.find(' ')));
    const bool known = IsKnownWord(word) || line.text.starts_with("array_filler") || line.text.starts_with("array filler");
    // The counter rises for each unreadable line of a known word, but only the first five are
    // printed; the total is checked at the end.
    if (known && line.parsed.err && failures++ < 5) ADD_FAILURE() << line.parsed.err.Text();
    Node* node = line.parsed.err ? nullptr : line.parsed.node.get();
    if (node != nullptr && line.locations.has_range && node->kind() != Kind::ArrayFiller &&
        node->kind() != Kind::ParmVarDecl && node->kind() != Kind::TranslationUnitDecl) {
      // Compared before resolver.Line gets the node, so this sees the position as Parse left it.
      // When both the position and the scanned range are empty there is nothing to compare, and
      // the line is not counted.
      Position own = node->Position();
      if (own != Position{} || !line.locations.range.empty()) {
        ++ranges_checked;
        EXPECT_EQ(own, NewPositionFromString(line.locations.range)) << line.text;
      }
    }
    // In these lines the field's name and type follow the list's own types. A quote or " field "
    // inside Type1 or Type2 would mean that the reader cut a type in the wrong place.
    if (auto* init = As<InitListExpr>(node); init != nullptr && line.text.find(" field Field ") != std::string_view::npos) {
      ++union_lists;
      EXPECT_EQ(init->Type1.find('\''), std::string::npos) << line.text;
      EXPECT_EQ(init->Type2.find('\''), std::string::npos) << line.text;
      EXPECT_EQ(init->Type2.find(" field "), std::string::npos) << line.text;
    }
    // Called even when node is null, so that the locations of unread lines still reach the
    // resolver.
    resolver.Line(line.locations, node);
    if (auto* ref = As<DeclRefExpr>(node)) {
      ++refs;
      const std::string_view* row = markers.Find(ref->Pos.File, ref->Pos.Line);
      // Columns count from 1, so column 5 is offset 4. The check for at least 1 comes first
      // because column 0 would wrap to a huge offset.
      if (row != nullptr && ref->Pos.Column >= 1 &&
          row->substr(static_cast<size_t>(ref->Pos.Column) - 1).starts_with(ref->Name)) {
        // `refs` already includes this one, so the difference counts the misses so far, this one
        // among them, and only the first five are printed.
        ++refs_ok;
      } else if (refs - refs_ok <= 5) {
        ADD_FAILURE() << "DeclRefExpr " << ref->Name << " at " << ref->Pos.File << ":" << ref->Pos.Line << ":"
                      << ref->Pos.Column << " points at " << (row ? std::string(*row) : "no line");
      }
    }
  }
  // These totals also catch the failures beyond the five printed for each kind.
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(refs_ok, refs);
  std::cout << source << ": " << lines.size() << " lines, " << ranges_checked << " ranges checked, " << union_lists
            << " union initializer lists, " << refs_ok << " of " << refs << " DeclRefExpr positions at their name\n";
}

TEST(Corpus, SqliteAmalgamation) {
  const std::string source = std::string(ZOLV_CORPUS_DIR) + "/sqlite3.c";
  ASSERT_TRUE(base::FileExists(source)) << source << " is missing: run scripts/setup.sh (its corpus step, "
                                        << "scripts/setup-corpus.sh, fetches it)";
  CheckCorpus(source);
}

TEST(Corpus, EveryStandardHeader) { CheckCorpus(ZOLV_HEADERS_C); }

// Runs the built tool as a child process. Whenever a file is given it asks clang for its version
// first, so even the cases that read a ready dump need clang to be installed.
TEST(Astcheck, ExitStatus) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string output;
  };
  const std::string testdata = ZOLV_AST_TESTDATA;
  // The second case shows that an unknown word is reported without raising the status, unlike the
  // unreadable line of a known word in the first.
  const Case cases[] = {
      {{testdata + "/u8.c"}, 1, "unreadable StringLiteral: StringLiteral "},
      {{testdata + "/records.c.dump"}, 0, "unknown word value:: 8 (skipped by tree building)"},
      {{"-direct", testdata + "/positions.c"}, 0, "summary: "},
      {{testdata + "/no-such-file.dump"}, 2, ""},
      {{}, 2, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {ASTCHECK_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    base::ProcessResult run = base::Run(argv, base::StderrMode::Capture);
    // EXPECT rather than ASSERT, so one wrong case does not hide the results of the rest.
    EXPECT_EQ(run.exit_code, c.exit_code) << run.stdout_text << run.stderr_text;
    EXPECT_NE(run.stdout_text.find(c.output), std::string::npos) << run.stdout_text;
  }
}

}  // namespace
