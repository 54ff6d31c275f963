// The translators that TranspileAST hands work to: the declaration
// dispatcher (declarations.h) and the support code that only the finished
// run knows of. The support translators are declared here with their final
// signatures; until the code that records pointer conversions and pointer
// arithmetic lands, those give the empty result (entry_points.cpp holds these
// interim bodies, and those of the declaration and statement translators not
// built yet). The binding lives in binding.cpp (see binding.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/declarations.h"

namespace zolv::transpiler {

// Appends the zolvUnsafeConvert_ support functions that the translation
// recorded in p.UnsafeConvertValueToPointer to p.File, sorted, and records
// the import of "unsafe" when there are any (pointers.cpp).
void GetUnsafeConvertDecls(program::Program& p);

// The cgo binding of the C functions that are called but not defined.
struct Binding {
  std::string bindHeader;  // the cgo preamble, ending with `import "C"`
  std::string bindCode;    // the Go wrappers
};
// Both texts are empty when no outside C function is called (binding.h).
Binding generateBinding(program::Program& p, const std::vector<std::string>& clangFlags);

// The pointer-arithmetic support function of one Go slice type.
std::string pointerArithFunction(std::string_view goSliceType);

}  // namespace zolv::transpiler
