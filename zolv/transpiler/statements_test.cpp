// The statement dispatcher on clang 14 dumps of testdata/stmts/stmts.c:
// where comments and warnings stand, jumps, asm, casts to void and the
// expression path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golang/fmt/fmt.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/statements.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;
using testing::NodesOf;
using testing::TestTables;
using testing::ShortWarnings;

class StmtsFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(f.error, ""); }

  ast::FunctionDecl* function(std::string_view name) {
    ast::FunctionDecl* found = f.Find<ast::FunctionDecl>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // The Go text of a statement result flattened as a block holds it.
  std::string flat(const StmtResult& r) {
    std::string text;
    for (goast::Stmt* stmt : combineStmts(r.preStmts, r.stmt, r.postStmts)) text += GoText(stmt) + "\n";
    return ShortWarnings(text);
  }

  Fixture f{"stmts", "stmts.c"};
};

TEST_F(StmtsFixture, CommentsAndWarningsStandBeforeTheStatementThatFinishesNext) {
  ast::FunctionDecl* placement = function("placement");
  ASSERT_NE(placement, nullptr);
  // An if that fails, for the dispatcher's own warning.
  TestTables tables(f.p);
  tables.statements[ast::Kind::IfStmt] = [](ast::Node&, program::Program&) {
    return StmtResult::Failed(base::Error("no if here"));
  };
  DeclResult r = transpileFunctionDecl(*placement, f.p);
  ASSERT_FALSE(r.err) << r.err.Text();
  ASSERT_EQ(r.value.size(), 1u);
  EXPECT_EQ(ShortWarnings(GoText(r.value.front())),
            "func placement(n int32) int32 {\n"
            // The block's statement finishes first and takes the comment
            // that stands above the block.
            "\t{\n"
            "\t\t// above the block\n"
            "\t\t1\n"
            "\t}\n"
            // The label's statement takes the comment above the label.
            "again:\n"
            "\t;\n"
            "\t// before the label\n"
            "\t2\n"
            // The dispatcher's own warning waits for the next statement.
            "\t// Warning (*ast.IfStmt): cannot transpileToStmt : no if here\n"
            "\t3\n"
            // Recorded by the asm row itself: it stands before the (unprinted)
            // empty statement, not before 4.
            "\t// Warning (*ast.GCCAsmStmt): cannot transpile asm, will be ignored\n"
            "\t4\n"
            // A cast to void discards its operand.
            "\t_ = n\n"
            "\t_ = n\n"
            // One declaration statement per variable, each followed by the
            // read that keeps Go from refusing an unused local.
            "\tvar a int32 = 1\n"
            "\t_ = a\n"
            "\tvar b int32 = 2\n"
            "\t_ = b\n"
            "\tfor {\n"
            "\t\tbreak\n"
            "\t\tcontinue\n"
            "\t}\n"
            // A keyword label has the same suffix on both sides.
            "\tgoto type_zolv_postfix\n"
            "type_zolv_postfix:\n"
            "\t;\n"
            "\treturn a + b\n"
            "}");
  EXPECT_EQ(f.p.GetMessageComments().size(), 0u);

  // The asm statement: its warning, then an empty statement.
  auto* body = goast::As<goast::FuncDecl>(r.value.front())->Body;
  size_t asmAt = 0;
  while (asmAt < body->List.size() && GoText(body->List[asmAt]).find("cannot transpile asm") == std::string::npos) {
    ++asmAt;
  }
  ASSERT_LT(asmAt + 1, body->List.size());
  EXPECT_TRUE(goast::Is<goast::EmptyStmt>(body->List[asmAt + 1]));
}

TEST_F(StmtsFixture, BreakAndContinue) {
  f.DropComments();
  ast::FunctionDecl* placement = function("placement");
  ASSERT_NE(placement, nullptr);
  std::vector<ast::BreakStmt*> breaks = NodesOf<ast::BreakStmt>(placement);
  std::vector<ast::ContinueStmt*> continues = NodesOf<ast::ContinueStmt>(placement);
  ASSERT_EQ(breaks.size(), 1u);
  ASSERT_EQ(continues.size(), 1u);
  EXPECT_EQ(flat(transpileToStmt(breaks[0], f.p)), "break\n");
  EXPECT_EQ(flat(transpileToStmt(continues[0], f.p)), "continue\n");
  EXPECT_EQ(flat(transpileToStmt(nullptr, f.p)), "");
}

TEST_F(StmtsFixture, CastsToVoid) {
  f.DropComments();
  ast::FunctionDecl* placement = function("placement");
  ASSERT_NE(placement, nullptr);
  std::vector<ast::CStyleCastExpr*> casts = NodesOf<ast::CStyleCastExpr>(placement);
  ASSERT_EQ(casts.size(), 2u);

  // A cast row that gives an identifier of the pseudo-type ToVoid.
  {
    TestTables tables(f.p);
    tables.expressions[ast::Kind::CStyleCastExpr] = [](ast::Node&, program::Program& p, bool) {
      return ExprResult::Of(util::RawIdent(p.Arena(), "n"), std::string(types::ToVoid));
    };
    EXPECT_EQ(flat(transpileToStmt(casts[0], f.p)), "_ = n\n");
  }
  // The type alone decides too, for any kind.
  {
    TestTables tables(f.p);
    tables.expressions[ast::Kind::IntegerLiteral] = [](ast::Node&, program::Program& p, bool) {
      return ExprResult::Of(util::RawIdent(p.Arena(), "x"), std::string(types::ToVoid));
    };
    ast::IntegerLiteral* literal = NodesOf<ast::IntegerLiteral>(placement).front();
    EXPECT_EQ(flat(transpileToStmt(literal, f.p)), "_ = x\n");
  }
  // A node whose first child is the cast: here a parenthesis.
  ast::ParenExpr paren;
  paren.ChildNodes = {casts[1]};
  EXPECT_EQ(flat(transpileToStmt(&paren, f.p)), "_ = (n)\n");

  // `(void)(g())` of a function without a result: nothing to discard.
  ast::CallExpr call;
  call.Type = "void";
  ast::ParenExpr around;
  around.Type = "void";
  around.ChildNodes = {&call};
  ast::CStyleCastExpr discard;
  discard.Type = "void";
  discard.Kind = ast::CStyleCastExprToVoid;
  discard.ChildNodes = {&around};
  TestTables tables(f.p);
  tables.expressions[ast::Kind::CStyleCastExpr] = [](ast::Node&, program::Program& p, bool) {
    return ExprResult::Of(util::NewCallExpr(p.Arena(), "g", {}), std::string(types::ToVoid));
  };
  EXPECT_EQ(flat(transpileToStmt(&discard, f.p)), "g()\n");
  call.Type = "int";
  around.Type = "int";
  EXPECT_EQ(flat(transpileToStmt(&discard, f.p)), "_ = g()\n");
}

TEST_F(StmtsFixture, TheExpressionPath) {
  f.DropComments();
  ast::FunctionDecl* calls = function("calls");
  ASSERT_NE(calls, nullptr);
  ast::CallExpr* call = NodesOf<ast::CallExpr>(calls).front();
  auto comment = [&](std::string_view text) -> goast::Stmt* { return util::NewCommentStmt(f.p.Arena(), text); };

  // A call is an expression statement.
  EXPECT_EQ(flat(transpileToStmt(call, f.p)), "call()\n");

  struct Case {
    std::string name;
    ExprResult result;
    std::string flat;
    std::vector<std::string> warnings;  // recorded by the dispatcher, placed at the next statement
  };
  const std::vector<Case> cases = {
      {"an error",
       {.expr = util::RawIdent(f.p.Arena(), "x"),
        .exprType = "int",
        .preStmts = {comment("/* pre */")},
        .postStmts = {comment("/* post */")},
        .err = base::Error("bad")},
       "/* pre */\n/* post */\n",
       {"cannot transpileToStmt : cannot transpileToExpr. err = bad"}},
      {"a dropped call", ExprResult::Of(goast::EmptyCall()).WithStmts({comment("/* pre */")}, {}), "/* pre */\n", {}},
      {"no expression", ExprResult::Of(nullptr, "int").WithStmts({}, {comment("/* post */")}), "/* post */\n",
       {"cannot transpileToStmt : expr is nil"}},
      {"an expression",
       ExprResult::Of(util::RawIdent(f.p.Arena(), "x"), "int")
           .WithStmts({comment("/* pre */")}, {comment("/* post */")}),
       "/* pre */\nx\n/* post */\n",
       {}},
  };
  for (const Case& c : cases) {
    TestTables tables(f.p);
    tables.expressions[ast::Kind::CallExpr] = [&](ast::Node&, program::Program&, bool exprIsStmt) {
      EXPECT_TRUE(exprIsStmt);
      return c.result;
    };
    const size_t before = f.p.Messages().size();
    EXPECT_EQ(flat(transpileToStmt(call, f.p)), c.flat) << c.name;
    std::vector<std::string> warnings;
    for (const std::string& message : MessagesFrom(f.p, before)) {
      warnings.push_back(ShortWarnings(message).substr(std::string("// Warning (*ast.CallExpr): ").size()));
    }
    EXPECT_EQ(warnings, c.warnings) << c.name;
    f.p.GetMessageComments();
  }
}

TEST_F(StmtsFixture, DeclarationStatements) {
  f.DropComments();
  ast::FunctionDecl* placement = function("placement");
  ASSERT_NE(placement, nullptr);
  ast::DeclStmt* decl = NodesOf<ast::DeclStmt>(placement).front();
  ASSERT_EQ(decl->ChildNodes.size(), 2u);

  // One statement per variable, as the declaration translation will give.
  TestTables tables(f.p);
  tables.statements[ast::Kind::DeclStmt] = DeclStmtRow([](ast::DeclStmt& n, program::Program& p) {
    Stmts stmts;
    for (ast::Node* child : n.ChildNodes) {
      stmts.push_back(util::NewCommentStmt(p.Arena(), "var " + ast::As<ast::VarDecl>(child)->Name));
    }
    return base::Result<Stmts>{stmts, base::Error()};
  });
  StmtResult r = transpileToStmt(decl, f.p);
  ASSERT_NE(r.stmt, nullptr);
  EXPECT_EQ(GoText(r.stmt), "var a");
  ASSERT_EQ(r.postStmts.size(), 1u);
  EXPECT_EQ(GoText(r.postStmts[0]), "var b");

  tables.statements[ast::Kind::DeclStmt] =
      DeclStmtRow([](ast::DeclStmt&, program::Program&) { return base::Result<Stmts>{}; });
  r = transpileToStmt(decl, f.p);
  EXPECT_EQ(r.stmt, nullptr);
  EXPECT_TRUE(r.postStmts.empty());
}

}  // namespace
}  // namespace zolv::transpiler
