// Conversions between Go number types, as C converts.
#include <cmath>
#include <cstdint>
#include <string>

#include "golang/strconv/strconv.h"
#include "golang/token/token.h"
#include "zolv/types/cast.h"
#include "zolv/util/builders.h"

namespace zolv::types {

namespace ast = golang::ast;
namespace token = golang::token;

namespace {

using Int128 = __int128;

// The value of a literal inside any parentheses and signs: an integer, or a
// floating one truncated toward zero when that is a 64-bit integer.
bool literalValue(const ast::Expr* expr, Int128& value) {
  bool negative = false;
  for (;;) {
    if (const auto* paren = ast::As<ast::ParenExpr>(expr)) {
      expr = paren->X;
    } else if (const auto* unary = ast::As<ast::UnaryExpr>(expr);
               unary != nullptr && (unary->Op == token::SUB || unary->Op == token::ADD)) {
      if (unary->Op == token::SUB) negative = !negative;
      expr = unary->X;
    } else {
      break;
    }
  }
  const auto* literal = ast::As<ast::BasicLit>(expr);
  if (literal == nullptr) return false;
  if (literal->Kind == token::INT) {
    auto [u, err] = golang::strconv::ParseUint(literal->Value, 0, 64);
    if (err) return false;
    value = static_cast<Int128>(u);
  } else if (literal->Kind == token::FLOAT) {
    auto [f, err] = golang::strconv::ParseFloat(literal->Value);
    if (err || !std::isfinite(f)) return false;
    const double whole = std::trunc(std::fabs(f));
    if (whole >= 18446744073709551616.0) return false;
    value = static_cast<Int128>(static_cast<uint64_t>(whole));
    if (f < 0) value = -value;
  } else {
    return false;
  }
  if (negative) value = -value;
  return true;
}

// `value` wrapped to the width of `type`, as a C conversion does.
Int128 wrapped(Int128 value, const util::GoNumberType& type) {
  const Int128 range = static_cast<Int128>(1) << type.bits;
  Int128 v = value % range;
  if (v < 0) v += range;
  if (type.isSigned && v >= range / 2) v -= range;
  return v;
}

bool fits(Int128 value, const util::GoNumberType& type) { return wrapped(value, type) == value; }

// The integer literal of `value` (which fits 64 bits), negative ones as -N.
ast::Expr* literalOf(ast::Arena& arena, Int128 value) {
  const bool negative = value < 0;
  const auto magnitude = static_cast<uint64_t>(negative ? -value : value);
  ast::Expr* literal = util::NewBasicLit(arena, token::INT, std::to_string(magnitude));
  return negative ? util::NewUnaryExpr(arena, literal, token::SUB) : literal;
}

}  // namespace

ast::Expr* ConvertNumber(ast::Arena& arena, ast::Expr* expr, std::string_view from, std::string_view to) {
  const util::GoNumberType source = util::GoNumberTypeOf(from);
  const util::GoNumberType target = util::GoNumberTypeOf(to);
  if (target.known && !target.isFloat && util::IsGoConstantExpr(expr)) {
    if (Int128 value = 0; literalValue(expr, value)) {
      return util::NewCallExpr(arena, to, {literalOf(arena, wrapped(value, target))});
    }
    // Go would need the constant's value to fit; a variable converts at run
    // time, wrapping and truncating as C does.
    if (source.known && (source.isFloat || !target.isSigned || target.bits < source.bits)) {
      return util::ConvertThroughVariable(arena, expr, from, to);
    }
  }
  return util::NewCallExpr(arena, to, {expr});
}

ast::Expr* FitIntegerConstant(ast::Arena& arena, ast::Expr* expr, std::string_view goType) {
  const util::GoNumberType type = util::GoNumberTypeOf(goType);
  Int128 value = 0;
  if (!type.known || type.isFloat || !literalValue(expr, value) || fits(value, type)) return expr;
  return literalOf(arena, wrapped(value, type));
}

}  // namespace zolv::types
