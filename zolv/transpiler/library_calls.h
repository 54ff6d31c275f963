// The C library calls that get a Go form of their own instead of a plain
// call. The call translator (calls.h) decides when a form applies: by the
// function's name, the call's number of children and the header included.
//
// Not built yet: the entries below have their final signatures and interim
// bodies (entry_points.cpp). printf's form never applies, so printf takes
// the general path; the others fail with "NAME is not translated yet",
// NAME being the entry's own name, which the call translation wraps.
#pragma once

#include <cstddef>

#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// printf with one string literal, as fmt.Printf of it; null: the form does
// not apply and the call takes the general path.
golang::ast::Expr* simplificationCallExprPrintf(ast::CallExpr& call, program::Program& p, bool exprIsStmt);

// The sizeof nodes of malloc's argument, each replaced in the C tree by the
// literal 1 while the object lives; every one is put back when it goes.
class SizeofReplacement {
 public:
  explicit SizeofReplacement(ast::Node*& slot);
  ~SizeofReplacement();
  SizeofReplacement(const SizeofReplacement&) = delete;
  SizeofReplacement& operator=(const SizeofReplacement&) = delete;

  // The last sizeof found; null when there is none.
  ast::UnaryExprOrTypeTraitExpr* last() const;
  // How many were found.
  size_t found() const;
};

// The allocation of `count` elements of the size `size` measures.
ExprResult transpileCallExprCalloc(ast::Node* count, ast::UnaryExprOrTypeTraitExpr& size, program::Program& p);

// qsort and bsearch as Go's sort and a binary search over the slice.
ExprResult transpileCallExprQsort(ast::CallExpr& call, program::Program& p);
ExprResult transpileCallExprBsearch(ast::CallExpr& call, program::Program& p);

}  // namespace zolv::transpiler
