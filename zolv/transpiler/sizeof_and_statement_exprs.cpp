// sizeof as a number fixed at translation time, and GNU statement
// expressions as function literals called in place.
#include <string>
#include <utility>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "zolv/ast/tree.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/statements.h"
#include "zolv/types/resolve.h"
#include "zolv/types/sizeof.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
using golang::fmt::Errorf;
using golang::fmt::Sprintf;

namespace {

// The type text a sizeof measures. A type operand is measured itself. For
// `sizeof(int[n])` clang also gives the bound `n` as the child, so the
// child is the operand only when there is no type operand.
std::string measuredType(ast::UnaryExprOrTypeTraitExpr& n) {
  if (!n.Type2.empty() || n.ChildNodes.empty()) return n.Type2;
  ast::Node* operand = n.ChildNodes.front();
  const std::string* type = ast::GetTypeIfExist(operand);
  if (type == nullptr) throw base::Panic(Sprintf("cannot find first child from: %#v", operand));
  return *type;
}

// A comment statement (NewCommentStmt) is an expression statement only in
// form: it holds no value to return.
bool isCommentStmt(const goast::ExprStmt& stmt) {
  const auto* ident = goast::As<goast::Ident>(stmt.X);
  return ident != nullptr && (ident->Name.starts_with("//") || ident->Name.starts_with("/*"));
}

}  // namespace

ExprResult transpileUnaryExprOrTypeTraitExpr(ast::UnaryExprOrTypeTraitExpr& n, program::Program& p) {
  Frame frame("transpileUnaryExprOrTypeTraitExpr", &n);
  const std::string measured = measuredType(n);
  auto [size, err] = types::SizeOf(p, measured);
  p.AddMessage(p.GenerateWarningMessage(err, &n));
  if (size == 0) p.AddMessage(p.GenerateWarningMessage(Errorf("zero sizeof for '%s'", measured), &n));
  return {util::NewIntLit(p.Arena(), size), n.Type1, {}, {}, base::Error()};
}

ExprResult transpileStmtExpr(ast::StmtExpr& n, program::Program& p) {
  Frame frame("transpileStmtExpr", &n);
  auto [resultType, resolveErr] = types::ResolveType(p, n.Type);
  if (resolveErr) return {nullptr, "", {}, {}, std::move(resolveErr)};

  auto* block = ast::As<ast::CompoundStmt>(base::At(n.ChildNodes, 0));
  if (block == nullptr) throw base::Panic(Sprintf("StmtExpr without a block: %#v", &n));
  BlockResult body = transpileCompoundStmt(*block, p);
  if (body.err) return {nullptr, "", std::move(body.preStmts), std::move(body.postStmts), std::move(body.err)};

  Stmts stmts = base::Deref(body.block).List;
  if (!resultType.empty() && !stmts.empty()) {
    auto* last = goast::As<goast::ExprStmt>(stmts.back());
    if (last != nullptr && !isCommentStmt(*last)) {
      auto* ret = p.Arena().New<goast::ReturnStmt>();
      ret->Results = {last->X};
      stmts.back() = ret;
    }
  }
  return {util::NewFuncClosure(p.Arena(), resultType, std::move(stmts)), n.Type, std::move(body.preStmts),
          std::move(body.postStmts), base::Error()};
}

}  // namespace zolv::transpiler
