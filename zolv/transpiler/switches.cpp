// switch statements (see switches.h).
#include "zolv/transpiler/switches.h"

#include <optional>
#include <tuple>
#include <utility>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "golang/token/token.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/statements.h"
#include "zolv/types/cast.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

bool isLabel(const ast::Node* node) {
  return ast::As<ast::CaseStmt>(node) != nullptr || ast::As<ast::DefaultStmt>(node) != nullptr;
}

// A label's own statements: its children after the value, or after the two
// bounds of a GNU range.
std::vector<ast::Node*> labelStatements(ast::Node& label) {
  // For `case 1 ... 3: f();` the children are 1, 3 and f(), so two are skipped and only f() is
  // returned. For `case 1: f();` one is skipped, and for a default label none.
  const std::vector<ast::Node*>& children = label.Children();
  size_t values = 0;
  if (auto* c = ast::As<ast::CaseStmt>(&label)) values = c->IsGNURange ? 2 : 1;
  // A label with nothing after its value gives an empty list. The test also keeps the iterator sum
  // below from stepping past the end.
  if (children.size() <= values) return {};
  return {children.begin() + static_cast<std::ptrdiff_t>(values), children.end()};
}

goast::BranchStmt* jump(goast::Arena& arena, token::Token tok) {
  auto* stmt = arena.New<goast::BranchStmt>();
  stmt->Tok = tok;
  return stmt;
}

bool isJump(const goast::Stmt* stmt, token::Token tok) {
  auto* branch = goast::As<goast::BranchStmt>(stmt);
  return branch != nullptr && branch->Tok == tok;
}

// Whether control never reaches the statement after `stmt` in its clause.
bool endsAbruptly(const goast::Stmt* stmt) {
  // A break is not tested here, because cleanUpClauses removes it together with the fallthrough,
  // while the jumps tested here have to stay.
  return isJump(stmt, token::CONTINUE) || isJump(stmt, token::GOTO) || util::IsTerminatingStmt(stmt);
}

// A "bool" value (a comparison) as the "int" C gives it in a switch.
void boolToInt(ExprResult& value, ast::Node& at, program::Program& p) {
  if (value.exprType != "bool") return;
  auto [converted, err] = types::CastExpr(p, value.expr, "bool", "int");
  p.AddWarning(err, &at);
  if (converted != nullptr) value.expr = converted;
  value.exprType = "int";
}

// The declarations before the first label, as Go statements; every other
// statement there is left out, since control enters a switch at a label.
Stmts beforeFirstLabel(const std::vector<ast::Node*>& pre, program::Program& p) {
  Stmts declarations;
  for (ast::Node* node : pre) {
    if (ast::As<ast::DeclStmt>(node) != nullptr) {
      std::optional<Stmts> stmts = transpileToStmts(node, p);
      if (stmts) declarations.insert(declarations.end(), stmts->begin(), stmts->end());
      continue;
    }
    // Recorded before the clauses are translated, so the warning ends up in front of the first
    // statement that finishes inside a case body.
    p.AddWarning(base::Error("the statement before the first case label never runs and is left out"), node);
  }
  return declarations;
}

// One range decides the form of the whole switch: a Go case value can only be compared for
// equality with a tag, so the plain cases beside a range must become comparisons too.
bool hasRange(const std::vector<SwitchCase>& cases) {
  for (const SwitchCase& c : cases) {
    auto* label = ast::As<ast::CaseStmt>(c.label);
    if (label != nullptr && label->IsGNURange) return true;
  }
  return false;
}

StmtResult switchStatement(ast::SwitchStmt& n, program::Program& p) {
  // This panic does not leave the translator: transpileSwitchStmt catches it and turns it into an
  // error result.
  if (n.ChildNodes.size() < 2) throw base::Panic(Errorf("Less than two children for switch: %#v", &n));
  ExprResult tag = atomicOperation(n.ChildNodes[n.ChildNodes.size() - 2], p);
  if (tag.err) return StmtResult::Failed(std::move(tag.err));
  boolToInt(tag, n, p);

  ast::Node* last = n.ChildNodes.back();
  // A body without braces, as in `switch (x) case 1: f();`, is read as a list of one statement.
  std::vector<ast::Node*> body{last};
  if (auto* compound = ast::As<ast::CompoundStmt>(last)) body = compound->ChildNodes;
  MergedCases merged = caseMerge(caseSplitter(body));
  Stmts declarations = beforeFirstLabel(merged.pre, p);

  const CaseForm form = hasRange(merged.cases) ? CaseForm::kOverTemporary : CaseForm::kTagged;
  NormalizedCases cases = normalizeSwitchCases(merged.cases, form, p);
  if (cases.err) return StmtResult::Failed(std::move(cases.err));
  // Runs only once all clauses exist, since a clause gets its fallthrough when the next one is
  // appended.
  cleanUpClauses(cases.clauses);

  auto* stmt = p.Arena().New<goast::SwitchStmt>();
  if (form == CaseForm::kTagged) {
    stmt->Tag = tag.expr;
  } else {
    // The tag is evaluated once, into the temporary. A range names it twice, so with a tag of f(x)
    // writing the expression into each comparison would repeat the call.
    stmt->Init = util::NewAssignStmt(p.Arena(), util::RawIdent(p.Arena(), kSwitchTag), token::DEFINE, tag.expr);
  }
  stmt->Body = util::NewBlockStmt(p.Arena(), Stmts(cases.clauses.begin(), cases.clauses.end()));
  // Statements that the case values need move outside the switch along with the tag's own, because
  // a Go clause has no place for them ahead of its value.
  auto [pre, post] = combinePreAndPostStmts(std::move(tag.preStmts), std::move(tag.postStmts), cases.preStmts,
                                            cases.postStmts);
  if (declarations.empty()) return StmtResult::Of(stmt).WithStmts(std::move(pre), std::move(post));
  // The block keeps the declarations to the switch, as C scopes them.
  declarations.push_back(stmt);
  return StmtResult::Of(util::NewBlockStmt(p.Arena(), std::move(declarations)))
      .WithStmts(std::move(pre), std::move(post));
}

}  // namespace

bool compountWithCase(ast::Node* node) {
  if (node == nullptr) return false;
  if (isLabel(node)) return true;
  // The walk goes through loops and ifs, so a compound whose only label sits inside a loop counts
  // as holding one. Only descendants are checked for being a nested switch; the children of `node`
  // itself are always searched.
  std::vector<ast::Node*> pending = node->Children();
  while (!pending.empty()) {
    ast::Node* child = pending.back();
    pending.pop_back();
    if (child == nullptr || ast::As<ast::SwitchStmt>(child) != nullptr) continue;
    if (isLabel(child)) return true;
    pending.insert(pending.end(), child->Children().begin(), child->Children().end());
  }
  return false;
}

std::vector<ast::Node*> caseSplitter(const std::vector<ast::Node*>& nodes) {
  std::vector<ast::Node*> flat;
  // The list works as a stack with the next statement in source order at the back, which is why
  // everything is pushed in reverse. For `case 1: case 2: a(); b();` the tree is case 1 holding
  // case 2 holding a(), with b() beside it, and the result is case 1, case 2, a(), b().
  std::vector<ast::Node*> pending(nodes.rbegin(), nodes.rend());
  while (!pending.empty()) {
    ast::Node* node = pending.back();
    pending.pop_back();
    if (node == nullptr) continue;
    if (isLabel(node)) {
      flat.push_back(node);
      std::vector<ast::Node*> statements = labelStatements(*node);
      pending.insert(pending.end(), statements.rbegin(), statements.rend());
    } else if (ast::As<ast::CompoundStmt>(node) != nullptr && compountWithCase(node)) {
      pending.insert(pending.end(), node->Children().rbegin(), node->Children().rend());
    } else {
      flat.push_back(node);
    }
  }
  return flat;
}

MergedCases caseMerge(const std::vector<ast::Node*>& nodes) {
  MergedCases merged;
  for (ast::Node* node : nodes) {
    // Tested before the grouping, so empty braces ahead of the first label do not draw the warning
    // about statements that never run.
    if (ast::As<ast::CompoundStmt>(node) != nullptr && node->Children().empty()) continue;
    if (isLabel(node)) {
      merged.cases.push_back({.label = node});
    } else if (merged.cases.empty()) {
      merged.pre.push_back(node);
    } else {
      merged.cases.back().body.push_back(node);
    }
  }
  return merged;
}

StmtResult transpileCaseStmt(ast::CaseStmt& n, const std::vector<ast::Node*>& body, CaseForm form,
                             program::Program& p) {
  Frame frame("transpileCaseStmt", &n);
  auto failed = [](base::Error err) { return StmtResult::Failed(Errorf("cannot transpileCaseStmt: %v", err)); };
  goast::Arena& arena = p.Arena();

  ExprResult low = transpileToExpr(base::At(n.ChildNodes, 0), p, false);
  if (low.err) return failed(std::move(low.err));
  boolToInt(low, n, p);
  Stmts pre = std::move(low.preStmts), post = std::move(low.postStmts);

  goast::Expr* value = low.expr;
  // The range form names the temporary whatever `form` says, so a range label must come with
  // kOverTemporary. switchStatement ensures this through hasRange.
  if (n.IsGNURange) {
    ExprResult high = transpileToExpr(base::At(n.ChildNodes, 1), p, false);
    if (high.err) return failed(std::move(high.err));
    boolToInt(high, n, p);
    std::tie(pre, post) = combinePreAndPostStmts(std::move(pre), std::move(post), high.preStmts, high.postStmts);
    // Both bounds are inclusive, as in C: `case 1 ... 3` becomes `zolvTag >= 1 && zolvTag <= 3`.
    value = util::NewBinaryExpr(
        arena, util::NewBinaryExpr(arena, util::RawIdent(arena, kSwitchTag), token::GEQ, low.expr), token::LAND,
        util::NewBinaryExpr(arena, util::RawIdent(arena, kSwitchTag), token::LEQ, high.expr));
  } else if (form == CaseForm::kOverTemporary) {
    value = util::NewBinaryExpr(arena, util::RawIdent(arena, kSwitchTag), token::EQL, low.expr);
  }

  auto* clause = arena.New<goast::CaseClause>();
  clause->List = {value};
  clause->Body = transpileStmts(body, p).value_or(Stmts{});
  return StmtResult::Of(clause).WithStmts(std::move(pre), std::move(post));
}

StmtResult transpileDefaultStmt(ast::DefaultStmt& n, const std::vector<ast::Node*>& body, program::Program& p) {
  Frame frame("transpileDefaultStmt", &n);
  auto* clause = p.Arena().New<goast::CaseClause>();
  clause->Body = transpileStmts(body, p).value_or(Stmts{});
  return StmtResult::Of(clause);
}

StmtResult appendCaseOrDefaultToNormalizedCases(std::vector<goast::CaseClause*>& clauses, const SwitchCase& next,
                                                CaseForm form, program::Program& p) {
  // Added to the previous clause only when another label follows, so the last clause never gets
  // one; Go rejects a fallthrough there. It stays even if translating `next` fails.
  if (!clauses.empty()) clauses.back()->Body.push_back(jump(p.Arena(), token::FALLTHROUGH));
  StmtResult r;
  if (auto* c = ast::As<ast::CaseStmt>(next.label)) {
    r = transpileCaseStmt(*c, next.body, form, p);
  } else {
    r = transpileDefaultStmt(ast::Cast<ast::DefaultStmt>(*next.label), next.body, p);
  }
  if (!r.err) clauses.push_back(goast::Cast<goast::CaseClause>(r.stmt));
  return r;
}

NormalizedCases normalizeSwitchCases(const std::vector<SwitchCase>& cases, CaseForm form, program::Program& p) {
  NormalizedCases out;
  for (const SwitchCase& next : cases) {
    StmtResult r = appendCaseOrDefaultToNormalizedCases(out.clauses, next, form, p);
    // Returns a fresh result, so the clauses and statements gathered so far are dropped with the
    // failed case.
    if (r.err) return {.err = std::move(r.err)};
    std::tie(out.preStmts, out.postStmts) =
        combinePreAndPostStmts(std::move(out.preStmts), std::move(out.postStmts), r.preStmts, r.postStmts);
  }
  return out;
}

// The order of the passes matters. `case 2: { b(); break; }` starts as block, fallthrough; the
// first pass opens it to b(), break, fallthrough, and the third leaves b(). With the break after
// the braces the first pass does not match three statements; the third leaves the block alone and
// the fourth opens it.
void cleanUpClauses(std::vector<goast::CaseClause*>& clauses) {
  auto blockOf = [](const goast::Stmt* stmt) { return goast::As<goast::BlockStmt>(stmt); };
  for (goast::CaseClause* clause : clauses) {
    Stmts& body = clause->Body;
    if (body.size() == 2 && blockOf(body[0]) != nullptr &&
        (isJump(body[1], token::BREAK) || isJump(body[1], token::FALLTHROUGH))) {
      // Saved first, because the assignment below overwrites the body that holds the jump.
      goast::Stmt* last = body[1];
      body = blockOf(body[0])->List;
      body.push_back(last);
    }
    // At least two statements are required, so the lone fallthrough of a stacked label survives
    // and still leads into the next clause.
    if (body.size() >= 2 && isJump(body.back(), token::FALLTHROUGH) && endsAbruptly(body[body.size() - 2])) {
      body.pop_back();
    }
    // A Go clause ends by itself, so both jumps can go. A case holding only a break becomes an
    // empty clause, which still keeps its value from reaching default. The last clause has no
    // fallthrough and keeps its break.
    if (body.size() >= 2 && isJump(body.back(), token::FALLTHROUGH) && isJump(body[body.size() - 2], token::BREAK)) {
      body.resize(body.size() - 2);
    }
    if (body.size() == 1 && blockOf(body[0]) != nullptr) body = Stmts(blockOf(body[0])->List);
  }
}

StmtResult transpileSwitchStmt(ast::SwitchStmt& n, program::Program& p) {
  Frame frame("transpileSwitchStmt", &n);
  ClearTrail();
  StmtResult r;
  // A panic from anywhere below becomes an ordinary error carrying the translator stack, then gets
  // the same prefix as other failures. A nested switch catches its own panics, so they do not
  // unwind the outer one.
  if (base::Recover([&] { r = switchStatement(n, p); })) {
    r = StmtResult::Failed(Errorf("transpileSwitchStmt: error - panic: %s", StackText("transpileSwitchStmt", &n)));
  }
  if (r.err) return StmtResult::Failed(Errorf("cannot transpileSwitchStmt : err = %v", r.err));
  return r;
}

}  // namespace zolv::transpiler
