// C statements to Go statements and blocks.
//
// transpileToStmt is the statement dispatcher. In this version it knows one
// kind, the compound statement; every other statement gives no Go statement
// and the warning "cannot transpileToStmt : *ast.KIND is not translated
// yet" at its node, so a function body holds only its block structure.
//
// transpileToStmts and transpileStmts flatten statement results into the
// plain list a Go block holds (combineStmts). std::nullopt is Go's "no list",
// kept apart from an empty list where callers tell them apart.
#pragma once

#include <optional>
#include <vector>

#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// The statement dispatcher. Its error is always empty: problems become
// warnings. An empty node gives nothing.
StmtResult transpileToStmt(ast::Node* node, program::Program& p);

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

}  // namespace zolv::transpiler
