// C expressions to Go expressions.
//
// transpileToExpr is the expression dispatcher: the door through which the
// statement translators reach expressions, and through which expression
// translators reach their operands. It hands each kind to the translator of
// its row in the Program's expression table (dispatch.h) and wraps a
// non-empty error once more, "cannot transpileToExpr. err = %v"; it records
// no warning for errors, the caller decides. A kind without a row is no error: it gives the identifier
// `nil` and the warning "cannot transpile to expr in transpileToExpr : %T :
// %#v" at the node, so the output keeps its shape.
//
// The literals it builds itself:
//   IntegerLiteral    the decimal text as clang wrote it, C type "int";
//   FloatingLiteral   the shortest text that reads back as the same double,
//                     C type "double"; a whole number keeps a ".0" (2.0
//                     stays a floating constant, so 2.0 / 4.0 is 0.5 in Go
//                     as in C), and infinity is math.Inf(1);
//   CharacterLiteral  a Go rune literal, C type "char"; clang prints a
//                     char with its high bit set, '\xff', as the 32-bit
//                     pattern of the negative int (4294967295), which gives
//                     the rune literal of its low byte, '\xff', the value a
//                     Go byte holds for that C char.
// String literals, predefined identifiers and compound literals have their
// own translators below.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/error.h"
#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/dispatch.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// The expression dispatcher (see the file comment). `exprIsStmt` is true
// when the expression is the whole statement; it is handed on to the
// translators that take it. An empty node gives the error "not acceptable
// nil node", wrapped.
ExprResult transpileToExpr(ast::Node* node, program::Program& p, bool exprIsStmt);

// The expression kinds with a translator, as built in (see dispatch.h).
DispatchTable<ExprTranslator> expressionTable();

// The operand translator: the value of a C expression inside a larger Go
// expression or statement (an operand, a return value, a cast operand; all
// translators read their operands through it). Go has no expression form
// for C's side effects, so those become function literals called in place,
// whose body does the effects in C's order and whose return gives the
// value (T is the Go type of the node's C type):
//   x++ ++x              func() T { defer func() { x += 1 }(); return x }(),
//                        func() T { x += 1; return x }()
//   a[i]++ s.f-- (x)++   the same through tempVar1 := &a[i], *tempVar1 += 1
//   p++ ++p (a pointer   func() T { tempVar1 := p; defer func() { p = p[1:] }();
//   p, s.p or a[i])      return tempVar1 }(), func() T { p = p[1:]; return p }()
//                        (-- needs pointer arithmetic)
//   x op= y, *q op= y    func() T { x op= y; return x }(), returning q[0]
//   a[i] op= y           the same through tempVar2 := &a[i]
//   x = y                (func() T { x = y; return x }())
//   (a, b)               func() T { _ = a; return b }(); a literal b takes
//                        a at the head of its own body
//   ((x))                x: parentheses are dropped
// The returned value is taken before the deferred call runs, so a postfix
// form gives the old value. An implicit cast translates its operand through
// atomicOperation too and converts the value to the cast's type, except for
// member and literal operands, integer-to-pointer and bit casts (the cast
// translator's own form), ~x to an unsigned type (through
// util::ConvertToUnsigned), a negative literal to char (-k + 256) and a
// pointer to an integer. Every other node is the dispatcher's translation,
// made only where it is used. None of these forms has after-statements.
//
// A failure of the dispatcher's translation comes back as it is; any other
// is wrapped "cannot create atomicOperation |%T|. err = %v" (a binary
// operator's first "binary operator : `OP`. %v"), and a result without a C
// type also records the warning "exprType is empty" at the node.
ExprResult atomicOperation(ast::Node* node, program::Program& p);

// A printf format with the two conversions that read differently in Go
// rewritten: %u (and %5u) as %d, %lf (and %.2lf, %8.3lf) as %f. The text is
// scanned from the left and only conversions change: "%%" is copied as it
// is and starts none, so "100%%u" stays, and %lu, %ld, %Lf are left alone.
std::string ConvertToGoFlagFormat(std::string_view text);

// A C string literal as a Go slice of its bytes, `[]byte("abc\x00")`, with
// the terminating NUL and zero bytes up to the array's size; a wide
// literal (an element type holding "int" or "wchar_t") as `[]rune(...)`,
// filled to the size in elements. Types "const char *" and "const wchar_t
// *". The text is not rewritten as a format. An element type that is not
// char, int or wchar_t is looked up as a typedef (the node's Type becomes
// the typedef's text); when it is none, the warning and the error "type is
// not valid : `TYPE`" and no expression. Without a size the literal ends
// with its one NUL.
//
// With `arrayToArray`, for a string that fills a fixed-size byte array, the
// result is one identifier holding
//   func() (b [N]byte) {copy(b[:], "TEXT");return }()
// typed by the node's Type, with the size lookup's error beside it.
ExprResult transpileStringLiteral(ast::StringLiteral& n, program::Program& p, bool arrayToArray);

// __func__ and its kin: what transpileToExpr gives for its one child, the
// string literal (statements are dropped); any other number of children
// gives "unknown PredefinedExpr: NAME".
ExprResult transpilePredefinedExpr(ast::PredefinedExpr& n, program::Program& p);

// (T){...}: what transpileToExpr gives for child 0, the initialiser, with
// its statements. No child raises base::Panic.
ExprResult transpileCompoundLiteralExpr(ast::CompoundLiteralExpr& n, program::Program& p);

// A brace initialiser as a Go value of the Go type G of its Type1 (Type1
// and Type2 are normalised in the node first). The elements are translated
// by atomicOperation in order (clang's array filler left out), their
// statements returned with the list; a failed element records its warning
// at the child and a zero value keeps its place. By the list's type:
//   an array      G{...} padded with zero values to its length, typed by
//                 the element type and "[]" ("int[]" for int[5]); rows have
//                 their full length (zeroValue). A char array given one
//                 string, {"abc"}, is the string's value;
//   a struct      G{F: V, ...}, the elements matched with the fields as
//                 clang lists them: an anonymous record's implicit field
//                 takes one, its members and unnamed bit-fields none. A
//                 value at an array field has the field's Go array type,
//                 every dimension ([2][3]int32{...}; a string the array form
//                 of transpileStringLiteral, a zero value [M]T{}). Typed by
//                 Type1;
//   a union       func() (zolvUnionValue U) { *zolvUnionValue.M() = V; return }(),
//                 the member M that clang names set through its accessor, V
//                 converted to its type; {} gives U{}. Typed by Type1;
//   anything else (int n = {5}, char *s = {"abc"}) its one element.
// Only a Type1 that does not resolve fails: "cannot transpileInitListExpr.
// err = %v", no expression.
ExprResult transpileInitListExpr(ast::InitListExpr& e, program::Program& p);

// sizeof and its kin: the size of the C type as SizeOf measures it, as an
// integer literal typed by the node's Type1 ("unsigned long"). The type
// operand (Type2) is measured; without one, the operand expression's type
// (its Type, Type1 or Type2; none raises base::Panic). _Alignof and
// __alignof__ give the alignment instead: an array's is its element's, a
// record's its most aligned field's, any other type's its SizeOf. SizeOf's
// error and a result of 0 ("zero sizeof for 'T'") are warnings at the node,
// never errors.
ExprResult transpileUnaryExprOrTypeTraitExpr(ast::UnaryExprOrTypeTraitExpr& n, program::Program& p);

// ({ ...; last; }): func() G { ...; return last }() with G the Go type of
// the node's Type and the block from transpileCompoundStmt. The last Go
// statement becomes the return only when G is not empty and it is an
// expression statement (not a comment); a void statement expression gives a
// literal without result. ResolveType's and the block's errors are returned
// unwrapped, with no expression. A node without a CompoundStmt child raises
// base::Panic.
ExprResult transpileStmtExpr(ast::StmtExpr& n, program::Program& p);

// c ? a : b, in a function literal called in place (T the Go type of the
// node's Type):
//   a value  func() T { if COND { return A }; return B }(), A and B
//            converted to the Type; the branches' own statements run before
//            and after the whole expression, whichever is taken (the true
//            branch's with the warning "length of pre or post in body must
//            be zero. {%d,%d}");
//   void     func() { if COND { A } else { B } }(), each branch the
//            statements it stands for as a statement (expressionAsStmt),
//            its own statements inside it.
// COND is the condition converted to "bool" (the null pointer constant as
// 0). Errors are wrapped "cannot transpile ConditionalOperator : err = %v"
// around "parameter `a` : %v" (the condition's conversion), "parameter `b`
// : %v", the true value's conversion error and "parameter `c` : %v".
ExprResult transpileConditionalOperator(ast::ConditionalOperator& n, program::Program& p);

// x ?: y, x evaluated once, its value the result when it is true:
//   func() T { if zolvCond := X; COND { return V }; return Y }()
// (kConditionTemp), COND and V zolvCond converted to "bool" and to the
// node's Type, Y the false value converted to it. Children 1 and 2, which
// repeat x, are not translated. Errors are wrapped "cannot transpile
// BinaryConditionalOperator : err = %v".
ExprResult transpileBinaryConditionalOperator(ast::BinaryConditionalOperator& n, program::Program& p);

// (x): the operand by atomicOperation (which looks through inner
// parentheses, so ((x)) costs one translation and gives one pair),
// converted to the parenthesis's Type unless it is a null pointer constant,
// a function, "void", "bool" or a cast to void, and put in parentheses
// unless it already is. Type and Type2 are normalised in place. Errors are
// wrapped "cannot transpile ParenExpr. err = %v" and recorded as a warning
// at the node.
ExprResult transpileParenExpr(ast::ParenExpr& n, program::Program& p);

// a[i] as the Go index B[I] of the base's translation (transpileToExpr)
// and the index's value (atomicOperation), with the base's statements
// first, typed by n's Type. The base is child 0, or child 1 when only that
// one is a pointer or array (1[p]); a comparison as the index is made an
// int; a negative index p[-k] is *(p - k), the built difference indexed at
// 0. Errors are wrapped "cannot transpile ArraySubscriptExpr. err = %v" and
// recorded as a warning at n; a failed base or index gives no expression,
// a failed difference still X[0].
ExprResult transpileArraySubscriptExpr(ast::ArraySubscriptExpr& n, program::Program& p);

// s.f, and p->f as P[0].f (a pointer is a slice), typed by n's Type, with
// the operand's statements. The record is looked up by the operand's C type
// and the texts around it (its typedefs, the node's own types); a member of
// a C library record is its Go twin's field (t->tm_year gives t[0].TmYear
// and the record's own C type), a union member its accessor, (*u.f()), and
// an unnamed member (an anonymous union inside a record) takes the name the
// record gives its field, generateNameFieldDecl of its type (stored in n).
// Type and Type2 are normalised in n first. Without a record, or without
// the member in it, the selector stays, with the warning "cannot determine
// type for LHS ..." or "... for RHS ...". Only a failed operand is an error
// (no expression), wrapped "cannot transpile MemberExpr. err = %v" and
// recorded as a warning at n.
ExprResult transpileMemberExpr(ast::MemberExpr& n, program::Program& p);

// offsetof as clang leaves it in the preprocessed source,
// `__builtin_offsetof(struct R, M)`, read back at the node's position:
// `unsafe.Offsetof(R{}.M)` typed by the node's Type, importing "unsafe".
// Only "struct " is dropped from R; R and M stand as written. A member path
// (`p.y`, `arr[2]`) is the sum of its steps' offsets, each field's within
// the value before it and index * element size for a subscript, as C
// counts it. Errors are wrapped "cannot transpile OffsetOfExpr. %v".
ExprResult transpileOffsetOfExpr(ast::OffsetOfExpr& n, program::Program& p);

}  // namespace zolv::transpiler
