// C enumerations to Go constants.
//
// A named enumeration N becomes an alias and one parenthesised const block:
//
//   enum color { RED = 5, GREEN, BLUE = -2, WHITE };
//
//   type color = int32
//   const (
//     RED   color = 5
//     GREEN       = 6
//     BLUE        = -2
//     WHITE       = -1
//   )
//
// an unnamed one the block only, its first entry typed int32. Every
// enumerator gets its value written out from a counter of our own instead of
// Go's iota; only the first entry carries the type. Each enumerator is
// recorded in p.EnumConstantToEnum as "enum " and the type name, so that
// references to it know their type.
//
// Values the counter cannot follow (a character literal, a shift such as
// 1 << 3, another enumerator, a complement) are kept as translated, and the
// enumerators without a value after them count on from it in Go itself:
// enum { A = 1 << 3, B } gives B = A + 1, as C does.
#pragma once

#include <string_view>

#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// transpileEnumDecl (declarations.h) names the enumeration: its Name loses a
// leading "enum " and is normalised by GenerateCorrectType, in the C tree
// too. An unnamed enumeration gives the block of type int32; a named one
// the alias `type N = int32`, unless N is already a defined type (a typedef
// or an earlier declaration of the same enumeration already declared it),
// and then the block of type N; N becomes a defined type. Never an error.

// The const block of the enumerators of `n`, its first entry typed
// `enumType`. A child that is not an enumerator gives the warning
// "unsupported type `%T` in enum" and is skipped; an enumerator whose value
// needs statements before or after it gives "check - added in code :
// (%d)(%d)" on the enumeration and loses them. Never an error.
DeclResult transpileEnumDeclWithType(ast::EnumDecl& n, program::Program& p, std::string_view enumType);

// One enumerator as the expression dispatcher gives it, before counting.
struct EnumConstantResult {
  golang::ast::ValueSpec* valueSpec = nullptr;  // name, type int, value, pending warnings as doc
  Stmts preStmts, postStmts;
};

// The enumerator's value is its child translated (the identifier iota when
// it has none). A failing translation raises base::Panic with the error,
// which the declaration dispatcher turns into a warning.
EnumConstantResult transpileEnumConstantDecl(ast::EnumConstantDecl& n, program::Program& p);

}  // namespace zolv::transpiler
