// C statements to Go statements and blocks.
//
// transpileToStmt is the statement dispatcher. It hands each statement kind
// to the translator of its row in the Program's statement table
// (dispatch.h), translates jumps and inline assembly itself, and lets every
// other node stand as an expression statement (transpileToExpr with
// exprIsStmt). On its way out it puts the user's source comments up to the
// node and then every pending warning in front of the statement, as comment statements, and turns an error into
// the warning "cannot transpileToStmt : ..." at the node. Because a
// statement finishes after the statements inside it, a comment or warning
// pending when an outer statement starts stands before its first inner
// statement, and a warning of the dispatcher itself waits for the next
// statement.
//
// transpileToStmts and transpileStmts flatten statement results into the
// plain list a Go block holds (combineStmts). std::nullopt is Go's "no list",
// kept apart from an empty list where callers tell them apart.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "base/error.h"

#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/dispatch.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// The statement dispatcher. Its error is always empty: problems become
// warnings. An empty node gives nothing, and places no comment.
StmtResult transpileToStmt(ast::Node* node, program::Program& p);

// The statement kinds with a translator of their own, as built in (see
// dispatch.h). A BinaryOperator takes its row only for the comma operator;
// any other operator, and every kind without a row, takes the expression
// path.
DispatchTable<StmtTranslator> statementTable();

// The translator of a declaration statement, which gives a list.
using DeclStmtTranslator = std::function<base::Result<Stmts>(ast::DeclStmt& n, program::Program& p)>;

// The DeclStmt row around `translate`: an error becomes the warning "error
// in DeclStmt: ..." at the node and no statement; otherwise the first
// statement of the list is the statement and the rest follow it as
// postStmts. An empty list gives no statement.
StmtTranslator DeclStmtRow(DeclStmtTranslator translate);

// `return` with the value converted to the current function's (p.Function)
// registered return type. In main a return of the literal 0 is a bare
// return and any other value the exit `noarch.Exit(int32(V))`. A value that
// cannot be converted becomes nil, with the conversion's warning. Errors
// are wrapped "cannot transpileReturnStmt. err = %v". A function without a
// registered definition raises base::Panic.
StmtResult transpileReturnStmt(ast::ReturnStmt& n, program::Program& p);

// One node flattened: std::nullopt for an empty node, else the checked
// combination of its statement with the statements around it.
std::optional<Stmts> transpileToStmts(ast::Node* node, program::Program& p);

// Every non-empty node flattened, all in one list; std::nullopt when no
// entry is a node (an empty list included).
std::optional<Stmts> transpileStmts(const std::vector<ast::Node*>& nodes, program::Program& p);

// A C block as a Go block holding every child's flattened statements. A
// parenthesised child is translated as its inner expression (the C tree is
// not changed). A child that only reads an array element, `a[i];`, gives
// `_ = a[i]` when it translates to that one expression statement. Nothing
// is handed upwards beside the block.
BlockResult transpileCompoundStmt(ast::CompoundStmt& n, program::Program& p);

// Any C statement as a Go block, for function, if and loop bodies: a block
// statement stays itself (no second pair of braces), anything else is
// wrapped in a new block. An empty node gives no block and the error "stmts
// inside Block cannot be nil".
BlockResult transpileToBlockStmt(ast::Node* node, program::Program& p);

// A C label with its statement: the Go label (util::NewIdent of the name,
// as the goto side builds it) on an empty statement, and the statement's
// flattened list as postStmts. Go refuses a label that no goto names, so the
// label is given only when a GotoStmt of the current function (p.Function)
// names it; otherwise only the postStmts remain.
StmtResult transpileLabelStmt(ast::LabelStmt& n, program::Program& p);

// The comma operator as a statement: both operands flattened
// (transpileToStmts), left then right; the last statement is the statement
// and the others are its preStmts, with no postStmts. A nested comma gives
// one flat list. An empty operand entry gives the error and warning at n
// "cannot transpile operator comma : err = cannot transpile binary operator
// comma: right = %v , left = %v" and nothing else.
StmtResult transpileBinaryOperatorComma(ast::BinaryOperator& n, program::Program& p);

// The declarations of a statement as Go statements, in order: each child
// goes through the declaration dispatcher (transpileToNode) as a child of a
// translation unit made for the call, so locals, local records and local
// enumerations take the file-level translators; p.Function is set, so they
// get no doc line. Each Go declaration becomes a declaration statement, a
// variable's followed by `_ = NAME`; a static local gives none (see
// variables.h). An error of the dispatcher (a record's) is a warning at the
// statement. Never fails.
base::Result<Stmts> transpileDeclStmt(ast::DeclStmt& n, program::Program& p);

// --- Control flow ------------------------------------------------------------------
//
// None of these changes the C tree, so translating a node twice (as the
// operand translator may, for a statement expression) gives the same Go.

// `if` as a Go if. The child list is read as [empty, condition, then,
// else-or-empty], whatever of the forms [c, t], [c, t, e], four or five
// entries the node holds (a non-empty first entry fails "non-nil child 0 in
// IfStmt"). The condition goes through atomicOperation and conditionOf; its
// statements stand before and after the whole if. An empty then-branch is an
// empty block; an else whose block holds only the translated nested if
// gives `else if`. Errors are wrapped "cannot transpileIfStmt. %v" (the
// condition's first "cannot transpile for condition. %v").
StmtResult transpileIfStmt(ast::IfStmt& n, program::Program& p);

// `for` as a Go for:
//   init      a comma's operands before the last, and a declaration, run
//             once before the loop; the rest is the Go init, unless it
//             brings statements of its own: then it too runs before the
//             loop, with them, in order;
//   increment `v++`/`v--` of a plain variable is a Go increment; a comma
//             gives one post statement calling `func() { i++; j-- }()`, as
//             does an increment that brings statements (`i = j = i + 1`);
//   condition converted by conditionOf; when it brings statements, the
//             test is `func() bool { B; defer func() { A }(); return C }()`;
//             a comma's operands before the last start the body, followed
//             by `if !(C) { break }`;
//   body      transpileToBlockStmt; an empty one is an empty block.
// When something runs once before the loop, the loop stands in a block
// after it, which keeps the scope of a declaration in the header. Comments
// the header's parts took stand before the loop as preStmts. A child list
// of other than five entries raises base::Panic "Expected 5 children in
// ForStmt, got %#v"; a C++ condition variable fails "non-nil child 1 in
// ForStmt"; failures are wrapped "cannot transpile ForStmt: err = %v" and
// also recorded as a warning at n.
StmtResult transpileForStmt(ast::ForStmt& n, program::Program& p);

// `while (c) body` as the for loop [empty, empty, c, empty, body], a C node
// built in p.BuiltNodes() with the while's address and position.
StmtResult transpileWhileStmt(ast::WhileStmt& n, program::Program& p);

// `do body while (c)` as `for zolvDo := true; zolvDo; zolvDo = C { body }`
// (kDoFlag): the body runs once before the first test, and a continue goes
// to the test, as in C. C is the condition by conditionOf, in a function
// literal when it brings statements. Failures are wrapped "cannot transpile
// DoStmt: err = %v" and also recorded as a warning at n.
StmtResult transpileDoStmt(ast::DoStmt& n, program::Program& p);

// `switch` as a Go switch (switches.h holds the steps): one clause per C
// label, an explicit fallthrough where C falls into the next label, the
// jumps Go does not need removed. The tag goes through atomicOperation; a
// bool tag (a comparison) becomes noarch.BoolToInt(...). Declarations
// before the first label stand before the switch, in a block around both;
// other statements there never run and are left out with a warning. A
// switch with a GNU case range `case LO ... HI:` is a tagless switch over
// `zolvTag := TAG` (kSwitchTag) whose cases test `zolvTag >= LO && zolvTag
// <= HI` and `zolvTag == V`. A label inside a nested if or loop stays there
// (the statement dispatcher gives it nil with a warning). An internal
// failure inside is caught: "transpileSwitchStmt: error - panic: %s" with
// the stack text. Errors are wrapped "cannot transpileSwitchStmt : err =
// %v"; a failing tag or case value leaves the whole switch out.
StmtResult transpileSwitchStmt(ast::SwitchStmt& n, program::Program& p);

// A translated C condition as a Go bool: the null pointer constant is
// `false`, anything else goes through CastExpr to "bool" (`x != 0`, `p !=
// nil`, a comparison as it is); a failed conversion is a warning at `at`,
// and a conversion without an expression gives the identifier nil.
golang::ast::Expr* conditionOf(const ExprResult& condition, ast::Node& at, program::Program& p);

// The statement of an expression that stands as a statement of its own,
// as the statement dispatcher makes it: none for an empty call, `_ = X` for
// a value cast to void (`toVoid`), else X as an expression statement. Null
// for a null expression.
golang::ast::Stmt* expressionAsStmt(golang::ast::Expr* expr, bool toVoid, program::Program& p);

}  // namespace zolv::transpiler
