// if statements on clang 14's dumps of testdata/ifs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/statements.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

using testing::FunctionText;
using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;
using testing::NodesOf;
using testing::TestTables;

// Googletest builds a new fixture object for each test, so the nodes, the settings and the
// messages held by `f` start afresh. A test may set `DoNotAddComments` or replace a translator
// without restoring `f` itself.
class IfsFixture : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works on a dump that failed
  // to load.
  void SetUp() override { ASSERT_EQ(f.error, ""); }

  // Nested ifs are in the list too, after the one that holds them: in `calls`, entry 0 is the
  // outer if and entry 1 the one in its else.
  std::vector<ast::IfStmt*> ifsOf(std::string_view function) {
    return NodesOf<ast::IfStmt>(f.Find<ast::FunctionDecl>(function));
  }

  Fixture f{"ifs", "ifs.c"};
};

// Every form of the child list gives the Go text of clang's own form.
TEST_F(IfsFixture, ChildListShapesGiveOneGoText) {
  f.p.DoNotAddComments = true;
  std::vector<ast::IfStmt*> ifs = ifsOf("shapes");
  ASSERT_EQ(ifs.size(), 2u);
  struct Case {
    ast::IfStmt* clang;
    std::string go;
  };
  for (const Case& c : {Case{ifs[0], "if x > 1 {\n\ta()\n}"}, Case{ifs[1], "if x > 2 {\n\ta()\n} else {\n\tb()\n}"}}) {
    const std::vector<ast::Node*>& children = c.clang->ChildNodes;
    // Clang writes no entry for a missing else, so two children give null here and three give the
    // else at index 2.
    ast::Node* otherwise = children.size() == 3 ? children[2] : nullptr;
    ast::IfStmt four, five;
    // Four entries are what ifParts reads directly. Five lose their leading null; clang's [c, t]
    // grows to [null, c, t] and then [null, c, t, null], while [c, t, e] needs just the leading
    // null.
    four.ChildNodes = {nullptr, children[0], children[1], otherwise};
    five.ChildNodes = {nullptr, nullptr, children[0], children[1], otherwise};
    // The three nodes share the same child nodes, so this also needs a child to translate to the
    // same text when it is visited again.
    for (ast::IfStmt* n : {c.clang, &four, &five}) {
      StmtResult r = transpileIfStmt(*n, f.p);
      EXPECT_FALSE(r.err) << r.err.Text();
      EXPECT_EQ(GoText(r.stmt), c.go) << n->ChildNodes.size();
    }
    // The node's own list is not changed.
    EXPECT_EQ(c.clang->ChildNodes, children);
  }

  // A C++ initialisation in the first place is not translated.
  ast::IfStmt initialised;
  // With four entries ifParts neither adds nor removes any, so the non-null front entry reaches
  // its check. The condition node serves as the initialisation, since just its being non-null
  // matters.
  initialised.ChildNodes = {ifs[0]->ChildNodes[0], ifs[0]->ChildNodes[0], ifs[0]->ChildNodes[1], nullptr};
  StmtResult r = transpileIfStmt(initialised, f.p);
  EXPECT_EQ(r.err.Text(), "cannot transpileIfStmt. non-nil child 0 in IfStmt");
  EXPECT_EQ(r.stmt, nullptr);
}

TEST_F(IfsFixture, ChainsAndTheirElseBlocks) {
  f.p.DoNotAddComments = true;
  EXPECT_EQ(FunctionText(f, "chain"),
            "func chain(x int32, y int32) {\n"
            "\tif x != 0 {\n"
            "\t\ta()\n"
            "\t} else if y != 0 {\n"
            "\t\tb()\n"
            "\t} else {\n"
            "\t\tc()\n"
            "\t}\n"
            "}\n");
  // The comment stands before the nested if, so the else branch is a block.
  Fixture withComments("ifs", "ifs.c");
  // This uses its own fixture because `f` has comments switched off. The result of the call is not
  // used.
  withComments.p.GetComments(ifsOf("commented").at(0)->Position());
  EXPECT_EQ(FunctionText(withComments, "commented"),
            "func commented(x int32, y int32) {\n"
            "\tif x != 0 {\n"
            "\t\ta()\n"
            "\t} else {\n"
            "\t\t// before the nested if\n"
            "\t\tif y != 0 {\n"
            "\t\t}\n"
            "\t}\n"
            "}\n");
  // Both branches return: no return after the if.
  EXPECT_EQ(FunctionText(f, "both_return"),
            "func both_return(x int32) int32 {\n"
            "\tif x > 0 {\n"
            "\t\treturn 1\n"
            "\t} else {\n"
            "\t\treturn 2\n"
            "\t}\n"
            "}\n");
}

// A condition's statements stand around its if: around the whole
// statement for the first if, inside the else block for a nested one.
TEST_F(IfsFixture, ConditionStatementsStandAroundTheirIf) {
  f.p.DoNotAddComments = true;
  TestTables tables(f.p);
  // The translator is copied before its table entry is replaced. A reference to the entry would
  // make the lambda below call itself.
  const ExprTranslator call = tables.expressions[ast::Kind::CallExpr];
  tables.expressions[ast::Kind::CallExpr] = [&](ast::Node& node, program::Program& p, bool stmt) {
    // The first reference under a call is its callee, so a() and b() still go to the real
    // translator and just next() is replaced.
    if (NodesOf<ast::DeclRefExpr>(&node).at(0)->Name != "next") return call(node, p, stmt);
    golang::ast::Arena& arena = p.Arena();
    // The type "int" makes conditionOf write `v != 0`, and the two marker statements show where
    // the condition's statements end up.
    return ExprResult::Of(util::RawIdent(arena, "v"), "int")
        .WithStmts({util::NewExprStmt(arena, util::RawIdent(arena, "before"))},
                   {util::NewExprStmt(arena, util::RawIdent(arena, "after"))});
  };
  EXPECT_EQ(FunctionText(f, "calls"),
            "func calls(x int32) {\n"
            "\tif x != 0 {\n"
            "\t\ta()\n"
            "\t} else {\n"
            "\t\tbefore\n"
            "\t\tif v != 0 {\n"
            "\t\t\tb()\n"
            "\t\t}\n"
            "\t\tafter\n"
            "\t}\n"
            "}\n");
  std::vector<ast::IfStmt*> ifs = ifsOf("calls");
  ASSERT_EQ(ifs.size(), 2u);
  // Translated directly, the nested if hands its condition's statements back beside the statement;
  // placing them is left to the caller, which above put them in the else block.
  StmtResult r = transpileIfStmt(*ifs[1], f.p);
  ASSERT_EQ(r.preStmts.size(), 1u);
  ASSERT_EQ(r.postStmts.size(), 1u);
  EXPECT_EQ(GoText(r.preStmts[0]), "before");
  EXPECT_EQ(GoText(r.postStmts[0]), "after");

  // A condition that fails leaves the statement out.
  tables.expressions[ast::Kind::CallExpr] = [](ast::Node&, program::Program&, bool) {
    return ExprResult::Failed(base::Error("no call"));
  };
  // The failure returns before any Go if is built, and each layer passed on the way out puts its
  // own prefix before "no call".
  r = transpileIfStmt(*ifs[1], f.p);
  EXPECT_EQ(r.err.Text(),
            "cannot transpileIfStmt. cannot transpile for condition. cannot transpileToExpr. err = no call");
  EXPECT_EQ(r.stmt, nullptr);
}

TEST_F(IfsFixture, ConditionsBecomeGoBools) {
  f.p.DoNotAddComments = true;
  struct Case {
    const char* function;
    std::string go;
  };
  // A null pointer condition becomes the literal false without a cast, and a comparison is already
  // a Go bool, so it gets no `!= 0`.
  const std::vector<Case> cases = {
      {"null_condition", "if false {\n\ta()\n}"},
      {"empty_then", "if x != 0 {\n}"},
      {"pointer", "if p != nil {\n\ta()\n}"},
      {"floating", "if d != 0 {\n\ta()\n}"},
      {"comparison", "if x < y && y > 0 {\n\ta()\n}"},
  };
  for (const Case& c : cases) {
    std::vector<ast::IfStmt*> ifs = ifsOf(c.function);
    ASSERT_EQ(ifs.size(), 1u) << c.function;
    // Counting first limits the check below to messages added by this case.
    const size_t messages = f.p.Messages().size();
    StmtResult r = transpileIfStmt(*ifs[0], f.p);
    EXPECT_FALSE(r.err) << r.err.Text();
    EXPECT_EQ(GoText(r.stmt), c.go) << c.function;
    // conditionOf records a failed cast as a warning and not in `r.err`, so the error check alone
    // would miss it.
    EXPECT_EQ(MessagesFrom(f.p, messages), std::vector<std::string>{}) << c.function;
  }
  // The comma's value, in the operand translator's literal, which takes no
  // address of its right operand.
  EXPECT_EQ(FunctionText(f, "comma"),
            "func comma() int32 {\n\tvar c int32\n\t_ = c\n"
            "\tif func() int32 {\n\t\tc = next()\n\t\treturn noarch.BoolToInt(c > 0)\n\t}() != 0 {\n"
            "\t\treturn c\n\t}\n\treturn 0\n}\n");
}

}  // namespace
}  // namespace zolv::transpiler
