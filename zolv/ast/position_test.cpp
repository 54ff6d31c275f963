// Range texts, the running-location resolver on real dumps, and the
// location text of warnings.
#include <gtest/gtest.h>

#include <unistd.h>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "zolv/ast/parse.h"
#include "zolv/ast/position.h"
#include "zolv/ast/test_support.h"

namespace zolv::ast {
namespace {

using testing::Lines;
using testing::ReadTestdata;
using testing::SplitPrefix;

// The numbers come as line, line end, column, column end, the order of Position's fields and not
// clang's line:column order: "line:3:5, col:9" is written Pos("", 3, 0, 5, 9, ...). Since equality
// also compares StringValue, `text` must be the range text for a freshly read position and "" for
// a resolved one.
Position Pos(std::string file, int64_t line, int64_t line_end, int64_t column, int64_t column_end,
             std::string text) {
  Position p;
  p.File = std::move(file);
  p.Line = line;
  p.LineEnd = line_end;
  p.Column = column;
  p.ColumnEnd = column_end;
  p.StringValue = std::move(text);
  return p;
}

// Whole positions are compared, so a field that a form must leave at 0 is checked along with the
// fields it fills.
TEST(NewPositionFromString, EveryForm) {
  struct Case {
    std::string text;
    Position want;
  };
  // Which field a number lands in depends on the whole form. "col:4, line:9" puts 9 into Line and
  // leaves LineEnd at 0, while "col:11, line:6:14" puts 6 into LineEnd and 14 into ColumnEnd. An
  // end in another file fills the end fields only when the begin names its file too, and that
  // second file name is not stored.
  const Case cases[] = {
      {"col:12", Pos("", 0, 0, 12, 0, "col:12")},
      {"col:3, col:9", Pos("", 0, 0, 3, 9, "col:3, col:9")},
      {"line:3, line:9", Pos("", 3, 9, 0, 0, "line:3, line:9")},
      {"col:4, line:9", Pos("", 9, 0, 4, 0, "col:4, line:9")},
      {"line:2:1, line:12:1", Pos("", 2, 12, 1, 1, "line:2:1, line:12:1")},
      {"col:11, line:6:14", Pos("", 0, 6, 11, 14, "col:11, line:6:14")},
      {"line:3:5, col:9", Pos("", 3, 0, 5, 9, "line:3:5, col:9")},
      {"line:5:11", Pos("", 5, 0, 11, 0, "line:5:11")},
      {"f1.c:1:1, col:19", Pos("f1.c", 1, 0, 1, 19, "f1.c:1:1, col:19")},
      {"extra.c:3:1, line:4:2", Pos("extra.c", 3, 4, 1, 2, "extra.c:3:1, line:4:2")},
      {"<built-in>:1:1", Pos("<built-in>", 1, 0, 1, 0, "<built-in>:1:1")},
      {"col:35, /usr/include/stdarg.h:19:54", Pos("", 0, 0, 35, 0, "col:35, /usr/include/stdarg.h:19:54")},
      {"include.c:1:1, ./inc/val.h:1:1", Pos("include.c", 1, 1, 1, 1, "include.c:1:1, ./inc/val.h:1:1")},
      // A relative begin with its end in another file: the begin only.
      {"line:2:1, ./inc/val.h:1:1", Pos("", 2, 0, 1, 0, "line:2:1, ./inc/val.h:1:1")},
      {"line:102:25, /usr/include/x86_64-linux-gnu/sys/cdefs.h:79:54",
       Pos("", 102, 0, 25, 0, "line:102:25, /usr/include/x86_64-linux-gnu/sys/cdefs.h:79:54")},
      {"C:\\src\\a.c:4:2", Pos("C:\\src\\a.c", 4, 0, 2, 0, "C:\\src\\a.c:4:2")},
      {"<scratch space>:3:1", Pos("<scratch space>", 3, 0, 1, 0, "<scratch space>:3:1")},
      {"<invalid sloc>", Position{}},
      {"<invalid sloc>, col:5", Position{}},
      {"", Position{}},
  };
  for (const Case& c : cases) EXPECT_EQ(NewPositionFromString(c.text), c.want) << c.text;
}

TEST(NewPositionFromString, Failures) {
  struct Case {
    std::string text;
    std::string message;
  };
  // The first three texts match no known form. The last one has the right form, but its twenty
  // digits exceed the 64-bit maximum 9223372036854775807, so it gets through the form check and
  // fails in the number conversion with a different message.
  const Case cases[] = {
      {"ab:c.c:1:2", "unable to understand position 'ab:c.c:1:2'"},
      {"col:", "unable to understand position 'col:'"},
      {"line:1:2, col:x", "unable to understand position 'line:1:2, col:x'"},
      {"col:99999999999999999999", "bad integer: "},
  };
  for (const Case& c : cases) {
    // The failure is recorded only if the call returns normally. A panic arrives as a base::Panic
    // exception, and its text is compared by prefix because the table gives only the start of the
    // bad-integer message.
    try {
      (void)NewPositionFromString(c.text);
      ADD_FAILURE() << c.text;
    } catch (const base::Panic& p) {
      EXPECT_TRUE(std::string(p.what()).starts_with(c.message)) << p.what();
    }
  }
}

TEST(GetSimpleLocation, AbsoluteAndCleaned) {
  char buf[4096];
  // Relative file names are completed with the working folder, so the expected texts have to be
  // built at run time from the same folder.
  ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
  const std::string cwd = buf;
  struct Case {
    std::string file;
    int64_t line;
    std::string want;
  };
  // In "/a/b/../c/" the ".." removes "b" and the closing slash is dropped, which leaves "/a/c".
  // The empty name gives the folder itself, followed by ":0" for a line that was not given.
  const Case cases[] = {
      {"/usr//include/./stdio.h", 5, " /usr/include/stdio.h:5 "},
      {"/a/b/../c/", 7, " /a/c:7 "},
      {"src/x.c", 12, " " + cwd + "/src/x.c:12 "},
      {"", 0, " " + cwd + ":0 "},
  };
  for (const Case& c : cases) {
    Position p;
    p.File = c.file;
    p.Line = c.line;
    EXPECT_EQ(p.GetSimpleLocation(), c.want) << c.file;
  }
}

// Resolves every line of a checked-in dump in order, as tree building does.
struct Resolved {
  std::string word;
  Position pos;
};

// The result has an entry only for lines that gave a record, so its indexes are not line numbers
// of the dump.
std::vector<Resolved> ResolveDump(const std::string& name) {
  std::string text = ReadTestdata(name);
  PositionResolver resolver;
  std::vector<Resolved> out;
  for (std::string_view line : Lines(text)) {
    std::string_view node_text = SplitPrefix(line).text;
    ParseResult r = Parse(node_text);
    // A failed Parse still returns a node, the shared error node, and the resolver panics on that
    // one. It is replaced by null so that the line can still be fed in.
    Node* node = r.err ? nullptr : r.node.get();
    // This has to come before the check for a missing record: a line without one may still print
    // locations, and later relative locations count from them.
    resolver.Line(ScanLocations(node_text), node);
    if (node == nullptr) continue;
    out.push_back({std::string(node_text.substr(0, node_text.find(' '))), node->Position()});
  }
  return out;
}

struct Expected {
  std::string word;
  std::string file;
  // Begin first, then end: this order differs from the one Pos takes.
  int64_t line, column, line_end, column_end;
};

// `want` must cover the records from `from` to the end of the dump, not just a part of them.
// `from` may equal the size of `got` but not exceed it, or the unsigned subtraction would wrap.
void ExpectPositions(const std::vector<Resolved>& got, size_t from, const std::vector<Expected>& want) {
  ASSERT_EQ(got.size() - from, want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const Resolved& r = got[from + i];
    const Expected& w = want[i];
    SCOPED_TRACE(std::to_string(i) + " " + w.word);
    EXPECT_EQ(r.word, w.word);
    EXPECT_EQ(r.pos.File, w.file);
    EXPECT_EQ(r.pos.Line, w.line);
    EXPECT_EQ(r.pos.Column, w.column);
    EXPECT_EQ(r.pos.LineEnd, w.line_end);
    EXPECT_EQ(r.pos.ColumnEnd, w.column_end);
    EXPECT_EQ(r.pos.StringValue, "");
  }
}

// Gives the size of the list when the word does not occur. ExpectPositions then sees zero
// remaining records and fails its size check instead of reading past the end.
size_t IndexOfFirst(const std::vector<Resolved>& got, const std::string& word) {
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i].word == word) return i;
  }
  return got.size();
}

// Positions taken by hand from positions.c: every location counts from the
// one printed before it, also inside earlier subtrees and after a range.
TEST(PositionResolver, RelativeLocationsFollowDumpOrder) {
  auto got = ResolveDump("positions.c.dump");
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].word, "TranslationUnitDecl");
  // No valid location comes before this record, so it gets the resolver's starting state: the
  // built-in file with line and column 0.
  EXPECT_EQ(got[1].pos, Pos("<built-in>", 0, 0, 0, 0, ""));
  const std::string f = "positions.c";
  // Comparison starts at the first function, past the declarations clang adds itself. Rows ending
  // in 0, 0 are records whose range has a single location.
  ExpectPositions(got, IndexOfFirst(got, "FunctionDecl"),
                  {
                      {"FunctionDecl", f, 1, 1, 1, 19},
                      {"ParmVarDecl", f, 1, 7, 1, 11},
                      {"ParmVarDecl", f, 1, 14, 1, 18},
                      {"FunctionDecl", f, 2, 1, 12, 1},
                      {"ParmVarDecl", f, 3, 3, 3, 7},
                      {"ParmVarDecl", f, 3, 10, 3, 14},
                      {"CompoundStmt", f, 4, 1, 12, 1},
                      {"DeclStmt", f, 5, 3, 6, 15},
                      {"VarDecl", f, 5, 3, 6, 14},
                      {"CallExpr", f, 5, 11, 6, 14},
                      {"ImplicitCastExpr", f, 5, 11, 0, 0},
                      {"DeclRefExpr", f, 5, 11, 0, 0},
                      {"ImplicitCastExpr", f, 5, 13, 0, 0},
                      {"DeclRefExpr", f, 5, 13, 0, 0},
                      {"ImplicitCastExpr", f, 6, 13, 0, 0},
                      {"DeclRefExpr", f, 6, 13, 0, 0},
                      {"DeclStmt", f, 6, 17, 6, 26},
                      {"VarDecl", f, 6, 17, 6, 25},
                      {"IntegerLiteral", f, 6, 25, 0, 0},
                      {"IfStmt", f, 7, 3, 10, 3},
                      {"BinaryOperator", f, 7, 7, 8, 7},
                      {"ImplicitCastExpr", f, 7, 7, 0, 0},
                      {"DeclRefExpr", f, 7, 7, 0, 0},
                      {"ImplicitCastExpr", f, 8, 7, 0, 0},
                      {"DeclRefExpr", f, 8, 7, 0, 0},
                      {"CompoundStmt", f, 8, 10, 10, 3},
                      {"ReturnStmt", f, 9, 5, 9, 12},
                      {"ImplicitCastExpr", f, 9, 12, 0, 0},
                      {"DeclRefExpr", f, 9, 12, 0, 0},
                      {"ReturnStmt", f, 11, 3, 11, 10},
                      {"ImplicitCastExpr", f, 11, 10, 0, 0},
                      {"DeclRefExpr", f, 11, 10, 0, 0},
                  });
}

// An initializer that comes from an included file: the range ends in
// another file, which moves the running location but gives no end.
TEST(PositionResolver, RangeEndingInAnotherFile) {
  auto got = ResolveDump("include.c.dump");
  const std::string f = "include.c";
  // The second VarDecl begins at 2:1 in include.c and ends in ./inc/val.h, so its end stays 0, 0.
  // Its literal lies in that other file, and the next function is back in include.c.
  ExpectPositions(got, IndexOfFirst(got, "VarDecl"),
                  {
                      {"VarDecl", f, 1, 1, 1, 5},
                      {"VarDecl", f, 2, 1, 0, 0},
                      {"IntegerLiteral", "./inc/val.h", 1, 1, 0, 0},
                      {"FunctionDecl", f, 5, 1, 5, 25},
                      {"CompoundStmt", f, 5, 13, 5, 25},
                      {"ReturnStmt", f, 5, 15, 5, 22},
                      {"ImplicitCastExpr", f, 5, 22, 0, 0},
                      {"DeclRefExpr", f, 5, 22, 0, 0},
                  });
}

TEST(PositionResolver, InvalidAndAbsentLocationsKeepTheRunningLocation) {
  // Traced through the resolver: the function's range and name location leave it at a.c:2:5, the
  // compound statement at 7:12, the unknown word at 8:4, the break at 8:9, the filler's inner
  // record at 8:2 and the member call at 9:5. The other lines move nothing.
  std::vector<std::string> lines = {
      "TranslationUnitDecl 0x1 <<invalid sloc>> <invalid sloc>",
      "TypedefDecl 0x2 <<invalid sloc>> <invalid sloc> implicit T 'int'",
      "FunctionDecl 0x3 <a.c:1:1, line:9:1> line:2:5 f 'int (void)'",
      "CompoundStmt 0x4 <line:7:3, col:12>",
      "value: Int 8",
      "AtomicExpr 0x5 <line:8:1, col:4> 'int' load",
      "BreakStmt 0x6 <col:9>",
      "ImplicitValueInitExpr 0x7 <<invalid sloc>> 'int'",
      "array_filler: ImplicitValueInitExpr 0x8 <col:2> 'int'",
      "CXXMemberCallExpr 0x9 <line:9:3, col:5> 'int'",
      "BuiltinType 0xa 'int'",
  };
  PositionResolver resolver;
  std::vector<NodePtr> nodes;
  for (const std::string& line : lines) {
    ParseResult r = Parse(line);
    Node* node = r.err ? nullptr : r.node.get();
    resolver.Line(ScanLocations(line), node);
    // A null entry is stored for a failed line so that `nodes` keeps the same indexes as `lines`.
    // Ownership moves only after the resolver has used the raw pointer.
    nodes.push_back(r.err ? nullptr : std::move(r.node));
  }
  EXPECT_EQ(nodes[1]->Position(), Pos("<built-in>", 0, 0, 0, 0, ""));
  // The name location line:2:5 after the range moves the running location but does not show in
  // Pos.
  EXPECT_EQ(nodes[2]->Position(), Pos("a.c", 1, 9, 1, 1, ""));
  EXPECT_EQ(nodes[3]->Position(), Pos("a.c", 7, 7, 3, 12, ""));
  // The unknown word's line:8:1 moved the running location.
  EXPECT_EQ(nodes[6]->Position(), Pos("a.c", 8, 0, 9, 0, ""));
  // With an invalid begin the record gets the running location as the previous line left it, 8:9.
  EXPECT_EQ(nodes[7]->Position(), Pos("a.c", 8, 0, 9, 0, ""));
  // The filler has no position of its own, so the one from its line is looked up on the inner
  // record.
  Node* filled = As<ArrayFiller>(nodes[8].get())->ChildNodes[0];
  EXPECT_EQ(filled->Position(), Pos("a.c", 8, 0, 2, 0, ""));
  EXPECT_EQ(As<CXXMemberCallExpr>(nodes[9].get())->CallExpr->Pos, Pos("a.c", 9, 9, 3, 5, ""));
  EXPECT_EQ(nodes[10]->Position(), Position{});
  // The type line prints no location, so the state is still the end of the member call's range.
  EXPECT_EQ(resolver.State().line, 9);
  EXPECT_EQ(resolver.State().column, 5);
}

TEST(PositionResolver, ErrorNodePanics) {
  PositionResolver resolver;
  try {
    // The line itself is readable; the panic comes from the node passed with it.
    resolver.Line(ScanLocations("BreakStmt 0x6 <col:9>"), &ZolvErrorNode::Instance());
    ADD_FAILURE() << "no panic";
  } catch (const base::Panic& p) {
    EXPECT_TRUE(std::string(p.what()).starts_with("unknown node type: ")) << p.what();
  }
}

TEST(ScanLocations, LineForms) {
  struct Case {
    std::string line;
    std::string range;
    bool decl;
  };
  // `range` is the text without its outer brackets, so "<<invalid sloc>>" gives "<invalid sloc>"
  // and nested brackets do not cut the range short. Only words ending in "Decl" report a location
  // after it.
  const Case cases[] = {
      {"FunctionDecl 0x1 prev 0x2 <line:2:1, line:12:1> line:3:1 f 'int (int, int)'", "line:2:1, line:12:1", true},
      {"TranslationUnitDecl 0x1 <<invalid sloc>> <invalid sloc>", "<invalid sloc>", true},
      {"TypedefDecl 0x1 <<built-in>:1:1, col:3> col:3 T 'int'", "<built-in>:1:1, col:3", true},
      {"NullStmt 0x1a7ce178 <line:105:3>", "line:105:3", false},
      {"array_filler: ImplicitValueInitExpr 0x1 <col:4> 'int'", "col:4", false},
      {"IntegerLiteral 0x1 <col:4> 'int' 1", "col:4", false},
  };
  for (const Case& c : cases) {
    ScannedLocations s = ScanLocations(c.line);
    EXPECT_TRUE(s.has_range) << c.line;
    EXPECT_EQ(s.range, c.range) << c.line;
    EXPECT_EQ(s.has_decl_location, c.decl) << c.line;
  }
  // Lines with no range, even an empty one, must come back without locations and without a panic.
  for (std::string_view line : {"value: Int 8", "NullStmt", "BuiltinType 0x1 'int'", "case  'int' selected", ""}) {
    EXPECT_FALSE(ScanLocations(line).has_range) << line;
  }
}

}  // namespace
}  // namespace zolv::ast
