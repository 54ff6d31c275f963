// Conditional expressions, the GNU conditional and parentheses.
#include <optional>
#include <utility>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "golang/token/token.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/statements.h"
#include "zolv/types/cast.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"
#include "zolv/util/util.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

void append(Stmts& to, const Stmts& stmts) { to.insert(to.end(), stmts.begin(), stmts.end()); }

// A branch of a void conditional as the statements it stands for as a
// statement of its own, all inside the branch.
base::Result<Stmts> voidBranch(ast::Node* node, program::Program& p) {
  // The order is what the expression needs first, the expression, then what follows it. Keeping
  // all of it in the branch means it runs only when that branch is taken.
  ExprResult r = atomicOperation(node, p);
  if (r.err) return {{}, std::move(r.err)};
  Stmts stmts = std::move(r.preStmts);
  // The flag marks an operand cast to void, which becomes `_ = h()` for `(void)h()`. An expression
  // that yields no statement adds nothing, and the statements around it are still kept.
  if (goast::Stmt* stmt = expressionAsStmt(r.expr, r.exprType == types::ToVoid, p)) stmts.push_back(stmt);
  append(stmts, r.postStmts);
  return {std::move(stmts), base::Error()};
}

// The null pointer constant tested as the integer 0.
void nullAsZero(ExprResult& condition, goast::Arena& arena) {
  // This has to run before the cast to bool. Go accepts neither `nil != nil` nor `zolvCond :=
  // nil`, while the integer gives `0 != 0` and `zolvCond := 0`.
  if (condition.exprType != types::NullPointer) return;
  condition.expr = util::NewIntLit(arena, 0);
  condition.exprType = "int";
}

// func() T { if ...; COND { return THEN }; return OTHERWISE }(), T the Go
// type of `type`.
ExprResult valueOf(goast::IfStmt* test, goast::Expr* then, goast::Expr* otherwise, const std::string& type,
                   program::Program& p) {
  // The caller has set the condition of `test` and cast both values to `type`; the body is filled
  // in here. The second return stands after the if, because a Go function with a result must end
  // in a terminating statement and an if without else is not one.
  auto [t, err] = types::ResolveType(p, type);
  if (err) return ExprResult::Failed(std::move(err));
  goast::Arena& arena = p.Arena();
  test->Body = util::NewBlockStmt(arena, {util::NewReturnStmt(arena, then)});
  return ExprResult::Of(util::NewFuncClosure(arena, t, {test, util::NewReturnStmt(arena, otherwise)}), type);
}

// c ? a : b, the statements gathered on the way in `pre` and `post`.
ExprResult conditional(ast::ConditionalOperator& n, program::Program& p, Stmts& pre, Stmts& post) {
  // `pre` and `post` are filled through references because the caller attaches them to a failed
  // result too. If the second operand fails they still hold the condition's statements; if the
  // third fails they are emptied.
  goast::Arena& arena = p.Arena();
  ExprResult a = atomicOperation(base::At(n.ChildNodes, 0), p);
  if (a.err) return ExprResult::Failed(std::move(a.err));
  pre = std::move(a.preStmts);
  post = std::move(a.postStmts);
  nullAsZero(a, arena);
  // The cast gives Go the bool it demands in an if: an int `x` becomes `x != 0`, while the
  // comparison `x > 0` stays as it is.
  auto [cond, condErr] = types::CastExpr(p, a.expr, a.exprType, "bool");
  if (condErr) return ExprResult::Failed(Errorf("parameter `a` : %v", condErr));

  auto* test = arena.New<goast::IfStmt>();
  test->Cond = cond;
  // Without a value there is nothing to return, so the branches become the two blocks of an
  // if/else in a closure without a result. Their statements stay inside these blocks and are not
  // added to `pre` or `post`.
  if (n.Type == "void") {
    auto [then, thenErr] = voidBranch(base::At(n.ChildNodes, 1), p);
    if (thenErr) return ExprResult::Failed(Errorf("parameter `b` : %v", thenErr));
    auto [otherwise, otherwiseErr] = voidBranch(base::At(n.ChildNodes, 2), p);
    if (otherwiseErr) {
      pre.clear();
      post.clear();
      return ExprResult::Failed(Errorf("parameter `c` : %v", otherwiseErr));
    }
    test->Body = util::NewBlockStmt(arena, std::move(then));
    test->Else = util::NewBlockStmt(arena, std::move(otherwise));
    return ExprResult::Of(util::NewFuncClosure(arena, "", {test}), n.Type);
  }

  // A value: the branches' statements run before or after the whole
  // expression, whichever branch is taken.
  ExprResult b = atomicOperation(base::At(n.ChildNodes, 1), p);
  if (b.err) return ExprResult::Failed(Errorf("parameter `b` : %v", b.err));
  if (!b.preStmts.empty() || !b.postStmts.empty()) {
    // This only reports; translation goes on and the statements are still joined below. {1,1}
    // means one statement before the operand and one after it.
    p.AddWarning(
        Errorf("length of pre or post in body must be zero. {%d,%d}", b.preStmts.size(), b.postStmts.size()), &n);
  }
  // Both lists are moved in and replaced by the joined ones. Joining the condition's first, then
  // the second operand's, then the third's gives before0, before1, before2.
  std::tie(pre, post) = combinePreAndPostStmts(std::move(pre), std::move(post), b.preStmts, b.postStmts);
  auto [then, thenErr] = types::CastExpr(p, b.expr, b.exprType, n.Type);
  if (thenErr) return ExprResult::Failed(std::move(thenErr));

  ExprResult c = atomicOperation(base::At(n.ChildNodes, 2), p);
  auto otherwiseFailed = [&](const base::Error& err) {
    pre.clear();
    post.clear();
    return ExprResult::Failed(Errorf("parameter `c` : %v", err));
  };
  if (c.err) return otherwiseFailed(c.err);
  std::tie(pre, post) = combinePreAndPostStmts(std::move(pre), std::move(post), c.preStmts, c.postStmts);
  // Both branches are cast to the type of the whole expression, since both are returned from one
  // closure. With a double result an int `x` is returned as `float64(x)`.
  auto [otherwise, otherwiseErr] = types::CastExpr(p, c.expr, c.exprType, n.Type);
  if (otherwiseErr) return otherwiseFailed(otherwiseErr);
  return valueOf(test, then, otherwise, n.Type, p);
}

// x ?: y, x evaluated once into zolvCond.
ExprResult binaryConditional(ast::BinaryConditionalOperator& n, program::Program& p, Stmts& pre, Stmts& post) {
  goast::Arena& arena = p.Arena();
  ExprResult x = atomicOperation(base::At(n.ChildNodes, 0), p);
  if (x.err) return ExprResult::Failed(std::move(x.err));
  pre = std::move(x.preStmts);
  post = std::move(x.postStmts);
  nullAsZero(x, arena);
  // Each use gets an identifier node of its own. The casts below work on this name with the type
  // of x, so the expression x itself appears once, in the if's initialiser.
  auto temp = [&] { return util::RawIdent(arena, kConditionTemp); };
  auto [cond, condErr] = types::CastExpr(p, temp(), x.exprType, "bool");
  if (condErr) return ExprResult::Failed(Errorf("parameter `a` : %v", condErr));
  auto [then, thenErr] = types::CastExpr(p, temp(), x.exprType, n.Type);
  if (thenErr) return ExprResult::Failed(std::move(thenErr));

  // Children 1 and 2 repeat x for clang's own use; they are not evaluated.
  ExprResult y = atomicOperation(base::At(n.ChildNodes, 3), p);
  if (y.err) return ExprResult::Failed(Errorf("parameter `c` : %v", y.err));
  std::tie(pre, post) = combinePreAndPostStmts(std::move(pre), std::move(post), y.preStmts, y.postStmts);
  auto [otherwise, otherwiseErr] = types::CastExpr(p, y.expr, y.exprType, n.Type);
  if (otherwiseErr) return ExprResult::Failed(Errorf("parameter `c` : %v", otherwiseErr));

  auto* test = arena.New<goast::IfStmt>();
  // The variable is scoped to the if, so the condition and the first return can see it and the
  // final return can't. A nested `?:` inside x or y declares its own in its own closure, so the
  // shared name does not clash. For a call h() this gives `if zolvCond := h(); zolvCond != 0`.
  test->Init = util::NewAssignStmt(arena, temp(), token::DEFINE, x.expr);
  test->Cond = cond;
  return valueOf(test, then, otherwise, n.Type, p);
}

}  // namespace

// Adds the operator's name to an error and records no warning here; reporting is left to the
// caller. The gathered statements are attached only after the helper has filled both lists.
ExprResult transpileConditionalOperator(ast::ConditionalOperator& n, program::Program& p) {
  Frame frame("transpileConditionalOperator", &n);
  Stmts pre, post;
  ExprResult r = conditional(n, p, pre, post);
  if (r.err) r.err = Errorf("cannot transpile ConditionalOperator : err = %v", r.err);
  return std::move(r).WithStmts(std::move(pre), std::move(post));
}

// Works like the translator above, for the form whose first operand is both test and value.
ExprResult transpileBinaryConditionalOperator(ast::BinaryConditionalOperator& n, program::Program& p) {
  Frame frame("transpileBinaryConditionalOperator", &n);
  Stmts pre, post;
  ExprResult r = binaryConditional(n, p, pre, post);
  if (r.err) r.err = Errorf("cannot transpile BinaryConditionalOperator : err = %v", r.err);
  return std::move(r).WithStmts(std::move(pre), std::move(post));
}

ExprResult transpileParenExpr(ast::ParenExpr& n, program::Program& p) {
  Frame frame("transpileParenExpr", &n);
  // The corrected types are written back into the node, so later readers of it see them too. The
  // cast below uses the corrected `Type`.
  n.Type = util::GenerateCorrectType(n.Type);
  n.Type2 = util::GenerateCorrectType(n.Type2);
  ExprResult x = atomicOperation(base::At(n.ChildNodes, 0), p);
  // A failure is recorded as a warning and also returned. The expression is dropped, but
  // statements the operand brought with it stay in the result.
  auto failed = [&](base::Error err) {
    x.err = Errorf("cannot transpile ParenExpr. err = %v", err);
    p.AddWarning(x.err, &n);
    x.expr = nullptr;
    return std::move(x);
  };
  if (x.err) return failed(std::move(x.err));
  // An operand without an expression and without an error is turned into an error here, because
  // the cast and the parentheses below need an expression.
  if (x.expr == nullptr) return failed(base::Error("expr is nil"));

  // These operands keep their own type. `(x > 0)` stays bool instead of becoming the int that C
  // gives it, so an enclosing condition can use it directly; a void call has no value to convert.
  const bool unconverted = x.exprType == types::NullPointer || util::IsFunction(x.exprType) ||
                           x.exprType == "void" || x.exprType == "bool" || x.exprType == types::ToVoid;
  if (!unconverted) {
    auto [converted, err] = types::CastExpr(p, x.expr, x.exprType, n.Type);
    if (err) return failed(std::move(err));
    x.expr = converted;
    x.exprType = n.Type;
  }
  // Parentheses are added only when the outermost node is not one already. For `((x))` the inner
  // call returns `(x)` and the outer one leaves it, while a converted character is wrapped as
  // `(int32('a'))`.
  if (!goast::Is<goast::ParenExpr>(x.expr)) x.expr = util::NewParenExpr(p.Arena(), x.expr);
  return x;
}

}  // namespace zolv::transpiler
