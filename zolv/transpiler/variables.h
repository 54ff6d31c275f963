// Variables: references to declared names, initial values, zero values, and
// the declarations of variables at file level and in bodies.
//
// A variable declaration (transpileVarDecl, declarations.h) becomes one Go
// `var`, or none:
//   - an extern declaration without an initial value gives nothing (the
//     variable is defined elsewhere);
//   - a va_list variable is the va_list runtime's list of the function's
//     extra arguments (VaListInit);
//   - a function pointer initialised from a name through two implicit casts
//     is `var N F = X.(F)`, F the Go function type;
//   - otherwise `var N T = V`: T the Go type of the C type, V the initial
//     value converted to it. A value that is Go's zero value anyway (0, 0.0,
//     nil, a conversion of 0) is left out; an array without a value gets
//     every element, in every dimension. The initial value is the first
//     child that is not an attribute.
// At file level the declaration's doc comment holds the warnings recorded
// while it was translated. In a body those warnings stay pending, so the
// statement dispatcher puts them on lines of their own right before the
// declaration (a doc comment inside a body would print glued to the line
// before it).
//
// Inside a body:
//   - the statements an initial value needs are folded into the value,
//     func() T { PRE; defer func() { POST }(); return V }(), so they run in
//     C's order before the variable is set;
//   - every declaration is followed by `_ = N`, since Go refuses a local
//     that nothing reads and C does not;
//   - a static local lives at file level under a name of its own,
//     zolvStatic_FUNCTION_NAME, declared right after its function; its
//     references take that name in the C tree when it is declared. So it
//     keeps its value between calls, as in C.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// A reference to a declared name, by the first rule that applies:
//   an enumerator of a translated enum  its name, typed by its enum;
//   a C library variable or constant    its Go name, imported (stdout is
//                                       noarch.Stdout);
//   a C library function whose header is included and whose row has a
//   qualified substitution              that name, imported (math.Sqrt);
//   free (the substitution "_")         a function literal that does
//                                       nothing, of the reference's type;
//   anything else                       its name (util::NewIdent).
// A reference to a function marks it as called, so that a snippet or a
// binding is written for it when it is only used as a value. The C type is
// the node's Type, except for enumerators. Never fails; a failed header
// lookup is a warning.
ExprResult transpileDeclRefExpr(ast::DeclRefExpr& n, program::Program& p);

// The initial value of a variable.
struct DefaultValue {
  std::vector<golang::ast::Expr*> values;  // empty: declare without a value
  std::string exprType;
  Stmts preStmts, postStmts;
  base::Error err;
};

// The variable's initial value (its first child that is not an attribute)
// through atomicOperation, converted to the variable's Type: one value
// typed by the Type. No value for a variable without one, for `(0)`, and
// for a value that cannot be converted (its warning is recorded at the
// variable); then exprType is the value's own type. A failed translation
// is the error, wrapped "cannot getDefaultValueForVar : err = %v". The
// statements of the translation come back in every case.
DefaultValue getDefaultValueForVar(ast::VarDecl& v, program::Program& p);

// The zero value of a C type, and that type: a record's `R{}`, a char's
// '\x00', a pointer's nil, an array with every element in every dimension
// (make([]int32, 4), and for more dimensions a function literal that makes
// each row; see arrayValue), "0" for anything else. A type that does not
// resolve gives its warning without a location.
ExprResult zeroValue(std::string_view cType, program::Program& p);

// The Go value of a C array type with all its elements: make([]G, N) for
// one dimension, and for more
//   func() [][]G { zolvArray := make([][]G, N); for zolvIndex := range zolvArray { zolvArray[zolvIndex] = ROW }; return zolvArray }()
// ROW being the value of one row. Elements that are pointers or records
// keep Go's zero value. An array typedef (typedef int vec[3]) gives the
// value of its array. Null for a type without a size; a failed resolution
// of the element type is the error beside the value.
base::Result<golang::ast::Expr*> arrayValue(std::string_view cType, program::Program& p);

// A value clang fills in (an initialiser list's missing element): the zero
// value of its Type1 (normalised in the node), typed by it.
ExprResult transpileImplicitValueInitExpr(ast::ImplicitValueInitExpr& n, program::Program& p);

// The file-level declarations that a function body's translation makes
// (p.HoistedDecls): its static locals, and the types and methods of its
// local unions, since Go declares methods at file level only. Take() hands
// them out; those not taken (a body that failed) are dropped when the
// object goes.
class HoistedDeclarations {
 public:
  explicit HoistedDeclarations(program::Program& p);
  ~HoistedDeclarations();
  HoistedDeclarations(const HoistedDeclarations&) = delete;
  HoistedDeclarations& operator=(const HoistedDeclarations&) = delete;

  std::vector<golang::ast::Decl*> Take();

 private:
  program::Program& p_;
  size_t first_;
};

}  // namespace zolv::transpiler
