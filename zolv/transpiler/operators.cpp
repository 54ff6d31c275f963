// The operator table, the two searches and compound assignments.
#include "zolv/transpiler/operators.h"

#include <string>
#include <utility>
#include <vector>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "zolv/ast/tree.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/types/cast.h"
#include "zolv/types/predicates.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

struct OperatorToken {
  std::string_view text;
  token::Token tok;
};

// Each text appears once and is compared whole, so the order of rows carries no meaning: "<"
// cannot catch "<<=". Two texts share a token, "^" and "~", because Go writes both as XOR.
constexpr OperatorToken kOperatorTokens[] = {
    {"+", token::ADD},          {"-", token::SUB},         {"*", token::MUL},         {"/", token::QUO},
    {"%", token::REM},          {"&", token::AND},         {"|", token::OR},          {"^", token::XOR},
    {"<<", token::SHL},         {">>", token::SHR},        {"=", token::ASSIGN},      {"+=", token::ADD_ASSIGN},
    {"-=", token::SUB_ASSIGN},  {"*=", token::MUL_ASSIGN}, {"/=", token::QUO_ASSIGN}, {"%=", token::REM_ASSIGN},
    {"&=", token::AND_ASSIGN},  {"|=", token::OR_ASSIGN},  {"^=", token::XOR_ASSIGN}, {"<<=", token::SHL_ASSIGN},
    {">>=", token::SHR_ASSIGN}, {"==", token::EQL},        {"!=", token::NEQ},        {"<", token::LSS},
    {">", token::GTR},          {"<=", token::LEQ},        {">=", token::GEQ},        {"&&", token::LAND},
    {"||", token::LOR},         {"!", token::NOT},         {"++", token::INC},        {"--", token::DEC},
    {",", token::COMMA},        {"~", token::XOR},
};

// The computation type of `x op= y` in normal form: what clang converts x
// to before the operation.
std::string computationType(const ast::CompoundAssignOperator& n) {
  // The type of the converted left side comes first, and the result type stands in only when that
  // one is empty.
  return util::GenerateCorrectType(n.ComputationLHSType.empty() ? n.ComputationResultType : n.ComputationLHSType);
}

ExprResult computedInOtherType(ast::CompoundAssignOperator& n, program::Program& p);

ExprResult translateCompound(ast::CompoundAssignOperator& n, program::Program& p) {
  // Drops the final "=" to get the plain operator: "<<=" gives "<<", "+=" gives "+". An empty
  // opcode stays empty.
  const std::string arithmetic = n.Opcode.substr(0, n.Opcode.empty() ? 0 : n.Opcode.size() - 1);
  if (n.ChildNodes.size() != 2) return ExprResult::Failed(Errorf("not enought ChildNodes: %d", n.ChildNodes.size()));

  // This test comes before the computation type is looked at, so a pointer target never reaches
  // the numeric conversions below.
  if (types::IsCPointer(n.Type, &p) || types::IsCArray(n.Type, &p)) {
    // p op= n is p = p op n, where the pointer arithmetic applies.
    ast::BinaryOperator* value = builtBinaryOperator(p, n, n.Type, arithmetic, n.ChildNodes);
    // n.ChildNodes[0] is the same node here and inside `value`, so a change made to it in place
    // while one side is translated is seen by the other.
    ast::BinaryOperator* assignment = builtBinaryOperator(p, n, n.Type, "=", {n.ChildNodes[0], value});
    return transpileBinaryOperator(*assignment, p, false);
  }
  if (!isComputedInOtherType(n, p)) {
    ast::BinaryOperator* same = builtBinaryOperator(p, n, n.Type, n.Opcode, n.ChildNodes);
    return transpileBinaryOperator(*same, p, false);
  }

  return computedInOtherType(n, p);
}

// x = T(CT(x) op y); out of line, since every level of a nested compound
// assignment passes the caller's frame.
[[gnu::noinline]] ExprResult computedInOtherType(ast::CompoundAssignOperator& n, program::Program& p) {
  ExprResult target = atomicOperation(n.ChildNodes[0], p);
  if (target.err) return ExprResult::Failed(target.err);
  ExprResult value = atomicOperation(n.ChildNodes[1], p);
  if (value.err) return ExprResult::Failed(value.err);
  // An operand can come back without an error and still hold nil, so both are checked before a
  // conversion is built around them.
  if (isNil(target.expr) || isNil(value.expr)) return ExprResult::Failed(base::Error("expr is nil"));
  auto [computed, err] = valueInComputationType(n, p, target.expr, value.expr, value.exprType);
  if (err) return ExprResult::Failed(err);
  auto [pre, post] =
      combinePreAndPostStmts(std::move(target.preStmts), std::move(target.postStmts), value.preStmts, value.postStmts);
  // target.expr stands on both sides: `x *= d` with an int x and a double d gives x =
  // int32(float64(x)*d).
  goast::Expr* assignment = util::NewBinaryExpr(p.Arena(), target.expr, token::ASSIGN, computed);
  return ExprResult::Of(assignment, util::GenerateCorrectType(n.Type)).WithStmts(std::move(pre), std::move(post));
}

}  // namespace

base::Result<token::Token> getTokenForOperator(std::string_view op) {
  for (const OperatorToken& entry : kOperatorTokens) {
    if (entry.text == op) return {entry.tok, {}};
  }
  // The token returned here is ILLEGAL. The replacement the message speaks of happens in
  // getTokenForOperatorNoError, which drops the error.
  return {token::ILLEGAL, Errorf("unknown operator: %s and replaced to XOR operator\n", op)};
}

token::Token getTokenForOperatorNoError(std::string_view op) {
  auto [tok, err] = getTokenForOperator(op);
  return err ? token::XOR : tok;
}

ast::UnaryOperator* findUnaryWithInteger(ast::Node* node) {
  return ast::As<ast::UnaryOperator>(ast::WithoutParens(node));
}

ast::Node* getDeclRefExprOrArraySub(ast::Node* node) {
  // The nodes still to visit are kept in a vector instead of on the call stack, so deep nesting
  // costs no recursion. The last one pushed is visited next.
  std::vector<ast::Node*> pending{node};
  while (!pending.empty()) {
    ast::Node* next = pending.back();
    pending.pop_back();
    if (next == nullptr) continue;
    switch (next->kind()) {
      case ast::Kind::DeclRefExpr:
      case ast::Kind::ArraySubscriptExpr:
      case ast::Kind::MemberExpr:
        return next;
      case ast::Kind::ParenExpr:
      case ast::Kind::UnaryOperator:
      case ast::Kind::ImplicitCastExpr:
        pending.push_back(base::At(next->Children(), 0));
        break;
      case ast::Kind::BinaryOperator: {
        // Pushed in reverse so that the left operand is popped first. In `(1 + x) + y` the literal
        // 1 is dropped, then x is returned before y is looked at.
        const std::vector<ast::Node*>& children = next->Children();
        pending.insert(pending.end(), children.rbegin(), children.rend());
        break;
      }
      default:
        break;
    }
  }
  return nullptr;
}

bool isComputedInOtherType(ast::CompoundAssignOperator& n, program::Program& p) {
  const std::string computation = computationType(n);
  const std::string type = util::GenerateCorrectType(n.Type);
  if (computation.empty() || computation == type) return false;
  // For the other integer operators the low bits of the result depend only on the low bits of the
  // operands, so wrapping early or late agrees: 200 + 100 is 44 in eight bits either way.
  // Division, remainder and right shift also read the high bits: -6 divided by an unsigned 2 is
  // 2147483645 in 32-bit unsigned arithmetic, but -3 in int.
  return types::IsCFloat(p, computation) || types::IsCFloat(p, type) || n.Opcode == "/=" || n.Opcode == "%=" ||
         n.Opcode == ">>=";
}

base::Result<goast::Expr*> valueInComputationType(ast::CompoundAssignOperator& n, program::Program& p, goast::Expr* x,
                                                  goast::Expr* y, std::string_view yType) {
  const std::string computation = computationType(n);
  const std::string type = util::GenerateCorrectType(n.Type);
  // An opcode whose operator is not in the table becomes XOR here without an error.
  const token::Token op = getTokenForOperatorNoError(n.Opcode.substr(0, n.Opcode.empty() ? 0 : n.Opcode.size() - 1));
  auto [left, leftErr] = types::CastExpr(p, x, type, computation);
  if (leftErr) return {nullptr, leftErr};
  // A shift count is converted as every shift count is.
  const bool shift = op == token::SHL || op == token::SHR;
  // yType must be the C type that y has as translated, since the conversion starts from it;
  // computedInOtherType passes the operand's own exprType.
  auto [right, rightErr] = types::CastExpr(p, y, yType, shift ? "unsigned long long" : computation);
  if (rightErr) return {nullptr, rightErr};
  // Converting back comes last, so the fraction is lost only after the operation: an int 3 times
  // 2.5 is 7.5 and is stored as 7, where converting 2.5 to int first would give 6.
  return types::CastExpr(p, util::NewBinaryExpr(p.Arena(), left, op, right), computation, type);
}

ExprResult transpileCompoundAssignOperator(ast::CompoundAssignOperator& n, program::Program& p, bool) {
  Frame frame("transpileCompoundAssignOperator", &n);
  ExprResult r = translateCompound(n, p);
  // Only the error is replaced; the other fields of r go back as translateCompound left them.
  // Errors from transpileBinaryOperator gain this prefix on top of their own.
  if (r.err) r.err = Errorf("cannot transpileCompoundAssignOperator. err = %v", r.err);
  return r;
}

}  // namespace zolv::transpiler
