// sizeof and statement expressions, on clang 14 dumps of
// testdata/sizeofexpr/sizeofexpr.c.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic.h"
#include "golang/token/token.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/statements.h"
#include "zolv/transpiler/test_support.h"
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

// Each test gets a fixture of its own, so records, typedefs and messages added by one test are not
// seen by another. When the dump fails to load, the fatal assertion in SetUp keeps the test body
// from running.
class SizeofAndStatementExprs : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(f.error, ""); }

  // Gives the shortened warnings queued since position `from`. Callers note the message count
  // before a call to see that call's warnings alone; 0 gives all of them.
  std::vector<std::string> warningsFrom(size_t from) {
    std::vector<std::string> warnings;
    for (const std::string& message : MessagesFrom(f.p, from)) warnings.push_back(ShortWarnings(message));
    return warnings;
  }

  Fixture f{"sizeofexpr", "sizeofexpr.c"};
};

TEST_F(SizeofAndStatementExprs, SizeofIsANumber) {
  // The record is built before any query, since the size of struct s depends on its fields. Only
  // the error is looked at here; the record is wanted for its effect on the program.
  auto [record, recordErr] = program::NewStruct(f.p, base::Deref(f.Find<ast::RecordDecl>("s")));
  ASSERT_FALSE(recordErr) << recordErr.Text();

  struct Case {
    std::string go;
    std::vector<std::string> warnings;
  };
  // The rows follow the order of the queries in the function. The third and fourth belong
  // together: c and i take the first 8 bytes, value.d takes 24, and 8 + 24 gives 32.
  const Case cases[] = {
      {"4", {}},   // sizeof(int)
      {"8", {}},   // sizeof x, a double
      {"32", {}},  // sizeof(struct s): c and i packed, the array at 8
      {"24", {}},  // sizeof value.d
      {"4", {}},   // sizeof "abc"
      // A variable length array has no size at translation time; the bound
      // n beside the type operand is not what is measured.
      {"0", {"// Warning (*ast.UnaryExprOrTypeTraitExpr): zero sizeof for 'int[n]'"}},
      {"0", {"// Warning (*ast.UnaryExprOrTypeTraitExpr): zero sizeof for 'int[n]'"}},  // sizeof vla
  };
  std::vector<ast::Node*> stmts = f.BodyStatements("sizes");
  std::vector<ast::Node*> sizeofs;
  for (ast::Node* stmt : stmts) {
    // The function also holds statements that are no sizeof, such as the declarations its operands
    // need. They are skipped, so the index counts sizeof nodes only.
    if (stmt->kind() == ast::Kind::UnaryExprOrTypeTraitExpr) sizeofs.push_back(stmt);
  }
  // Fatal, because the loop below uses one index for both lists.
  ASSERT_EQ(sizeofs.size(), std::size(cases));
  for (size_t i = 0; i < sizeofs.size(); ++i) {
    const size_t before = f.p.Messages().size();
    // The call goes through the dispatcher, so the table row for this node kind is tested along
    // with the translator.
    ExprResult r = transpileToExpr(sizeofs[i], f.p, true);
    ASSERT_FALSE(r.err) << i << ": " << r.err.Text();
    EXPECT_TRUE(r.preStmts.empty());
    EXPECT_TRUE(r.postStmts.empty());
    ASSERT_NE(r.expr, nullptr);
    EXPECT_EQ(GoText(r.expr), cases[i].go) << i;
    // The result must be a bare number literal, not a call or conversion that Go would work out
    // later.
    EXPECT_NE(goast::As<goast::BasicLit>(r.expr), nullptr) << i;
    EXPECT_EQ(r.exprType, "unsigned long") << i;
    // A variable length array gives one warning, not two: SizeOf returns 0 without an error, so
    // only the check for a zero size speaks.
    EXPECT_EQ(warningsFrom(before), cases[i].warnings) << i;
  }
}

TEST_F(SizeofAndStatementExprs, AlignmentsAreThoseOfC) {
  // Both records are needed: "s" is queried directly, and "small" is reached through the typedef
  // below.
  for (const char* name : {"s", "small"}) {
    auto [record, err] = program::NewStruct(f.p, base::Deref(f.Find<ast::RecordDecl>(name)));
    ASSERT_FALSE(err) << err.Text();
  }
  // The typedef is entered by hand. The query for small_t[3] goes from the array to its element,
  // from the typedef to struct small, and from there to the field with the largest alignment.
  f.p.TypedefType["small_t"] = "struct small";
  // What clang's own build of the same queries prints on x86-64.
  const std::vector<std::string> want = {
      "8",   // _Alignof(double)
      "4",   // _Alignof(int[4]), not its size 16
      "8",   // __alignof__(struct s): its double field
      "2",   // _Alignof(small_t[3]): through the typedef to the short field
      "8",   // _Alignof(struct small *)
      "16",  // _Alignof(long double)
      "1",   // __alignof__(char)
  };
  std::vector<ast::Node*> queries = f.BodyStatements("alignments");
  // Every statement of this function is a query, so no filter is needed and the counts must match
  // exactly.
  ASSERT_EQ(queries.size(), want.size());
  for (size_t i = 0; i < queries.size(); ++i) {
    ASSERT_EQ(queries[i]->kind(), ast::Kind::UnaryExprOrTypeTraitExpr) << i;
    ExprResult r = transpileToExpr(queries[i], f.p, true);
    ASSERT_FALSE(r.err) << r.err.Text();
    ASSERT_NE(r.expr, nullptr);
    EXPECT_EQ(GoText(r.expr), want[i]) << i;
    EXPECT_EQ(r.exprType, "unsigned long") << i;
  }
  // None of the queries may have warned, neither about an error nor about a zero. It is checked
  // before the loop case below, which does queue warnings.
  EXPECT_EQ(warningsFrom(0), std::vector<std::string>{});

  // A typedef loop ends in SizeOf's own report of it.
  f.p.TypedefType["A"] = "B";
  // With this second entry the two names lead to each other. alignmentOf follows them until its
  // depth passes 64, then asks SizeOf, which detects the loop and returns 0.
  f.p.TypedefType["B"] = "A";
  ast::UnaryExprOrTypeTraitExpr loop;
  loop.Type1 = "unsigned long";
  loop.Function = "alignof";
  // Type2 is set and there is no child, so the type text itself is measured.
  loop.Type2 = "A";
  ExprResult r = transpileUnaryExprOrTypeTraitExpr(loop, f.p);
  ASSERT_NE(r.expr, nullptr);
  EXPECT_EQ(GoText(r.expr), "0");
  std::vector<std::string> warnings = warningsFrom(0);
  // The failure is reported twice: first SizeOf's error, then the zero size that came with it. The
  // second names 'A', the type first asked for, whatever name the walk had reached when it
  // stopped.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("sizeof stack loop"), std::string::npos) << warnings[0];
  EXPECT_EQ(warnings[1], "// Warning (*ast.UnaryExprOrTypeTraitExpr): zero sizeof for 'A'");
}

TEST_F(SizeofAndStatementExprs, SizeofFailuresAreWarnings) {
  // A typedef loop: SizeOf fails with 0, which is also a zero size.
  f.p.TypedefType["A"] = "B";
  f.p.TypedefType["B"] = "A";
  ast::UnaryExprOrTypeTraitExpr loop;
  loop.Type1 = "unsigned long";
  // The same loop as in the alignment test, but with "sizeof" the type goes to SizeOf at once,
  // without the walk through alignmentOf.
  loop.Function = "sizeof";
  loop.Type2 = "A";
  ExprResult r = transpileUnaryExprOrTypeTraitExpr(loop, f.p);
  // The translator reports trouble with a size only through messages; the result still holds the
  // literal 0 and no error.
  EXPECT_FALSE(r.err);
  ASSERT_NE(r.expr, nullptr);
  EXPECT_EQ(GoText(r.expr), "0");
  // The text nests one level for each step of the chain: A, then B, then A again, where the loop
  // is noticed. The list at its end, [A B], names the types that were already on the way.
  EXPECT_EQ(warningsFrom(0),
            (std::vector<std::string>{
                "// Warning (*ast.UnaryExprOrTypeTraitExpr): cannot determine sizeof : |A|. err = cannot determine "
                "sizeof : |B|. err = cannot determine sizeof : |A|. err = sizeof stack loop : [A B]",
                "// Warning (*ast.UnaryExprOrTypeTraitExpr): zero sizeof for 'A'",
            }));

  // An operand expression without a type field is an internal failure.
  ast::CompoundStmt untyped;
  // Type2 stays empty here, so the child becomes the operand. A compound statement has no type
  // that could be measured.
  ast::UnaryExprOrTypeTraitExpr ofUntyped;
  ofUntyped.Type1 = "unsigned long";
  ofUntyped.ChildNodes = {&untyped};
  try {
    (void)transpileUnaryExprOrTypeTraitExpr(ofUntyped, f.p);
    ADD_FAILURE() << "no panic";
  } catch (const base::Panic& panic) {
    // Only the start is compared, because the rest of the text is a printout of the whole node.
    EXPECT_TRUE(std::string(panic.what()).starts_with("cannot find first child from: &ast.CompoundStmt{"))
        << panic.what();
  }
}

// Stand-ins for the translators of the expressions and statements inside
// the blocks, which are not this file's subject: just enough Go to show
// where each piece lands.
class StandIns : public TestTables {
 public:
  explicit StandIns(program::Program& p) : TestTables(p) {
    expressions[ast::Kind::DeclRefExpr] = [](ast::Node& node, program::Program& p, bool) {
      auto& ref = ast::Cast<ast::DeclRefExpr>(node);
      return ExprResult::Of(util::RawIdent(p.Arena(), ref.Name), ref.Type);
    };
    expressions[ast::Kind::ImplicitCastExpr] = [](ast::Node& node, program::Program& p, bool) {
      return transpileToExpr(base::At(node.Children(), 0), p, false);
    };
    expressions[ast::Kind::CallExpr] = [](ast::Node& node, program::Program& p, bool) {
      ExprResult callee = transpileToExpr(base::At(node.Children(), 0), p, false);
      auto* call = p.Arena().New<goast::CallExpr>();
      call->Fun = callee.expr;
      return ExprResult::Of(call, ast::Cast<ast::CallExpr>(node).Type);
    };
    expressions[ast::Kind::BinaryOperator] = [](ast::Node& node, program::Program& p, bool) {
      auto& op = ast::Cast<ast::BinaryOperator>(node);
      ExprResult x = transpileToExpr(base::At(op.ChildNodes, 0), p, false);
      ExprResult y = transpileToExpr(base::At(op.ChildNodes, 1), p, false);
      std::string text = GoText(x.expr) + " " + op.Operator + " " + GoText(y.expr);
      return ExprResult::Of(util::RawIdent(p.Arena(), text), op.Type);
    };
    statements[ast::Kind::DeclStmt] = [](ast::Node& node, program::Program& p) {
      auto& var = ast::Cast<ast::VarDecl>(base::Deref(base::At(node.Children(), 0)));
      goast::Expr* value = transpileToExpr(base::At(var.ChildNodes, 0), p, false).expr;
      return StmtResult::Of(
          util::NewAssignStmt(p.Arena(), util::RawIdent(p.Arena(), var.Name), golang::token::DEFINE, value));
    };
    statements[ast::Kind::IfStmt] = [](ast::Node& node, program::Program& p) {
      std::vector<ast::Node*> parts;
      for (ast::Node* child : node.Children()) {
        if (child != nullptr) parts.push_back(child);
      }
      auto* stmt = p.Arena().New<goast::IfStmt>();
      stmt->Cond = util::RawIdent(p.Arena(), GoText(transpileToExpr(base::At(parts, 0), p, false).expr) + " != 0");
      stmt->Body = transpileToBlockStmt(base::At(parts, 1), p).block;
      return StmtResult::Of(stmt);
    };
  }
};

TEST_F(SizeofAndStatementExprs, StatementExpressionsAreCalledFunctionLiterals) {
  StandIns standIns(f.p);
  struct Case {
    std::string go, type;
  };
  const Case cases[] = {
      // The last expression is the value.
      {"func() int32 {\n\tt := f()\n\treturn t * 2\n}()", "int"},
      // void: no result, no return.
      {"func() {\n\tg()\n}()", "void"},
      // The last statement is no expression: it stays last.
      {"func() {\n\tt := f()\n\tif t != 0 {\n\t\th()\n\t}\n}()", "void"},
      {"func() {\n}()", "void"},
  };
  std::vector<ast::Node*> stmts = f.BodyStatements("statements");
  ASSERT_EQ(stmts.size(), std::size(cases));
  for (size_t i = 0; i < stmts.size(); ++i) {
    ASSERT_EQ(stmts[i]->kind(), ast::Kind::StmtExpr) << i;
    ExprResult r = transpileToExpr(stmts[i], f.p, true);
    ASSERT_FALSE(r.err) << i << ": " << r.err.Text();
    EXPECT_TRUE(r.preStmts.empty());
    EXPECT_TRUE(r.postStmts.empty());
    ASSERT_NE(r.expr, nullptr);
    EXPECT_EQ(GoText(r.expr), cases[i].go) << i;
    EXPECT_EQ(r.exprType, cases[i].type) << i;
  }
  EXPECT_EQ(warningsFrom(0), std::vector<std::string>{});
}

TEST_F(SizeofAndStatementExprs, ValuedStatementExpressionEdges) {
  StandIns standIns(f.p);
  const std::vector<ast::Node*> statementsBody = f.BodyStatements("statements");
  auto& valued = ast::Cast<ast::StmtExpr>(*base::At(statementsBody, 0));
  auto& block = ast::Cast<ast::CompoundStmt>(*valued.ChildNodes.front());
  const std::vector<ast::Node*> children = block.ChildNodes;

  // A last statement that failed leaves its warning as the last Go
  // statement: a comment is no value to return.
  ast::Node* failing = children.front();
  {
    TestTables failingDecl(f.p);
    failingDecl.statements[ast::Kind::DeclStmt] = DeclStmtRow([](ast::DeclStmt&, program::Program&) {
      return base::Result<Stmts>{{}, base::Error("no declarations today")};
    });
    block.ChildNodes = {failing};
    ExprResult r = transpileStmtExpr(valued, f.p);
    ASSERT_FALSE(r.err) << r.err.Text();
    EXPECT_EQ(ShortWarnings(GoText(r.expr)),
              "func() int32 {\n\t// Warning (*ast.DeclStmt): error in DeclStmt: no declarations today\n}()");
  }
  block.ChildNodes = children;

  // A type that does not resolve: its error as it is, and no expression.
  valued.Type = "struct (anonymous at x.c:1:1)";
  ExprResult r = transpileStmtExpr(valued, f.p);
  EXPECT_EQ(r.expr, nullptr);
  EXPECT_EQ(r.err.Text(), "cannot resolve type 'struct (anonymous at x.c:1:1)' : probably an incorrect type translation 0");
  valued.Type = "int";

  // No block: clang always gives one.
  ast::StmtExpr empty;
  empty.Type = "int";
  EXPECT_THROW((void)transpileStmtExpr(empty, f.p), base::Panic);
  ast::StmtExpr notABlock;
  notABlock.Type = "int";
  notABlock.ChildNodes = {children.back()};
  EXPECT_THROW((void)transpileStmtExpr(notABlock, f.p), base::Panic);
}

}  // namespace
}  // namespace zolv::transpiler
