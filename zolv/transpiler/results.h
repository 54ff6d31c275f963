// What every translator hands back, and the few operations that merge
// statement lists.
//
// A translator returns one of four shapes:
//   ExprResult   a Go expression with its C type text, the statements that
//                must run before and after the statement that will hold it,
//                and an error;
//   StmtResult   a Go statement (null: nothing is emitted) with the same
//                before- and after-statements;
//   BlockResult  the same for a Go block;
//   DeclResult   Go declarations and an error.
// Statements travel upwards in preStmts and postStmts until a statement
// dispatcher or a block flattens them around the statement that holds the
// expression (combineStmts). Lists never hold empty entries: the helpers
// check what they copy and raise base::Panic "Found nil stmt" (or "Found nil
// decl"), an internal failure that the declaration dispatcher catches.
//
// Problems are reported in one way: each translator wraps a non-empty error
// once, with its own context text (golang::fmt::Errorf), and those that stop
// an error record it with p.AddWarning(err, node), which ignores an empty
// error.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "golang/ast/ast.h"

namespace zolv::transpiler {

// A statement list in execution order. An empty vector is Go's nil list.
using Stmts = std::vector<golang::ast::Stmt*>;

// An expression translation.
struct ExprResult {
  golang::ast::Expr* expr = nullptr;  // may be golang::ast::EmptyCall()
  std::string exprType{};             // C type text; "" when unknown
  Stmts preStmts{}, postStmts{};
  base::Error err{};

  // An expression of the C type `exprType`, nothing beside it.
  static ExprResult Of(golang::ast::Expr* expr, std::string exprType = "") {
    return {.expr = expr, .exprType = std::move(exprType)};
  }
  // A failure: no expression, the error, and the type a rule gives its
  // failures, if any.
  static ExprResult Failed(base::Error err, std::string exprType = "") {
    return {.exprType = std::move(exprType), .err = std::move(err)};
  }
  // The same result with the statements to run before and after the
  // statement that will hold the expression.
  ExprResult WithStmts(Stmts pre, Stmts post) && {
    return {.expr = expr, .exprType = std::move(exprType), .preStmts = std::move(pre), .postStmts = std::move(post),
            .err = std::move(err)};
  }
};

// A statement translation; `stmt` may be null.
struct StmtResult {
  golang::ast::Stmt* stmt = nullptr;
  Stmts preStmts{}, postStmts{};
  base::Error err{};

  // The statement, nothing beside it; null: nothing is emitted.
  static StmtResult Of(golang::ast::Stmt* stmt) { return {.stmt = stmt}; }
  // A failure: no statement, the error.
  static StmtResult Failed(base::Error err) { return {.err = std::move(err)}; }
  // The same result with statements before and after it.
  StmtResult WithStmts(Stmts pre, Stmts post) && {
    return {.stmt = stmt, .preStmts = std::move(pre), .postStmts = std::move(post), .err = std::move(err)};
  }
};

// A declaration translation.
using DeclResult = base::Result<std::vector<golang::ast::Decl*>>;

// A block translation.
struct BlockResult {
  golang::ast::BlockStmt* block = nullptr;
  Stmts preStmts{}, postStmts{};
  base::Error err{};

  static BlockResult Of(golang::ast::BlockStmt* block) { return {.block = block}; }
  static BlockResult Failed(base::Error err) { return {.err = std::move(err)}; }
};

// Identifiers the translation writes into the output and later translators
// rely on.
inline constexpr std::string_view kVariadicParameter = "zolvArgs";            // the "..." parameter
inline constexpr std::string_view kDefaultReturn = "zolvDefaultReturn";        // a named result
inline constexpr std::string_view kArgvLoopVariable = "argvSingle";            // main's loop over os.Args
inline constexpr std::string_view kUndefinedType = "ZOLV_UNDEFINE_TYPE";       // an unresolvable parameter type
inline constexpr std::string_view kNameNotFound = "zolv_name_is_not_found";    // a doc comment's unnamed declaration
inline constexpr std::string_view kNoName = "zolv_noname";                     // a function declaration without a name
inline constexpr std::string_view kUnnamedParameter = "zolvUnnamedParam";      // followed by the parameter's index

// True for a null node and for golang::ast::EmptyCall().
bool isNil(const golang::ast::Node* node);

// The list itself; raises base::Panic "Found nil stmt" when an entry isNil.
const Stmts& nilFilterStmts(const Stmts& stmts);

// Raises base::Panic "Found nil decl" when an entry isNil.
void nilFilterDecl(const std::vector<golang::ast::Decl*>& decls);

// `pre` with the checked `newPre` appended and `post` with the checked
// `newPost` appended. `pre` and `post` themselves are not checked.
std::pair<Stmts, Stmts> combinePreAndPostStmts(Stmts pre, Stmts post, const Stmts& newPre, const Stmts& newPost);

// A fresh list: `pre`, then `stmt` unless it isNil, then `post`; both lists
// are checked first.
Stmts combineStmts(const Stmts& pre, golang::ast::Stmt* stmt, const Stmts& post);

}  // namespace zolv::transpiler
