// The comma operator as a statement: `i = 0, j = 1;` and the parts of a
// for loop become plain Go statements in source order.
#include <optional>
#include <utility>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/statements.h"

namespace zolv::transpiler {

using golang::fmt::Errorf;

namespace {

// Both operands flattened, left then right. A nested comma, (a, b), c,
// comes back through the statement dispatcher to this translator, so the
// list is flat at any depth.
base::Result<Stmts> commaStmts(ast::BinaryOperator& n, program::Program& p) {
  std::optional<Stmts> left = transpileToStmts(base::At(n.ChildNodes, 0), p);
  std::optional<Stmts> right = transpileToStmts(base::At(n.ChildNodes, 1), p);
  if (!left || !right) {
    return {{},
            Errorf("cannot transpile binary operator comma: right = %v , left = %v", right.value_or(Stmts{}),
                   left.value_or(Stmts{}))};
  }
  Stmts stmts = std::move(*left);
  stmts.insert(stmts.end(), right->begin(), right->end());
  return {std::move(stmts), base::Error()};
}

}  // namespace

StmtResult transpileBinaryOperatorComma(ast::BinaryOperator& n, program::Program& p) {
  Frame frame("transpileBinaryOperatorComma", &n);
  auto [stmts, err] = commaStmts(n, p);
  if (err) {
    err = Errorf("cannot transpile operator comma : err = %v", err);
    p.AddWarning(err, &n);
    return StmtResult::Failed(std::move(err));
  }
  if (stmts.empty()) return {};
  golang::ast::Stmt* last = stmts.back();
  stmts.pop_back();
  return StmtResult::Of(last).WithStmts(std::move(stmts), {});
}

}  // namespace zolv::transpiler
