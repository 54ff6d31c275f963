// Test support for the enumeration tests: stand-ins for the operator and
// reference translators, which the enumerator values of testdata/enums need.
// Each gives the plain Go form of its C node.
#pragma once

#include <string>

#include "golang/token/token.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler::testing {

// Test tables of `p` with the four rows.
class OperatorRows : public TestTables {
 public:
  explicit OperatorRows(program::Program& p) : TestTables(p) {
    namespace token = golang::token;
    expressions[ast::Kind::ParenExpr] = [](ast::Node& n, program::Program& p, bool) {
      ExprResult inner = transpileToExpr(n.Children().front(), p, false);
      inner.expr = util::NewParenExpr(p.Arena(), inner.expr);
      return inner;
    };
    expressions[ast::Kind::UnaryOperator] = [](ast::Node& n, program::Program& p, bool) {
      ExprResult inner = transpileToExpr(n.Children().front(), p, false);
      const std::string& op = ast::Cast<ast::UnaryOperator>(n).Operator;
      const token::Token tok = op == "-" ? token::SUB : op == "~" ? token::XOR : token::ADD;
      inner.expr = util::NewUnaryExpr(p.Arena(), inner.expr, tok);
      return inner;
    };
    expressions[ast::Kind::BinaryOperator] = [](ast::Node& n, program::Program& p, bool) {
      ExprResult x = transpileToExpr(n.Children().at(0), p, false);
      ExprResult y = transpileToExpr(n.Children().at(1), p, false);
      const std::string& op = ast::Cast<ast::BinaryOperator>(n).Operator;
      const token::Token tok = op == "<<" ? token::SHL : op == "<" ? token::LSS : token::ADD;
      x.expr = util::NewBinaryExpr(p.Arena(), x.expr, tok, y.expr);
      return x;
    };
    expressions[ast::Kind::DeclRefExpr] = [](ast::Node& n, program::Program& p, bool) {
      return ExprResult::Of(util::RawIdent(p.Arena(), ast::Cast<ast::DeclRefExpr>(n).Name), "int");
    };
  }
};

}  // namespace zolv::transpiler::testing
