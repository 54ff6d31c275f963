// C's variadic arguments in the translation: the names a translated
// variadic function uses to read them, from the va_list runtime of
// va_list.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "golang/ast/ast.h"
#include "zolv/program/program.h"

namespace zolv::transpiler {

// The declaration of a local va_list variable `name`:
//   var NAME = create_va_list(zolvArgs)
// over the extra arguments of the function being translated. Sets
// p.IsHaveVaList, so the runtime is written into the output.
std::vector<golang::ast::Decl*> VaListInit(program::Program& p, std::string_view name);

// The runtime's name for a builtin that va_start and va_end expand to:
// "__builtin_va_start" gives "va_start", "__builtin_va_end" "va_end"; any
// other name comes back unchanged.
std::string changeVaListFuncs(std::string_view name);

// Whether a typedef name holds "va_list" anywhere: the typedef translator
// declares no alias for it, since the output's va_list comes with its
// runtime.
bool ignoreVaListTypedef(std::string_view name);

}  // namespace zolv::transpiler
