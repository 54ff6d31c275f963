// Blocks, labels and the flattening of statement results into lists.
#include <string>
#include <vector>

#include "base/panic.h"
#include "golang/token/token.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/statements.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;

namespace {

// A C statement that only reads an array element: an implicit cast whose
// one child is the subscript.
bool readsArrayElement(ast::Node* node) {
  auto* cast = ast::As<ast::ImplicitCastExpr>(node);
  return cast != nullptr && cast->ChildNodes.size() == 1 && ast::As<ast::ArraySubscriptExpr>(cast->ChildNodes[0]);
}

// Whether a goto in the function's C body names `label`.
bool hasGotoTo(ast::FunctionDecl* function, const std::string& label) {
  // With no current function there is nothing to search, so a label met there is dropped and only
  // its statement is kept.
  if (function == nullptr) return false;
  // An explicit worklist visits the whole body at any depth, so a goto before the label or nested
  // inside an if counts too. The order of visits is irrelevant because only a yes or no comes out.
  std::vector<ast::Node*> pending(function->ChildNodes.begin(), function->ChildNodes.end());
  while (!pending.empty()) {
    ast::Node* node = pending.back();
    pending.pop_back();
    // Child lists can hold null entries, which must be skipped before the node is cast or asked
    // for its children.
    if (node == nullptr) continue;
    if (auto* jump = ast::As<ast::GotoStmt>(node); jump != nullptr && jump->Name == label) return true;
    pending.insert(pending.end(), node->Children().begin(), node->Children().end());
  }
  return false;
}

}  // namespace

// No list (nullopt) means there was no node; an empty list means the node was translated but gave
// nothing. transpileToBlockStmt turns only the former into an error.
std::optional<Stmts> transpileToStmts(ast::Node* node, program::Program& p) {
  Frame frame("transpileToStmts", node);
  if (node == nullptr) return std::nullopt;
  StmtResult r = transpileToStmt(node, p);
  return nilFilterStmts(combineStmts(r.preStmts, r.stmt, r.postStmts));
}

std::optional<Stmts> transpileStmts(const std::vector<ast::Node*>& nodes, program::Program& p) {
  std::optional<Stmts> stmts;
  for (ast::Node* node : nodes) {
    if (node == nullptr) continue;
    // The list comes into being at the first non-null node, so {nullptr, nullptr} yields nullopt,
    // like an empty input.
    if (!stmts) stmts.emplace();
    StmtResult r = transpileToStmt(node, p);
    Stmts flat = combineStmts(r.preStmts, r.stmt, r.postStmts);
    stmts->insert(stmts->end(), flat.begin(), flat.end());
  }
  return stmts;
}

BlockResult transpileCompoundStmt(ast::CompoundStmt& n, program::Program& p) {
  Frame frame("transpileCompoundStmt", &n);
  Stmts stmts;
  for (ast::Node* child : n.ChildNodes) {
    const bool elementRead = readsArrayElement(child);
    // The inner expression is translated; the C tree keeps its parentheses.
    if (ast::As<ast::ParenExpr>(child) != nullptr) child = base::At(child->Children(), 0);

    std::optional<Stmts> translated = transpileToStmts(child, p);
    if (!translated) continue;
    // Go rejects a bare index expression as a statement, so a[i]; becomes _ = a[i]. A warning
    // comment is also carried by an ExprStmt and must not be assigned, hence the IsCommentStmt
    // test.
    if (elementRead && translated->size() == 1) {
      if (auto* read = goast::As<goast::ExprStmt>(translated->front());
          read != nullptr && !util::IsCommentStmt(*read)) {
        translated->front() = util::NewAssignStmt(p.Arena(), util::RawIdent(p.Arena(), "_"), token::ASSIGN, read->X);
      }
    }
    stmts.insert(stmts.end(), translated->begin(), translated->end());
  }
  return BlockResult::Of(util::NewBlockStmt(p.Arena(), std::move(stmts)));
}

BlockResult transpileToBlockStmt(ast::Node* node, program::Program& p) {
  Frame frame("transpileToBlockStmt", node);
  std::optional<Stmts> stmts = transpileToStmts(node, p);
  if (!stmts) return BlockResult::Failed(base::Error("stmts inside Block cannot be nil"));
  // A compound statement already arrives as one block and is returned as it is, avoiding doubled
  // braces. Anything else, such as return 0, gets a new block around it.
  if (stmts->size() == 1) {
    if (auto* block = goast::As<goast::BlockStmt>(stmts->front())) return BlockResult::Of(block);
  }
  return BlockResult::Of(util::NewBlockStmt(p.Arena(), std::move(*stmts)));
}

StmtResult transpileLabelStmt(ast::LabelStmt& n, program::Program& p) {
  Frame frame("transpileLabelStmt", &n);
  Stmts post;
  for (ast::Node* child : n.ChildNodes) {
    StmtResult r = transpileToStmt(child, p);
    post = combineStmts(r.preStmts, r.stmt, r.postStmts);
  }
  // Go refuses to compile a label that is defined and not used, so without a matching goto just
  // the labelled statement's translation is returned, in postStmts.
  if (!hasGotoTo(p.Function, n.Name)) return StmtResult::Of(nullptr).WithStmts({}, std::move(post));

  auto* labelled = p.Arena().New<goast::LabeledStmt>();
  // NewIdent alters a name that is a Go keyword: the C label type comes out as type_zolv_postfix.
  // The goto must spell it the same way.
  labelled->Label = util::NewIdent(p.Arena(), n.Name);
  // The label sits on an empty statement, and the C statement follows it through postStmts, since
  // its translation may be several statements while a Go label holds one.
  labelled->Stmt = p.Arena().New<goast::EmptyStmt>();
  return StmtResult::Of(labelled).WithStmts({}, std::move(post));
}

}  // namespace zolv::transpiler
