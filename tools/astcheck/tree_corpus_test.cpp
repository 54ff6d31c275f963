// Tree building on real C: the SQLite amalgamation preprocessed and dumped
// as zolv does it, at several processor counts; keyword marking's shortcut
// on every text field of that tree; the check tool's tree report.
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "base/file.h"
#include "base/process.h"
#include "base/tempdir.h"
#include "golang/fmt/fmt.h"
#include "tools/astcheck/clang_dump.h"
#include "tools/astcheck/tree_report.h"
#include "zolv/keywords.h"
#include "zolv/tree_building.h"

namespace {

using zolv::ast::Node;

std::string SqlitePath() { return std::string(ZOLV_CORPUS_DIR) + "/sqlite3.c"; }

// A macro, because a failed ASSERT_TRUE returns from the function it stands in. Inside a helper
// function it would leave only the helper, and the test would go on without its input.
#define REQUIRE_SQLITE()                                                                                    \
  ASSERT_TRUE(base::FileExists(SqlitePath())) << SqlitePath() << " is missing: run scripts/setup.sh (its " \
                                              << "corpus step, scripts/setup-corpus.sh, fetches it)"

// Visits every node in pre-order with its depth, without recursion.
void Walk(const std::vector<Node*>& top, const std::function<void(Node*, int64_t)>& visit) {
  // Entries are pushed in reverse so that the first one is popped first. With top entries A and B,
  // and children a1 and a2 under A, the visits run A, a1, a2, B.
  std::vector<std::pair<Node*, int64_t>> stack;
  for (auto it = top.rbegin(); it != top.rend(); ++it) stack.emplace_back(*it, 0);
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    visit(node, depth);
    // A null entry is still passed to the visitor, which therefore has to handle null; it just has
    // no children to push.
    if (node == nullptr) continue;
    const std::vector<Node*>& children = node->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, depth + 1);
  }
}

// The canonical text of one entry: its depth, its type and every field in
// declared order, positions included; a child list shows its length (the
// children are entries of their own).
class CanonicalText final : public golang::fmt::FieldVisitor {
 public:
  std::string text;
  void Field(std::string_view name, const golang::fmt::Value& value) override {
    using golang::fmt::Value;
    text += ' ';
    text += name;
    text += ':';
    switch (value.kind()) {
      case Value::Kind::kText: text += value.text(); break;
      case Value::Kind::kInt: text += std::to_string(value.int_value()); break;
      case Value::Kind::kUint: text += std::to_string(value.uint_value()); break;
      case Value::Kind::kBool: text += value.bool_value() ? "true" : "false"; break;
      // The bit pattern keeps apart values that std::to_string would print alike, since that gives
      // only six decimals.
      case Value::Kind::kFloat: text += std::to_string(std::bit_cast<uint64_t>(value.float_value())); break;
      case Value::Kind::kList: text += "[" + std::to_string(value.elements().size()) + "]"; break;
      case Value::Kind::kRecord:
      case Value::Kind::kPointer:
        // A nested record is written by this same visitor between braces, so its fields land in
        // the same text. Both kinds can carry a null record, shown as nil.
        if (value.record() == nullptr) {
          text += "nil";
        } else {
          text += '{';
          value.record()->VisitFields(*this);
          text += '}';
        }
        break;
      default: text += "?"; break;
    }
  }
};

// The depth leads the text, so a node moved to another level changes its entry even when its
// fields stay the same. Pre-order together with depths fixes the shape of the tree. A null entry
// at depth 2 reads "2 <empty>".
std::string EntryText(Node* node, int64_t depth) {
  CanonicalText canonical;
  canonical.text = std::to_string(depth) + " ";
  if (node == nullptr) return canonical.text + "<empty>";
  canonical.text += node->GoType();
  node->VisitFields(canonical);
  return canonical.text;
}

// Builds the tree from the same lines at several processor counts and demands the same errors in
// the same order and the same entries in pre-order. The lower bounds on lines and entries keep the
// test from passing on a dump that is cut short.
TEST(ThreadIndependence, SqliteDumpAtEveryProcessorCount) {
  REQUIRE_SQLITE();
  astcheck::FilePPDump dump = astcheck::DumpThroughFilePP(SqlitePath());
  ASSERT_FALSE(dump.err) << dump.err.Text();
  std::vector<std::string_view> lines = zolv::SplitLines(dump.text);
  ASSERT_GT(lines.size(), 500000u);

  // The rendering at 1 processor, one hash per entry; the texts are rebuilt
  // only to show a difference.
  std::vector<size_t> reference;
  std::vector<std::string> reference_errors;
  // 1 has to stay first: its pass fills the reference that the later passes are compared with.
  for (int processors : {1, 2, 8, 15}) {
    zolv::TreeResult result = zolv::FromLinesToTree(false, lines, dump.filePP, {.processors = processors});
    std::vector<std::string> errors;
    for (const base::Error& err : result.errs) errors.push_back(err.Text());
    std::vector<size_t> hashes;
    Walk(result.tree.nodes, [&](Node* node, int64_t depth) {
      hashes.push_back(std::hash<std::string>{}(EntryText(node, depth)));
    });
    if (processors == 1) {
      reference = std::move(hashes);
      reference_errors = std::move(errors);
      EXPECT_GT(reference.size(), 400000u);
      continue;
    }
    EXPECT_EQ(errors, reference_errors) << processors << " processors";
    // The sizes must agree before std::mismatch runs, because its three-iterator form reads as
    // many elements from the reference as there are hashes.
    ASSERT_EQ(hashes.size(), reference.size()) << processors << " processors";
    auto differs = std::mismatch(hashes.begin(), hashes.end(), reference.begin());
    if (differs.first != hashes.end()) {
      size_t index = static_cast<size_t>(differs.first - hashes.begin());
      // Walks the tree a second time, counting entries up to the first one that differs, and
      // rebuilds the text of that entry alone.
      size_t at = 0;
      Walk(result.tree.nodes, [&](Node* node, int64_t depth) {
        if (at++ == index) ADD_FAILURE() << processors << " processors, entry " << index << ": " << EntryText(node, depth);
      });
    }
  }
}

// Every text field of the SQLite tree is marked alike with and without the
// shortcut.
TEST(KeywordShortcut, AgreesOnEverySqliteTextField) {
  REQUIRE_SQLITE();
  astcheck::FilePPDump dump = astcheck::DumpThroughFilePP(SqlitePath());
  ASSERT_FALSE(dump.err) << dump.err.Text();
  std::vector<std::string_view> lines = zolv::SplitLines(dump.text);
  zolv::TreeResult result = zolv::FromLinesToTree(false, lines, dump.filePP);

  // Marks copies of each text field in both ways and compares the results. Every field is marked
  // under two gopath values, so the field count goes up by two for each one visited.
  struct Comparer final : golang::fmt::TextFieldVisitor {
    int64_t fields = 0;
    int64_t changed = 0;
    int64_t failures = 0;
    void Text(std::string_view name, std::string& text) override {
      for (std::string_view gopath : {std::string_view(), std::string_view("/usr/include")}) {
        // Both markings work on copies, so the tree's own text stays as it was for the second
        // gopath and for the failure message.
        std::string fast = text;
        std::string literal = text;
        zolv::markGoKeywords(fast, gopath);
        zolv::markGoKeywordsLiterally(literal, gopath);
        ++fields;
        if (fast != text) ++changed;
        // The count goes up only when the results differ, since && stops before it otherwise. All
        // differences are counted, but only the first five are printed.
        if (fast != literal && failures++ < 5) ADD_FAILURE() << name << ": " << text << " gives " << fast << " and " << literal;
      }
    }
  } comparer;
  Walk(result.tree.nodes, [&](Node* node, int64_t) {
    if (node != nullptr) node->VisitTextFields(comparer);
  });
  EXPECT_EQ(comparer.failures, 0);
  EXPECT_GT(comparer.fields, 500000);
  // Without any changed field, the two ways could agree merely because neither did anything.
  EXPECT_GT(comparer.changed, 0);
  std::cout << comparer.fields << " field markings compared, " << comparer.changed << " changed\n";
}

// Runs the built tool on the whole amalgamation and looks for fixed lines in its report. The
// expected figures belong to this corpus file, so another SQLite source or another clang dump can
// change them.
TEST(Astcheck, TreeReportOnSqlite) {
  REQUIRE_SQLITE();
  base::ProcessResult run = base::Run({ASTCHECK_PATH, "-tree", "-j", "8", SqlitePath()}, base::StderrMode::Capture);
  EXPECT_EQ(run.exit_code, 0) << run.stdout_text << run.stderr_text;
  const std::string& out = run.stdout_text;
  std::cout << out;
  for (std::string_view want : {"tree: 1 top-level entries, the first a TranslationUnitDecl\n",
                                " 0 unreadable lines of known words\n", "skipped value: lines: 144\n",
                                "floating literals: 89 repaired, 0 not found\n",
                                "left out, unknown attribute and type words: NoSanitizeAttr "}) {
    EXPECT_NE(out.find(want), std::string::npos) << want;
  }
  // Only these words give AST errors.
  size_t errors = out.find("AST errors: ");
  // The position is asserted because the substring below starts there. The line is cut at its line
  // feed, so words elsewhere in the report can't satisfy the checks.
  ASSERT_NE(errors, std::string::npos);
  std::string line = out.substr(errors, out.find('\n', errors) - errors);
  // The report lists the words in sorted order, joined by a comma and a space. The first therefore
  // follows the opening bracket and the others follow a comma.
  EXPECT_NE(line.find("(AtomicExpr "), std::string::npos) << line;
  EXPECT_NE(line.find(", AttributedStmt "), std::string::npos) << line;
  EXPECT_NE(line.find(", FallThroughAttr "), std::string::npos) << line;
  EXPECT_NE(line.find(", NoSanitizeAttr "), std::string::npos) << line;
  // Three commas separate four words, so together with the four checks above this rules out a
  // fifth.
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 3) << line;
}

// Checks the three exit statuses: 0 for a report or benchmark that was made, 1 for an empty tree,
// 2 for arguments the tool can't use.
TEST(Astcheck, TreeModeExitStatus) {
  auto [dir, dir_err] = base::TempDir::Make("astcheck-test");
  ASSERT_FALSE(dir_err);
  const std::string broken = dir.Path() + "/broken.dump";
  ASSERT_FALSE(base::WriteFile(broken, "TranslationUnitDecl oops\n`-FunctionDecl 0x1\n"));
  const std::string testdata = ZOLV_AST_TESTDATA;
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string output;
  };
  // A .dump input is read as it stands, with no preprocessed source, which is why its literals are
  // "not run" and why -bench rejects it. The -j 0 case gives 2 rather than the 1 that the same
  // broken file gives otherwise.
  const Case cases[] = {
      {{"-tree", testdata + "/tree.c"}, 0, "floating literals: 2 repaired, 0 not found\n"},
      {{"-tree", "-j", "3", testdata + "/records.c.dump"}, 0, "floating literals: not run"},
      {{"-tree", broken}, 1, "tree: empty\n"},
      {{"-j", "0", broken}, 2, ""},
      {{"-bench", "x", testdata + "/tree.c"}, 2, ""},
      {{"-bench", "1", testdata + "/records.c.dump"}, 2, ""},
      {{"-bench", "1", "-j", "2", testdata + "/tree.c"}, 0, "reading at -j 2: "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {ASTCHECK_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    base::ProcessResult run = base::Run(argv, base::StderrMode::Capture);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.stdout_text << run.stderr_text;
    // The expected output only has to occur somewhere in stdout, so the rest of the report is free
    // to change.
    EXPECT_NE(run.stdout_text.find(c.output), std::string::npos) << run.stdout_text;
  }
}

// The first two texts give the word between the first backquote and the next space. The third has
// no backquote and is recognised by its phrase.
TEST(Astcheck, ErrorWords) {
  EXPECT_EQ(astcheck::ErrorWord("/* AST Error :\nunknown node type: `AtomicExpr 0x1 <col:1>`\n*/"), "AtomicExpr");
  EXPECT_EQ(astcheck::ErrorWord("/* AST Error :\ncannot parse line: `FunctionDecl bad`. x\n*/"), "FunctionDecl");
  EXPECT_EQ(astcheck::ErrorWord("/* AST Error :\ncould not read exact floating literal: x\n*/"), "floating literal");
}

}  // namespace
