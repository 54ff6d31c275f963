// Implicit and C-style casts.
#include <string>
#include <utility>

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
#include "zolv/types/sizeof.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"
#include "zolv/util/util.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

template <class Cast>
void normalise(Cast& n) {
  n.Type = util::GenerateCorrectType(n.Type);
  n.Type2 = util::GenerateCorrectType(n.Type2);
}

// The null pointer constant.
ExprResult nullPointer(program::Program& p, Stmts pre = {}, Stmts post = {}) {
  return ExprResult::Of(util::NewNil(p.Arena()), std::string(types::NullPointer))
      .WithStmts(std::move(pre), std::move(post));
}

// A pointer converted to another pointer type.
ExprResult bitCast(program::Program& p, ExprResult operand, const std::string& to) {
  ExprResult cast = PntBitCast(operand.expr, operand.exprType, to, p);
  if (cast.err) return ExprResult::Failed(std::move(cast.err), "BitCastWrongType");
  auto [pre, post] =
      combinePreAndPostStmts(std::move(operand.preStmts), std::move(operand.postStmts), {}, cast.postStmts);
  return ExprResult::Of(cast.expr, cast.exprType).WithStmts(std::move(pre), std::move(post));
}

// T(E) for a target written through a typedef (two type texts): T is the
// Go type of the typedef name, or of the type it stands for when the name
// does not resolve; the error of the second resolution when neither does.
ExprResult typedefTarget(program::Program& p, ExprResult operand, const std::string& type, const std::string& type2) {
  auto [t, err] = types::ResolveType(p, type);
  if (err) {
    auto second = types::ResolveType(p, type2);
    t = std::move(second.value);
    err = std::move(second.err);
  }
  // A constant is converted as C converts it (types::ConvertNumber).
  const std::string from = types::ResolveType(p, operand.exprType).value;
  ExprResult r = ExprResult::Of(types::ConvertNumber(p.Arena(), operand.expr, from, t), type)
                     .WithStmts(std::move(operand.preStmts), std::move(operand.postStmts));
  r.err = std::move(err);
  return r;
}

ExprResult implicitOfOperand(ast::ImplicitCastExpr& n, program::Program& p, ExprResult x);
ExprResult cStyleOfOperand(ast::CStyleCastExpr& n, program::Program& p, ExprResult x);

ExprResult translateImplicit(ast::ImplicitCastExpr& n, program::Program& p, bool exprIsStmt) {
  normalise(n);
  if (n.Kind == ast::CStyleCastExprNullToPointer) return nullPointer(p);
  ast::Node* operand = base::At(n.ChildNodes, 0);
  if (auto* minus = ast::As<ast::UnaryOperator>(operand);
      minus != nullptr && minus->Operator == "-" && n.Type.find("unsigned ") != std::string::npos) {
    // The minus of an unsigned type, so that -1 is the largest value.
    minus->Type = n.Type;
  }
  ExprResult x = transpileToExpr(operand, p, exprIsStmt);
  if (x.err) return ExprResult::Failed(std::move(x.err));
  return implicitOfOperand(n, p, std::move(x));
}

// The rules after the operand's translation `x`: kept out of line, since
// every level of a nested cast passes the caller's frame.
[[gnu::noinline]] ExprResult implicitOfOperand(ast::ImplicitCastExpr& n, program::Program& p, ExprResult x) {
  ast::Node* operand = n.ChildNodes.front();
  if (x.exprType == types::NullPointer) return nullPointer(p, std::move(x.preStmts), std::move(x.postStmts));
  if (n.Type == "__compar_fn_t") return x;
  if (n.Kind == "BitCast" && types::IsPointer(x.exprType, &p) && types::IsPointer(n.Type, &p)) {
    return bitCast(p, std::move(x), n.Type);
  }

  if (const std::string* operandType = ast::GetTypeIfExist(operand);
      n.Kind == "IntegralToPointer" && types::IsCPointer(n.Type, &p) && operandType != nullptr) {
    if (auto* index = goast::As<goast::IndexExpr>(x.expr)) {
      x.expr = util::NewSliceExpr(p.Arena(), index->X, index->Index);
      x.exprType = n.Type;
      return x;
    }
    if (types::IsCInteger(p, *operandType)) {
      auto [t, err] = types::ResolveType(p, n.Type);
      if (err) return ExprResult::Failed(std::move(err));
      goast::Arena& arena = p.Arena();
      // *((*T)(unsafe.Pointer(uintptr(E))))
      goast::Expr* address =
          util::NewCallExpr(arena, "unsafe.Pointer", {util::NewCallExpr(arena, "uintptr", {x.expr})});
      auto* view = arena.New<goast::CallExpr>();
      view->Fun = util::NewParenExpr(arena, util::RawIdent(arena, "*" + t));
      view->Args = {address};
      x.expr = util::NewStarExpr(arena, util::NewParenExpr(arena, view));
      x.exprType = n.Type;
      p.AddImport("unsafe");
      p.AddWarning(base::Error("used unsafe convert from integer to pointer"), &n);
      return x;
    }
  }

  // An int literal needs no conversion to a number type: it stays an
  // untyped constant, wrapped to the target when it does not fit.
  auto* literal = ast::As<ast::IntegerLiteral>(operand);
  if (literal != nullptr && literal->Type == "int" && (types::IsCInteger(p, n.Type) || types::IsCFloat(p, n.Type))) {
    auto [t, err] = types::ResolveType(p, n.Type);
    if (!err) x.expr = types::FitIntegerConstant(p.Arena(), x.expr, t);
    x.exprType = n.Type;
    return x;
  }
  const bool kept = util::IsFunction(x.exprType) || n.Kind == "ArrayToPointerDecay" || n.Kind == "PointerToIntegral";
  if (!n.Type2.empty() && n.Type != n.Type2 && !kept) return typedefTarget(p, std::move(x), n.Type, n.Type2);
  if (!kept) {
    auto [converted, err] = types::CastExpr(p, x.expr, x.exprType, n.Type);
    if (err) return ExprResult::Failed(std::move(err));
    x.expr = converted;
    x.exprType = n.Type;
  }
  // A record's array field is a Go array in every dimension, and so is a
  // row of it (s.m[i]): the pointer it decays to is the slice over it.
  auto* member = ast::As<ast::MemberExpr>(operand);
  if (types::IsCPointer(n.Type, &p) &&
      ((member != nullptr && types::IsCArray(member->Type, &p)) || isRecordArrayRow(operand, p))) {
    x.expr = util::NewSliceExpr(p.Arena(), x.expr);
  }
  return x;
}

ExprResult translateCStyle(ast::CStyleCastExpr& n, program::Program& p) {
  normalise(n);
  ast::Node* operand = base::At(n.ChildNodes, 0);
  if (n.Type == "char") {
    auto* outer = ast::As<ast::ParenExpr>(operand);
    auto* inner =
        outer != nullptr && !outer->ChildNodes.empty() ? ast::As<ast::ParenExpr>(outer->ChildNodes[0]) : nullptr;
    auto* minus =
        inner != nullptr && !inner->ChildNodes.empty() ? ast::As<ast::UnaryOperator>(inner->ChildNodes[0]) : nullptr;
    if (minus != nullptr && minus->IsPrefix && !minus->ChildNodes.empty() &&
        ast::As<ast::IntegerLiteral>(minus->ChildNodes[0]) != nullptr) {
      return transpileToExpr(charOfNegativeLiteral(p, *minus), p, false);
    }
  }
  if (n.Kind == ast::CStyleCastExprNullToPointer) return nullPointer(p);

  ExprResult x = atomicOperation(operand, p);
  if (x.err) return ExprResult::Failed(std::move(x.err));
  return cStyleOfOperand(n, p, std::move(x));
}

// The rules after the operand's translation `x`, out of line as above.
[[gnu::noinline]] ExprResult cStyleOfOperand(ast::CStyleCastExpr& n, program::Program& p, ExprResult x) {
  ast::Node* operand = n.ChildNodes.front();
  if (x.exprType == types::NullPointer) return nullPointer(p, std::move(x.preStmts), std::move(x.postStmts));
  if (n.Kind == "BitCast" && types::IsPointer(x.exprType, &p) && types::IsPointer(n.Type, &p)) {
    return bitCast(p, std::move(x), n.Type);
  }
  // A pointer to a typedef'd integer (size_t, uintptr_t) is an address,
  // below, not a Go conversion of the slice.
  if (!n.Type2.empty() && n.Type != n.Type2 && n.Kind != "PointerToIntegral") {
    return typedefTarget(p, std::move(x), n.Type, n.Type2);
  }
  if (n.Kind == ast::CStyleCastExprToVoid) {
    x.exprType = std::string(types::ToVoid);
    return x;
  }
  if (!util::IsFunction(x.exprType) && n.Kind != "ArrayToPointerDecay" && n.Kind != "PointerToIntegral") {
    auto [converted, err] = types::CastExpr(p, x.expr, x.exprType, n.Type);
    if (err) return ExprResult::Failed(std::move(err));
    x.expr = converted;
    x.exprType = n.Type;
  }

  const std::string* operandType = ast::GetTypeIfExist(operand);
  const bool integerTarget = types::IsCInteger(p, n.Type) || (!n.Type2.empty() && types::IsCInteger(p, n.Type2));
  if (integerTarget && operandType != nullptr && types::IsPointer(*operandType, &p)) {
    auto [size, sizeErr] = types::SizeOf(p, types::GetBaseType(*operandType));
    if (sizeErr) return ExprResult::Failed(std::move(sizeErr));
    ExprResult address = GetPointerAddress(p, x.expr, *operandType, size);
    if (address.err) return ExprResult::Failed(std::move(address.err));
    // The typedef of uintptr_t lies in a system header: without it, the
    // type it stands for.
    const std::string& target = types::ResolveType(p, n.Type).err && !n.Type2.empty() ? n.Type2 : n.Type;
    auto [converted, castErr] = types::CastExpr(p, address.expr, "long long", target);
    if (castErr) return ExprResult::Failed(std::move(castErr));
    auto [pre, post] = combinePreAndPostStmts(std::move(x.preStmts), std::move(x.postStmts), {}, address.postStmts);
    return ExprResult::Of(converted, n.Type).WithStmts(std::move(pre), std::move(post));
  }
  return x;
}

}  // namespace

bool isRecordArrayRow(ast::Node* node, program::Program& p) {
  auto* row = ast::As<ast::ArraySubscriptExpr>(node);
  if (row == nullptr || !types::IsCArray(row->Type, &p)) return false;
  ast::Node* base = row;
  while (base != nullptr && !base->Children().empty()) {
    const ast::Kind kind = base->kind();
    if (kind == ast::Kind::MemberExpr) return true;
    if (kind != ast::Kind::ArraySubscriptExpr && kind != ast::Kind::ImplicitCastExpr && kind != ast::Kind::ParenExpr) {
      return false;
    }
    base = base->Children().front();
  }
  return false;
}

ExprResult transpileImplicitCastExpr(ast::ImplicitCastExpr& n, program::Program& p, bool exprIsStmt) {
  Frame frame("transpileImplicitCastExpr", &n);
  ExprResult r = translateImplicit(n, p, exprIsStmt);
  if (r.err) r.err = Errorf("cannot transpileImplicitCastExpr. err = %v", r.err);
  if (r.exprType.empty()) r.exprType = "ImplicitCastExprWrongType";
  return r;
}

ExprResult transpileCStyleCastExpr(ast::CStyleCastExpr& n, program::Program& p, bool) {
  Frame frame("transpileCStyleCastExpr", &n);
  ExprResult r = translateCStyle(n, p);
  if (r.err) r.err = Errorf("cannot transpileCStyleCastExpr. err = %v", r.err);
  if (r.exprType.empty()) r.exprType = "CStyleCastExpr";
  return r;
}

}  // namespace zolv::transpiler
