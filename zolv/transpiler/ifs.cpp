// if statements, and the conversion of a condition to a Go bool.
#include <utility>

#include "golang/fmt/fmt.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/statements.h"
#include "zolv/types/cast.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
using golang::fmt::Errorf;

namespace {

struct IfParts {
  ast::Node* condition = nullptr;
  ast::Node* then = nullptr;
  ast::Node* otherwise = nullptr;  // null without an else
};

// The child list read as [empty, condition, then, else-or-empty], from a
// copy: clang 14 gives [c, t] and [c, t, e]; other writers put one or two
// empty entries in front.
base::Result<IfParts> ifParts(const ast::IfStmt& n) {
  std::vector<ast::Node*> children = n.ChildNodes;
  if (children.size() == 5 && children.front() == nullptr) children.erase(children.begin());
  if (children.size() != 4) children.insert(children.begin(), nullptr);
  if (children.size() != 4) children.push_back(nullptr);
  if (children.size() != 4 || children.front() != nullptr) {
    return {{}, base::Error("non-nil child 0 in IfStmt")};
  }
  return {{.condition = children[1], .then = children[2], .otherwise = children[3]}, base::Error()};
}

}  // namespace

goast::Expr* conditionOf(const ExprResult& condition, ast::Node& at, program::Program& p) {
  if (condition.exprType == types::NullPointer) return util::RawIdent(p.Arena(), "false");
  auto [converted, err] = types::CastExpr(p, condition.expr, condition.exprType, "bool");
  p.AddWarning(err, &at);
  if (converted == nullptr) return util::NewNil(p.Arena());
  return converted;
}

StmtResult transpileIfStmt(ast::IfStmt& n, program::Program& p) {
  Frame frame("transpileIfStmt", &n);
  auto [parts, partsErr] = ifParts(n);
  if (partsErr) return StmtResult::Failed(Errorf("cannot transpileIfStmt. %v", partsErr));
  ExprResult condition = atomicOperation(parts.condition, p);
  if (condition.err) {
    return StmtResult::Failed(
        Errorf("cannot transpileIfStmt. %v", Errorf("cannot transpile for condition. %v", condition.err)));
  }

  auto* ifStmt = p.Arena().New<goast::IfStmt>();
  ifStmt->Cond = conditionOf(condition, n, p);
  ifStmt->Body =
      parts.then == nullptr ? util::NewBlockStmt(p.Arena(), {}) : transpileToBlockStmt(parts.then, p).block;

  if (parts.otherwise != nullptr) {
    goast::BlockStmt* block = transpileToBlockStmt(parts.otherwise, p).block;
    // A nested if that needed no statements of its own before or after it,
    // and took no comments, continues the chain.
    if (ast::As<ast::IfStmt>(parts.otherwise) != nullptr && block->List.size() == 1 &&
        goast::Is<goast::IfStmt>(block->List.front())) {
      ifStmt->Else = block->List.front();
    } else {
      ifStmt->Else = block;
    }
  }
  return StmtResult::Of(ifStmt).WithStmts(std::move(condition.preStmts), std::move(condition.postStmts));
}

}  // namespace zolv::transpiler
