// What every translator hands back, the few operations that merge
// statement lists, and how a translator is written.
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
// Every translator is written the same way, so that reading one teaches
// all. A real one, whole:
//
//   // expressions.h: the manual entry (what it gives, its errors, warnings)
//   ExprResult transpileOffsetOfExpr(ast::OffsetOfExpr& n, program::Program& p);
//
//   // offsetof.cpp
//   ExprResult transpileOffsetOfExpr(ast::OffsetOfExpr& n, program::Program& p) {
//     Frame frame("transpileOffsetOfExpr", &n);
//     auto [expr, err] = offsetOf(n, p);
//     if (err) return ExprResult::Failed(Errorf("cannot transpile OffsetOfExpr. %v", err));
//     return ExprResult::Of(expr, n.Type);
//   }
//
//   // expressions.cpp, in expressionTable()
//   table[ast::Kind::OffsetOfExpr] = Row(transpileOffsetOfExpr);
//
//   1. Signature: the C node, of its own record type, first; the Program
//      second; then what the rule needs (an expression translator that cares
//      whether it is the whole statement takes `bool exprIsStmt` third).
//   2. Frame: the first line opens a Frame with the translator's name and
//      node, so an internal failure names it in its warning (frame.h).
//   3. Results: one of the four shapes, made by its named constructors:
//      ExprResult::Of(expr, type), ExprResult::Failed(err) (with the type a
//      rule gives a failure, if any), .WithStmts(pre, post); StmtResult and
//      BlockResult alike. A result that fits none is written with designated
//      initializers ({.expr = e, .err = err}), never as a positional brace
//      list. A translator hands back another type only when it holds
//      something these do not, and that type's comment says what
//      (EnumConstantResult, ConvertedPointer).
//   4. Errors and warnings: a translator wraps a non-empty error once, with
//      its own context (golang::fmt::Errorf); one that stops an error records
//      it with p.AddWarning(err, node), which records nothing for an empty
//      error. There is no other way to add a warning.
//   5. Go nodes: made with the builders of zolv/util/builders.h (NewIdent,
//      RawIdent, NewCallExpr, NewAssignStmt, NewIndexExpr, NewReturnStmt,
//      NewCommentStmt, ...); a node or question that two files need gets its
//      builder there, or its predicate in zolv/types (IsPointer,
//      IsFilePointer, TypedefChainEnd), never a private copy.
//   6. Table row: one line in its dispatcher's table function
//      (declarationTable, statementTable, expressionTable), Row(translator);
//      a row that does more than cast and hand on calls a named function of
//      its file. Tests do not change the built-in rows: they hand the
//      Program tables of their own (dispatch.h, testing::TestTables).
//   7. Settings: read from p.Settings (program::RunSettings); nothing in the
//      translation is global.
//   8. Checked access wherever Go would fault (base::At, ast::Cast), and
//      explicit stacks for walks over C subtrees.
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
inline constexpr std::string_view kUndefinedType = "ZOLV_UNDEFINE_TYPE";       // a type Go cannot write
inline constexpr std::string_view kNameNotFound = "zolv_name_is_not_found";    // a doc comment's unnamed declaration
inline constexpr std::string_view kNoName = "zolv_noname";                     // a function declaration without a name
inline constexpr std::string_view kUnnamedParameter = "zolvUnnamedParam";      // followed by the parameter's index
inline constexpr std::string_view kDoFlag = "zolvDo";                          // a do loop's "run once more"
inline constexpr std::string_view kConditionTemp = "zolvCond";                 // the value of x in `x ?: y`
inline constexpr std::string_view kSwitchTag = "zolvTag";                      // the tag of a switch with a case range
// The temporaries of the function literals that carry C's side effects, each
// declared inside its own literal, so nested ones never clash.
inline constexpr std::string_view kIncrementTemp = "tempVar1";  // ++ and -- through an address
inline constexpr std::string_view kCompoundTemp = "tempVar2";   // an assignment through an address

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
