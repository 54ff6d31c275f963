/*
 * Picks the dispatch tables a translation reads: the Program's own when it points to some,
 * otherwise one shared set built on first use.
 */
#include "zolv/transpiler/dispatch.h"

#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/statements.h"

namespace zolv::transpiler {

const DispatchTables& BuiltInTables() {
  static const DispatchTables tables{declarationTable(), statementTable(), expressionTable()};
  return tables;
}

const DispatchTables& TablesOf(const program::Program& p) {
  return p.Dispatch != nullptr ? *p.Dispatch : BuiltInTables();
}

}  // namespace zolv::transpiler
