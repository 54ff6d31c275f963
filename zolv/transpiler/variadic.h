// C's variadic arguments in the translation, mapped onto the va_list
// runtime of va_list.h. A translated variadic function takes its extra
// arguments as the final parameter zolvArgs ...interface{}; a va_list
// variable is a list over them; va_arg takes the next value and asserts the
// Go type of the C type it names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// va_arg(ap, T) as va_arg(X).(G): X the operand (atomicOperation), G the Go
// type of T as one identifier holding the whole text, typed T, with the
// operand's statements. Where G's zero value is nil (a slice, pointer,
// function or map type) a nil value, which a NULL argument is, reads as
// G's nil (util::NewNilSafeTypeAssert); G interface{} (void *) takes no
// assertion. Sets p.IsHaveVaList first, so the runtime is written even
// when the translation fails. Errors, wrapped "cannot transpileVAArgExpr.
// %v", come back with the operand's expression and statements.
ExprResult transpileVAArgExpr(ast::VAArgExpr& n, program::Program& p);

// The declaration of a va_list variable `name`:
//   var NAME = create_va_list(zolvArgs)
// over the extra arguments of the variadic function being translated, or
//   var NAME = create_va_list(nil)
// an empty list, at file level and in a function without "...", which has
// no zolvArgs. Sets p.IsHaveVaList, so the runtime is written into the
// output.
std::vector<golang::ast::Decl*> VaListInit(program::Program& p, std::string_view name);

// The runtime's name for a builtin that va_start, va_end and va_copy expand
// to: "__builtin_va_start" gives "va_start", "__builtin_va_end" "va_end",
// "__builtin_va_copy" "va_copy"; any other name comes back unchanged.
std::string changeVaListFuncs(std::string_view name);

// Whether a typedef name holds "va_list" anywhere: the typedef translator
// declares no alias for it, since the output's va_list comes with its
// runtime.
bool ignoreVaListTypedef(std::string_view name);

}  // namespace zolv::transpiler
