// The statement dispatcher.
#include <string>
#include <utility>

#include "golang/fmt/fmt.h"
#include "golang/token/token.h"
#include "zolv/ast/tree.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/statements.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

// The node belongs to the arena. A null label gives a plain break or continue; goto passes an
// identifier.
goast::BranchStmt* branch(goast::Arena& arena, token::Token tok, goast::Ident* label = nullptr) {
  auto* stmt = arena.New<goast::BranchStmt>();
  stmt->Tok = tok;
  stmt->Label = label;
  return stmt;
}

// A node of another kind, or none, is simply no void cast; expressionStmt relies on this when it
// found no cast.
bool isVoidCast(ast::Node* node) {
  auto* cast = ast::As<ast::CStyleCastExpr>(node);
  return cast != nullptr && cast->Kind == ast::CStyleCastExprToVoid;
}

// `(void)g()` of a function without a result: Go has no value to discard,
// so the call stands alone.
bool castsNothingToVoid(ast::Node* cast) {
  // The kind test comes first, so the children are read only on an actual cast node.
  if (!isVoidCast(cast) || cast->Children().empty()) return false;
  // Parentheses are skipped so that `(void)(g())` is judged like `(void)g()`. An operand without a
  // type field counts as having a value.
  const std::string* type = ast::GetTypeIfExist(ast::WithoutParens(cast->Children().front()));
  return type != nullptr && *type == "void";
}

// Any other node stands as an expression statement.
StmtResult expressionStmt(ast::Node& node, program::Program& p) {
  ExprResult r = transpileToExpr(&node, p, true);
  // The surrounding statements are moved over before the error test, so they survive both an error
  // and a dropped call.
  StmtResult out{.preStmts = std::move(r.preStmts), .postStmts = std::move(r.postStmts), .err = std::move(r.err)};
  if (out.err) return out;
  // A call the call translation dropped.
  if (r.expr == goast::EmptyCall()) return out;
  // Tested after the empty call, which is a marker of its own: a dropped call gives no statement
  // silently, while a null expression is an error that the dispatcher reports.
  if (r.expr == nullptr) {
    out.err = base::Error("expr is nil");
    return out;
  }
  const std::vector<ast::Node*>& children = node.Children();
  ast::Node* cast = nullptr;
  // The cast is looked for at the node itself and one level down, as its first child, which covers
  // a node that wraps the cast.
  if (isVoidCast(&node)) {
    cast = &node;
  } else if (!children.empty() && isVoidCast(children.front())) {
    cast = children.front();
  }
  // Traced: `(void)x` of an int has a cast with a value and gives `_ = x`; `(void)g()` of a void g
  // gives plain `g()`. When only exprType says ToVoid, cast is null, castsNothingToVoid is false
  // and the assignment is kept.
  const bool toVoid = (r.exprType == types::ToVoid || cast != nullptr) && !castsNothingToVoid(cast);
  out.stmt = expressionAsStmt(r.expr, toVoid, p);
  return out;
}

StmtResult breakStmt(ast::BreakStmt&, program::Program& p) { return StmtResult::Of(branch(p.Arena(), token::BREAK)); }

StmtResult continueStmt(ast::ContinueStmt&, program::Program& p) {
  return StmtResult::Of(branch(p.Arena(), token::CONTINUE));
}

// The label's identifier comes from the builder the label statement uses,
// so a label named like a Go keyword has the same suffix on both sides.
StmtResult gotoStmt(ast::GotoStmt& n, program::Program& p) {
  return StmtResult::Of(branch(p.Arena(), token::GOTO, util::NewIdent(p.Arena(), n.Name)));
}

// The comma operator as a statement hands nothing on after it.
StmtResult commaStmt(ast::BinaryOperator& n, program::Program& p) {
  StmtResult r = transpileBinaryOperatorComma(n, p);
  r.postStmts.clear();
  return r;
}

StmtResult asmStmt(ast::GCCAsmStmt& n, program::Program& p) {
  // Recorded while the row runs, so the dispatcher collects it on the way out and it stands right
  // before the empty statement.
  p.AddWarning(base::Error("cannot transpile asm, will be ignored"), &n);
  return StmtResult::Of(p.Arena().New<goast::EmptyStmt>());
}

StmtResult blockStmt(ast::CompoundStmt& n, program::Program& p) {
  BlockResult r = transpileCompoundStmt(n, p);
  return StmtResult{.stmt = r.block, .preStmts = std::move(r.preStmts), .postStmts = std::move(r.postStmts),
                    .err = std::move(r.err)};
}

}  // namespace

goast::Stmt* expressionAsStmt(goast::Expr* expr, bool toVoid, program::Program& p) {
  if (expr == nullptr || expr == goast::EmptyCall()) return nullptr;
  // Go rejects a bare value such as `x` as a statement, while assigning it to the blank identifier
  // compiles. A call without a result is the opposite case, since it cannot be assigned.
  if (toVoid) return util::NewAssignStmt(p.Arena(), util::RawIdent(p.Arena(), "_"), token::ASSIGN, expr);
  return util::NewExprStmt(p.Arena(), expr);
}

// Row wraps a translator of one node type for the table. The dispatcher reads the table held for
// the Program, not this function, so replaced rows take effect there.
DispatchTable<StmtTranslator> statementTable() {
  DispatchTable<StmtTranslator> table;
  table[ast::Kind::SwitchStmt] = Row(transpileSwitchStmt);
  table[ast::Kind::ReturnStmt] = Row(transpileReturnStmt);
  table[ast::Kind::BreakStmt] = Row(breakStmt);
  table[ast::Kind::ContinueStmt] = Row(continueStmt);
  table[ast::Kind::GotoStmt] = Row(gotoStmt);
  table[ast::Kind::DoStmt] = Row(transpileDoStmt);
  // This row handles commas only; transpileToStmt checks the operator before using it, and a
  // direct lookup by kind would send `a = b` here too.
  table[ast::Kind::BinaryOperator] = Row(commaStmt);
  table[ast::Kind::WhileStmt] = Row(transpileWhileStmt);
  table[ast::Kind::ForStmt] = Row(transpileForStmt);
  table[ast::Kind::IfStmt] = Row(transpileIfStmt);
  table[ast::Kind::DeclStmt] = DeclStmtRow(transpileDeclStmt);
  table[ast::Kind::GCCAsmStmt] = Row(asmStmt);
  table[ast::Kind::LabelStmt] = Row(transpileLabelStmt);
  table[ast::Kind::CompoundStmt] = Row(blockStmt);
  return table;
}

StmtTranslator DeclStmtRow(DeclStmtTranslator translate) {
  // The returned function owns `translate`, so the row stays usable after this call ends.
  return [translate = std::move(translate)](ast::Node& node, program::Program& p) -> StmtResult {
    auto [stmts, err] = translate(ast::Cast<ast::DeclStmt>(node), p);
    if (err) {
      p.AddWarning(Errorf("error in DeclStmt: %v", err), &node);
      // The error is not passed on, otherwise the dispatcher would add a second warning for the
      // same statement.
      return {};
    }
    if (stmts.empty()) return {};
    // The list [d1, d2, d3] becomes the statement d1 with postStmts [d2, d3]. The empty test above
    // is what makes front() and begin() + 1 valid.
    return StmtResult::Of(stmts.front()).WithStmts({}, Stmts(stmts.begin() + 1, stmts.end()));
  };
}

StmtResult transpileToStmt(ast::Node* node, program::Program& p) {
  Frame frame("transpileToStmt", node);
  if (node == nullptr) return {};

  StmtResult r;
  const DispatchTable<StmtTranslator>& table = TablesOf(p).statements;
  auto row = table.find(node->kind());
  auto* binary = ast::As<ast::BinaryOperator>(node);
  // `i = 1` finds the BinaryOperator row but fails the operator test and goes to expressionStmt.
  if (row != table.end() && (binary == nullptr || binary->Operator == ",")) {
    r = row->second(*node, p);
  } else {
    r = expressionStmt(*node, p);
  }

  // The source comments up to the statement, then every pending warning,
  // stand right before it.
  Stmts comments = util::CommentStmts(p.Arena(), p.GetComments(node->Position()));
  // Appended, not put in front: statements the translator needs beforehand come first, then source
  // comments, then warnings, then the statement.
  r.preStmts.insert(r.preStmts.end(), comments.begin(), comments.end());
  Stmts warnings = util::CommentStmts(p.Arena(), p.GetMessageComments());
  r.preStmts.insert(r.preStmts.end(), warnings.begin(), warnings.end());

  // Runs after the comments are joined and on both lists, so no null entry from a translator gets
  // into the block; r.stmt itself may still be null.
  nilFilterStmts(r.preStmts);
  nilFilterStmts(r.postStmts);

  // Placed after the comments: this warning waits for the next statement.
  if (r.err) {
    p.AddWarning(Errorf("cannot transpileToStmt : %v", r.err), node);
    // Cleared so that one failing statement does not stop its block; whatever preStmts and
    // postStmts it produced are still returned.
    r.err = base::Error();
  }
  return r;
}

}  // namespace zolv::transpiler
