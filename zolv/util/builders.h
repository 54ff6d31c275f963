// Builders of the Go syntax the translator emits most. They settle, for the
// whole output, how a C name becomes a Go identifier, how a Go type text
// becomes an expression, and the shape of the immediately called function
// literals that carry C's side effects. The one-node builders below them
// (index, selector, assignment, return, block, comment statement, type
// declaration) are the only ones: a translator that needs such a node calls
// the builder here rather than filling the node's fields itself.
//
// Every builder takes the run's arena first and makes fresh nodes on each
// call; callers share and change them in place and never free them. Absent
// nodes are null. Positions stay NoPos, except the two that
// NewAnonymousFunction sets. An identifier may hold any text (a type text, a
// qualified name, "-1"): the printer writes names unchanged, which is how
// type texts reach the output.
//
// Misuse is reported by base::Panic with a fixed text: "invalid identity:
// '%s'", "bad type: '%v'", "left is nil", "right is nil", "expr is nil".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "golang/ast/ast.h"
#include "golang/token/token.h"

namespace zolv::util {

// An identifier with exactly this name, none of NewIdent's rules applied:
// for placeholders, generated names and Go text that must stay as written.
golang::ast::Ident* RawIdent(golang::ast::Arena& arena, std::string_view name);

// An identifier for a C name. A name that is a Go keyword, "init", "_" or
// one of the package names os, fmt, math, ioutil, unsafe, testing gets
// "_zolv_postfix"; then a leading "const " is dropped (so "const if" gives
// "if"). A name that does not then begin with an ASCII letter or "_" panics
// "invalid identity: '%s'".
golang::ast::Ident* NewIdent(golang::ast::Arena& arena, std::string_view name);

// A Go type text as one identifier, with every token that is a Go keyword,
// "init", "_" or one of the six package names given one "_":
// "map[string]int" gives "map_[string]int", "*os.File" "*os_.File",
// "struct{}" "struct_{}", "chan int" "chan_ int", "_" "__". Tokens are
// separated by the bytes  &()*+-.[]{} and blank; every "func(" and every
// "interface{}" is one token and stays. Null for "". A panic inside becomes
// "bad type: '%v'" with the text.
golang::ast::Expr* typeToExpr(golang::ast::Arena& arena, std::string_view t);
// The same, for a type position.
golang::ast::Expr* NewTypeIdent(golang::ast::Arena& arena, std::string_view t);

// A call of `functionName` with `args`. Absent entries of `args` are
// replaced, in the caller's vector too, by the identifier
// ZOLV_NOT_TRANSPILED_EXPRESSION. A name qualified by one of the six package
// names ("os.Exit", "unsafe.Pointer") is called as it is; any other name
// goes through typeToExpr ("noarch.Printf", a conversion such as "[]byte").
golang::ast::CallExpr* NewCallExpr(golang::ast::Arena& arena, std::string_view functionName,
                                   std::vector<golang::ast::Expr*>& args);
golang::ast::CallExpr* NewCallExpr(golang::ast::Arena& arena, std::string_view functionName,
                                   std::vector<golang::ast::Expr*>&& args);

// A function type with `params` (which may be null) and a results list that
// is always present: empty for an empty `returnType`, otherwise one field of
// type NewTypeIdent(returnType), named zolvDefaultReturn with the flag.
golang::ast::FuncType* NewFuncType(golang::ast::Arena& arena, golang::ast::FieldList* params,
                                   std::string_view returnType, bool addDefaultReturn);

// func() T { stmts... }(): the type from NewFuncType with an empty, present
// parameter list.
golang::ast::CallExpr* NewFuncClosure(golang::ast::Arena& arena, std::string_view returnType,
                                      std::vector<golang::ast::Stmt*> stmts);

// func() T { body...; defer func() { deferBody... }(); return returnValue }()
// The defer is there whenever `deferBody` is given, even empty; its keyword
// and its call's "(" are at position 1. T is an identifier holding
// `returnType` raw. `body` is copied, never changed.
golang::ast::CallExpr* NewAnonymousFunction(golang::ast::Arena& arena, const std::vector<golang::ast::Stmt*>& body,
                                            std::optional<std::vector<golang::ast::Stmt*>> deferBody,
                                            golang::ast::Expr* returnValue, std::string_view returnType);

// A value converted to an unsigned Go type through a signed 64-bit
// temporary, so negative values wrap as in C:
//   func() T { var zolv_temp_name int64; zolv_temp_name = int64(expr); return T(zolv_temp_name) }()
// A call of uint, uint32 or uint64 with arguments is first replaced by its
// first argument. T is an identifier holding `returnType` raw.
golang::ast::Expr* ConvertToUnsigned(golang::ast::Arena& arena, golang::ast::Expr* expr, std::string_view returnType);

// A value converted to the Go type `toType` through a variable of the Go
// type `fromType`, so that Go converts at run time, as C does, what it
// refuses to convert as a constant (uint32(0 - 1), int32(5 / 2.0)):
//   func() T { var zolv_temp_name F = expr; return T(zolv_temp_name) }()
// Both types are identifiers holding the texts raw.
golang::ast::Expr* ConvertThroughVariable(golang::ast::Arena& arena, golang::ast::Expr* expr,
                                          std::string_view fromType, std::string_view toType);

// A predeclared Go number type: its width in bits (int, uint and uintptr
// are 64 here), whether it is signed, whether it is floating.
struct GoNumberType {
  bool known = false;
  int bits = 0;
  bool isSigned = false;
  bool isFloat = false;
};
// The number type of that name; known is false for any other name.
GoNumberType GoNumberTypeOf(std::string_view name);

// Whether `expr` is a Go constant expression as the translation builds
// them: integer, floating and character literals, parentheses, unary + -
// and ^, arithmetic and bit operators, and conversions to a number type
// (int32(1)), over constants only. Go gives such an expression an exact
// value, and refuses a conversion of it that does not fit.
bool IsGoConstantExpr(const golang::ast::Expr* expr);

// The Go type an untyped constant expression takes where no type is asked
// for (as a value stored in an interface): "int" for an integer, "rune"
// for one with a character literal in it, "float64" for one with a
// floating literal; "" for anything else (a typed constant such as
// int32(1), a name, a non-constant).
std::string UntypedConstantType(const golang::ast::Expr* expr);

// left op right; `op` may be an assignment token ("=", "+="), since C
// assignments are expressions. Panics "left is nil", then "right is nil".
// `returnType` and `stmt` do not change the result.
golang::ast::Expr* NewBinaryExpr(golang::ast::Arena& arena, golang::ast::Expr* left, golang::token::Token op,
                                 golang::ast::Expr* right, std::string_view returnType = "", bool stmt = false);

// op expr; an absent operand becomes the identifier ZOLV_RECOVER_EXPR_NIL.
golang::ast::Expr* NewUnaryExpr(golang::ast::Arena& arena, golang::ast::Expr* expr, golang::token::Token op);

// (x)
golang::ast::ParenExpr* NewParenExpr(golang::ast::Arena& arena, golang::ast::Expr* x);

// *x
golang::ast::StarExpr* NewStarExpr(golang::ast::Arena& arena, golang::ast::Expr* x);

// x.sel, the selector an identifier holding `sel` raw.
golang::ast::SelectorExpr* NewSelectorExpr(golang::ast::Arena& arena, golang::ast::Expr* x, std::string_view sel);

// x[index], and x[0]: element 0 is what a C pointer designates.
golang::ast::IndexExpr* NewIndexExpr(golang::ast::Arena& arena, golang::ast::Expr* x, golang::ast::Expr* index);
golang::ast::IndexExpr* NewIndexZero(golang::ast::Arena& arena, golang::ast::Expr* x);

// x[low:high]; either bound may be absent, so NewSliceExpr(arena, x) is x[:].
golang::ast::SliceExpr* NewSliceExpr(golang::ast::Arena& arena, golang::ast::Expr* x, golang::ast::Expr* low = nullptr,
                                     golang::ast::Expr* high = nullptr);

// x.(T), the type a type expression (typeToExpr, RawIdent).
golang::ast::TypeAssertExpr* NewTypeAssertExpr(golang::ast::Arena& arena, golang::ast::Expr* x,
                                               golang::ast::Expr* type);

// An expression statement; panics "expr is nil" for an absent expression.
golang::ast::ExprStmt* NewExprStmt(golang::ast::Arena& arena, golang::ast::Expr* expr);

// left tok right, one expression on each side: `x = y`, `x := y`, `_ = x`.
golang::ast::AssignStmt* NewAssignStmt(golang::ast::Arena& arena, golang::ast::Expr* left, golang::token::Token tok,
                                       golang::ast::Expr* right);

// return value; a bare return without one.
golang::ast::ReturnStmt* NewReturnStmt(golang::ast::Arena& arena, golang::ast::Expr* value = nullptr);

// { stmts... }
golang::ast::BlockStmt* NewBlockStmt(golang::ast::Arena& arena, std::vector<golang::ast::Stmt*> stmts);

// A comment statement: an expression statement whose expression is one
// identifier holding the whole comment text ("// Warning ...", "/* ... */").
// The printer writes it on a line of its own, so it reads as a comment.
golang::ast::ExprStmt* NewCommentStmt(golang::ast::Arena& arena, std::string_view text);

// One comment statement per comment, in order.
std::vector<golang::ast::Stmt*> CommentStmts(golang::ast::Arena& arena,
                                             const std::vector<golang::ast::Comment*>& comments);

// Whether an expression statement is a comment statement: one identifier
// whose text begins with "//" or "/*". It holds no value.
bool IsCommentStmt(const golang::ast::ExprStmt& stmt);

// Whether `stmt` is a terminating statement in Go's sense, so that control
// never reaches what follows it and a function may end with it without a
// return: a return or goto; a call of panic; a block whose last statement
// is one; an if whose branches both are; a for without condition with no
// break that leaves it; a switch with a default, no break that leaves it,
// and every clause ending in one or in fallthrough; a labelled one. (The
// translation writes no select or type switch; those count as not
// terminating.) Comment statements and empty statements at the end of a
// list are passed over, as Go never sees them.
bool IsTerminatingStmt(const golang::ast::Stmt* stmt);

// type name T, or the alias type name = T.
golang::ast::GenDecl* NewTypeDecl(golang::ast::Arena& arena, golang::ast::Ident* name, golang::ast::Expr* type,
                                  bool alias);

// var name T = values..., a declaration of one name (a single ValueSpec);
// `type` may be null (var name = v) and `values` empty (var name T).
golang::ast::GenDecl* NewVarDecl(golang::ast::Arena& arena, golang::ast::Ident* name, golang::ast::Expr* type,
                                 std::vector<golang::ast::Expr*> values);

// A basic literal of `kind` whose source text is `value`, as it stands.
golang::ast::BasicLit* NewBasicLit(golang::ast::Arena& arena, golang::token::Token kind, std::string value);

// Literals: the decimal integer; the float as Go's FormatFloat(v, 'g', -1,
// 64) writes it ("1e-05", "1.234567e+06", and "+Inf", "-Inf", "NaN", which
// are no Go source); a string literal already in quoted form.
golang::ast::BasicLit* NewIntLit(golang::ast::Arena& arena, int64_t value);
golang::ast::BasicLit* NewFloatLit(golang::ast::Arena& arena, double value);
golang::ast::BasicLit* NewStringLit(golang::ast::Arena& arena, std::string_view value);

// The identifier nil.
golang::ast::Ident* NewNil(golang::ast::Arena& arena);

// x.(T) for an interface value x that may be nil where it stands for a nil
// of T (T a slice, pointer, function or map type): a nil x gives T's nil,
// any other value that is not a T still panics, as the plain assertion
// does. x is evaluated once:
//   func(zolvValue interface{}) T { if zolvValue == nil { return nil }; return zolvValue.(T) }(x)
// The node `type` stands both as the result type and in the assertion.
golang::ast::CallExpr* NewNilSafeTypeAssert(golang::ast::Arena& arena, golang::ast::Expr* x, golang::ast::Expr* type);

}  // namespace zolv::util
