// The Go expression that converts a value between two C types.
//
// Wherever C converts a value (assignments, arguments, returns, conditions,
// operands, casts), the translation has the Go expression and both C type
// texts, and asks CastExpr for the conversion. The rules, first that
// applies; `from` and `to` are the C texts, x the expression:
//    1-4. an empty text, or a ":" in a text as passed, fails with no
//         expression ("cFromType is empty", "cToType is empty", "found
//         mistake `cFromType` `%v` C type : %#v", "found mistake `cToType`
//         `%v` C type: %#v");
//    5.   both texts are normalised (CleanCType); the rules below see them so;
//    6.   equal texts: x itself, also when x is null;
//    7.   x null: "expr is nil";
//         a target "_Bool": noarch.BoolToInt(B), B being x converted to
//         "bool" (x itself from "bool"): C's _Bool holds 0 or 1;
//    8-9. from a function type: x != nil to "bool", else x;
//   10-11. FILE * and struct _IO_FILE * either way, and va_list: x;
//   12.   "void *" to a pointer or array: a type assertion to []T,
//         []interface{} for void **, *noarch.File for a FILE pointer, in the
//         form util::NewNilSafeTypeAssert builds: a null void * (a nil
//         interface) gives the target's nil, any other mismatch panics;
//   13.   a typedef chain of either text that repeats a name fails with
//         "recursive typedef %s in : [A B]", returning x;
//   14.   to a typedef: T((x)) from its own base, else in two steps through
//         the base;
//   15.   from a typedef: B((x)) with B the Go type of its base, then on to
//         `to` when it is not that base;
//   16.   from "NullPointerType *": nil;
//   17.   a from text holding "anonymous union" counts as "" below;
//   18-19. from an enum: int32((x)) and on from "int"; to an enum: E((x));
//   20.   to "void *": x;
//   21.   from a pointer or array to "bool": x != nil;
//   22.   by the Go types L and R of the two texts (a failure of either
//         returns x with the error):
//          - the C library's "null" type to [][]byte, float64, bool, []byte:
//            nil, 0, false, nil;
//          - L or R empty (void), L == R, or *_IO_FILE to *noarch.File: x;
//          - a number to bool: x != 0; bool to a number:
//            noarch.BoolToInt(x), converted on from "int";
//          - a C integer to a pointer or array: nil for the literal 0,
//            otherwise the warning "cannot cast types `%s`->`%s`" and x,
//            since no Go conversion gives a slice from a number;
//          - both texts in DefinitionType: D(x), D the Go type of `to`;
//          - a Go string literal to []byte or char *[N]: a []byte composite
//            literal of its bytes and a 0 (an unquotable literal panics
//            "Failed to Unquote %s\n");
//          - [N]byte or char *[N] to string: string(x[:N-1]);
//          - a Go pointer to bool: x != nil; []byte to bool:
//            !noarch.CStringIsNull(x);
//          - int to *int: nil; int to *byte: ""; _Bool to int32: x;
//          - two Go number types: ConvertNumber;
//          - otherwise: void * to char * gives x, and anything else x with
//            the warning "cannot cast types `%s`->`%s`" recorded in the
//            Program.
// Imports are added for every support-package name written. Every node made
// is allocated in the Program's arena; x is held, never copied.
//
// Every error is wrapped "cannot casting {%s -> %s}. err = %v" with the two
// texts (normalised once rule 5 has run), once per level of the recursion.
// On failure the expression is null or x, as each rule says; callers take
// both.
#pragma once

#include <string_view>

#include "base/error.h"
#include "golang/ast/ast.h"
#include "zolv/program/program.h"

namespace zolv::types {

base::Result<golang::ast::Expr*> CastExpr(program::Program& p, golang::ast::Expr* expr, std::string_view cFromType,
                                          std::string_view cToType);

// `expr`, a value of the Go number type `from`, converted to the Go number
// type `to`: to(expr). Go refuses that for a constant expression whose
// value does not fit an integer target, or is not whole (uint32(-1),
// int32(2.5)), where C wraps to the target's width and truncates toward
// zero; so a constant converted to an integer type is
//   - for one literal (in parentheses, with signs): the literal wrapped or
//     truncated, to(4294967295), to(2);
//   - for a larger one, when `from` is floating or `to` unsigned or
//     narrower: converted through a variable of type `from`, which Go
//     converts at run time as C does (util::ConvertThroughVariable);
//   - otherwise to(expr), which Go accepts.
golang::ast::Expr* ConvertNumber(golang::ast::Arena& arena, golang::ast::Expr* expr, std::string_view from,
                                 std::string_view to);

// An integer literal (in parentheses, with signs) that is to stand as a
// value of the Go integer type `goType`: itself when it fits, else its
// value wrapped to the type's width (300 as uint8 is 44). Any other
// expression, and any other type, come back as they are.
golang::ast::Expr* FitIntegerConstant(golang::ast::Arena& arena, golang::ast::Expr* expr, std::string_view goType);

}  // namespace zolv::types
