/*
 * Checks how the text of a clang AST dump becomes a tree: lines are split into runs, converted to
 * a flat list of treeNode entries, given complete positions, nested by depth, and then floating
 * literals are repaired from source snippets. Some tests drive the whole chain through
 * FromLinesToTree with a StubSnippets source, and others call a single step on small tables or
 * hand-built entries. A null Node* in a child list or among the top-level nodes stands for an
 * empty place, so position in the list carries meaning. Nesting writes children into the records
 * themselves, so a list of entries can be nested just once. The nodes belong to an arena, which
 * has to outlive the pointers taken from it.
 */
#include "zolv/tree_building.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "base/file.h"
#include "base/process.h"
#include "base/tempdir.h"
#include "golang/fmt/fmt.h"
#include "zolv/ast/parse.h"
#include "zolv/ast/tree.h"
#include "zolv/keywords.h"

namespace zolv {
namespace {

using ast::Kind;
using ast::Node;

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(ZOLV_AST_TESTDATA) + "/" + name, std::ios::binary);
  // Throwing rather than asserting works here because gtest's fatal assertions need a function
  // returning void; gtest reports the exception as a failure of the running test.
  if (!in) throw std::runtime_error("missing fixture " + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Snippets by (file, line, column); any other request fails.
class StubSnippets final : public ast::SnippetSource {
 public:
  std::map<std::tuple<std::string, int, int>, std::string> texts;
  base::Result<std::string> GetSnippet(std::string_view file, int line, int lineEnd, int col,
                                       int) const override {
    // A non-zero lineEnd replaces line in the key, so a literal is looked up by the line it ends
    // on. The remaining parameter, the end column, is ignored.
    auto found = texts.find({std::string(file), lineEnd == 0 ? line : lineEnd, col});
    // This text surfaces in the repair error, "could not read exact floating literal: snippet is
    // not found", which a test below compares in full.
    if (found == texts.end()) return {"", base::Error("snippet is not found")};
    return {found->second, base::Error()};
  }
};

std::vector<std::string> ErrorTexts(const std::vector<base::Error>& errs) {
  std::vector<std::string> texts;
  for (const base::Error& err : errs) texts.push_back(err.Text());
  return texts;
}

// Each entry in pre-order with its depth: "%#v" of the record (positions
// included, children as placeholders), or "<empty>".
std::string Render(const std::vector<Node*>& top) {
  std::string out;
  std::vector<std::pair<Node*, int>> stack;
  // The stack pops from the back, so siblings are pushed last to first to come out in order. Using
  // a vector instead of recursion keeps the depth of the tree off the call stack.
  for (auto it = top.rbegin(); it != top.rend(); ++it) stack.emplace_back(*it, 0);
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    out += std::to_string(depth) + " ";
    // A null entry still prints its depth, so a lost empty place changes the text just as a lost
    // node would.
    if (node == nullptr) {
      out += "<empty>\n";
      continue;
    }
    out += golang::fmt::Sprintf("%#v", node) + "\n";
    const std::vector<Node*>& children = node->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, depth + 1);
  }
  return out;
}

std::vector<Kind> KindsOf(Node* node) {
  std::vector<Kind> kinds;
  // ZolvErrorNode serves as the marker for a null child, so a whole child layout can be compared
  // as one vector of kinds, empty places included.
  for (Node* child : node->Children()) kinds.push_back(child == nullptr ? Kind::ZolvErrorNode : child->kind());
  return kinds;
}

// The first node of `kind` under `root` for which `match` holds.
template <class T>
T* Find(Node* root, std::function<bool(T*)> match = nullptr) {
  // The cast below is sound because GetAllNodesOfType has already restricted the nodes to
  // T::kKind. Without a match function the first of them is returned, and with no hit the result
  // is null, which callers assert on before use.
  for (Node* node : ast::GetAllNodesOfType(root, T::kKind)) {
    if (!match || match(static_cast<T*>(node))) return static_cast<T*>(node);
  }
  return nullptr;
}

TEST(SplitRuns, RunCountsAndCoverage) {
  // For the same 520702 lines the number of runs depends on the processor count: one processor
  // still gives 2, while 15 give 256. The expected counts are powers of two, as repeated halving
  // yields.
  const std::pair<int, size_t> counts[] = {{1, 2}, {2, 2}, {4, 4}, {8, 16}, {15, 256}};
  for (auto [processors, want] : counts) {
    std::vector<LineRun> runs = SplitRuns(520702, processors);
    EXPECT_EQ(runs.size(), want) << processors << " processors";
    size_t at = 0;
    for (const LineRun& run : runs) {
      // Each run has to start where the previous one ended, so together with the final check on
      // the total no line is lost or converted twice. An empty run is allowed.
      EXPECT_EQ(run.begin, at);
      EXPECT_GE(run.end, run.begin);
      at = run.end;
    }
    EXPECT_EQ(at, 520702u);
  }
  // Midpoints round down, so the later half takes the odd line: 10 lines split into 0-5 and 5-10,
  // then 0-5 at 2 and 5-10 at 7.
  EXPECT_EQ(SplitRuns(10, 4), (std::vector<LineRun>{{0, 2}, {2, 5}, {5, 7}, {7, 10}}));
}

TEST(SplitRuns, SmallInputs) {
  // Even no lines at all give two runs, both empty, and one line gives an empty run followed by a
  // run of one. Code that handles a run must therefore accept begin equal to end.
  EXPECT_EQ(SplitRuns(0, 15), (std::vector<LineRun>{{0, 0}, {0, 0}}));
  EXPECT_EQ(SplitRuns(1, 15), (std::vector<LineRun>{{0, 0}, {0, 1}}));
  EXPECT_EQ(SplitRuns(3, 15), (std::vector<LineRun>{{0, 1}, {1, 3}}));
  EXPECT_EQ(SplitRuns(5, 15), (std::vector<LineRun>{{0, 2}, {2, 5}}));
  // Halves of 13 lines meet their budget of 13 and are split again.
  EXPECT_EQ(SplitRuns(26, 15), (std::vector<LineRun>{{0, 6}, {6, 13}, {13, 19}, {19, 26}}));
}

TEST(NumCPU, CountsTheAffinityMask) {
  EXPECT_GE(NumCPU(), 1);
  // On a thread bound to one CPU the count is 1, whatever the machine has.
  std::thread bound([] {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
    // The lowest CPU already in the mask is chosen, because CPU 0 may be outside the set this
    // process is allowed to use and binding to it would then fail. A running thread has at least
    // one CPU in its mask, so the search ends.
    int first = 0;
    while (!CPU_ISSET(first, &set)) ++first;
    CPU_ZERO(&set);
    CPU_SET(first, &set);
    ASSERT_EQ(sched_setaffinity(0, sizeof(set), &set), 0);
    EXPECT_EQ(NumCPU(), 1);
  });
  // The thread must be joined before it goes out of scope, since destroying a joinable std::thread
  // terminates the program.
  bound.join();
}

TEST(ConvertLines, Table) {
  struct Case {
    std::string_view line;
    // False for blank lines and for "..." lines, which give no entry at all; kind, indent and text
    // are then not compared.
    bool entry;
    EntryKind kind;
    // The depth is half the width of the tree prefix, rounded down: "| |-" is four characters and
    // gives 2, "|  " is three and gives 1.
    int64_t indent;
    std::string_view text;
    std::string_view error;  // the start of the error, or empty
  };
  // The kinds differ in what nesting later does with them. An unknown attribute such as
  // SectionAttr is kLeftOut and disappears, while an unknown statement or a known word that fails
  // to parse is kUnreadable and keeps an empty place among its siblings. Both report an error;
  // kSkipped lines vanish without one.
  const Case cases[] = {
      {"", false, EntryKind::kNode, 0, "", ""},
      {" \t ", false, EntryKind::kNode, 0, "", ""},
      {"| |-<<<NULL>>>", true, EntryKind::kNullStatement, 2, "NullStmt", ""},
      {"|  IntegerLiteral 0x1 <col:3> 'int' 7", true, EntryKind::kNode, 1, "IntegerLiteral 0x1 <col:3> 'int' 7", ""},
      {"| `-...", false, EntryKind::kNode, 0, "", ""},
      {"| |-value: Int 5", true, EntryKind::kSkipped, 2, "value: Int 5", ""},
      {"|-SectionAttr 0x2 <col:16, col:28> section \".s\"", true, EntryKind::kLeftOut, 1,
       "SectionAttr 0x2 <col:16, col:28> section \".s\"", "unknown node type: `SectionAttr"},
      {"  `-AttributedStmt 0x3 <line:27:7, col:35>", true, EntryKind::kUnreadable, 2,
       "AttributedStmt 0x3 <line:27:7, col:35>", "unknown node type: `AttributedStmt"},
      {"`-IntegerLiteral oops", true, EntryKind::kUnreadable, 1, "IntegerLiteral oops",
       "cannot parse line: `IntegerLiteral oops`."},
      {"NullStmt 0x4 <col:10>", true, EntryKind::kNullStatement, 0, "NullStmt 0x4 <col:10>", ""},
      // C++ bookkeeping: no error, whatever follows the word.
      {"| |-DefinitionData pass_in_registers aggregate standard_layout trivially_copyable pod trivial literal", true,
       EntryKind::kSkipped, 2, "DefinitionData pass_in_registers aggregate standard_layout trivially_copyable pod trivial literal",
       ""},
      {"| | |-MoveConstructor", true, EntryKind::kSkipped, 3, "MoveConstructor", ""},
      {"| | `-Destructor simple irrelevant trivial needs_implicit", true, EntryKind::kSkipped, 3,
       "Destructor simple irrelevant trivial needs_implicit", ""},
      {"| |-CXXCtorInitializer Field 0x5 'v' 'int'", true, EntryKind::kSkipped, 2, "CXXCtorInitializer Field 0x5 'v' 'int'",
       ""},
      {"| | |-Overrides: [ 0x6 V::~V 'void ()' ]", true, EntryKind::kSkipped, 3, "Overrides: [ 0x6 V::~V 'void ()' ]", ""},
      {"|-UsingShadowDecl 0x7 <col:11> col:11 implicit Function 0x8 'printf' 'int (const char *, ...)'", true,
       EntryKind::kSkipped, 1, "UsingShadowDecl 0x7 <col:11> col:11 implicit Function 0x8 'printf' 'int (const char *, ...)'",
       ""},
      // A word that only begins like one is read as usual.
      {"|-DefinitionDataX 0x9", true, EntryKind::kUnreadable, 1, "DefinitionDataX 0x9", "unknown node type: `DefinitionDataX"},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> lines = {c.line};
    ConvertedLines converted = convertLinesToNodes(lines, 7);
    ASSERT_EQ(converted.nodes.size(), c.entry ? 1u : 0u) << c.line;
    ASSERT_EQ(converted.errs.size(), c.error.empty() ? 0u : 1u) << c.line;
    if (!c.error.empty()) {
      EXPECT_TRUE(converted.errs[0].Text().starts_with(c.error)) << converted.errs[0].Text();
    }
    // Lines without an entry stop here, before nodes[0] would be read from an empty vector.
    if (!c.entry) continue;
    const treeNode& entry = converted.nodes[0];
    EXPECT_EQ(entry.kind, c.kind) << c.line;
    EXPECT_EQ(entry.indent, c.indent) << c.line;
    EXPECT_EQ(entry.text, c.text) << c.line;
    EXPECT_EQ(entry.line, 7) << c.line;
    // A parsed record exists just for kNode. Null statements, skipped, left-out and unreadable
    // lines all carry a null node, and kind tells them apart.
    EXPECT_EQ(entry.node != nullptr, c.kind == EntryKind::kNode) << c.line;
  }
}

TEST(ConvertLines, NullStatementLocationsSurviveTheRewrite) {
  std::vector<std::string_view> lines = {"|-<<<NULL>>>", "`-NullStmt 0x4 <line:3:10>"};
  ConvertedLines converted = convertLinesToNodes(lines);
  ASSERT_EQ(converted.nodes.size(), 2u);
  EXPECT_FALSE(converted.nodes[0].locations.has_range);
  EXPECT_TRUE(converted.nodes[1].locations.has_range);
  EXPECT_EQ(converted.nodes[1].locations.begin.line, 3);
}

// The tree of tree.c's dump, with its two literals found by a stub.
struct FixtureTree {
  // The views in lines point into this string, so it has to be declared, and thereby initialised,
  // before them and must stay unchanged while they are used.
  std::string dump = ReadFixture("tree.c.dump");
  std::vector<std::string_view> lines = SplitLines(dump);
  TreeResult result;
  Node* root = nullptr;

  FixtureTree() {
    StubSnippets snippets;
    // The snippet runs on past the literal, "1.5};", so the repair has to take the number at the
    // front and ignore the rest.
    snippets.texts[{"tree.c", 20, 25}] = "1.5};";
    snippets.texts[{"tree.c", 43, 12}] = "0.1234567891;";
    result = FromLinesToTree(false, lines, snippets, {.processors = 4});
    // An empty tree leaves root null, which the test asserts against before it searches.
    if (!result.tree.nodes.empty()) root = result.tree.nodes.front();
  }

  ast::FunctionDecl* Function(std::string_view name) {
    return Find<ast::FunctionDecl>(root, [&](ast::FunctionDecl* f) { return f->Name == name; });
  }
};

TEST(Nesting, ClangLayoutsOfARealDump) {
  FixtureTree fixture;
  ASSERT_NE(fixture.root, nullptr);
  EXPECT_EQ(fixture.result.tree.nodes.size(), 1u);
  EXPECT_EQ(fixture.root->kind(), Kind::TranslationUnitDecl);

  // A documentation comment is left out with its paragraphs.
  ast::FunctionDecl* add_one = fixture.Function("add_one");
  ASSERT_NE(add_one, nullptr);
  // KindsOf compares the complete child list, so this also fails if the comment leaves an empty
  // place behind instead of vanishing.
  EXPECT_EQ(KindsOf(add_one), (std::vector<Kind>{Kind::ParmVarDecl, Kind::CompoundStmt}));
  EXPECT_TRUE(ast::GetAllNodesOfType(fixture.root, Kind::FullComment).empty());
  EXPECT_TRUE(ast::GetAllNodesOfType(fixture.root, Kind::TextComment).empty());

  // PackedAttr and AlignedAttr go; the inherited NoInlineAttr after the body stays.
  auto* packed = Find<ast::RecordDecl>(fixture.root, [](ast::RecordDecl* r) { return r->Name == "packed_s"; });
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(KindsOf(packed), (std::vector<Kind>{Kind::FieldDecl, Kind::FieldDecl}));
  auto* aligned_field = Find<ast::FieldDecl>(fixture.root, [](ast::FieldDecl* f) { return f->Name == "a"; });
  ASSERT_NE(aligned_field, nullptr);
  EXPECT_TRUE(aligned_field->ChildNodes.empty());
  // The name alone can match more than one declaration of the function. Requiring two children
  // selects the one that has a body and the inherited attribute.
  auto* later = Find<ast::FunctionDecl>(
      fixture.root, [](ast::FunctionDecl* f) { return f->Name == "later" && f->ChildNodes.size() == 2; });
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(KindsOf(later), (std::vector<Kind>{Kind::CompoundStmt, Kind::NoInlineAttr}));

  // An enumerator's value: one ConstantExpr with one child; the value: line is skipped.
  auto* red = Find<ast::EnumConstantDecl>(fixture.root, [](ast::EnumConstantDecl* e) { return e->Name == "RED"; });
  ASSERT_NE(red, nullptr);
  ASSERT_EQ(KindsOf(red), (std::vector<Kind>{Kind::ConstantExpr}));
  EXPECT_EQ(KindsOf(red->ChildNodes[0]), (std::vector<Kind>{Kind::IntegerLiteral}));

  // A variable with an unknown attribute: the attribute is left out.
  auto* v = Find<ast::VarDecl>(fixture.root, [](ast::VarDecl* d) { return d->Name == "v"; });
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->ChildNodes.empty());

  // The filler comes first in an initializer list.
  auto* list = Find<ast::InitListExpr>(fixture.root);
  // No match function is given, so this is the first InitListExpr found in the tree.
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(KindsOf(list), (std::vector<Kind>{Kind::ArrayFiller, Kind::ImplicitValueInitExpr,
                                              Kind::ImplicitValueInitExpr, Kind::FloatingLiteral}));

  // Statements keep clang's child layouts; empty entries keep their places.
  constexpr Kind kEmpty = Kind::ZolvErrorNode;
  auto* for_stmt = Find<ast::ForStmt>(fixture.root);
  ASSERT_NE(for_stmt, nullptr);
  // A for statement has five fixed places: initialiser, condition variable, condition, increment
  // and body. Here three are <<<NULL>>>. Dropping them would move the BreakStmt into the place of
  // the condition variable.
  EXPECT_EQ(KindsOf(for_stmt), (std::vector<Kind>{Kind::DeclStmt, kEmpty, kEmpty, kEmpty, Kind::BreakStmt}));
  auto* switch_stmt = Find<ast::SwitchStmt>(fixture.root);
  ASSERT_NE(switch_stmt, nullptr);
  ASSERT_EQ(KindsOf(switch_stmt), (std::vector<Kind>{Kind::ImplicitCastExpr, Kind::CompoundStmt}));
  // The fall-through AttributedStmt is an empty entry between the cases.
  EXPECT_EQ(KindsOf(switch_stmt->ChildNodes[1]), (std::vector<Kind>{Kind::CaseStmt, kEmpty, Kind::CaseStmt}));
  EXPECT_EQ(KindsOf(switch_stmt->ChildNodes[1]->Children()[0]),
            (std::vector<Kind>{Kind::ConstantExpr, Kind::UnaryOperator}));
  auto* if_stmt = Find<ast::IfStmt>(fixture.root);
  ASSERT_NE(if_stmt, nullptr);
  // The empty second place is the then-branch, a bare semicolon in the dump. If it were removed,
  // the else branch, an IfStmt, would be read as the then-branch.
  EXPECT_EQ(KindsOf(if_stmt), (std::vector<Kind>{Kind::ImplicitCastExpr, kEmpty, Kind::IfStmt}));
  EXPECT_EQ(KindsOf(if_stmt->ChildNodes[2]),
            (std::vector<Kind>{Kind::BinaryOperator, Kind::BinaryOperator, Kind::BinaryOperator}));
  auto* while_stmt = Find<ast::WhileStmt>(fixture.root);
  ASSERT_NE(while_stmt, nullptr);
  EXPECT_EQ(KindsOf(while_stmt), (std::vector<Kind>{Kind::ImplicitCastExpr, Kind::UnaryOperator}));
  auto* do_stmt = Find<ast::DoStmt>(fixture.root);
  ASSERT_NE(do_stmt, nullptr);
  EXPECT_EQ(KindsOf(do_stmt), (std::vector<Kind>{Kind::UnaryOperator, Kind::BinaryOperator}));

  // The errors: the unknown words, in line order, nothing else.
  std::vector<std::string> errors = ErrorTexts(fixture.result.errs);
  // Conversion reports errors before nesting decides what to keep. FallThroughAttr is therefore
  // listed although it lies below the AttributedStmt, whose whole subtree is dropped. PackedAttr
  // and AlignedAttr are known words, so they are left out without an error.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "/* AST Error :\nunknown node type: `SectionAttr 0x3e1416d8 <col:16, col:28> section \".s\"`\n*/");
  EXPECT_EQ(errors[1], "/* AST Error :\nunknown node type: `AttributedStmt 0x3e1575a8 <line:27:7, col:35>`\n*/");
  EXPECT_EQ(errors[2], "/* AST Error :\nunknown node type: `FallThroughAttr 0x3e157580 <col:22>`\n*/");

  // Positions are complete, and both literals were repaired.
  auto* d = Find<ast::VarDecl>(fixture.root, [](ast::VarDecl* var) { return var->Name == "d"; });
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Pos.File, "tree.c");
  EXPECT_EQ(d->Pos.Line, 43);
  std::vector<Node*> literals = ast::GetAllNodesOfType(fixture.root, Kind::FloatingLiteral);
  ASSERT_EQ(literals.size(), 2u);
  EXPECT_EQ(ast::As<ast::FloatingLiteral>(literals[0])->Value, 1.5);
  // This is the check that proves the repair: the dump prints six decimals, too few for
  // 0.1234567891, whereas 1.5 would be exact even unrepaired.
  EXPECT_EQ(ast::As<ast::FloatingLiteral>(literals[1])->Value, 0.1234567891);
  // What nesting kept as empty entries and left out.
  const NestingSummary& summary = fixture.result.summary;
  EXPECT_EQ(summary.null_statements, 4);  // three <<<NULL>>> and the empty then-branch
  EXPECT_EQ(summary.unreadable, 1);       // the AttributedStmt
  EXPECT_EQ(summary.skipped_values, 2);
  std::map<std::string, std::pair<int64_t, int64_t>> left_out;
  for (const auto& [word, counts] : summary.left_out) left_out[word] = {counts.subtrees, counts.lines};
  // The pairs are subtrees and lines, with the head line included: one AlignedAttr with three
  // lines below it gives {1, 4}. FallThroughAttr is absent because it went with the unreadable
  // AttributedStmt and is not counted a second time.
  EXPECT_EQ(left_out, (std::map<std::string, std::pair<int64_t, int64_t>>{
                          {"AlignedAttr", {1, 4}}, {"FullComment", {1, 7}}, {"PackedAttr", {1, 1}}, {"SectionAttr", {1, 1}}}));
  // Comments left out still had their positions completed (the records are kept in the arena).
  EXPECT_GT(fixture.result.tree.arena.Size(), 100u);
}

// Each case feeds a malformed or unusual dump and compares the resulting shape and the beginnings
// of the errors. Lines below an unreadable or null entry are dropped, whereas lines below a
// missing level or a "..." line move up to the nearest shallower entry.
TEST(Nesting, BadShapesAndFailures) {
  struct Case {
    std::string name;
    std::vector<std::string_view> lines;
    std::string tree;                 // the top-level entries and their children, by Render's depth and kind
    std::vector<std::string> errors;  // starts of the error texts
  };
  // Two cases deserve care. An unreadable first root empties the whole result, even the valid root
  // after it, although an unreadable later root is just an empty entry. An implicit constructor is
  // left out inside its record with its subtree, but the same declaration at depth 0 is kept.
  // Lines before the first one at depth 0 are reported once as a group: two are dropped and one
  // error names the first.
  const Case cases[] = {
      {"an unreadable line drops its subtree",
       {"CompoundStmt 0x1 <line:1:1, col:9>", "|-IntegerLiteral oops", "| `-IntegerLiteral 0x2 <col:3> 'int' 1",
        "`-BreakStmt 0x3 <col:5>"},
       "0 CompoundStmt\n1 <empty>\n1 BreakStmt\n",
       {"/* AST Error :\ncannot parse line: `IntegerLiteral oops`."}},
      {"a skipped level attaches to the nearest shallower entry",
       {"CompoundStmt 0x1 <line:1:1, col:9>", "|   `-BreakStmt 0x2 <col:3>", "`-ContinueStmt 0x3 <col:5>"},
       "0 CompoundStmt\n1 BreakStmt\n1 ContinueStmt\n",
       {}},
      {"a value: line is skipped with the lines below it, without an error",
       {"ConstantExpr 0x1 <line:1:1> 'int'", "|-value: Struct", "| `-value: Int 1", "`-IntegerLiteral 0x2 <col:1> 'int' 1"},
       "0 ConstantExpr\n1 IntegerLiteral\n",
       {}},
      {"lines after a skipped ... attach to the entry above it",
       {"CompoundStmt 0x1 <line:1:1, col:9>", "|-...", "| `-BreakStmt 0x2 <col:3>"},
       "0 CompoundStmt\n1 BreakStmt\n",
       {}},
      {"a first line deeper than 0 is dropped and reported",
       {"| `-BreakStmt 0x2 <line:1:3>", "|   `-BreakStmt 0x3 <col:3>", "CompoundStmt 0x1 <line:1:1, col:9>"},
       "0 CompoundStmt\n",
       {"/* AST Error :\ndump line 1 at depth 2 has no parent line: `BreakStmt 0x2 <line:1:3>`\n*/"}},
      {"null statements are empty entries without children",
       {"CompoundStmt 0x1 <line:1:1, col:9>", "|-NullStmt 0x2 <col:3>", "| `-BreakStmt 0x3 <col:3>",
        "`-<<<NULL>>>"},
       "0 CompoundStmt\n1 <empty>\n1 <empty>\n",
       {}},
      {"an unreadable root line gives an empty tree",
       {"TranslationUnitDecl oops", "`-FunctionDecl bad", "TranslationUnitDecl 0x1 <<invalid sloc>> <invalid sloc>"},
       "",
       {"/* AST Error :\ncannot parse line: `TranslationUnitDecl oops`.",
        "/* AST Error :\ncannot parse line: `FunctionDecl bad`."}},
      {"no line at depth 0 gives an empty tree", {"", "...", "  "}, "", {}},
      {"a C++ record's implicit declaration of its own name is left out, of another name kept",
       {"CXXRecordDecl 0x1 <t.cpp:1:1, col:20> col:8 struct P definition",
        "|-CXXRecordDecl 0x2 <col:1, col:8> col:8 implicit struct P",
        "|-CXXRecordDecl 0x3 <col:1, col:8> col:8 implicit struct Q",
        "|-CXXConstructorDecl 0x4 <col:8> col:8 implicit used P 'void () throw()' inline default trivial",
        "| `-CompoundStmt 0x5 <col:8>",
        "`-FieldDecl 0x6 <col:12, col:16> col:16 x 'int'",
        "CXXConstructorDecl 0x7 <line:2:1> col:1 implicit P 'void ()'"},
       "0 CXXRecordDecl\n1 CXXRecordDecl\n1 FieldDecl\n0 CXXConstructorDecl\n",
       {}},
  };
  for (const Case& c : cases) {
    StubSnippets snippets;
    TreeResult result = FromLinesToTree(false, c.lines, snippets, {.processors = 2});
    // Each rendered record reduced to its kind.
    std::string kinds;
    std::istringstream rendered(Render(result.tree.nodes));
    for (std::string line; std::getline(rendered, line);) {
      // The first blank ends the depth, so "1 &ast.BreakStmt{...}" is cut down to "1 BreakStmt",
      // while "1 <empty>" passes through unchanged.
      size_t blank = line.find(' ');
      std::string entry = line.substr(blank + 1);
      if (entry.starts_with("&ast.")) entry = entry.substr(5, entry.find('{') - 5);
      kinds += line.substr(0, blank) + " " + entry + "\n";
    }
    EXPECT_EQ(kinds, c.tree) << c.name;
    std::vector<std::string> errors = ErrorTexts(result.errs);
    // The counts have to agree before the loop below indexes both lists, and equal counts also
    // rule out additional errors.
    ASSERT_EQ(errors.size(), c.errors.size()) << c.name;
    for (size_t i = 0; i < errors.size(); ++i) {
      EXPECT_TRUE(errors[i].starts_with(c.errors[i])) << c.name << ": " << errors[i];
    }
  }
}

TEST(Nesting, OnlyTheFirstTopLevelEntryIsRepairedAndItsErrorsComeLast) {
  std::vector<std::string_view> lines = {
      "TranslationUnitDecl 0x1 <<invalid sloc>> <invalid sloc>",
      "|-FloatingLiteral 0x2 <a.c:1:5> 'double' 1.000000e+00",
      "|-FloatingLiteral 0x3 <line:2:5> 'double' 2.000000e+00",
      "`-Oops 0x4",
      "TranslationUnitDecl 0x5 <<invalid sloc>> <invalid sloc>",
      "`-FloatingLiteral 0x6 <line:3:5> 'double' 3.000000e+00",
      "Oops 0x7",
  };
  StubSnippets snippets;
  snippets.texts[{"a.c", 1, 5}] = "1.25";
  snippets.texts[{"a.c", 3, 5}] = "3.25";
  TreeResult result = FromLinesToTree(false, lines, snippets, {.processors = 8});
  // The unreadable last line is an empty third entry.
  ASSERT_EQ(result.tree.nodes.size(), 3u);
  EXPECT_EQ(result.tree.nodes[2], nullptr);
  std::vector<Node*> first = ast::GetAllNodesOfType(result.tree.nodes[0], Kind::FloatingLiteral);
  std::vector<Node*> second = ast::GetAllNodesOfType(result.tree.nodes[1], Kind::FloatingLiteral);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(ast::As<ast::FloatingLiteral>(first[0])->Value, 1.25);
  EXPECT_EQ(ast::As<ast::FloatingLiteral>(first[1])->Value, 2.0);
  EXPECT_EQ(ast::As<ast::FloatingLiteral>(second[0])->Value, 3.0);
  // Conversion errors come first, in line order and across both top-level entries, followed by
  // those of the repair. This order must not depend on the eight processors.
  EXPECT_EQ(ErrorTexts(result.errs),
            (std::vector<std::string>{
                "/* AST Error :\nunknown node type: `Oops 0x4`\n*/",
                "/* AST Error :\nunknown node type: `Oops 0x7`\n*/",
                "/* AST Error :\ncould not read exact floating literal: snippet is not found\n*/",
            }));
}

TEST(Nesting, VerboseWritesBothProgressLines) {
  // The empty input has to print both messages as well, so returning early on no lines would break
  // this test.
  for (std::vector<std::string_view> lines :
       {std::vector<std::string_view>{}, std::vector<std::string_view>{"TranslationUnitDecl 0x1 <<invalid sloc>> <invalid sloc>"}}) {
    StubSnippets snippets;
    ::testing::internal::CaptureStdout();
    TreeResult result = FromLinesToTree(true, lines, snippets);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Converting to nodes...\nBuilding tree...\n");
    EXPECT_EQ(result.tree.nodes.size(), lines.size());
  }
}

// Nesting by sections (a head at the depth, the deeper entries after it as its
// children, nested one level deeper), recursive, as a reference for
// small inputs.
std::vector<Node*> ReferenceNesting(std::span<const treeNode> nodes, int64_t depth) {
  std::vector<Node*> out;
  size_t i = 0;
  while (i < nodes.size() && nodes[i].indent != depth) ++i;  // no parent: dropped
  while (i < nodes.size()) {
    size_t end = i + 1;
    while (end < nodes.size() && nodes[end].indent != depth) ++end;
    const treeNode& head = nodes[i];
    // The recursion runs for heads that are left out too, but its result then hangs from a record
    // that never reaches the output.
    std::vector<Node*> children = ReferenceNesting(nodes.subspan(i + 1, end - i - 1), depth + 1);
    bool left_out = head.kind == EntryKind::kSkipped || head.kind == EntryKind::kLeftOut ||
                    (head.kind == EntryKind::kNode && IsLeftOutKind(head.node->kind()));
    if (!left_out) {
      // A head without a record loses its children and still puts a null in the list, which is how
      // null statements and unreadable lines keep their place.
      if (head.node != nullptr) {
        for (Node* child : children) head.node->AddChild(child);
      }
      out.push_back(head.node);
    }
    i = end;
  }
  return out;
}

TEST(Nesting, MatchesTheSectionAlgorithmOnWellFormedInput) {
  // The fixed seed makes a failing round repeatable; the sequence of mt19937 is set by the C++
  // standard and the plain remainder adds nothing that varies by library.
  std::mt19937 random(20240607);
  for (int round = 0; round < 300; ++round) {
    const int count = static_cast<int>(random() % 40);
    std::vector<int64_t> depths;
    std::vector<int> marks;
    for (int i = 0; i < count; ++i) {
      int64_t previous = i == 0 ? -1 : depths.back();
      // An entry may be at most one level deeper than the one before it: after depth 3 the range
      // is 0 to 4. The first entry uses -1 as its predecessor, so the remainder is taken by 1 and
      // the depth is 0. No entry then lacks a parent, which is why no errors are expected.
      depths.push_back(static_cast<int64_t>(random() % static_cast<unsigned>(previous + 2)));
      marks.push_back(static_cast<int>(random() % 10));
    }
    // Builds the entries afresh: nesting adds children to the records.
    auto make = [&](ast::Arena& arena) {
      std::vector<treeNode> entries;
      for (int i = 0; i < count; ++i) {
        treeNode entry;
        entry.indent = depths[i];
        entry.line = i;
        switch (marks[i]) {
          case 0: entry.kind = EntryKind::kNullStatement; break;
          case 1: entry.kind = EntryKind::kUnreadable; break;
          case 2: entry.kind = EntryKind::kSkipped; break;
          case 3: entry.kind = EntryKind::kLeftOut; break;
          case 4: entry.node = arena.New<ast::FullComment>(); break;
          case 5: entry.node = arena.New<ast::PackedAttr>(); break;
          default: {
            auto* node = arena.New<ast::CompoundStmt>();
            // Distinct addresses let Render tell one CompoundStmt from another, so exchanged
            // siblings are noticed and not just a wrong shape.
            node->Addr = static_cast<ast::Address>(i + 1);
            entry.node = node;
          }
        }
        entries.push_back(entry);
      }
      return entries;
    };
    ast::Arena ours_arena;
    ast::Arena reference_arena;
    std::vector<treeNode> ours = make(ours_arena);
    std::vector<treeNode> reference = make(reference_arena);
    // Calling buildTree directly leaves out the rule of FromLinesToTree that an unreadable first
    // root empties the tree: a leading null is expected to stay here.
    NestedNodes nested = buildTree(ours);
    EXPECT_TRUE(nested.errs.empty());
    ASSERT_EQ(Render(nested.nodes), Render(ReferenceNesting(reference, 0))) << "round " << round;
  }
}

// The canonical rendering and the error texts of a run.
std::string Outcome(std::span<const std::string_view> lines, int processors) {
  // The stub holds no snippets, so literals in the first tree yield repair errors, and their order
  // is part of what is compared between processor counts.
  StubSnippets snippets;
  TreeResult result = FromLinesToTree(false, lines, snippets, {.processors = processors});
  std::string out = Render(result.tree.nodes);
  for (const base::Error& err : result.errs) out += err.Text() + "\n";
  return out;
}

TEST(ThreadIndependence, SmallInputsAtEveryProcessorCount) {
  std::string dump = ReadFixture("tree.c.dump");
  std::vector<std::string_view> all = SplitLines(dump);
  // Start in the middle of the dump too, where lines have no parent.
  for (size_t start : {size_t{0}, all.size() / 2}) {
    for (size_t n = 0; n <= 40 && start + n <= all.size(); ++n) {
      std::span<const std::string_view> lines(all.data() + start, n);
      const std::string one = Outcome(lines, 1);
      for (int processors : {2, 8, 15}) {
        ASSERT_EQ(Outcome(lines, processors), one) << n << " lines from " << start << ", " << processors;
      }
    }
  }
}

TEST(ThreadIndependence, WholeFixtureDump) {
  // Joining two dumps gives more than one top-level entry, so a run border can also fall in or
  // near the second root.
  std::string dump = ReadFixture("tree.c.dump") + ReadFixture("records.c.dump");
  std::vector<std::string_view> lines = SplitLines(dump);
  const std::string one = Outcome(lines, 1);
  for (int processors : {2, 8, 15, 64}) EXPECT_EQ(Outcome(lines, processors), one) << processors;
}

// A chain of `depth` ParenExprs with a FloatingLiteral at the bottom, built as
// converted entries: a text dump of that depth would be gigabytes.
TEST(Depth, AHundredThousandLevels) {
  constexpr int64_t kDepth = 100000;
  ast::Arena arena;
  std::vector<treeNode> entries;
  entries.reserve(kDepth + 1);
  for (int64_t i = 0; i <= kDepth; ++i) {
    treeNode entry;
    entry.indent = i;
    entry.line = i;
    entry.locations.has_range = true;
    entry.locations.begin.form = ast::Location::Form::Line;
    entry.locations.begin.line = i + 1;
    entry.locations.begin.column = 1;
    if (i < kDepth) {
      auto* paren = arena.New<ast::ParenExpr>();
      paren->Addr = static_cast<ast::Address>(i + 1);
      paren->Type = "len";
      entry.node = paren;
    } else {
      entry.node = arena.New<ast::FloatingLiteral>();
    }
    entries.push_back(entry);
  }
  // Positions are completed on the flat list, in dump order, before nesting. The repair at the end
  // looks literals up by the position written here, so it cannot run without this step.
  completePositions(entries);
  NestedNodes nested = buildTree(entries);
  ASSERT_EQ(nested.nodes.size(), 1u);
  avoidGoKeywords(nested.nodes);
  // "len" is a predeclared name in Go, so it gains an underscore. The entries still point at the
  // same records after nesting, which allows a node halfway down to be checked without walking the
  // tree.
  EXPECT_EQ(ast::As<ast::ParenExpr>(entries[kDepth / 2].node)->Type, "len_");
  EXPECT_EQ(ast::As<ast::ParenExpr>(entries[kDepth / 2].node)->Pos.Line, kDepth / 2 + 1);
  EXPECT_EQ(ast::GetAllNodesOfType(nested.nodes[0], Kind::ParenExpr).size(), static_cast<size_t>(kDepth));
  StubSnippets snippets;
  // None of the locations names a file, so the completed position has "<built-in>" as its file.
  snippets.texts[{"<built-in>", static_cast<int>(kDepth + 1), 1}] = "2.5";
  EXPECT_TRUE(ast::RepairFloatingLiteralsFromSource(nested.nodes[0], snippets).empty());
  EXPECT_EQ(ast::As<ast::FloatingLiteral>(entries.back().node)->Value, 2.5);
}

// Runs clang's dump on `source` (a C text; with `cpp`, C++ read by clang++
// as zolv -cpp runs it) and returns its standard output.
std::string ClangDump(const std::string& source, const std::string& name = "pp.c", bool cpp = false) {
  // The directory object has to stay alive until clang has read the file; the dump is returned as
  // a separate string and does not depend on it.
  auto [dir, dir_err] = base::TempDir::Make("zolv-tree-test");
  if (dir_err) throw std::runtime_error(dir_err.Text());
  const std::string path = dir.Path() + "/" + name;
  if (base::Error err = base::WriteFile(path, source)) throw std::runtime_error(err.Text());
  base::ProcessResult run =
      base::Run({cpp ? "clang++" : "clang", cpp ? "-std=c++98" : "-O0", "-Xclang", "-ast-dump", "-fsyntax-only",
                 "-fno-color-diagnostics", path});
  // Missing output counts as failure, not the exit status, because clang can print a usable dump
  // and still report errors in the source.
  if (run.stdout_text.empty()) throw std::runtime_error("clang: " + run.err.Text() + "\n" + run.stderr_text);
  return run.stdout_text;
}

TEST(Depth, ClangDumpOfAThreeThousandTermSum) {
  std::string source = "int sum(int x) { return x";
  // The loop adds 2999 terms to the first x. Addition groups to the left, so the 2999
  // BinaryOperators are nested inside one another instead of lying side by side.
  for (int i = 1; i < 3000; ++i) source += " + x";
  source += "; }\n";
  std::string dump = ClangDump(source);
  std::vector<std::string_view> lines = SplitLines(dump);
  StubSnippets snippets;
  TreeResult result = FromLinesToTree(false, lines, snippets);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(result.errs.empty()) << result.errs.front().Text();
  ASSERT_EQ(result.tree.nodes.size(), 1u);
  EXPECT_EQ(ast::GetAllNodesOfType(result.tree.nodes[0], Kind::BinaryOperator).size(), 2999u);
  // Nothing is asserted afterwards; the call only has to get through a tree this deep.
  avoidGoKeywords(result.tree.nodes);
}

// clang 14's C++ bookkeeping in a dump made now: a plain struct (a variable
// of it makes clang declare its constructors), a class with access
// specifiers, a class with constructors, a destructor and a method,
// namespaces and the name-lookup declarations. Each word is in the dump, none is in the tree,
// and nothing is an error.
TEST(Nesting, CppBookkeepingOfARealDumpIsLeftOutSilently) {
  const std::string source =
      "struct P { int x; int y; };\n"
      "class C { public: int v; private: int w; protected: char z; };\n"
      "class M {\n"
      " public:\n"
      "  M() : v(0) {}\n"
      "  M(int a) : v(a) {}\n"
      "  ~M() {}\n"
      "  int get() const { return this->v; }\n"
      " private:\n"
      "  int v;\n"
      "};\n"
      "namespace outer { namespace inner { int twice(int x) { return 2 * x; } } }\n"
      "namespace outer { int y; }\n"
      "namespace { int hidden; }\n"
      "namespace alias = outer::inner;\n"
      "using namespace outer;\n"
      "using outer::inner::twice;\n"
      "int use() { P p; p.x = 1; return p.x + twice(y) + alias::twice(hidden); }\n";
  const std::string dump = ClangDump(source, "a.cpp", true);
  std::vector<std::string_view> lines = SplitLines(dump);
  StubSnippets snippets;
  TreeResult result = FromLinesToTree(false, lines, snippets);
  EXPECT_EQ(ErrorTexts(result.errs), std::vector<std::string>{});
  ASSERT_EQ(result.tree.nodes.size(), 1u);
  Node* root = result.tree.nodes[0];

  // Each word, with the head whose subtree holds it in the summary.
  struct Case {
    std::string_view word;
    std::string_view head;
  };
  const Case cases[] = {
      {"DefinitionData", "DefinitionData"},         {"DefaultConstructor", "DefinitionData"},
      {"CopyConstructor", "DefinitionData"},        {"MoveConstructor", "DefinitionData"},
      {"CopyAssignment", "DefinitionData"},         {"MoveAssignment", "DefinitionData"},
      {"Destructor", "DefinitionData"},             {"CXXCtorInitializer", "CXXCtorInitializer"},
      {"original", "original"},                     {"UsingDirectiveDecl", "UsingDirectiveDecl"},
      {"UsingDecl", "UsingDecl"},                   {"UsingShadowDecl", "UsingShadowDecl"},
      {"NamespaceAliasDecl", "NamespaceAliasDecl"}, {"Namespace", "NamespaceAliasDecl"},
  };
  std::map<std::string, int64_t> words;
  for (std::string_view line : lines) {
    size_t prefix = line.find_first_not_of("|`- ");
    // Takes the first word after the tree prefix. On a line with a single word find returns npos,
    // and the oversized length makes substr take the rest of the line.
    if (prefix != std::string_view::npos) ++words[std::string(line.substr(prefix, line.find(' ', prefix) - prefix))];
  }
  for (const Case& c : cases) {
    EXPECT_GT(words[std::string(c.word)], 0) << c.word << " is not in the dump";
    ASSERT_TRUE(result.summary.bookkeeping.contains(c.head)) << c.word;
    // The summary counts all lines of a left-out subtree under its head. DefinitionData therefore
    // covers its own lines and those of DefaultConstructor, Destructor and the others below it, so
    // its count can exceed that of one word but not fall short.
    EXPECT_GE(result.summary.bookkeeping.find(c.head)->second.lines, words[std::string(c.word)]) << c.word;
  }

  // What the records keep: fields, access specifiers, the members written.
  auto record = [&](std::string_view name) {
    // The name and the children of a C++ record are held by its inner RecordDecl, not by the
    // CXXRecordDecl itself.
    auto* found = Find<ast::CXXRecordDecl>(root, [&](ast::CXXRecordDecl* r) { return r->RecordDecl->Name == name; });
    EXPECT_NE(found, nullptr) << name;
    return found;
  };
  // P was written with two fields and nothing else, so this fails if a constructor clang declared
  // for it remains.
  EXPECT_EQ(KindsOf(record("P")), (std::vector<Kind>{Kind::FieldDecl, Kind::FieldDecl}));
  EXPECT_EQ(KindsOf(record("C")), (std::vector<Kind>{Kind::AccessSpecDecl, Kind::FieldDecl, Kind::AccessSpecDecl,
                                                     Kind::FieldDecl, Kind::AccessSpecDecl, Kind::FieldDecl}));
  EXPECT_EQ(KindsOf(record("M")),
            (std::vector<Kind>{Kind::AccessSpecDecl, Kind::CXXConstructorDecl, Kind::CXXConstructorDecl,
                               Kind::CXXDestructorDecl, Kind::CXXMethodDecl, Kind::AccessSpecDecl, Kind::FieldDecl}));
  // A constructor keeps its parameters and body, not its initialisers.
  EXPECT_EQ(KindsOf(record("M")->RecordDecl->ChildNodes[2]), (std::vector<Kind>{Kind::ParmVarDecl, Kind::CompoundStmt}));
  // Past clang's implicit typedefs: the three records, the three namespaces
  // and the function; the alias and the using declarations are gone.
  std::vector<Kind> top = KindsOf(root);
  // The number of typedefs clang adds at the top depends on the target, so they are removed before
  // the list is compared.
  std::erase(top, Kind::TypedefDecl);
  EXPECT_EQ(top, (std::vector<Kind>{Kind::CXXRecordDecl, Kind::CXXRecordDecl, Kind::CXXRecordDecl, Kind::NamespaceDecl,
                                    Kind::NamespaceDecl, Kind::NamespaceDecl, Kind::FunctionDecl}));
  // A non-empty Prev marks a namespace opened again, which tells the second "outer" from the
  // first.
  auto* reopened = Find<ast::NamespaceDecl>(root, [](ast::NamespaceDecl* n) { return !n->Prev.empty(); });
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->Name, "outer");
  EXPECT_EQ(KindsOf(reopened), (std::vector<Kind>{Kind::VarDecl}));
  // Nothing implicit of a record is left.
  for (Node* node : ast::GetAllNodesOfType(root, Kind::CXXConstructorDecl)) {
    EXPECT_FALSE(ast::As<ast::CXXConstructorDecl>(node)->IsImplicit) << ast::As<ast::CXXConstructorDecl>(node)->Type2;
  }
  // Implicit declarations are counted under their own key, the word followed by " implicit", so
  // they stay separate from declarations that were written out.
  EXPECT_EQ(result.summary.bookkeeping.count("CXXRecordDecl implicit"), 1u);
  EXPECT_EQ(result.summary.bookkeeping.count("CXXConstructorDecl implicit"), 1u);
}

// The repair through FilePP: the fixture preprocessed as zolv does it, its
// text dumped by clang, the literal read back from that text.
TEST(FilePPRepair, ExactLiteralFromThePreprocessedText) {
  std::vector<std::string> inputs = {std::string(ZOLV_AST_TESTDATA) + "/tree.c"};
  auto [filePP, pp_err] = preprocessor::NewFilePP(inputs, {}, false);
  ASSERT_FALSE(pp_err) << pp_err.Text();
  // Clang reads the same text that filePP holds, so the positions in the dump can be looked up in
  // filePP again. Dumping tree.c itself would not guarantee that.
  std::string dump = ClangDump(filePP.GetSource());
  std::vector<std::string_view> lines = SplitLines(dump);
  TreeResult result = FromLinesToTree(false, lines, filePP);
  ASSERT_FALSE(result.tree.nodes.empty());
  std::vector<Node*> literals = ast::GetAllNodesOfType(result.tree.nodes[0], Kind::FloatingLiteral);
  ASSERT_EQ(literals.size(), 2u);
  EXPECT_EQ(ast::As<ast::FloatingLiteral>(literals[0])->Value, 1.5);
  EXPECT_EQ(ast::As<ast::FloatingLiteral>(literals[1])->Value, 0.1234567891);
  // Other errors are allowed, since the unknown words in tree.c are still reported; just a failed
  // literal repair counts against this test.
  for (const base::Error& err : result.errs) {
    EXPECT_EQ(err.Text().find("floating literal"), std::string::npos) << err.Text();
  }
}

TEST(SplitLines, KeepsTheLastEmptyLine) {
  // A trailing newline produces a last empty line, and empty text gives one empty line rather than
  // none. Conversion makes no entry from a blank line, so the tree is unaffected.
  EXPECT_EQ(SplitLines("a\nb\n"), (std::vector<std::string_view>{"a", "b", ""}));
  EXPECT_EQ(SplitLines(""), (std::vector<std::string_view>{""}));
}

}  // namespace
}  // namespace zolv
