// The statement dispatcher.
#include <string>
#include <utility>

#include "golang/fmt/fmt.h"
#include "golang/token/token.h"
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

goast::BranchStmt* branch(goast::Arena& arena, token::Token tok, goast::Ident* label = nullptr) {
  auto* stmt = arena.New<goast::BranchStmt>();
  stmt->Tok = tok;
  stmt->Label = label;
  return stmt;
}

bool isVoidCast(ast::Node* node) {
  auto* cast = ast::As<ast::CStyleCastExpr>(node);
  return cast != nullptr && cast->Kind == ast::CStyleCastExprToVoid;
}

// Any other node stands as an expression statement.
StmtResult expressionStmt(ast::Node& node, program::Program& p) {
  ExprResult r = transpileToExpr(&node, p, true);
  StmtResult out{.preStmts = std::move(r.preStmts), .postStmts = std::move(r.postStmts), .err = std::move(r.err)};
  if (out.err) return out;
  // A call the call translation dropped.
  if (r.expr == goast::EmptyCall()) return out;
  if (r.expr == nullptr) {
    out.err = base::Error("expr is nil");
    return out;
  }
  const std::vector<ast::Node*>& children = node.Children();
  if (r.exprType == types::ToVoid || isVoidCast(&node) || (!children.empty() && isVoidCast(children.front()))) {
    out.stmt = util::NewAssignStmt(p.Arena(), util::RawIdent(p.Arena(), "_"), token::ASSIGN, r.expr);
    return out;
  }
  out.stmt = util::NewExprStmt(p.Arena(), r.expr);
  return out;
}

std::map<ast::Kind, StmtTranslator> defaultTable() {
  std::map<ast::Kind, StmtTranslator> table;
  table[ast::Kind::SwitchStmt] = [](ast::Node& node, program::Program& p) {
    return transpileSwitchStmt(ast::Cast<ast::SwitchStmt>(node), p);
  };
  table[ast::Kind::ReturnStmt] = [](ast::Node& node, program::Program& p) {
    return transpileReturnStmt(ast::Cast<ast::ReturnStmt>(node), p);
  };
  table[ast::Kind::BreakStmt] = [](ast::Node&, program::Program& p) {
    return StmtResult::Of(branch(p.Arena(), token::BREAK));
  };
  table[ast::Kind::ContinueStmt] = [](ast::Node&, program::Program& p) {
    return StmtResult::Of(branch(p.Arena(), token::CONTINUE));
  };
  // The label's identifier comes from the builder the label statement uses,
  // so a label named like a Go keyword has the same suffix on both sides.
  table[ast::Kind::GotoStmt] = [](ast::Node& node, program::Program& p) {
    goast::Ident* label = util::NewIdent(p.Arena(), ast::Cast<ast::GotoStmt>(node).Name);
    return StmtResult::Of(branch(p.Arena(), token::GOTO, label));
  };
  table[ast::Kind::DoStmt] = [](ast::Node& node, program::Program& p) {
    return transpileDoStmt(ast::Cast<ast::DoStmt>(node), p);
  };
  table[ast::Kind::BinaryOperator] = [](ast::Node& node, program::Program& p) {
    StmtResult r = transpileBinaryOperatorComma(ast::Cast<ast::BinaryOperator>(node), p);
    r.postStmts.clear();
    return r;
  };
  table[ast::Kind::WhileStmt] = [](ast::Node& node, program::Program& p) {
    return transpileWhileStmt(ast::Cast<ast::WhileStmt>(node), p);
  };
  table[ast::Kind::ForStmt] = [](ast::Node& node, program::Program& p) {
    return transpileForStmt(ast::Cast<ast::ForStmt>(node), p);
  };
  table[ast::Kind::IfStmt] = [](ast::Node& node, program::Program& p) {
    return transpileIfStmt(ast::Cast<ast::IfStmt>(node), p);
  };
  table[ast::Kind::DeclStmt] = DeclStmtRow(transpileDeclStmt);
  table[ast::Kind::GCCAsmStmt] = [](ast::Node& node, program::Program& p) {
    p.AddWarning(base::Error("cannot transpile asm, will be ignored"), &node);
    return StmtResult::Of(p.Arena().New<goast::EmptyStmt>());
  };
  table[ast::Kind::LabelStmt] = [](ast::Node& node, program::Program& p) {
    return transpileLabelStmt(ast::Cast<ast::LabelStmt>(node), p);
  };
  table[ast::Kind::CompoundStmt] = [](ast::Node& node, program::Program& p) {
    BlockResult r = transpileCompoundStmt(ast::Cast<ast::CompoundStmt>(node), p);
    return StmtResult{.stmt = r.block, .preStmts = std::move(r.preStmts), .postStmts = std::move(r.postStmts),
                      .err = std::move(r.err)};
  };
  return table;
}

}  // namespace

std::map<ast::Kind, StmtTranslator>& statementTable() {
  static std::map<ast::Kind, StmtTranslator> table = defaultTable();
  return table;
}

StmtTranslator DeclStmtRow(DeclStmtTranslator translate) {
  return [translate = std::move(translate)](ast::Node& node, program::Program& p) -> StmtResult {
    auto [stmts, err] = translate(ast::Cast<ast::DeclStmt>(node), p);
    if (err) {
      p.AddWarning(Errorf("error in DeclStmt: %v", err), &node);
      return {};
    }
    if (stmts.empty()) return {};
    return StmtResult::Of(stmts.front()).WithStmts({}, Stmts(stmts.begin() + 1, stmts.end()));
  };
}

StmtResult transpileToStmt(ast::Node* node, program::Program& p) {
  Frame frame("transpileToStmt", node);
  if (node == nullptr) return {};

  StmtResult r;
  const auto& table = statementTable();
  auto row = table.find(node->kind());
  auto* binary = ast::As<ast::BinaryOperator>(node);
  if (row != table.end() && (binary == nullptr || binary->Operator == ",")) {
    r = row->second(*node, p);
  } else {
    r = expressionStmt(*node, p);
  }

  // The source comments up to the statement, then every pending warning,
  // stand right before it.
  Stmts comments = util::CommentStmts(p.Arena(), p.GetComments(node->Position()));
  r.preStmts.insert(r.preStmts.end(), comments.begin(), comments.end());
  Stmts warnings = util::CommentStmts(p.Arena(), p.GetMessageComments());
  r.preStmts.insert(r.preStmts.end(), warnings.begin(), warnings.end());

  nilFilterStmts(r.preStmts);
  nilFilterStmts(r.postStmts);

  // Placed after the comments: this warning waits for the next statement.
  if (r.err) {
    p.AddWarning(Errorf("cannot transpileToStmt : %v", r.err), node);
    r.err = base::Error();
  }
  return r;
}

}  // namespace zolv::transpiler
