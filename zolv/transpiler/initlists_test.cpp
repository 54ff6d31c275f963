// Initialiser lists on the clang 14 dump of testdata/initlists/lists.c.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/operators_test_support.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;
using testing::NodesOf;
using testing::ShortWarnings;
using testing::TestTables;
using testing::TextOf;

class InitLists : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(f.error, "");
    // The records and typedefs first, so that the lists find them
    // registered.
    for (ast::Node* child : f.unit->ChildNodes) {
      if (ast::As<ast::RecordDecl>(child) != nullptr || ast::As<ast::TypedefDecl>(child) != nullptr) {
        transpileToNode(child, f.p);
      }
    }
    f.DropComments();
    from = f.p.Messages().size();
  }

  // The list that initialises the file-level variable `name`.
  ast::InitListExpr& listOf(std::string_view name) {
    auto* v = f.Find<ast::VarDecl>(name);
    EXPECT_NE(v, nullptr) << name;
    std::vector<ast::InitListExpr*> lists = NodesOf<ast::InitListExpr>(v);
    EXPECT_FALSE(lists.empty()) << name;
    return *lists.front();
  }

  // The messages since SetUp, short form, one a line.
  std::string warnings() { return ShortWarnings(testing::Joined(MessagesFrom(f.p, from))); }

  Fixture f{"initlists", "lists.c"};
  size_t from = 0;
};

TEST_F(InitLists, Shapes) {
  struct Case {
    std::string variable;
    std::string go;
    std::string type;
  };
  const std::string hi = "func() (b [8]byte) {copy(b[:], \"hi\\x00\\x00\\x00\\x00\\x00\\x00\");return }()";
  const Case cases[] = {
      // Padded to the length; clang's filler gives what explicit zeros give.
      {"five", "[]int32{1, 2, 0, 0, 0}", "int[]"},
      {"five_full", "[]int32{1, 2, 0, 0, 0}", "int[]"},
      // Designators are resolved by clang: gaps are zero values.
      {"filled", "[]int32{0, 0, 0, 7, 0}", "int[]"},
      {"dp", "P{x: 1, y: 2}", "struct P"},
      // Brace elision, resolved by clang too.
      {"elided", "R{name: " + hi + ", v: [3]int32{1, 2, 3}, p: P{x: 4, y: 5}}", "struct R"},
      {"flat", "[][]int32{[]int32{1, 2}, []int32{3, 0}}", "int [2][]"},
      {"z0",
       "R{name: [8]byte{byte(0), '\\x00', '\\x00', '\\x00', '\\x00', '\\x00', '\\x00', '\\x00'}, v: [3]int32{}, "
       "p: P{}}",
       "struct R"},
      // Every row has its length, the padded one too.
      {"rows", "[][]int32{[]int32{1, 0, 0, 0}, []int32{2, 3, 0, 0}, make([]int32, 4)}", "int [4][]"},
      {"pts", "[]P{P{x: 1, y: 2}, P{x: 3, y: 4}, P{}}", "struct P[]"},
      // The anonymous union's implicit field takes the element; the
      // members x and y take none.
      {"av",
       "A{a: 1, implicit_unionS_union_at_testdata_initlists_lists_c_15_3: "
       "func() (zolvUnionValue _union_at_testdata_initlists_lists_c_15_3) {\n\t*zolvUnionValue.x() = 2\n\treturn\n}(), "
       "b: [2]int32{3, 4}, nm: func() (b [4]byte) {copy(b[:], \"ab\\x00\\x00\");return }()}",
       "struct A"},
      // The unnamed bit-field takes no element.
      {"bf", "B{a: 1, b: 2}", "struct B"},
      // Array fields of every dimension, strings at any depth.
      {"mv",
       "M{m: [2][3]int32{[3]int32{1, 2, 3}, [3]int32{4, 0, 0}}, names: [2][4]byte{"
       "func() (b [4]byte) {copy(b[:], \"ab\\x00\\x00\");return }(), "
       "func() (b [4]byte) {copy(b[:], \"c\\x00\\x00\\x00\");return }()}, p: P{x: 7, y: 8}}",
       "struct M"},
      // A union sets the member clang names, through its accessor.
      {"u", "func() (zolvUnionValue U) {\n\t*zolvUnionValue.i() = 5\n\treturn\n}()", "union U"},
      {"ud", "func() (zolvUnionValue U) {\n\t*zolvUnionValue.d() = 1.5\n\treturn\n}()", "union U"},
      {"hv", "H{tag: 1, u: func() (zolvUnionValue U) {\n\t*zolvUnionValue.d() = 2.5\n\treturn\n}()}", "struct H"},
      // Members of unnamed record types that clang fills in.
      {"nz", "N{k: 1, in: _struct_at_testdata_initlists_lists_c_42_3{}, un: _union_at_testdata_initlists_lists_c_45_3{}}",
       "struct N"},
      // Through typedefs: an unnamed record, an array, an array field.
      {"tv", "T{a: 1, b: 2.5}", "T"},
      {"vv", "vec{1, 0, 0}", "int[]"},
      {"fv", "V{v: [3]int32{1, 2, 0}, n: 3}", "struct V"},
      // One element: an array list stays a list, a scalar or a char array
      // given one string is that element.
      {"c1", "[]byte{'a'}", "char[]"},
      {"sc", "5", "int"},
      {"pb", "[]byte(\"abc\\x00\")", "const char *"},
      {"sb", "[]byte(\"abc\\x00\")", "const char *"},
  };
  for (const Case& c : cases) {
    ExprResult r = transpileInitListExpr(listOf(c.variable), f.p);
    EXPECT_FALSE(r.err) << c.variable << ": " << r.err.Text();
    EXPECT_EQ(TextOf(r), c.go) << c.variable;
    EXPECT_EQ(r.exprType, c.type) << c.variable;
  }
  EXPECT_EQ(warnings(), "");
  EXPECT_EQ(f.p.Structs.at("struct B")->UnnamedBitFieldPlaces, (std::set<size_t>{1}));
}

// The declaration converts the list's "int[]" to its own array type: the
// literal stays as it is. A second translation gives the same text.
TEST_F(InitLists, DeclarationsTakeTheListUnchanged) {
  auto declared = [this](std::string_view name) {
    DeclResult r = transpileToNode(f.Find<ast::VarDecl>(name), f.p);
    EXPECT_FALSE(r.err) << name << ": " << r.err.Text();
    for (goast::Decl* decl : r.value) goast::Cast<goast::GenDecl>(decl)->Doc = nullptr;
    return GoText(r.value);
  };
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(declared("five"), "var five []int32 = []int32{1, 2, 0, 0, 0}\n");
    EXPECT_EQ(declared("bf"), "var bf B = B{a: 1, b: 2}\n");
  }
  EXPECT_EQ(warnings(), "");
}

// A list whose type does not resolve fails, with nothing beside the error;
// the declaration keeps no value.
TEST_F(InitLists, UnresolvableTypeFails) {
  ExprResult r = transpileInitListExpr(listOf("cf"), f.p);
  EXPECT_EQ(r.err.Text(),
            "cannot transpileInitListExpr. err = cannot resolve type '_Complex float' : I couldn't find an appropriate "
            "Go type for the C type '_Complex float'.");
  EXPECT_EQ(r.expr, nullptr);
}

// A failed element records its warning at the child, and a zero value of
// its type (for a record, of its field's type) keeps its place, so the list
// keeps its length and compiles.
TEST_F(InitLists, FailedElementKeepsItsPlace) {
  TestTables tables(f.p);
  const ExprTranslator integer = tables.expressions[ast::Kind::IntegerLiteral];
  tables.expressions[ast::Kind::IntegerLiteral] = [&](ast::Node& node, program::Program& p, bool stmt) {
    if (ast::Cast<ast::IntegerLiteral>(node).Value == "2") return ExprResult::Failed(base::Error("no two"));
    return integer(node, p, stmt);
  };
  tables.expressions[ast::Kind::StringLiteral] = [](ast::Node&, program::Program&, bool) {
    return ExprResult::Failed(base::Error("no string"));
  };
  struct Case {
    std::string variable, go;
  };
  const Case cases[] = {
      {"five", "[]int32{1, 0, 0, 0, 0}"},
      {"dp", "P{x: 1, y: 0}"},
      {"av",
       "A{a: 1, implicit_unionS_union_at_testdata_initlists_lists_c_15_3: "
       "func() (zolvUnionValue _union_at_testdata_initlists_lists_c_15_3) {\n\t*zolvUnionValue.x() = 0\n\treturn\n}(), "
       "b: [2]int32{3, 4}, nm: [4]byte{}}"},
  };
  for (const Case& c : cases) {
    ExprResult r = transpileInitListExpr(listOf(c.variable), f.p);
    EXPECT_FALSE(r.err) << c.variable << ": " << r.err.Text();
    EXPECT_EQ(TextOf(r), c.go) << c.variable;
  }
  EXPECT_EQ(warnings(),
            "// Warning (*ast.IntegerLiteral): cannot transpileToExpr. err = no two\n"
            "// Warning (*ast.IntegerLiteral): cannot transpileToExpr. err = no two\n"
            "// Warning (*ast.IntegerLiteral): cannot transpileToExpr. err = no two\n"
            "// Warning (*ast.StringLiteral): cannot transpileToExpr. err = no string");
}

// The elements' statements come back with the list, in order, and the
// compound literal passes them on.
TEST_F(InitLists, ElementStatementsAreKept) {
  TestTables rows(f.p);
  goast::Arena& arena = f.p.Arena();
  rows.expressions[ast::Kind::DeclRefExpr] = [&arena](ast::Node& node, program::Program&, bool) {
    auto& ref = ast::Cast<ast::DeclRefExpr>(node);
    return ExprResult::Of(util::RawIdent(arena, ref.Name), ref.Type)
        .WithStmts({util::NewExprStmt(arena, util::NewCallExpr(arena, "before_" + ref.Name, {}))},
                   {util::NewExprStmt(arena, util::NewCallExpr(arena, "after_" + ref.Name, {}))});
  };
  std::vector<ast::InitListExpr*> lists = NodesOf<ast::InitListExpr>(f.Find<ast::FunctionDecl>("elements"));
  ASSERT_EQ(lists.size(), 4u);
  // {i++, i++}: each a function literal in its place, never `i += 1`.
  ExprResult r = transpileInitListExpr(*lists[0], f.p);
  EXPECT_EQ(TextOf(r),
            "[]int32{func() int32 {\n\tdefer func() {\n\t\ti += 1\n\t}()\n\treturn i\n}(), "
            "func() int32 {\n\tdefer func() {\n\t\ti += 1\n\t}()\n\treturn i\n}(), 0}");
  // (struct P){i, 2} through its compound literal.
  std::vector<ast::CompoundLiteralExpr*> compounds =
      NodesOf<ast::CompoundLiteralExpr>(f.Find<ast::FunctionDecl>("elements"));
  ASSERT_EQ(compounds.size(), 2u);
  r = transpileCompoundLiteralExpr(*compounds[1], f.p);
  EXPECT_FALSE(r.err) << r.err.Text();
  EXPECT_EQ(TextOf(r), "pre: before_i()\nP{x: i, y: 2}\npost: after_i()");
}

// A union list whose member the registry does not know is the union's zero
// value, with a warning.
TEST_F(InitLists, UnknownUnionMember) {
  ast::InitListExpr& list = listOf("ud");
  list.UnionMember = "gone";
  ExprResult r = transpileInitListExpr(list, f.p);
  EXPECT_FALSE(r.err) << r.err.Text();
  EXPECT_EQ(TextOf(r), "U{}");
  EXPECT_EQ(warnings(), "// Warning (*ast.InitListExpr): cannot find the member `gone` that initialises union `union U`");
}

}  // namespace
}  // namespace zolv::transpiler
