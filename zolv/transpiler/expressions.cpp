// The expression dispatcher and the literals it builds itself.
#include "zolv/transpiler/expressions.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "golang/strconv/strconv.h"
#include "golang/token/token.h"
#include "zolv/transpiler/calls.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/operators.h"
#include "zolv/transpiler/variables.h"
#include "zolv/transpiler/variadic.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

// Whether the text is a whole number as FormatFloat writes one: digits,
// perhaps after a minus sign.
bool isWholeNumberText(std::string_view text) {
  // At most one minus is dropped, so "-12" passes, while "-" alone is left empty and fails below.
  // "2.5" and "1e+21" fail at their first character that is no digit.
  if (text.starts_with('-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

ExprResult integerLiteral(ast::IntegerLiteral& n, program::Program& p) {
  return ExprResult::Of(util::NewBasicLit(p.Arena(), token::INT, n.Value), "int");
}

ExprResult floatingLiteral(ast::FloatingLiteral& n, program::Program& p) {
  goast::Arena& arena = p.Arena();
  if (std::isinf(n.Value)) {
    // FormatFloat's "+Inf" is no Go source.
    p.AddImport("math");
    goast::Expr* sign = util::NewIntLit(arena, n.Value > 0 ? 1 : -1);
    return ExprResult::Of(util::NewCallExpr(arena, "math.Inf", {sign}), "double");
  }
  goast::BasicLit* lit = util::NewFloatLit(arena, n.Value);
  // "2" would be an untyped integer constant in Go: 2 / 4 is 0 there.
  if (isWholeNumberText(lit->Value)) lit->Value += ".0";
  return ExprResult::Of(lit, "double");
}

const char kHexDigits[] = "0123456789abcdef";

// clang 14 prints a C character literal with its high bit set ('\xff',
// signed char -1 promoted to int) as the unsigned 32-bit pattern.
constexpr int64_t kFirstNegativeChar = 4294967168;  // 0xFFFFFF80, char -128
// Both bounds lie above the largest signed 32-bit number, so they need a 64-bit type.
constexpr int64_t kLastNegativeChar = 4294967295;   // 0xFFFFFFFF, char -1

ExprResult characterLiteral(ast::CharacterLiteral& n, program::Program& p) {
  std::string text;
  if (n.Value >= kFirstNegativeChar && n.Value <= kLastNegativeChar) {
    const unsigned low = static_cast<unsigned>(n.Value & 0xFF);
    text = std::string("'\\x") + kHexDigits[low >> 4] + kHexDigits[low & 0xF] + "'";
  } else {
    text = golang::strconv::QuoteRune(n.Value);
  }
  return ExprResult::Of(util::NewBasicLit(p.Arena(), token::CHAR, std::move(text)), "char");
}

ExprResult constantExpr(ast::ConstantExpr& n, program::Program& p, bool exprIsStmt) {
  const std::vector<ast::Node*>& children = n.Children();
  if (children.empty()) return {};
  if (children.size() == 1) return transpileToExpr(children.front(), p, exprIsStmt);
  // The only error at hand here is the dispatcher's own, still empty.
  return ExprResult::Failed(Errorf("ConstantExpr: %v. has many nodes", base::Error()));
}

// A kind without a translator: nil, with its warning. Out of line, since
// every level of a nested expression passes the dispatcher's frame.
[[gnu::noinline]] ExprResult withoutRow(ast::Node& node, program::Program& p) {
  p.AddWarning(Errorf("cannot transpile to expr in transpileToExpr : %T : %#v", &node, &node), &node);
  return ExprResult::Of(util::NewNil(p.Arena()));
}

}  // namespace

DispatchTable<ExprTranslator> expressionTable() {
  DispatchTable<ExprTranslator> table;
  table[ast::Kind::BinaryOperator] = Row(transpileBinaryOperator);
  table[ast::Kind::CompoundAssignOperator] = Row(transpileCompoundAssignOperator);
  table[ast::Kind::ImplicitCastExpr] = Row(transpileImplicitCastExpr);
  table[ast::Kind::CStyleCastExpr] = Row(transpileCStyleCastExpr);
  table[ast::Kind::DeclRefExpr] = Row(transpileDeclRefExpr);
  table[ast::Kind::ConditionalOperator] = Row(transpileConditionalOperator);
  table[ast::Kind::BinaryConditionalOperator] = Row(transpileBinaryConditionalOperator);
  table[ast::Kind::ParenExpr] = Row(transpileParenExpr);
  table[ast::Kind::UnaryOperator] = Row(transpileUnaryOperator);
  table[ast::Kind::ArraySubscriptExpr] = Row(transpileArraySubscriptExpr);
  table[ast::Kind::MemberExpr] = Row(transpileMemberExpr);
  table[ast::Kind::StringLiteral] = Row<ast::StringLiteral>(
      [](ast::StringLiteral& n, program::Program& p) { return transpileStringLiteral(n, p, false); });
  table[ast::Kind::PredefinedExpr] = Row(transpilePredefinedExpr);
  table[ast::Kind::CompoundLiteralExpr] = Row(transpileCompoundLiteralExpr);
  table[ast::Kind::OffsetOfExpr] = Row(transpileOffsetOfExpr);
  table[ast::Kind::IntegerLiteral] = Row(integerLiteral);
  table[ast::Kind::FloatingLiteral] = Row(floatingLiteral);
  table[ast::Kind::CharacterLiteral] = Row(characterLiteral);
  table[ast::Kind::ConstantExpr] = Row(constantExpr);
  table[ast::Kind::UnaryExprOrTypeTraitExpr] = Row(transpileUnaryExprOrTypeTraitExpr);
  table[ast::Kind::StmtExpr] = Row(transpileStmtExpr);
  table[ast::Kind::CallExpr] = Row(transpileCallExpr);
  table[ast::Kind::ImplicitValueInitExpr] = Row(transpileImplicitValueInitExpr);
  table[ast::Kind::InitListExpr] = Row(transpileInitListExpr);
  table[ast::Kind::VAArgExpr] = Row(transpileVAArgExpr);
  // Attributes give no expression.
  const ExprTranslator nothing = [](ast::Node&, program::Program&, bool) { return ExprResult{}; };
  table[ast::Kind::WeakAttr] = nothing;
  table[ast::Kind::VisibilityAttr] = nothing;
  return table;
}

ExprResult transpileToExpr(ast::Node* node, program::Program& p, bool exprIsStmt) {
  Frame frame("transpileToExpr", node);
  NestingGuard guard(p);
  if (node == nullptr) return ExprResult::Failed(Errorf("cannot transpileToExpr. err = %v", "not acceptable nil node"));

  ExprResult r;
  const DispatchTable<ExprTranslator>& table = TablesOf(p).expressions;
  if (auto row = table.find(node->kind()); row != table.end()) {
    r = row->second(*node, p, exprIsStmt);
  } else {
    r = withoutRow(*node, p);
  }
  nilFilterStmts(r.preStmts);
  nilFilterStmts(r.postStmts);
  if (r.err) r.err = Errorf("cannot transpileToExpr. err = %v", r.err);
  return r;
}

}  // namespace zolv::transpiler
