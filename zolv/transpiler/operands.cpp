// The operand translator: C side effects used as values become immediately
// called function literals.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "zolv/ast/tree.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/operators.h"
#include "zolv/transpiler/pointers.h"
#include "zolv/types/cast.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"
#include "zolv/util/util.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

// A list for NewAnonymousFunction's deferred statements: none when empty,
// so the literal holds no empty defer.
std::optional<Stmts> deferred(Stmts stmts) {
  if (stmts.empty()) return std::nullopt;
  return stmts;
}

Stmts joined(Stmts first, const Stmts& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

bool isIndexSelectorOrIdent(const goast::Expr* expr) {
  return goast::Is<goast::IndexExpr>(expr) || goast::Is<goast::SelectorExpr>(expr) || goast::Is<goast::Ident>(expr);
}

class Operand {
 public:
  Operand(ast::Node* node, program::Program& p) : node_(node), p_(p), arena_(p.Arena()) {}

  ExprResult translate() {
    if (node_ == nullptr) return takeFirst();
    switch (node_->kind()) {
      case ast::Kind::UnaryOperator:
        return unary(ast::Cast<ast::UnaryOperator>(*node_));
      case ast::Kind::CompoundAssignOperator:
        return compound(ast::Cast<ast::CompoundAssignOperator>(*node_));
      case ast::Kind::ParenExpr:
        if (node_->Children().size() == 1) return atomicOperation(node_->Children().front(), p_);
        return takeFirst();
      case ast::Kind::ImplicitCastExpr:
        return implicitCast(ast::Cast<ast::ImplicitCastExpr>(*node_));
      case ast::Kind::BinaryOperator:
        return binary(ast::Cast<ast::BinaryOperator>(*node_));
      default:
        return takeFirst();
    }
  }

  // Whether the result is the dispatcher's failed translation, which goes
  // back as it came.
  bool firstFailed() const { return firstFailed_; }

 private:
  // The dispatcher's translation of the node, made once and only by the
  // rules that use it.
  [[gnu::noinline]] const ExprResult& first() {
    if (!first_) {
      first_ = transpileToExpr(node_, p_, false);
      firstFailed_ = bool(first_->err);
    }
    return *first_;
  }
  ExprResult takeFirst() { return first(); }

  // The first translation with `err`, or its own failure.
  ExprResult firstWith(base::Error err) {
    ExprResult r = first();
    if (!firstFailed_) r.err = std::move(err);
    return r;
  }

  // The Go type of the node's own C type, for a function literal's result.
  base::Result<std::string> resultType(const std::string& cType) { return types::ResolveType(p_, cType); }

  [[gnu::noinline]] ExprResult unary(ast::UnaryOperator& n) {
    const std::string& op = n.Operator;
    if (op == "!" || op == "&" || op == "*" || op == "+" || op == "-" || op == "~") return takeFirst();
    ast::Node* operand = base::At(n.ChildNodes, 0);
    if (ast::As<ast::IntegerLiteral>(operand) != nullptr || ast::As<ast::FloatingLiteral>(operand) != nullptr) {
      return takeFirst();
    }
    const bool step = op == "++" || op == "--";
    if (auto* variable = ast::As<ast::DeclRefExpr>(operand)) {
      if (!step) return takeFirst();
      return stepOfVariable(n, *variable);
    }

    operand = ast::WithoutParens(operand);
    ExprResult x = transpileToExpr(operand, p_, false);
    if (x.err) return x;
    auto [t, err] = resultType(n.Type);
    if (err) {
      x.err = std::move(err);
      return x;
    }
    if (op == "__extension__") return ExprResult::Of(x.expr, x.exprType);
    if (types::IsPointer(n.Type, &p_)) {
      if (isIndexSelectorOrIdent(x.expr)) {
        if (step) return stepOfPointer(n, x, t);
      } else {
        p_.AddWarning(Errorf("transpilation pointer is not support: %T", x.expr), &n);
      }
    }
    if (!step) return takeFirst();
    return stepThroughAddress(n, x, t);
  }

  // ++ and -- of a plain variable V: the first translation (V += 1) as a
  // statement before `return V`, or deferred after it.
  [[gnu::noinline]] ExprResult stepOfVariable(ast::UnaryOperator& n, ast::DeclRefExpr& variable) {
    const ExprResult& f = first();
    if (firstFailed_) return f;
    auto [t, err] = resultType(n.Type);
    if (err) return firstWith(std::move(err));
    goast::Stmt* e = util::NewExprStmt(arena_, f.expr);
    goast::Expr* v = util::NewIdent(arena_, variable.Name);
    goast::Expr* literal = n.IsPrefix ? util::NewAnonymousFunction(arena_, joined(f.preStmts, {e}), std::nullopt, v, t)
                                      : util::NewAnonymousFunction(arena_, f.preStmts, Stmts{e}, v, t);
    return ExprResult::Of(literal, f.exprType).WithStmts({}, f.postStmts);
  }

  // ++ and -- of a pointer held in X (an identifier, a member, an element):
  // X moves along its slice.
  [[gnu::noinline]] ExprResult stepOfPointer(ast::UnaryOperator& n, ExprResult& x, const std::string& t) {
    goast::Expr* moved = nullptr;
    Stmts movePre, movePost;
    if (n.Operator == "++") {
      moved = util::NewSliceExpr(arena_, x.expr, util::NewIntLit(arena_, 1));
    } else {
      ExprResult back = pointerArithmetic(p_, x.expr, x.exprType, util::NewIntLit(arena_, 1), "int", token::SUB);
      if (back.err) return ExprResult::Failed(std::move(back.err));
      moved = back.expr;
      movePre = std::move(back.preStmts);
      movePost = std::move(back.postStmts);
    }
    Stmts move = joined(joined(movePre, {util::NewAssignStmt(arena_, x.expr, token::ASSIGN, moved)}), movePost);
    if (n.IsPrefix) {
      // The value after the move.
      goast::Expr* literal =
          util::NewAnonymousFunction(arena_, joined(x.preStmts, move), deferred(x.postStmts), x.expr, t);
      return ExprResult::Of(literal, x.exprType);
    }
    // The value before the move: the deferred move runs after the return
    // value is taken.
    goast::Ident* temp = util::RawIdent(arena_, kIncrementTemp);
    Stmts body = joined(x.preStmts, {util::NewAssignStmt(arena_, temp, token::DEFINE, x.expr)});
    goast::Expr* literal = util::NewAnonymousFunction(arena_, body, joined(move, x.postStmts), temp, t);
    return ExprResult::Of(literal, x.exprType);
  }

  // ++ and -- of anything else, through its address.
  [[gnu::noinline]] ExprResult stepThroughAddress(ast::UnaryOperator& n, ExprResult& x, const std::string& t) {
    goast::Ident* temp = util::RawIdent(arena_, kIncrementTemp);
    goast::Stmt* step =
        util::NewAssignStmt(arena_, util::NewStarExpr(arena_, temp),
                            n.Operator == "++" ? token::ADD_ASSIGN : token::SUB_ASSIGN, util::NewIntLit(arena_, 1));
    Stmts body = joined(
        x.preStmts, {util::NewAssignStmt(arena_, temp, token::DEFINE, util::NewUnaryExpr(arena_, x.expr, token::AND))});
    Stmts after = x.postStmts;
    if (n.IsPrefix) {
      body.push_back(step);
    } else {
      after.push_back(step);
    }
    goast::Expr* literal =
        util::NewAnonymousFunction(arena_, body, deferred(std::move(after)), util::NewStarExpr(arena_, temp), t);
    return ExprResult::Of(literal, x.exprType);
  }

  [[gnu::noinline]] ExprResult compound(ast::CompoundAssignOperator& n) {
    ast::Node* target = base::At(n.ChildNodes, 0);
    if (auto* variable = ast::As<ast::DeclRefExpr>(target)) {
      return assignedVariable(n.Type, util::NewIdent(arena_, variable->Name));
    }
    if (ast::DeclRefExpr* q = pointedByVariable(target)) {
      // The value the pointer designates, element 0 of its slice.
      return assignedVariable(n.Type, util::NewIndexZero(arena_, util::NewIdent(arena_, q->Name)));
    }

    return throughAddress(n);
  }

  // Any other target: its address in tempVar2.
  [[gnu::noinline]] ExprResult throughAddress(ast::CompoundAssignOperator& n) {
    ExprResult x = transpileToExpr(n.ChildNodes.front(), p_, false);
    if (x.err) return x;
    ExprResult y = atomicOperation(base::At(n.ChildNodes, 1), p_);
    if (y.err) return y;
    auto [t, err] = resultType(n.Type);
    if (err) return ExprResult::Failed(std::move(err), x.exprType);

    goast::Ident* temp = util::RawIdent(arena_, kCompoundTemp);
    goast::Expr* value = util::NewStarExpr(arena_, temp);
    goast::Stmt* assignment = nullptr;
    if (isComputedInOtherType(n, p_)) {
      auto [computed, computeErr] = valueInComputationType(n, p_, value, y.expr, y.exprType);
      if (computeErr) return ExprResult::Failed(std::move(computeErr), x.exprType);
      assignment = util::NewAssignStmt(arena_, util::NewStarExpr(arena_, temp), token::ASSIGN, computed);
    } else {
      // The value fitted as the assignment itself fits it: to the target's
      // type, a shift count to uint64.
      const token::Token op = getTokenForOperatorNoError(n.Opcode);
      const bool shift = op == token::SHL_ASSIGN || op == token::SHR_ASSIGN;
      auto [fitted, fitErr] = types::CastExpr(p_, y.expr, y.exprType, shift ? "unsigned long long" : x.exprType);
      if (fitErr) return ExprResult::Failed(std::move(fitErr), x.exprType);
      assignment = util::NewAssignStmt(arena_, util::NewStarExpr(arena_, temp), op, fitted);
    }
    // The value's statements first, then the target's.
    Stmts body = joined(y.preStmts, x.preStmts);
    body.push_back(util::NewAssignStmt(arena_, temp, token::DEFINE, util::NewUnaryExpr(arena_, x.expr, token::AND)));
    body.push_back(assignment);
    goast::Expr* literal = util::NewAnonymousFunction(arena_, body, deferred(joined(x.postStmts, y.postStmts)),
                                                      util::NewStarExpr(arena_, temp), t);
    return ExprResult::Of(literal, x.exprType);
  }

  // Q of `*Q op= v`, Q a pointer or array variable; null for other targets.
  ast::DeclRefExpr* pointedByVariable(ast::Node* target) {
    auto* star = ast::As<ast::UnaryOperator>(target);
    if (star == nullptr || star->Operator != "*" || !star->IsPrefix || star->ChildNodes.empty()) return nullptr;
    auto* cast = ast::As<ast::ImplicitCastExpr>(star->ChildNodes[0]);
    if (cast == nullptr || cast->ChildNodes.empty()) return nullptr;
    auto* q = ast::As<ast::DeclRefExpr>(cast->ChildNodes[0]);
    return q != nullptr && types::IsPointer(q->Type, &p_) ? q : nullptr;
  }

  // The first translation (the assignment) as a statement, then the value
  // `w` the target holds.
  [[gnu::noinline]] ExprResult assignedVariable(const std::string& type, goast::Expr* w) {
    const ExprResult& f = first();
    if (firstFailed_) return f;
    auto [t, err] = resultType(type);
    if (err) return firstWith(std::move(err));
    Stmts body = joined(f.preStmts, {util::NewExprStmt(arena_, f.expr)});
    return ExprResult::Of(util::NewAnonymousFunction(arena_, body, deferred(f.postStmts), w, t), f.exprType);
  }

  ExprResult binary(ast::BinaryOperator& n) {
    if (n.Operator == ",") return comma(n);
    if (n.Operator == "=") return assignment(n);
    return takeFirst();
  }

  [[gnu::noinline]] ExprResult comma(ast::BinaryOperator& n) {
    ExprResult left = transpileToExpr(base::At(n.ChildNodes, 0), p_, false);
    if (left.err) return left;
    Stmts k;
    if (base::Error err = appendCommaLeft(left, p_, k)) return ExprResult::Failed(std::move(err));
    ExprResult right = atomicOperation(base::At(n.ChildNodes, 1), p_);
    if (right.err) return right;

    // A right operand that already is a function literal takes the left's
    // statements at the head of its body.
    if (auto* call = goast::As<goast::CallExpr>(right.expr)) {
      if (auto* literal = goast::As<goast::FuncLit>(call->Fun)) {
        literal->Body->List.insert(literal->Body->List.begin(), k.begin(), k.end());
        return right;
      }
    }
    auto [t, err] = resultType(n.Type);
    if (err) return ExprResult::Failed(Errorf("exprResolveType error for type `%v`: %v", n.Type, err));
    // The literal returns the comma's own type: a comparison's Go bool is
    // the C int the comma holds. A value that cannot be converted stays as
    // it is.
    auto [converted, convertErr] = types::CastExpr(p_, right.expr, right.exprType, n.Type);
    goast::Expr* value = convertErr || converted == nullptr ? right.expr : converted;
    // The value itself is returned: it is taken before the deferred call runs.
    goast::Expr* literal =
        util::NewAnonymousFunction(arena_, joined(k, right.preStmts), deferred(right.postStmts), value, t);
    return ExprResult::Of(literal, n.Type);
  }

  // `x = y` used as a value: the assignment as a statement, then x.
  [[gnu::noinline]] ExprResult assignment(ast::BinaryOperator& n) {
    ast::Node* target = getDeclRefExprOrArraySub(base::At(n.ChildNodes, 0));
    if (target == nullptr) return takeFirst();
    const ExprResult& z = first();
    if (firstFailed_) return z;
    auto [t, err] = resultType(n.Type);
    if (err) return firstWith(std::move(err));
    goast::Expr* w = nullptr;
    if (auto* assigned = goast::As<goast::BinaryExpr>(z.expr)) {
      w = assigned->X;
    } else {
      w = transpileToExpr(target, p_, false).expr;
      auto* variable = ast::As<ast::DeclRefExpr>(target);
      if (variable != nullptr && types::IsPointer(variable->Type, &p_) && !types::IsPointer(n.Type, &p_)) {
        w = util::NewIndexZero(arena_, w);
      }
    }
    Stmts body = combineStmts(z.preStmts, util::NewExprStmt(arena_, z.expr), z.postStmts);
    goast::Expr* literal = util::NewAnonymousFunction(arena_, body, std::nullopt, w, t);
    return ExprResult::Of(util::NewParenExpr(arena_, literal), z.exprType);
  }

  [[gnu::noinline]] ExprResult implicitCast(ast::ImplicitCastExpr& n) {
    ast::Node* operand = base::At(n.ChildNodes, 0);
    if (ast::As<ast::MemberExpr>(operand) != nullptr || ast::As<ast::IntegerLiteral>(operand) != nullptr) {
      return takeFirst();
    }
    // A row of a record's array field is a Go array: the cast translator
    // slices it where it decays.
    if (n.Kind == "ArrayToPointerDecay" && isRecordArrayRow(operand, p_)) return takeFirst();
    if (n.Kind == "IntegralToPointer" || n.Kind == "BitCast") return takeFirst();
    n.Type = util::GenerateCorrectType(n.Type);
    n.Type2 = util::GenerateCorrectType(n.Type2);

    const std::string* operandType = ast::GetTypeIfExist(operand);
    auto* unary = ast::As<ast::UnaryOperator>(operand);
    if (operandType != nullptr && types::IsSigned(p_, *operandType) && !types::IsSigned(p_, n.Type) &&
        unary != nullptr && unary->Operator == "~") {
      return unsignedComplement(n);
    }
    if (n.Type == "char" && n.ChildNodes.size() == 1) {
      ast::UnaryOperator* minus = findUnaryWithInteger(operand);
      if (minus != nullptr && minus->IsPrefix && minus->Operator == "-" && minus->Type == "int" &&
          ast::As<ast::IntegerLiteral>(base::At(minus->ChildNodes, 0)) != nullptr) {
        return transpileToExpr(charOfNegativeLiteral(p_, *minus), p_, false);
      }
    }
    if (n.Kind == "PointerToIntegral") return pointerToIntegral(n);
    // A minus under a cast to an unsigned type is a minus of that type, as
    // the cast translator would have made it.
    if (n.Type.find("unsigned ") != std::string::npos && unary != nullptr && unary->Operator == "-") {
      unary->Type = n.Type;
    }
    return convertedOperand(n);
  }

  // ~x of a signed x to an unsigned type, through a signed temporary.
  [[gnu::noinline]] ExprResult unsignedComplement(ast::ImplicitCastExpr& n) {
    const ExprResult& f = first();
    if (firstFailed_) return f;
    auto [g, err] = types::ResolveType(p_, n.Type);
    if (err) return firstWith(std::move(err));
    return ExprResult::Of(util::ConvertToUnsigned(arena_, f.expr, g), f.exprType).WithStmts(f.preStmts, f.postStmts);
  }

  [[gnu::noinline]] ExprResult pointerToIntegral(ast::ImplicitCastExpr& n) {
    const ExprResult& f = first();
    if (firstFailed_) return f;
    auto* inner = ast::As<ast::ImplicitCastExpr>(n.ChildNodes.front());
    goast::Expr* expr = nullptr;
    if (inner != nullptr && types::GetBaseType(inner->Type) == types::GetBaseType(n.Type)) {
      expr = util::NewIndexZero(arena_, f.expr);
    } else {
      goast::Expr* zero = util::RawIdent(arena_, "0");
      expr = types::CastExpr(p_, zero, "int", n.Type).value;
      if (expr == nullptr) expr = zero;
    }
    return ExprResult::Of(expr, n.Type).WithStmts(f.preStmts, f.postStmts);
  }

  // The operand's own value converted to the cast's type.
  [[gnu::noinline]] ExprResult convertedOperand(ast::ImplicitCastExpr& n) {
    ExprResult x = atomicOperation(n.ChildNodes.front(), p_);
    if (x.err) return ExprResult::Failed(std::move(x.err));
    return convertedTo(n, std::move(x));
  }

  [[gnu::noinline]] ExprResult convertedTo(ast::ImplicitCastExpr& n, ExprResult x) {
    if (x.exprType == types::NullPointer) return x;
    if (util::IsFunction(x.exprType) || n.Kind == "ArrayToPointerDecay") return x;
    auto [converted, err] = types::CastExpr(p_, x.expr, x.exprType, n.Type);
    if (err) return ExprResult::Failed(std::move(err));
    return ExprResult::Of(converted, n.Type).WithStmts(std::move(x.preStmts), std::move(x.postStmts));
  }

  ast::Node* node_;
  program::Program& p_;
  goast::Arena& arena_;
  std::optional<ExprResult> first_;
  bool firstFailed_ = false;
};

}  // namespace

ExprResult atomicOperation(ast::Node* node, program::Program& p) {
  Frame frame("atomicOperation", node);
  NestingGuard guard(p);
  Operand operand(node, p);
  ExprResult r = operand.translate();
  if (operand.firstFailed() && r.err) return r;
  if (r.err) {
    if (auto* binary = ast::As<ast::BinaryOperator>(node)) {
      r.err = Errorf("binary operator : `%v`. %v", binary->Operator, r.err);
    }
    r.err = Errorf("cannot create atomicOperation |%T|. err = %v", node, r.err);
  }
  if (r.exprType.empty()) p.AddWarning(base::Error("exprType is empty"), node);
  return r;
}

}  // namespace zolv::transpiler
