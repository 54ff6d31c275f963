// C return statements.
#include <string>
#include <utility>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "zolv/program/library_tables.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/statements.h"
#include "zolv/types/cast.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
using golang::fmt::Errorf;

namespace {

// Translates the operand, casts it to the return type registered for the current function and
// wraps it in a Go statement; statements the operand needs around it travel along in the result.
StmtResult translateReturn(ast::ReturnStmt& n, program::Program& p) {
  goast::Arena& arena = p.Arena();
  if (n.ChildNodes.empty()) return StmtResult::Of(util::NewReturnStmt(arena));

  ExprResult operand = atomicOperation(n.ChildNodes.front(), p);
  if (operand.err) return StmtResult::Failed(operand.err);
  // isNil is also true for EmptyCall, so an operand without a usable Go expression becomes an
  // error, not a bare return.
  if (isNil(operand.expr)) return StmtResult::Failed(base::Error("expr is nil"));

  // The function's own definition is registered before its body is
  // translated; without one this is an internal failure.
  const ast::FunctionDecl& function = base::Deref(p.Function);
  const program::DefinitionFunction definition = base::Deref(p.GetFunctionDefinition(function.Name));

  auto [value, castErr] = types::CastExpr(p, operand.expr, operand.exprType, definition.ReturnType);
  // A failed cast does not fail the statement: it is recorded as a warning and nil takes the place
  // of the value.
  if (castErr) {
    p.AddWarning(castErr, &n);
    value = util::NewNil(arena);
  }

  goast::Stmt* stmt = nullptr;
  if (function.Name == "main") {
    // main has no result in Go: its value is the exit status.
    auto* literal = goast::As<goast::BasicLit>(operand.expr);
    // This looks at the operand before the cast and accepts only the literal text 0: `return 0`
    // becomes a bare return, `return 3` a call of noarch.Exit.
    if (literal != nullptr && literal->Value == "0") {
      stmt = util::NewReturnStmt(arena);
    } else {
      // Only the noarch.Exit call needs this import, so the bare return adds none.
      p.AddImport(program::SupportPackagePath());
      stmt = util::NewExprStmt(
          arena, util::NewCallExpr(arena, "noarch.Exit", {util::NewCallExpr(arena, "int32", {value})}));
    }
  } else {
    stmt = util::NewReturnStmt(arena, value);
  }
  return StmtResult::Of(stmt).WithStmts(std::move(operand.preStmts), std::move(operand.postStmts));
}

}  // namespace

StmtResult transpileReturnStmt(ast::ReturnStmt& n, program::Program& p) {
  Frame frame("transpileReturnStmt", &n);
  StmtResult r = translateReturn(n, p);
  // An operand without an expression, for example, reads "cannot transpileReturnStmt. err = expr
  // is nil".
  if (r.err) return StmtResult::Failed(Errorf("cannot transpileReturnStmt. err = %v", r.err));
  return r;
}

}  // namespace zolv::transpiler
