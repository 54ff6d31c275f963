// The translators that TranspileAST hands work to. They are declared here
// with their final signatures; the code that translates C declarations,
// pointer conversions, bindings and C library calls fills them in. Until it
// does, each gives the empty result (see entry_points.cpp), so a run writes
// the header, the messages, the package clause and what TranspileAST adds
// itself, and no translated declaration.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"

namespace zolv::transpiler {

// The declaration dispatcher: the Go declarations of a C node and of what it
// holds.
base::Result<std::vector<golang::ast::Decl*>> transpileToNode(ast::Node* node, program::Program& p);

// Appends the zolvUnsafeConvert_ support functions that the translation
// recorded in p.UnsafeConvertValueToPointer to p.File, sorted, and records
// the import of "unsafe" when there are any.
void GetUnsafeConvertDecls(program::Program& p);

// The cgo binding of the C functions that are called but not defined.
struct Binding {
  std::string bindHeader;  // the cgo preamble, ending with `import "C"`
  std::string bindCode;    // the Go wrappers
};
// Both texts are empty when no outside C function is called.
Binding generateBinding(program::Program& p, const std::vector<std::string>& clangFlags);

// The pointer-arithmetic support function of one Go slice type.
std::string pointerArithFunction(std::string_view goSliceType);

}  // namespace zolv::transpiler
