// The C library calls that get a Go form of their own instead of a plain
// call. The call translator (calls.h) decides when a form applies: by the
// function's name, the call's number of children and the header included;
// it wraps the forms' errors.
//
//   printf("...")          fmt.Printf("..."), the literal quoted as Go
//                          writes it and not rewritten as a format, only
//                          where the call is the whole statement;
//   malloc(n * sizeof(T))  make([]G, N), G the Go type of T and N the count
//                          with the literal 1 for the sizeof; a count without
//                          one sizeof (malloc(n), sizeof(A) + sizeof(B)) is
//                          a count of bytes, make([]byte, N);
//   calloc(n, sizeof(T))   the same; calloc(n, m) is malloc(n * m);
//   qsort(B, C, S, F)      sort.SliceStable(B[:C], func(zolvA, zolvB int) bool {
//                            return F(E(zolvA), E(zolvB)) <= 0 })
//   bsearch(K, B, C, S, F) noarch.BSearch(int(C), func(zolvA int) int { return -int(F(K, E(zolvA))) },
//                            func(zolvIndex int) interface{} { return E(zolvIndex) })
// The comparator gets its arguments in C's order: the key first for
// bsearch, whose minus gives BSearch the element's order against the key.
// The parameters have generated names, so no C name is captured. E(x) is
// the view of element x that a C comparator reads,
// (*[1000000]G)(unsafe.Pointer(&B[x]))[:] (CreateSliceFromReference); the
// size argument S is not translated. setbuf and setvbuf change nothing
// (calls.cpp).
#pragma once

#include <cstddef>
#include <vector>

#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// printf with one string literal, as fmt.Printf of it, when the call is the
// whole statement and has clang's shape of it (its types as clang 14
// prints them, the literal under its two casts); null: the form does not
// apply and the call takes the general path. Imports "fmt".
golang::ast::Expr* simplificationCallExprPrintf(ast::CallExpr& call, program::Program& p, bool exprIsStmt);

// The sizeof nodes of malloc's argument in `slot`, each replaced in the C
// tree by one literal 1 ("int", built in p.BuiltNodes()) while the object
// lives: the argument itself, else its children in order, depth first, not
// inside a sizeof found, empty entries skipped. Every one is put back when
// the object goes, on every way out (a panic too), so a second translation
// of the call sees the tree as the first did.
class SizeofReplacement {
 public:
  SizeofReplacement(ast::Node*& slot, program::Program& p);
  ~SizeofReplacement();
  SizeofReplacement(const SizeofReplacement&) = delete;
  SizeofReplacement& operator=(const SizeofReplacement&) = delete;

  // The last sizeof found; null when there is none.
  ast::UnaryExprOrTypeTraitExpr* last() const;
  // How many were found.
  size_t found() const;

 private:
  struct Replaced {
    ast::Node* parent;  // null: the slot itself
    size_t index;       // the place among the parent's children
    ast::UnaryExprOrTypeTraitExpr* sizeof_;
  };
  ast::Node*& slot_;
  ast::IntegerLiteral* one_ = nullptr;
  std::vector<Replaced> replaced_;
};

// make([]G, N): `count` elements (N its translation by atomicOperation,
// with its statements) of the type T that `size` measures (its type
// operand, else its expression's type), G the Go type of T; typed T and
// "*" ("int*"). Errors: "function: calloc. err = %v".
ExprResult transpileCallExprCalloc(ast::Node* count, ast::UnaryExprOrTypeTraitExpr& size, program::Program& p);

// qsort and bsearch in the forms above, typed by the call's Type, with the
// statements of K, B, C and F in this order. Import "sort" and "unsafe"
// (qsort), the support package and "unsafe" (bsearch). Errors, wrapped
// "function: qsort. err = %v" or "function: bsearch. err = %v": "cannot
// transpile key node: %v", "cannot transpile array node: %v", "cannot take
// type array node" (the element type is that of the array under its cast,
// one "*" removed), "cannot resolve array type: %v", "cannot transpile size
// node: %v", "cannot cast size node to int : %v", "cannot transpile
// function node: %v".
ExprResult transpileCallExprQsort(ast::CallExpr& call, program::Program& p);
ExprResult transpileCallExprBsearch(ast::CallExpr& call, program::Program& p);

}  // namespace zolv::transpiler
