// Test support for the enumeration tests: stand-ins for the operator and
// reference translators, which the enumerator values of testdata/enums need.
// Each gives the plain Go form of its C node.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "golang/token/token.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler::testing {

class OperatorRows {
 public:
  OperatorRows() {
    namespace goast = golang::ast;
    namespace token = golang::token;
    auto& table = expressionTable();
    rows_.push_back(std::make_unique<Row>(table, ast::Kind::ParenExpr, [](ast::Node& n, program::Program& p, bool) {
      ExprResult inner = transpileToExpr(n.Children().front(), p, false);
      auto* paren = p.Arena().New<goast::ParenExpr>();
      paren->X = inner.expr;
      inner.expr = paren;
      return inner;
    }));
    rows_.push_back(std::make_unique<Row>(table, ast::Kind::UnaryOperator, [](ast::Node& n, program::Program& p, bool) {
      ExprResult inner = transpileToExpr(n.Children().front(), p, false);
      const std::string& op = ast::Cast<ast::UnaryOperator>(n).Operator;
      auto* unary = p.Arena().New<goast::UnaryExpr>();
      unary->Op = op == "-" ? token::SUB : op == "~" ? token::XOR : token::ADD;
      unary->X = inner.expr;
      inner.expr = unary;
      return inner;
    }));
    rows_.push_back(std::make_unique<Row>(table, ast::Kind::BinaryOperator, [](ast::Node& n, program::Program& p, bool) {
      ExprResult x = transpileToExpr(n.Children().at(0), p, false);
      ExprResult y = transpileToExpr(n.Children().at(1), p, false);
      const std::string& op = ast::Cast<ast::BinaryOperator>(n).Operator;
      auto* binary = p.Arena().New<goast::BinaryExpr>();
      binary->X = x.expr;
      binary->Op = op == "<<" ? token::SHL : op == "<" ? token::LSS : token::ADD;
      binary->Y = y.expr;
      x.expr = binary;
      return x;
    }));
    rows_.push_back(std::make_unique<Row>(table, ast::Kind::DeclRefExpr, [](ast::Node& n, program::Program& p, bool) {
      return ExprResult::Of(util::RawIdent(p.Arena(), ast::Cast<ast::DeclRefExpr>(n).Name), "int");
    }));
  }

 private:
  using Row = ReplacedRow<ExprTranslator>;
  std::vector<std::unique_ptr<Row>> rows_;
};

}  // namespace zolv::transpiler::testing
