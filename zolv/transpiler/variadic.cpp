// C's variadic arguments: va_arg, va_list variables and the builtins'
// names.
#include "zolv/transpiler/variadic.h"

#include "golang/fmt/fmt.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/va_list.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
using golang::fmt::Errorf;

namespace {

// Whether an interface may hold a nil of the Go type: a slice, pointer,
// function or map, whose zero value is nil.
bool zeroIsNil(std::string_view goType) {
  return goType.starts_with("[]") || goType.starts_with("*") || goType.starts_with("func") ||
         goType.starts_with("map[");
}

}  // namespace

// The first child is the va_list operand. It becomes the argument of a kVaArg call, whose result
// is asserted to the Go type of n.Type: for int, a plain assertion to int32. On an error the
// operand's result is returned with err set.
ExprResult transpileVAArgExpr(ast::VAArgExpr& n, program::Program& p) {
  Frame frame("transpileVAArgExpr", &n);
  // Set before anything can fail, so the flag stays set even when an error is returned.
  p.IsHaveVaList = true;
  ExprResult x = atomicOperation(base::At(n.ChildNodes, 0), p);
  if (x.err) {
    x.err = Errorf("cannot transpileVAArgExpr. %v", x.err);
    return x;
  }
  auto [goType, err] = types::ResolveType(p, n.Type);
  if (err) {
    x.err = Errorf("cannot transpileVAArgExpr. %v", err);
    return x;
  }
  goast::Arena& arena = p.Arena();
  goast::Expr* next = util::NewCallExpr(arena, kVaArg, {x.expr});
  goast::Expr* value = next;
  if (goType != "interface{}") {
    // In Go a plain assertion on a nil interface panics, so types such as []byte take the nil-safe
    // form, while int32 does not need it.
    if (zeroIsNil(goType)) {
      value = util::NewNilSafeTypeAssert(arena, next, util::RawIdent(arena, goType));
    } else {
      value = util::NewTypeAssertExpr(arena, next, util::RawIdent(arena, goType));
    }
  }
  // The operand's own statements travel with the value, or their effects would be lost.
  return ExprResult::Of(value, n.Type).WithStmts(std::move(x.preStmts), std::move(x.postStmts));
}

std::vector<goast::Decl*> VaListInit(program::Program& p, std::string_view name) {
  p.IsHaveVaList = true;
  goast::Arena& arena = p.Arena();
  // Only a variadic function has the extra arguments.
  const bool variadic = p.Function != nullptr && p.Function->Type.find("...") != std::string::npos;
  // Without "..." in the function's type, or at file level, there is no such parameter to name, so
  // nil is passed.
  goast::Expr* arguments = variadic ? util::RawIdent(arena, kVariadicParameter) : util::NewNil(arena);
  return {util::NewVarDecl(arena, util::NewIdent(arena, name), nullptr,
                           {util::NewCallExpr(arena, kCreateVaList, {arguments})})};
}

// Names match exactly; any other name comes back unchanged.
std::string changeVaListFuncs(std::string_view name) {
  if (name == "__builtin_va_start") return std::string(kVaStart);
  if (name == "__builtin_va_end") return std::string(kVaEnd);
  if (name == "__builtin_va_copy") return std::string(kVaCopy);
  return std::string(name);
}

// Matches anywhere in the name, so __builtin_va_list and __gnuc_va_list both count.
bool ignoreVaListTypedef(std::string_view name) { return name.find("va_list") != std::string_view::npos; }

}  // namespace zolv::transpiler
