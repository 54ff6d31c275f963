// Test support for the operand, operator and cast tests: plain stand-ins
// for the unary operator, subscript and member translations, each giving the
// simplest Go form of its C node with the node's type, so that a test shows
// its own translator's steps only; helpers that find the cases of
// testdata/operators; and one check for a table of them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "golang/token/token.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler::testing {

// Test tables of `p` with three more rows:
//   UnaryOperator        V += 1 and V -= 1 for ++ and -- of a variable V,
//                        -x +x ^x !x &x, x[0] for *x, x for any other word;
//   ArraySubscriptExpr   a[i];
//   MemberExpr           s.f (s->f as well: a pointer is a slice here).
class LaterRows : public TestTables {
 public:
  explicit LaterRows(program::Program& p) : TestTables(p) {
    namespace token = golang::token;
    expressions[ast::Kind::UnaryOperator] = [](ast::Node& node, program::Program& p, bool) {
      auto& n = ast::Cast<ast::UnaryOperator>(node);
      golang::ast::Arena& arena = p.Arena();
      if (auto* v = ast::As<ast::DeclRefExpr>(n.ChildNodes.at(0));
          v != nullptr && (n.Operator == "++" || n.Operator == "--")) {
        return ExprResult::Of(
            util::NewBinaryExpr(arena, util::NewIdent(arena, v->Name),
                                n.Operator == "++" ? token::ADD_ASSIGN : token::SUB_ASSIGN, util::NewIntLit(arena, 1)),
            n.Type);
      }
      ExprResult x = transpileToExpr(n.ChildNodes.at(0), p, false);
      const std::string& op = n.Operator;
      if (op == "*") {
        x.expr = util::NewIndexZero(arena, x.expr);
      } else if (op == "-" || op == "+" || op == "~" || op == "!" || op == "&") {
        const token::Token tok = op == "-"   ? token::SUB
                                 : op == "+" ? token::ADD
                                 : op == "~" ? token::XOR
                                 : op == "!" ? token::NOT
                                             : token::AND;
        x.expr = util::NewUnaryExpr(arena, x.expr, tok);
      }
      x.exprType = n.Type;
      return x;
    };
    expressions[ast::Kind::ArraySubscriptExpr] = [](ast::Node& node, program::Program& p, bool) {
      auto& n = ast::Cast<ast::ArraySubscriptExpr>(node);
      ExprResult base = transpileToExpr(n.ChildNodes.at(0), p, false);
      ExprResult index = transpileToExpr(n.ChildNodes.at(1), p, false);
      return ExprResult::Of(util::NewIndexExpr(p.Arena(), base.expr, index.expr), n.Type);
    };
    expressions[ast::Kind::MemberExpr] = [](ast::Node& node, program::Program& p, bool) {
      auto& n = ast::Cast<ast::MemberExpr>(node);
      ExprResult base = transpileToExpr(n.ChildNodes.at(0), p, false);
      return ExprResult::Of(util::NewSelectorExpr(p.Arena(), base.expr, n.Name), n.Type);
    };
  }
};

// The value of the first return statement of the function `name`, or null.
inline ast::Node* ReturnValue(Fixture& f, std::string_view name) {
  auto* function = f.Find<ast::FunctionDecl>(name);
  if (function == nullptr) return nullptr;
  std::vector<ast::ReturnStmt*> returns = NodesOf<ast::ReturnStmt>(function);
  if (returns.empty() || returns.front()->ChildNodes.empty()) return nullptr;
  return returns.front()->ChildNodes.front();
}

// The first node of kind T in the function `name`, or null.
template <class T>
T* FirstIn(Fixture& f, std::string_view name) {
  auto* function = f.Find<ast::FunctionDecl>(name);
  if (function == nullptr) return nullptr;
  std::vector<T*> nodes = NodesOf<T>(function);
  return nodes.empty() ? nullptr : nodes.front();
}

// Lines joined by line feeds.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// A result as text: "pre: S" per statement before, the expression (or
// "<none>"), "post: S" per statement after, one line each.
inline std::string TextOf(const ExprResult& r) {
  std::string text;
  for (golang::ast::Stmt* stmt : r.preStmts) text += "pre: " + GoText(stmt) + "\n";
  text += r.expr == nullptr ? "<none>" : GoText(r.expr);
  for (golang::ast::Stmt* stmt : r.postStmts) text += "\npost: " + GoText(stmt);
  return text;
}

// A case of a fixture: the translation of something in the function
// `function`, as TextOf writes it, its C type, and the messages it records
// (short form, one line each).
struct TranslationCase {
  const char* function;
  std::string go;
  std::string type;
  std::string warnings = "";
};

// Each case's translation by `translate`, which finds its node in the
// function: no error, the text, the type and the messages.
inline void ExpectTranslations(Fixture& f, const std::vector<TranslationCase>& cases,
                               const std::function<ExprResult(const char* function)>& translate) {
  for (const TranslationCase& c : cases) {
    const size_t messages = f.p.Messages().size();
    ExprResult r = translate(c.function);
    EXPECT_FALSE(r.err) << c.function << ": " << r.err.Text();
    EXPECT_EQ(TextOf(r), c.go) << c.function;
    EXPECT_EQ(r.exprType, c.type) << c.function;
    EXPECT_EQ(ShortWarnings(Joined(MessagesFrom(f.p, messages))), c.warnings) << c.function;
  }
}

}  // namespace zolv::transpiler::testing
