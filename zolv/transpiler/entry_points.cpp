// Interim bodies of translators whose real code comes later. Each is
// replaced, not extended, when its translation lands.
#include "zolv/transpiler/entry_points.h"

#include "golang/fmt/fmt.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/library_calls.h"
#include "zolv/transpiler/operators.h"
#include "zolv/transpiler/statements.h"

namespace zolv::transpiler {

using golang::fmt::Errorf;

// --- Library calls with a form of their own -------------------------------------------

// printf takes the general path.
golang::ast::Expr* simplificationCallExprPrintf(ast::CallExpr& call, program::Program&, bool) {
  Frame frame("simplificationCallExprPrintf", &call);
  return nullptr;
}

// No sizeof is looked for, so none is replaced.
SizeofReplacement::SizeofReplacement(ast::Node*&) {}
SizeofReplacement::~SizeofReplacement() = default;
ast::UnaryExprOrTypeTraitExpr* SizeofReplacement::last() const { return nullptr; }
size_t SizeofReplacement::found() const { return 0; }

ExprResult transpileCallExprCalloc(ast::Node* count, ast::UnaryExprOrTypeTraitExpr&, program::Program&) {
  Frame frame("transpileCallExprCalloc", count);
  return ExprResult::Failed(Errorf("%s is not translated yet", "transpileCallExprCalloc"));
}

ExprResult transpileCallExprQsort(ast::CallExpr& call, program::Program&) {
  Frame frame("transpileCallExprQsort", &call);
  return ExprResult::Failed(Errorf("%s is not translated yet", "transpileCallExprQsort"));
}

ExprResult transpileCallExprBsearch(ast::CallExpr& call, program::Program&) {
  Frame frame("transpileCallExprBsearch", &call);
  return ExprResult::Failed(Errorf("%s is not translated yet", "transpileCallExprBsearch"));
}

}  // namespace zolv::transpiler
