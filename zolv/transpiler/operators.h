// C operators and conversions to Go: the operator table, the two searches
// over operand trees, compound assignments, binary operators and casts. The
// operand translator atomicOperation (expressions.h, operands.cpp) gives
// every operand here its value.
//
// Go is stricter than C, and the translators fit the operands to it:
//   - a comparison's value has the C type "bool", a Go bool; wherever C uses
//     it as a number (any operator but &&, || and =, and == or != beside an
//     int) it becomes noarch.BoolToInt(c) of type "int";
//   - the right operand is converted to the left one's type (a shift count
//     to uint64), a constant shifted by a variable count is given the left
//     type first: int32(1) << uint64(n);
//   - pointers are slices (pointers.h): a pair of pointers is compared or
//     subtracted through their element addresses, p == NULL is len(p) == 0;
//   - `x op= y` computed in another C type (an int scaled by a double, an
//     int divided by an unsigned) is x = T(CT(x) op y), as C computes it;
//   - a conversion of a Go constant to an integer type wraps and truncates
//     as C does (types::CastExpr), since Go refuses uint32(-1).
// clang's tree has no parentheses where C's precedence alone groups; the
// Go tree keeps clang's grouping and the printer adds the parentheses that
// Go's own precedence needs.
//
// The translators build C nodes of their own (a compound assignment spelled
// out as an assignment, `c != (-1)` as `c != (-1 + 256)`, a chained
// assignment as a comma). They live in p.BuiltNodes() and carry the position
// of the node they are built from, so a warning at one names its source.
// Some translators also change the tree in place; each says so.
#pragma once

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

// --- The operator table ---------------------------------------------------------

// The Go operator of a C operator text, by exact match: the 33 texts that Go
// writes alike ("+", "<<=", "==", "&&", "++", ",", ...) and "~", Go's unary
// "^". Any other text gives token::ILLEGAL and the error "unknown operator:
// TEXT and replaced to XOR operator\n".
base::Result<golang::token::Token> getTokenForOperator(std::string_view op);

// The same; an unknown text gives XOR, silently.
golang::token::Token getTokenForOperatorNoError(std::string_view op);

// --- Searches over operand trees ---------------------------------------------------

// The unary operator under any number of parentheses; null when there is
// none (or no node).
ast::UnaryOperator* findUnaryWithInteger(ast::Node* node);

// The first variable reference, subscript or member access in depth-first
// order, looking through parentheses, unary operators and implicit casts
// (their child 0) and through both operands of a binary operator; null when
// there is none. Other kinds (a call, a C-style cast) are not entered.
ast::Node* getDeclRefExprOrArraySub(ast::Node* node);

// --- Compound assignments -----------------------------------------------------------

// `x op= y`. A target that is no pointer or array goes to
// transpileBinaryOperator as a BinaryOperator with the whole opcode, so it
// stays `x op= y`; one computed in another type becomes x = T(CT(x) op y)
// (see the file comment). A pointer target is spelled out as p = p op n,
// the target translated twice. Other than two children fails with "not
// enought ChildNodes: N". Errors are wrapped "cannot
// transpileCompoundAssignOperator. err = %v". `exprIsStmt` decides nothing.
ExprResult transpileCompoundAssignOperator(ast::CompoundAssignOperator& n, program::Program& p, bool exprIsStmt);

// --- Binary operators ---------------------------------------------------------------

// One C binary operator, `Type` and `Type2` normalised in the node first.
// Rules, first that applies:
//   `c != (-1)` for a char c   the literal's parenthesis holds -1 + 256 from
//                              now on (the tree is changed);
//   a = b = c                  the before-statement `b = c` and `a = b`;
//   (l, r)                     l's statements and l itself as statements
//                              (`_ = l` unless it is a call or an
//                              assignment), then r's before-statements;
//                              r with its after-statements;
//   p + n (no "-" below)       *(p + n) through transpilePointerArith, as
//                              the slice p[n:];
// then both operands through atomicOperation (their statements first) and
//   two pointers               - as the element difference, comparisons
//                              and && || through their addresses (pointers.h),
//                              type "bool"; any other operator but = fails;
//   && ||                      both sides converted to bool;
//   p + n, p - n               pointerArithmetic;
//   the rest                   the operands fitted (file comment), l op r.
// Comparisons have the C type "bool", everything else the left operand's
// type. A failure is wrapped "operator is `OP`. %v", then "cannot transpile
// BinaryOperator with type 'TYPE' : result type = {T}. Error: %v", recorded
// as a warning at n and returned with the placeholder type of its step
// ("unknown50" to "unknown53", "PointerOperation_unknown01" to "05").
// `exprIsStmt` decides nothing.
ExprResult transpileBinaryOperator(ast::BinaryOperator& n, program::Program& p, bool exprIsStmt);

// --- Unary operators --------------------------------------------------------------

// One C unary operator (prefix and postfix alike), its operand child 0:
//   *e                  transpilePointerArith (pointers.h);
//   &e                  transpileUnaryOperatorAmpersant;
//   ++ --               transpileUnaryOperatorInc;
//   !e                  transpileUnaryOperatorNot;
//   -1u                 the negative value converted to the unsigned type
//                       (util::ConvertToUnsigned), the largest uint32;
//   -e +e ~e            -x, +x, ^x with the operand's type and statements
//                       (~1u is ^uint32(1): Go's ^1 is the untyped -2);
//   __extension__, __real, __imag
//                       the operand's translation unchanged.
// Every error is wrapped "cannot transpile UnaryOperator: err = %v",
// recorded as a warning at n and returned. A node without children raises
// base::Panic.
ExprResult transpileUnaryOperator(ast::UnaryOperator& n, program::Program& p);

// ++ and -- (`op` INC or DEC; another gives "not acceptable operator 'OP'"):
//   a variable V that is no pointer   V += 1, V -= 1 (meant as a statement);
//   any other operand that is none    transpileBinaryOperator of x += 1;
//   a pointer                         func() T { PRE; tempVarUnary := X;
//                                     defer func() { X = X moved by one }();
//                                     return tempVarUnary }(), the
//                                     assignment's statements PRE at the
//                                     head of the literal only.
// Other than one child gives "not enought ChildNodes: N". Errors are
// wrapped "cannot transpileUnaryOperatorInc. err = %v"; an empty C type
// becomes "EmptyTypeInUnaryOperatorInc".
ExprResult transpileUnaryOperatorInc(ast::UnaryOperator& n, program::Program& p, golang::token::Token op);

// !e, of C type "bool", over the operand's value (atomicOperation), by the
// operand's C type t:
//   a function (pointer)      X == nil
//   (a = b)                   the assignment before the statement, a tested
//   the null pointer          as the literal 0
//   "bool"                    !X
//   a pointer, an array       X == nil (an array is never null)
//   Go type []byte            !noarch.CStringIsNull(X)
//   anything else             noarch.Not(X), imported
// A failed resolution of t is a warning at n; only the operand's failure is
// an error (no expression, no type).
ExprResult transpileUnaryOperatorNot(ast::UnaryOperator& n, program::Program& p);

// &e, with the operand's statements:
//   a function                X, its type
//   an array                  X, typed as its decay ("int [10]" gives
//                             "int *"); a record's array field X[:]
//   a[i]                      a[i:], n's Type
//   anything else             zolvUnsafeConvert_G(&v) for a variable that
//                             qualifies (pointers.h), else the slice view
//                             of X; type t *, "unsafe" imported.
// Errors: the operand's (X and its type come back with it), "expr is nil",
// ResolveType's (also a warning at n); each wrapped "cannot
// transpileUnaryOperatorAmpersant : err = %v".
ExprResult transpileUnaryOperatorAmpersant(ast::UnaryOperator& n, program::Program& p);

// --- Casts --------------------------------------------------------------------------

// A conversion C applies by itself, `Type` and `Type2` normalised in the
// node first. The null pointer is `nil` of type "NullPointerType *";
// pointer to pointer is PntBitCast; an integer to a pointer is the
// subscript's slice a[i:], else an unsafe view with the warning "used unsafe
// convert from integer to pointer"; a typedef'd target (two type texts) is
// T(x); a function, a decayed array and a pointer to integer stay as they
// are; an int literal stays a literal (wrapped to the target's width when it
// does not fit); everything else goes through types::CastExpr. A minus
// under a cast to an unsigned type takes the cast's type in the tree. An
// array member used as a pointer is sliced, s.arr[:], and so is a row of
// one (isRecordArrayRow), s.m[i][:]. Errors are wrapped
// "cannot transpileImplicitCastExpr. err = %v"; an empty result type
// becomes "ImplicitCastExprWrongType". `exprIsStmt` goes to the operand.
ExprResult transpileImplicitCastExpr(ast::ImplicitCastExpr& n, program::Program& p, bool exprIsStmt);

// Whether a node is a row of a record's array field (s.m[i], s.c[i][j]): a
// subscript of array type whose bases, through casts and parentheses, lead
// to a member. Records hold every dimension as a Go array, so the row is
// one too, where other C arrays are slices.
bool isRecordArrayRow(ast::Node* node, program::Program& p);

// A cast written in the source, `Type` and `Type2` normalised in the node
// first. `(char)((-1))` is -1 + 256; the null pointer, pointer to pointer
// and typedef'd targets as above; `(void)x` is x of type "ToVoid" (the
// statement dispatcher makes it `_ = x`); a pointer to an integer type is
// its element address (pointers.h) converted from "long long"; the rest
// goes through types::CastExpr. The operand comes from atomicOperation.
// Errors are wrapped "cannot transpileCStyleCastExpr. err = %v"; an empty
// result type becomes "CStyleCastExpr". `exprIsStmt` decides nothing.
ExprResult transpileCStyleCastExpr(ast::CStyleCastExpr& n, program::Program& p, bool exprIsStmt);

// --- Shared by the translators of this file and atomicOperation -------------------------

// A BinaryOperator built from `from` (its position), in p.BuiltNodes().
ast::BinaryOperator* builtBinaryOperator(program::Program& p, const ast::Node& from, std::string type, std::string op,
                                         std::vector<ast::Node*> children);

// `-k + 256` built around the minus of a negative literal, of type "int": a
// char of -k, as the Go byte that holds it.
ast::BinaryOperator* charOfNegativeLiteral(program::Program& p, ast::UnaryOperator& minus);

// Appends the statements of a comma's left operand `left` to `stmts`: its
// before-statements, itself (a call or an assignment as it is, any other
// value or a cast to void as `_ = L`, a dropped call not at all), its
// after-statements. A missing expression is the error "expr is nil".
base::Error appendCommaLeft(const ExprResult& left, program::Program& p, Stmts& stmts);

// Whether `x op= y` is computed in another C type than its target's, so
// that `x op= y` in Go would compute another value: the computation type
// differs from Type (both normalised) and either is floating, or the
// operator is /=, %= or >>=.
bool isComputedInOtherType(ast::CompoundAssignOperator& n, program::Program& p);

// T(CT(x) op y) for such an n: x (of n's Type) converted to the computation
// type CT, y (of C type `yType`) too (a shift count to uint64), the
// operation done there and the result converted back to Type.
base::Result<golang::ast::Expr*> valueInComputationType(ast::CompoundAssignOperator& n, program::Program& p,
                                                        golang::ast::Expr* x, golang::ast::Expr* y,
                                                        std::string_view yType);

}  // namespace zolv::transpiler
