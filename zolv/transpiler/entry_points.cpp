// Interim bodies of the translators named in entry_points.h. Each gives the
// empty result for every input until the code that builds it lands.
#include "zolv/transpiler/entry_points.h"

namespace zolv::transpiler {

// Not built yet: declarations are not translated, so the output has none.
base::Result<std::vector<golang::ast::Decl*>> transpileToNode(ast::Node*, program::Program&) {
  return {{}, base::Error()};
}

// Not built yet: nothing records unsafe conversions, so there is nothing to add.
void GetUnsafeConvertDecls(program::Program&) {}

// Not built yet: nothing records outside C functions, so there is no binding.
Binding generateBinding(program::Program&, const std::vector<std::string>&) { return {}; }

// Not built yet: nothing records pointer arithmetic, so it is never asked for.
std::string pointerArithFunction(std::string_view) { return ""; }

}  // namespace zolv::transpiler
