// The cgo binding of the C functions that the output calls but does not
// define (declared in a header whose body lies in a library).
//
// generateBinding (declared in entry_points.h, built in binding.cpp) makes
// two texts that TranspileAST places:
//   - the cgo preamble: "// #cgo CFLAGS : ..." and "// #cgo LDFLAGS : ..."
//     lines from the -I, -L and -l clang flags, one "// #include <NAME>" line
//     per header that declares a bound function (headers below a "bits"
//     folder give their base header instead), then `import "C"`;
//   - one Go wrapper per function, sorted by name, with the C name:
//
//       // sqrt - add c-binding for implemention function
//       func sqrt(arg0 float64) float64 {
//       	return float64(C.sqrt(C.double(arg0)))
//       }
//
// Everything the preamble writes from the command line or from file names
// stands inside `//` comment lines, so it must never hold a line end: a
// flag or a header name with a control character (line feed, carriage
// return, NUL, ...) or with bytes that are not UTF-8 is left out, and a
// header name holding ">" too (it would end the #include early); a warning
// line in the wrappers' text says so. A flag with blanks, quotes or
// backslashes is written quoted the way cgo reads its directives, so it
// stays one argument. Warning lines quote the offending text (%q), so they
// stay one line too.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "golang/ast/ast.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/entry_points.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// The name of the wrapper parameter at `position`: "arg0", "arg1", ...
std::string getBindArgName(size_t position);

// The cgo type name of a Go type text (trimmed first): int -> int,
// byte -> char, uint -> ulong, int32 -> int, int64 -> long, uint32 -> ulong,
// float64 -> double, noarch.Tm -> struct_tm, noarch.File -> FILE; nothing for
// any other type.
std::optional<std::string> cgoTypes(std::string_view goType);

// The source text of a Go file (`package main` and the wrapper) for one
// outside function. Fails when an argument or the result type does not
// resolve, for a variadic function (cgo cannot call one), when the name is
// not a Go identifier, when the printer fails, or when the wrapper is no Go
// source because a type has no cgo form (a function pointer parameter,
// void **).
base::Result<std::string> getBindFunction(program::Program& p, const program::DefinitionFunction& d);

// The wrapper parameter `expr` of Go type `goType` converted for the C call:
//   ...T         the first value, expr[0], converted as T
//   known T      C.K(expr)
//   [][]U        unsafe.Pointer(&expr)
//   []U          (*C.K)(unsafe.Pointer(&expr[0])), K the cgo type of U or U
//                itself; (*C.struct_K) when p.Structs holds K
//   *U           (*C.K)(unsafe.Pointer(&expr))
//   interface{}  unsafe.Pointer(&expr)
//   other T      C.T(expr)
// The pointer forms record the import of "unsafe". The error is always
// empty.
base::Result<golang::ast::Expr*> ResolveCgoType(program::Program& p, std::string_view goType,
                                                golang::ast::Expr* expr);

// The statement that ends a wrapper around the call `expr`, from the C
// return type `cType` and its Go type `goType`:
//   "" or "void"  the call as a statement;
//   "char *"      nil for a null result, otherwise a copy of the C string
//                 that keeps its terminating NUL, as the translation's
//                 strings do;
//   other         return goType(expr), ZOLV_UNDEFINE_GO_TYPE(expr) for an
//                 empty goType.
Stmts bindFromCtoGo(program::Program& p, std::string_view cType, std::string_view goType,
                    golang::ast::Expr* expr);

// Guards that keep a nil slice argument from being indexed: when
// `returnType` holds "[]", `if argJ == nil { return R{} }` for each
// parameter J whose type holds "[]"; otherwise none.
Stmts prepareIfForNilArgs(program::Program& p, const std::vector<std::string>& argType,
                          std::string_view returnType);

// One argument of a #cgo directive for a clang flag: the flag itself, or
// quoted ('...' with \ before every \ and ') when it holds a blank, a quote
// or a backslash. Nothing when it cannot stand in a comment line (a control
// character, bytes that are not UTF-8).
std::optional<std::string> cgoDirectiveArgument(std::string_view flag);

// Whether a header name can be written as "// #include <NAME>": UTF-8, no
// control character, no ">".
bool isIncludableHeaderName(std::string_view name);

}  // namespace zolv::transpiler
