// C pointers as Go slices.
//
// A C pointer to (or an array of) T is the Go slice ResolveType gives for
// its type text, []T; element 0 is the object pointed at and nil is the
// null pointer. Pointers to FILE ("FILE *", "struct _IO_FILE *") are plain
// Go pointers; void and function pointers have Go types of their own.
//
// This file holds the conversions between that model and plain values or
// integers, and the operations that look at two pointers together or
// reinterpret one pointer as another type:
//
//   slice view           (*[1000000]T)(unsafe.Pointer(&E))[:] reinterprets
//                        the memory of E as 1000000 elements of T; nothing
//                        is copied, writes through the slice change E;
//   zolvUnsafeConvert_T  the same view through a generated function, for a
//                        plain variable of a base type or a file-level
//                        record (ConvertValueToPointer, GetUnsafeConvertDecls
//                        in entry_points.h);
//   pointer address      the address of element 0 divided by an element
//                        size, an int64 (GetPointerAddress);
//   difference, comparison and bit cast of pointers (SubTwoPnts, PntCmpPnt,
//   PntBitCast).
//
// and pointer arithmetic (pointer_arithmetic.cpp):
//
//   p + n, p - n         the slice moved by n elements: p[n:] forwards;
//                        backwards a slice rebuilt from the address of
//                        element 0, n elements before it and n longer,
//                        through a generated zolvPointerArith function or
//                        an inline function literal (pointerArithmetic);
//   *e                   an index into the one pointer in e, p[I], I being
//                        what remains of e (transpilePointerArith).
//
// None of these records the "unsafe" import unless it says so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "golang/ast/ast.h"
#include "golang/token/token.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// The element count of every slice view the translator builds.
inline constexpr int64_t kSliceViewLength = 1000000;
// The prefix of the generated value-to-slice functions and their parameter.
inline constexpr std::string_view kUnsafeConvertPrefix = "zolvUnsafeConvert_";
inline constexpr std::string_view kUnsafeConvertParameter = "zolv_name";
// The temporary holding a call result whose address is taken.
inline constexpr std::string_view kTempName = "zolv_temp_name";

// The slice view of `expr`: (*[1000000]T)(unsafe.Pointer(&E))[:], T being
// `goType` or interface{} when it is empty, E being `expr` or the
// identifier ZOLV_RECOVER_EXPR_NIL when it is absent. Records no import.
golang::ast::Expr* CreateSliceFromReference(golang::ast::Arena& arena, std::string_view goType,
                                            golang::ast::Expr* expr);

// The name of the generated function for the Go type `goType`:
// zolvUnsafeConvert_ and the text after the first "." (or all of it), so
// "int32" gives zolvUnsafeConvert_int32 and "noarch.Tm" zolvUnsafeConvert_Tm.
std::string UnsafeConvertFunctionName(std::string_view goType);

// Not an ExprResult: it holds no error and no type, but whether the form
// applies at all.
struct ConvertedPointer {
  golang::ast::Expr* expr = nullptr;
  bool ok = false;  // false: the form does not apply (no failure)
};

// The address-of `&v` through a generated function, zolvUnsafeConvert_G(&v),
// for `nodes`, the child list of a C address-of operator, when it holds one
// plain variable (DeclRefExpr) that is no pointer or array, whose type
// (followed through TypedefType) resolves to a Go base type or is the name
// of a file-level record in Structs or Unions. G is then recorded in
// p.UnsafeConvertValueToPointer. Otherwise ok is false and the caller
// builds the slice view itself; a type that does not resolve also records
// a warning at the variable.
ConvertedPointer ConvertValueToPointer(const std::vector<ast::Node*>& nodes, program::Program& p);

// GetPointerAddress, SubTwoPnts and PntCmpPnt give an ExprResult without a
// C type (the value is a Go int64 or bool, which the caller types) and
// without preStmts; their postStmts are always empty today, and callers
// pass them on.

// The int64 address of the object the translated pointer `expr` (of C type
// `cType`) designates, divided by `sizeOf` bytes:
//   nil                      0
//   p (identifier)           int64(uintptr(unsafe.Pointer(&p[0]))) / int64(S)
//   s.f, a[i] (a pointer)    the same through s.f[0], a[i][0]
//   p[l:h]                   through p[l] (a missing l becomes 0, in the
//                            slice expression itself)
//   (x)                      as x
//   f() (a call)             the first word of the returned value, held in
//                            zolv_temp_name, divided by S
// A FILE pointer is a Go pointer: its own value, not an element's address.
// Errors: "cannot get pointer address for nil expr"; a size below 1 gives
// "not valid sizeof `TYPE`: N", also recorded as a warning. Each is
// wrapped "GetPointerAddress:sizeof:N. ". A slice expression without an
// operand panics "slice is nil".
ExprResult GetPointerAddress(program::Program& p, golang::ast::Expr* expr, std::string_view cType, int64_t sizeOf);

// The difference of two pointers counted in elements of `sizeOf` bytes:
// (A - B), an int64, with A and B their GetPointerAddress. Errors are
// wrapped "SubTwoPnts:".
ExprResult SubTwoPnts(program::Program& p, golang::ast::Expr* val1, std::string_view val1Type,
                      golang::ast::Expr* val2, std::string_view val2Type, int64_t sizeOf);

// Two pointers compared or combined by the Go operator `op`:
//   -            SubTwoPnts, recording "unsafe";
//   && and ||    each operand tested against nil with != first;
//   p op nil     len(p) op 0, or p op nil for function, void, FILE and
//                null-pointer types (nil op p mirrored);
//   p op q       (A - B) op 0, recording "unsafe".
// The caller gives the result the C type "bool". Errors are wrapped
// "PntCmpPnt:".
ExprResult PntCmpPnt(program::Program& p, golang::ast::Expr* val1, std::string_view val1Type,
                     golang::ast::Expr* val2, std::string_view val2Type, int64_t sizeOf, golang::token::Token op);

// A pointer value `expr` converted from the C pointer type `cFrom` to `cTo`:
// unchanged when the two are the same type (as texts, through typedefs or as
// Go types), when the source is a function or the target void *; through
// CastExpr from void *; otherwise a slice view of target elements at the
// source's element 0:
//   (*[1000000]G)(unsafe.Pointer(uintptr(ADDRESS_IN_BYTES)))[:]
// A type that is no pointer fails with "some type is not pointer `FROM` or
// `TO`". Every error is wrapped "cannot PntBitCast : " and recorded as a
// warning. The result's exprType is the target type in normal form, also
// beside an error.
ExprResult PntBitCast(golang::ast::Expr* expr, std::string_view cFrom, std::string_view cTo, program::Program& p);

// --- Pointer arithmetic ------------------------------------------------------------

// `left op right`, op ADD or SUB, for a pointer `left` of C type
// `leftType` and an integer `right` (either order for ADD; SUB steps by
// -right). The pointer T is leftType at the end of its typedef chain, G
// its Go slice type:
//   F(L, int(R))   F = getFunctionPointerArith(G), for an element that is
//                  a Go base type or a file-level record: G is recorded in
//                  p.UnsafeConvertPointerArith, and TranspileAST writes the
//                  function (pointerArithFunction, entry_points.h);
//   func() []E { slice, position := L, int32(R); ... }()
//                  inline, for any other element (a typedef's, a local
//                  record's; a void pointer moves over bytes, (L).([]byte)).
// R is right converted to "int". A left operand L[I:] (a pointer already
// moved forwards) is stepped from L by int(I) + int(R) at once, so that
// s + n - 1 reaches the element before an end pointer. Imports "unsafe".
// The C type is T; no statements. Errors: "right type is not C integer type
// : 'T'", "left type is not a pointer : 'T'", CastExpr's and ResolveType's,
// a printer error, "cannot parse file. err = %v. body = `%s`"; each wrapped
// "cannot transpile pointerArithmetic. err = %v" (twice after a swap or a
// SUB).
ExprResult pointerArithmetic(program::Program& p, golang::ast::Expr* left, std::string_view leftType,
                             golang::ast::Expr* right, std::string_view rightType, golang::token::Token op);

// "zolvPointerArith" and GetExportedName of the Go slice type: []int32
// gives zolvPointerArithInt32Slice, [][]byte
// zolvPointerArithByteSliceSlice, []interface{} zolvPointerArithInterface.
std::string getFunctionPointerArith(std::string_view goSliceType);

// The dereference *e (n's Operator "*"; another gives "not valid operator :
// OP") as X[I]: the operand e is split into its one pointer part, found
// through the pointer-typed binary operators, parentheses and implicit
// casts above it, and the rest, which is translated with the literal 0 in
// the part's place and those operators typed "int" as the index I; the
// integer operands keep their own types. The C tree is back as it was
// afterwards, on every way out (its type texts in CleanCType form). By the
// part's kind:
//   a variable           V[I]
//   a member             X[I]
//   a call, va_arg, a cast, a subscript, a dereference
//                        (X)[I]
//   anything else        the error "cannot found : %#v" (*(c ? p : q))
// with X.([]byte) in place of X for a void pointer. A pointer moved
// backwards (*(q - 1), a pointer-typed "-" above the pointer) is read as
// element 0 of its value, M[0], since a Go index below 0 does not exist. More or fewer parts
// than one give "counter is not 1: N", wrapped "cannot pointerParts: err =
// %v"; a part of a kind without a type field raises base::Panic("not
// support parent type %T in pointer seaching"). The statements are I's,
// then X's; the C type is n's Type. Errors are wrapped "cannot
// transpilePointerArith: err = %v".
ExprResult transpilePointerArith(ast::UnaryOperator& n, program::Program& p);

}  // namespace zolv::transpiler
