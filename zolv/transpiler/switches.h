// The steps of the switch translation (switches.cpp), for its tests; the
// statement dispatcher knows only transpileSwitchStmt (statements.h).
//
// C puts case labels anywhere inside the switch body, also inside braces
// and on top of each other, and falls from one label into the next; a Go
// clause is a direct child of the switch and ends it unless it ends in
// fallthrough. So the body is read, without changing the C tree, as:
//   caseSplitter  the body's statements with every compound statement that
//                 holds a label of this switch opened, each label followed
//                 by its statements: one flat list;
//   caseMerge     that list grouped: the statements before the first label,
//                 then each label with the statements up to the next one;
// and each group becomes one Go clause (normalizeSwitchCases), every clause
// but the last ending in fallthrough, after which the clean-up passes
// remove the jumps Go does not need.
#pragma once

#include <string>
#include <vector>

#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// Whether `node` holds a case or default label of the switch it stands
// in: true for a CaseStmt or DefaultStmt, and for a node with a child that
// holds one, the children of a nested SwitchStmt not counted. Null and
// childless nodes hold none.
bool compountWithCase(ast::Node* node);

// The flat list: each CaseStmt and DefaultStmt is followed by its own
// statements (a case's children after its value, or after its two bounds
// for a GNU range) and a compound statement for which compountWithCase
// holds is replaced by its children, all read the same way. Any other
// statement stands as it is, with its children, so a label inside a nested
// if or loop stays there. Empty entries are dropped.
std::vector<ast::Node*> caseSplitter(const std::vector<ast::Node*>& nodes);

// One C label with the statements that follow it up to the next label.
struct SwitchCase {
  ast::Node* label = nullptr;  // a CaseStmt or a DefaultStmt
  std::vector<ast::Node*> body{};
};

struct MergedCases {
  std::vector<ast::Node*> pre{};  // the statements before the first label
  std::vector<SwitchCase> cases{};
};

// The flat list grouped by label. An empty compound statement is dropped.
MergedCases caseMerge(const std::vector<ast::Node*>& nodes);

// How the clauses test the tag: `case V:` against the Go tag, or, in a
// switch with a GNU case range, `case zolvTag == V:` and `case zolvTag >=
// LO && zolvTag <= HI:` in a switch without a tag.
enum class CaseForm { kTagged, kOverTemporary };

// A case label as a Go case clause: the value by transpileToExpr (a "bool"
// value converted to "int", with a failure as a warning at n), the body by
// transpileStmts. The value's statements are the result's preStmts and
// postStmts. Errors are wrapped "cannot transpileCaseStmt: %v".
StmtResult transpileCaseStmt(ast::CaseStmt& n, const std::vector<ast::Node*>& body, CaseForm form,
                             program::Program& p);

// A default label as a Go clause without values.
StmtResult transpileDefaultStmt(ast::DefaultStmt& n, const std::vector<ast::Node*>& body, program::Program& p);

// Appends the clause of `next` to `clauses`, after giving the last clause
// so far a `fallthrough`, since C falls into the next label. The result is
// transpileCaseStmt's or transpileDefaultStmt's; on an error nothing is
// appended.
StmtResult appendCaseOrDefaultToNormalizedCases(std::vector<golang::ast::CaseClause*>& clauses,
                                                const SwitchCase& next, CaseForm form, program::Program& p);

// Every clause of the merged cases, with the statements their values need
// before and after the switch; on the first error no clause.
struct NormalizedCases {
  std::vector<golang::ast::CaseClause*> clauses{};
  Stmts preStmts{}, postStmts{};
  base::Error err{};
};
NormalizedCases normalizeSwitchCases(const std::vector<SwitchCase>& cases, CaseForm form, program::Program& p);

// The clean-up passes over the clause bodies, in order:
//   1. [block, break|fallthrough] becomes the block's statements and the jump;
//   2. a fallthrough that cannot be reached is dropped: after a return,
//      continue or goto, or any statement that does not end normally;
//   3. a fallthrough after a break is dropped with the break;
//   4. [block] becomes the block's statements.
void cleanUpClauses(std::vector<golang::ast::CaseClause*>& clauses);

}  // namespace zolv::transpiler
