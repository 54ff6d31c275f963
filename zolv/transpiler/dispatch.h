// The dispatch tables: for each of the three dispatchers (transpileToNode,
// transpileToStmt, transpileToExpr) the node kinds it hands to a translator
// of their own, one row per kind.
//
// The built-in tables are made once, on first use, from the rows that
// declarationTable(), statementTable() and expressionTable() list, and are
// never changed afterwards. A dispatcher reads the tables of the Program it
// translates with (TablesOf): the built-in ones, or a value of its own that
// a test hands in through p.Dispatch, so that nested dispatches (an
// operand's, a body's) meet the test's rows too:
//
//   DispatchTables mine = BuiltInTables();
//   mine.expressions[ast::Kind::UnaryOperator] = Row(plainUnaryOperator);
//   p.Dispatch = &mine;  // `mine` must outlive p's use of it
//
// (testing::TestTables in test_support.h does this and puts the Program's
// previous tables back.) No test changes the built-in tables.
//
// A row is one line. Row wraps a translator that takes its node's own type,
// casting the node with ast::Cast (a node of another kind raises
// base::Panic, which costs the declaration):
//
//   table[ast::Kind::ReturnStmt] = Row(transpileReturnStmt);
//   table[ast::Kind::StringLiteral] = Row<ast::StringLiteral>(
//       [](ast::StringLiteral& n, program::Program& p) { return transpileStringLiteral(n, p, false); });
//
// The table a row goes into follows from what the translator returns
// (DeclResult, StmtResult, ExprResult); an expression translator without
// the `exprIsStmt` parameter gets no such flag.
#pragma once

#include <functional>
#include <map>
#include <type_traits>
#include <utility>

#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// The translators of one node kind, as each dispatcher calls them.
using DeclTranslator = std::function<DeclResult(ast::Node& node, program::Program& p)>;
using StmtTranslator = std::function<StmtResult(ast::Node& node, program::Program& p)>;
// `exprIsStmt`: the expression is the whole statement.
using ExprTranslator = std::function<ExprResult(ast::Node& node, program::Program& p, bool exprIsStmt)>;

template <class Translator>
using DispatchTable = std::map<ast::Kind, Translator>;

struct DispatchTables {
  DispatchTable<DeclTranslator> declarations;
  DispatchTable<StmtTranslator> statements;
  DispatchTable<ExprTranslator> expressions;
};

// The built-in tables (see the file comment).
const DispatchTables& BuiltInTables();

// The tables the translation of `p` uses: *p.Dispatch, or the built-in ones
// when it is null.
const DispatchTables& TablesOf(const program::Program& p);

namespace internal {

template <class NodeT, class Translate>
auto MakeRow(Translate translate) {
  using program::Program;
  if constexpr (std::is_invocable_v<Translate&, NodeT&, Program&, bool>) {
    return ExprTranslator([translate](ast::Node& node, Program& p, bool exprIsStmt) -> ExprResult {
      return translate(ast::Cast<NodeT>(node), p, exprIsStmt);
    });
  } else {
    using Result = std::invoke_result_t<Translate&, NodeT&, Program&>;
    if constexpr (std::is_same_v<Result, ExprResult>) {
      return ExprTranslator([translate](ast::Node& node, Program& p, bool) -> ExprResult {
        return translate(ast::Cast<NodeT>(node), p);
      });
    } else if constexpr (std::is_same_v<Result, StmtResult>) {
      return StmtTranslator([translate](ast::Node& node, Program& p) -> StmtResult {
        return translate(ast::Cast<NodeT>(node), p);
      });
    } else {
      static_assert(std::is_same_v<Result, DeclResult>, "a translator gives DeclResult, StmtResult or ExprResult");
      return DeclTranslator([translate](ast::Node& node, Program& p) -> DeclResult {
        return translate(ast::Cast<NodeT>(node), p);
      });
    }
  }
}

}  // namespace internal

// The row of a translator of the node type NodeT (see the file comment):
// Row<ast::StringLiteral>(callable).
template <class NodeT, class Translate>
auto Row(Translate translate) {
  return internal::MakeRow<NodeT>(std::move(translate));
}

// The same, the node type taken from the translator's first parameter:
// Row(transpileReturnStmt).
template <class NodeT, class Result, class... Rest>
auto Row(Result (*translate)(NodeT&, program::Program&, Rest...)) {
  return internal::MakeRow<NodeT>(translate);
}

}  // namespace zolv::transpiler
