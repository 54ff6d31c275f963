// Return statements from clang 14 dumps of testdata/stmts/returns.c.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic.h"
#include "zolv/program/library_tables.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/statements.h"
#include "zolv/transpiler/test_support.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;
using testing::NodesOf;
using testing::TestTables;
using testing::ShortWarnings;

// Enters `function` with its definition registered as returning `returnType`.
void enter(Fixture& f, std::string_view function, std::string_view returnType) {
  // The translator looks up the current function's return type by name, so both the definition and
  // p.Function must be set before a return is translated.
  program::DefinitionFunction definition;
  definition.Name = std::string(function);
  definition.ReturnType = std::string(returnType);
  f.p.AddFunctionDefinition(definition);
  f.p.Function = f.Find<ast::FunctionDecl>(function);
  // A fatal assertion ends only this helper, which has to return void for it; the calling test
  // goes on to its next line.
  ASSERT_NE(f.p.Function, nullptr) << function;
}

// The order of this list is what Case.index counts: in main, 0 is the return of 3 and 1 the return
// of 0.
std::vector<ast::ReturnStmt*> returnsOf(Fixture& f, std::string_view function) {
  return NodesOf<ast::ReturnStmt>(f.Find<ast::FunctionDecl>(function));
}

TEST(TranspileReturnStmt, ValuesAndTheExitOfMain) {
  const std::string noarch = "\"" + program::SupportPackagePath() + "\"";
  struct Case {
    // returnType is the type registered for the function, which need not be the one in the C
    // source: the last case registers an empty type for `two` to make the conversion of its int
    // fail.
    std::string function, returnType;
    size_t index;  // which return of the function
    std::string go;
    std::vector<std::string> imports;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"nothing", "void", 0, "return", {}, {}},
      {"half", "double", 0, "return 1.5", {}, {}},
      {"two", "int", 0, "return 2", {}, {}},
      {"main", "int", 0, "noarch.Exit(int32(3))", {noarch}, {}},
      // The literal 0 of main is the normal end.
      {"main", "int", 1, "return", {}, {}},
      // A value that cannot be converted: nil and the conversion's warning.
      {"two", "", 0, "return nil", {}, {"// Warning (*ast.ReturnStmt): cannot casting {int -> }. err = cToType is empty"}},
  };
  for (const Case& c : cases) {
    // Each case gets its own Fixture, so the imports and the messages counted from 0 belong to
    // that case alone.
    Fixture f("stmts", "returns.c");
    ASSERT_EQ(f.error, "");
    enter(f, c.function, c.returnType);
    std::vector<ast::ReturnStmt*> returns = returnsOf(f, c.function);
    ASSERT_LT(c.index, returns.size()) << c.function;

    // Called directly and not through transpileToStmt, which would move pending warnings into
    // preStmts and turn an error into a warning.
    StmtResult r = transpileReturnStmt(*returns[c.index], f.p);
    ASSERT_FALSE(r.err) << c.function << ": " << r.err.Text();
    EXPECT_TRUE(r.preStmts.empty());
    EXPECT_TRUE(r.postStmts.empty());
    ASSERT_NE(r.stmt, nullptr);
    EXPECT_EQ(GoText(r.stmt), c.go) << c.function;
    EXPECT_EQ(f.p.Imports(), c.imports) << c.function;
    std::vector<std::string> warnings;
    for (const std::string& message : MessagesFrom(f.p, 0)) warnings.push_back(ShortWarnings(message));
    EXPECT_EQ(warnings, c.warnings) << c.function;
  }
}

TEST(TranspileReturnStmt, OperandFailures) {
  Fixture f("stmts", "returns.c");
  ASSERT_EQ(f.error, "");
  enter(f, "two", "int");
  ast::ReturnStmt* ret = returnsOf(f, "two").front();
  // Kept aside because the steps below replace the child list of the node, and the last line puts
  // it back.
  auto* literal = ret->ChildNodes.front();

  // Two children of a constant expression: the dispatcher's error, wrapped.
  ast::ConstantExpr many;
  many.ChildNodes = {literal, literal};
  ret->ChildNodes = {&many};
  StmtResult r = transpileReturnStmt(*ret, f.p);
  EXPECT_EQ(r.stmt, nullptr);
  EXPECT_EQ(r.err.Text(), "cannot transpileReturnStmt. err = cannot transpileToExpr. err = ConstantExpr: <nil>. has many nodes");

  // No expression at all, and a dropped call, which counts as none.
  ast::ConstantExpr empty;
  // A ConstantExpr without children translates without an error but also without an expression, so
  // the message comes from the return translator's own check and has no transpileToExpr part.
  ret->ChildNodes = {&empty};
  r = transpileReturnStmt(*ret, f.p);
  EXPECT_EQ(r.stmt, nullptr);
  EXPECT_EQ(r.err.Text(), "cannot transpileReturnStmt. err = expr is nil");
  {
    TestTables tables(f.p);
    // This row reports success and the type int, so only the comparison with the empty call can
    // produce the failure.
    tables.expressions[ast::Kind::ConstantExpr] = [](ast::Node&, program::Program&, bool) {
      return ExprResult::Of(goast::EmptyCall(), "int");
    };
    r = transpileReturnStmt(*ret, f.p);
    EXPECT_EQ(r.err.Text(), "cannot transpileReturnStmt. err = expr is nil");
  }

  // Through the statement dispatcher the error becomes a warning.
  const size_t before = f.p.Messages().size();
  r = transpileToStmt(ret, f.p);
  EXPECT_FALSE(r.err);
  EXPECT_EQ(r.stmt, nullptr);
  // Exactly one new message: the return translator hands its error up without recording a warning,
  // and the dispatcher records it once.
  ASSERT_EQ(MessagesFrom(f.p, before).size(), 1u);
  EXPECT_EQ(ShortWarnings(MessagesFrom(f.p, before)[0]),
            "// Warning (*ast.ReturnStmt): cannot transpileToStmt : cannot transpileReturnStmt. err = expr is nil");
  // `empty` is destroyed before the Fixture, which was declared earlier, so the tree must not keep
  // pointing to it.
  ret->ChildNodes = {literal};
}

TEST(TranspileReturnStmt, WithoutADefinitionItIsAnInternalFailure) {
  Fixture f("stmts", "returns.c");
  ASSERT_EQ(f.error, "");
  // Set by hand instead of through enter, so the function is known but has no registered
  // definition. The null function further down must end in the same panic.
  f.p.Function = f.Find<ast::FunctionDecl>("two");
  ast::ReturnStmt* ret = returnsOf(f, "two").front();
  EXPECT_THROW(transpileReturnStmt(*ret, f.p), base::Panic);
  f.p.Function = nullptr;
  EXPECT_THROW(transpileReturnStmt(*ret, f.p), base::Panic);
}

}  // namespace
}  // namespace zolv::transpiler
