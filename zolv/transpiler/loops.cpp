// for, while and do loops.
#include <optional>
#include <utility>
#include <vector>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "golang/token/token.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/statements.h"
#include "zolv/types/predicates.h"
#include "zolv/util/builders.h"
#include "zolv/util/util.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

bool isCommentStmt(const goast::Stmt* stmt) {
  auto* expr = goast::As<goast::ExprStmt>(stmt);
  return expr != nullptr && util::IsCommentStmt(*expr);
}

bool onlyComments(const Stmts& stmts) {
  for (goast::Stmt* stmt : stmts) {
    if (!isCommentStmt(stmt)) return false;
  }
  return true;
}

// A statement Go takes as a for loop's init or post statement.
bool isSimpleStmt(const goast::Stmt* stmt) {
  return goast::Is<goast::ExprStmt>(stmt) || goast::Is<goast::AssignStmt>(stmt) ||
         goast::Is<goast::IncDecStmt>(stmt) || goast::Is<goast::SendStmt>(stmt);
}

bool isComma(const ast::Node* node) {
  auto* binary = ast::As<ast::BinaryOperator>(node);
  return binary != nullptr && binary->Operator == "," && binary->ChildNodes.size() == 2;
}

// The operands of a comma, which clang nests to the left (`a, b, c` is
// `(a, b), c`), in order; any other node alone.
std::vector<ast::Node*> commaOperands(ast::Node* node) {
  std::vector<ast::Node*> reversed;
  while (isComma(node)) {
    reversed.push_back(node->Children()[1]);
    node = node->Children()[0];
  }
  reversed.push_back(node);
  return {reversed.rbegin(), reversed.rend()};
}

void append(Stmts& to, const Stmts& stmts) { to.insert(to.end(), stmts.begin(), stmts.end()); }

// The statement a loop's header part stands for, with what it needs before
// and after it, flattened; nothing for an empty node.
Stmts flattened(ast::Node* node, program::Program& p) { return transpileToStmts(node, p).value_or(Stmts{}); }

// `v++` or `v--` of a variable that is neither a pointer nor a function, as
// the Go increment statement; null for anything else.
goast::Stmt* plainIncrement(ast::Node* node, program::Program& p) {
  auto* unary = ast::As<ast::UnaryOperator>(node);
  if (unary == nullptr || (unary->Operator != "++" && unary->Operator != "--") || unary->ChildNodes.empty()) {
    return nullptr;
  }
  auto* variable = ast::As<ast::DeclRefExpr>(unary->ChildNodes.front());
  if (variable == nullptr || types::IsPointer(variable->Type, &p) || util::IsFunction(variable->Type)) return nullptr;
  ExprResult reference = transpileToExpr(variable, p, false);
  if (reference.err || reference.expr == nullptr || !reference.preStmts.empty() || !reference.postStmts.empty()) {
    return nullptr;
  }
  auto* step = p.Arena().New<goast::IncDecStmt>();
  step->X = reference.expr;
  step->Tok = unary->Operator == "++" ? token::INC : token::DEC;
  return step;
}

// A translated condition as the Go test: conditionOf, in a function literal
// that runs its statements at every test when it brings any.
goast::Expr* testOf(const ExprResult& condition, ast::Node& at, program::Program& p) {
  goast::Expr* test = conditionOf(condition, at, p);
  if (condition.preStmts.empty() && condition.postStmts.empty()) return test;
  std::optional<Stmts> deferred;
  if (!condition.postStmts.empty()) deferred = condition.postStmts;
  return util::NewAnonymousFunction(p.Arena(), condition.preStmts, deferred, test, "bool");
}

// One statement out of several that must run in order where Go takes one
// simple statement: `func() { a; b }()`.
goast::Stmt* asOneStatement(const Stmts& stmts, program::Program& p) {
  if (stmts.size() == 1 && isSimpleStmt(stmts.front())) return stmts.front();
  return util::NewExprStmt(p.Arena(), util::NewFuncClosure(p.Arena(), "", stmts));
}

// What a loop gives: the Go for, and what runs once before it. Comments
// alone stand before the loop as preStmts; statements that run need a block
// around both, which also keeps the scope of what they declare.
StmtResult loopResult(goast::ForStmt* loop, Stmts once, program::Program& p) {
  if (onlyComments(once)) return StmtResult::Of(loop).WithStmts(std::move(once), {});
  once.push_back(loop);
  return StmtResult::Of(util::NewBlockStmt(p.Arena(), std::move(once)));
}

// The for loop of the five places [init, condition variable, condition,
// increment, body].
StmtResult forLoop(ast::ForStmt& n, program::Program& p) {
  if (n.ChildNodes.size() != 5) throw base::Panic(Errorf("Expected 5 children in ForStmt, got %#v", n.ChildNodes));
  if (n.ChildNodes[1] != nullptr) return StmtResult::Failed(base::Error("non-nil child 1 in ForStmt"));
  auto* loop = p.Arena().New<goast::ForStmt>();
  Stmts once;

  // The initialisation runs once: a comma's operands but the last, and a
  // declaration, before the loop; the rest in the header when it is one
  // simple statement that needs no others.
  ast::Node* init = n.ChildNodes[0];
  std::vector<ast::Node*> initOperands = commaOperands(init);
  init = initOperands.back();
  initOperands.pop_back();
  for (ast::Node* operand : initOperands) append(once, flattened(operand, p));
  if (ast::As<ast::DeclStmt>(init) != nullptr) {
    append(once, flattened(init, p));
    init = nullptr;
  }
  if (init != nullptr) {
    StmtResult r = transpileToStmt(init, p);
    if (onlyComments(r.preStmts) && r.postStmts.empty() && (r.stmt == nullptr || isSimpleStmt(r.stmt))) {
      append(once, r.preStmts);
      loop->Init = r.stmt;
    } else {
      append(once, combineStmts(r.preStmts, r.stmt, r.postStmts));
    }
  }

  // The increments run at the end of every pass, a continue included, so
  // they stay in the post statement, as one call when there are several.
  Stmts increments;
  for (ast::Node* operand : commaOperands(n.ChildNodes[3])) {
    if (operand == nullptr) continue;
    if (goast::Stmt* step = plainIncrement(operand, p)) {
      increments.push_back(step);
      continue;
    }
    StmtResult r = transpileToStmt(operand, p);
    for (goast::Stmt* stmt : r.preStmts) (isCommentStmt(stmt) ? once : increments).push_back(stmt);
    append(increments, combineStmts({}, r.stmt, r.postStmts));
  }
  if (!increments.empty()) loop->Post = asOneStatement(increments, p);

  // The condition: a comma's operands but the last start the body, which
  // the last one then leaves when it is false.
  Stmts bodyHead;
  if (ast::Node* condition = n.ChildNodes[2]) {
    std::vector<ast::Node*> operands = commaOperands(condition);
    condition = operands.back();
    operands.pop_back();
    for (ast::Node* operand : operands) append(bodyHead, flattened(operand, p));
    ExprResult test = atomicOperation(condition, p);
    if (test.err) return StmtResult::Failed(std::move(test.err));
    loop->Cond = testOf(test, n, p);
    if (!operands.empty()) {
      auto* leave = p.Arena().New<goast::IfStmt>();
      leave->Cond = util::NewUnaryExpr(p.Arena(), loop->Cond, token::NOT);
      auto* jump = p.Arena().New<goast::BranchStmt>();
      jump->Tok = token::BREAK;
      leave->Body = util::NewBlockStmt(p.Arena(), {jump});
      bodyHead.push_back(leave);
      loop->Cond = nullptr;
    }
  }

  ast::Node* body = n.ChildNodes[4];
  loop->Body = body == nullptr ? util::NewBlockStmt(p.Arena(), {}) : transpileToBlockStmt(body, p).block;
  loop->Body->List.insert(loop->Body->List.begin(), bodyHead.begin(), bodyHead.end());
  return loopResult(loop, std::move(once), p);
}

}  // namespace

StmtResult transpileForStmt(ast::ForStmt& n, program::Program& p) {
  Frame frame("transpileForStmt", &n);
  StmtResult r = forLoop(n, p);
  if (r.err) {
    r.err = Errorf("cannot transpile ForStmt: err = %v", r.err);
    p.AddWarning(r.err, &n);
  }
  return r;
}

StmtResult transpileWhileStmt(ast::WhileStmt& n, program::Program& p) {
  Frame frame("transpileWhileStmt", &n);
  // Older dumps put an empty condition-variable place in front.
  std::vector<ast::Node*> children = n.ChildNodes;
  if (children.size() == 3 && children.front() == nullptr) children.erase(children.begin());
  auto* loop = p.BuiltNodes().New<ast::ForStmt>();
  loop->Addr = n.Addr;
  loop->Pos = n.Pos;
  loop->ChildNodes = {nullptr, nullptr, base::At(children, 0), nullptr, children.size() > 1 ? children[1] : nullptr};
  return transpileForStmt(*loop, p);
}

StmtResult transpileDoStmt(ast::DoStmt& n, program::Program& p) {
  Frame frame("transpileDoStmt", &n);
  ast::Node* body = n.ChildNodes.empty() ? nullptr : n.ChildNodes[0];
  auto* loop = p.Arena().New<goast::ForStmt>();
  loop->Body = body == nullptr ? util::NewBlockStmt(p.Arena(), {}) : transpileToBlockStmt(body, p).block;

  // The flag lets the first pass run and then takes the condition's value
  // after every pass, a continue included.
  goast::Expr* again = util::RawIdent(p.Arena(), "false");
  if (ast::Node* condition = n.ChildNodes.size() > 1 ? n.ChildNodes[1] : nullptr) {
    ExprResult test = atomicOperation(condition, p);
    if (test.err) {
      base::Error err = Errorf("cannot transpile DoStmt: err = %v", test.err);
      p.AddWarning(err, &n);
      return StmtResult::Failed(std::move(err));
    }
    again = testOf(test, n, p);
  }
  loop->Init = util::NewAssignStmt(p.Arena(), util::RawIdent(p.Arena(), kDoFlag), token::DEFINE,
                                   util::RawIdent(p.Arena(), "true"));
  loop->Cond = util::RawIdent(p.Arena(), kDoFlag);
  loop->Post = util::NewAssignStmt(p.Arena(), util::RawIdent(p.Arena(), kDoFlag), token::ASSIGN, again);
  return StmtResult::Of(loop);
}

}  // namespace zolv::transpiler
