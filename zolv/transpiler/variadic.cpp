// The variadic-argument names of the translation.
#include "zolv/transpiler/variadic.h"

#include "zolv/transpiler/results.h"
#include "zolv/transpiler/va_list.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

namespace goast = golang::ast;

std::vector<goast::Decl*> VaListInit(program::Program& p, std::string_view name) {
  p.IsHaveVaList = true;
  goast::Arena& arena = p.Arena();
  return {util::NewVarDecl(arena, util::NewIdent(arena, name), nullptr,
                           {util::NewCallExpr(arena, kCreateVaList, {util::RawIdent(arena, kVariadicParameter)})})};
}

std::string changeVaListFuncs(std::string_view name) {
  if (name == "__builtin_va_start") return std::string(kVaStart);
  if (name == "__builtin_va_end") return std::string(kVaEnd);
  return std::string(name);
}

bool ignoreVaListTypedef(std::string_view name) { return name.find("va_list") != std::string_view::npos; }

}  // namespace zolv::transpiler
