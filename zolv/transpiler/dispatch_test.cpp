// The dispatch tables: one-line rows, and tables of a test's own that reach
// nested dispatches without changing the built-in ones.
#include "zolv/transpiler/dispatch.h"

#include <gtest/gtest.h>

#include <string>

#include "base/panic.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/statements.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

using testing::GoText;
using testing::TestTables;

ExprResult named(ast::IntegerLiteral& n, program::Program& p) {
  return ExprResult::Of(util::RawIdent(p.Arena(), "n" + n.Value), "int");
}

TEST(Row, CastsTheNodeAndHandsItOn) {
  program::Program p = program::NewProgram();
  ast::IntegerLiteral literal;
  literal.Value = "7";

  ExprTranslator row = Row(named);
  ExprResult r = row(literal, p, true);
  EXPECT_EQ(GoText(r.expr), "n7");
  EXPECT_EQ(r.exprType, "int");

  // A translator that takes the flag gets it.
  ExprTranslator flagged = Row<ast::IntegerLiteral>([](ast::IntegerLiteral&, program::Program& q, bool exprIsStmt) {
    return ExprResult::Of(util::RawIdent(q.Arena(), exprIsStmt ? "stmt" : "operand"));
  });
  EXPECT_EQ(GoText(flagged(literal, p, true).expr), "stmt");
  EXPECT_EQ(GoText(flagged(literal, p, false).expr), "operand");

  // A node of another kind is an internal failure, as Go's type assertion.
  ast::ReturnStmt ret;
  StmtTranslator returns = Row(transpileReturnStmt);
  EXPECT_THROW(row(ret, p, false), base::Panic);
  EXPECT_THROW(returns(literal, p), base::Panic);
}

TEST(TestTables, ReachNestedDispatchesAndLeaveTheBuiltInRowsAlone) {
  program::Program p = program::NewProgram();
  program::Program other = program::NewProgram();
  ast::IntegerLiteral literal;
  literal.Value = "7";
  ast::ConstantExpr constant;
  constant.AddChild(&literal);

  EXPECT_EQ(&TablesOf(p), &BuiltInTables());
  {
    TestTables tables(p);
    tables.expressions[ast::Kind::IntegerLiteral] = Row(named);
    EXPECT_EQ(&TablesOf(p), &tables);
    // The built-in ConstantExpr row dispatches its child through p's tables.
    EXPECT_EQ(GoText(transpileToExpr(&constant, p, false).expr), "n7");
    {
      TestTables inner(p);  // a copy of the test's tables, row included
      inner.expressions.erase(ast::Kind::IntegerLiteral);
      EXPECT_EQ(GoText(transpileToExpr(&constant, p, false).expr), "nil");
    }
    EXPECT_EQ(GoText(transpileToExpr(&constant, p, false).expr), "n7");
    // Another Program keeps the built-in rows meanwhile.
    EXPECT_EQ(GoText(transpileToExpr(&constant, other, false).expr), "7");
  }
  EXPECT_EQ(p.Dispatch, nullptr);
  EXPECT_EQ(GoText(transpileToExpr(&constant, p, false).expr), "7");
}

}  // namespace
}  // namespace zolv::transpiler
