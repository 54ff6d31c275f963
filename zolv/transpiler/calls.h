// C function calls to Go calls.
//
// transpileCallExpr finds the called function's name, gives the C library's
// calls their Go replacements and imports, converts every argument to its
// declared parameter type and marks the function as called (which makes
// TranspileAST write a called snippet or bind an outside C function). In
// this order:
//   1. the name (getName); a name that cannot be found is ZOLV_UNDEFINE_NAME
//      with a warning. "_" becomes "__", and the builtins
//      __builtin_va_start, __builtin_va_end and __builtin_va_copy become
//      the va_list runtime's va_start, va_end and va_copy (variadic.h);
//   2. the library calls with a form of their own, when their header is
//      included and the call has their number of children (the callee
//      counts): malloc (2, stdlib.h), setbuf and setvbuf (stdio.h: the call
//      is dropped, its arguments are not translated; as a value it is the
//      literal 0, "int", setvbuf's success), calloc (3), qsort (5),
//      bsearch (6, all stdlib.h), and printf (2, stdio.h) when
//      simplificationCallExprPrintf takes it (library_calls.h);
//   3. the definition: a known function is marked as called, and an
//      argument that is an implicit cast, before the last declared type,
//      takes its declared type in the C tree (so its conversion converts to
//      it; doing so twice changes nothing). For an unknown function (a
//      pointer variable, a call result) the callee's C function type is
//      searched: through casts and parentheses, each offering its Type, then
//      its desugared Type2, a reference, member, subscript or call ending
//      the search; a typedef of a function type gives its signature. Found
//      nothing: the arguments pass as translated, with a warning;
//   4. a qualified Go substitution ("math.Acos", "math/rand.Seed") is
//      imported and called by its short name;
//   5. the arguments, in order, through atomicOperation. The format of a
//      formatted-I/O library call (printf, fprintf, sprintf, snprintf and
//      their v- forms, scanf, fscanf, sscanf) has its %u and %lf rewritten
//      for Go first, when it is a string literal; a format held in a
//      variable is not. An assignment used as an argument passes the
//      assigned value: for a plain variable target `(x = v, x)`, for any
//      other target through the target's address taken once, so the target
//      is evaluated once, as in C;
//   6. a table row in the mapping form (fread) builds its arguments from the
//      mapping: &A for an address (A must be addressable in Go; any other
//      value is first stored in a temporary inside a function literal), the
//      converted argument otherwise;
//   7. otherwise each argument is converted to its declared type, except at
//      and after "..."; a union passed by value is passed as its copy();
//   8. free (the substitution "_") is the statement `_ = P`; every other
//      call is the Go call.
// Errors are wrapped "name of call function is %v. %v" and "error in
// transpileCallExpr : %v". "No expression" is golang::ast::EmptyCall() on
// every path, failures included; the result's C type is the function's
// return type, or the call node's Type when that is empty.
#pragma once

#include <string>

#include "base/error.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// The call translator (see the file comment). `exprIsStmt` is true when the
// call is the whole statement.
ExprResult transpileCallExpr(ast::CallExpr& n, program::Program& p, bool exprIsStmt);

// The text a call uses as the Go name of its callee:
//   DeclRefExpr          its Name;
//   ImplicitCastExpr, ParenExpr, UnaryOperator, GenericSelectionExpr
//                        the name of child 0 (ZOLV_UNDEFINE_NAME and no
//                        error without children);
//   CStyleCastExpr       the same, but a NullToPointer cast fails with "no
//                        name for NullToPointer";
//   CallExpr, ArraySubscriptExpr, MemberExpr
//                        the Go text of its translation (transpileToExpr;
//                        a subscript's transpileArraySubscriptExpr),
//                        printed as gofmt lays it out: `lookup(1)` for a
//                        callee that is itself a call, so the inner call is
//                        made; the statements of that translation are
//                        dropped, its error returned;
//   anything else, an empty entry included: "cannot getName for: %#v".
base::Result<std::string> getName(program::Program& p, ast::Node* callee);

}  // namespace zolv::transpiler
