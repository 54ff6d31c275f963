// Conditional expressions, the GNU ?: and parentheses on clang 14's dumps
// of testdata/conditionals.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/operators_test_support.h"
#include "zolv/transpiler/statements.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

using testing::FirstIn;
using testing::FunctionText;
using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;
using testing::NodesOf;
using testing::ShortWarnings;
using testing::TestTables;

// The Go text of a result: its statements before, the expression, its
// statements after, one line each, and its C type.
std::string textOf(const ExprResult& r) {
  std::string text;
  for (golang::ast::Stmt* stmt : r.preStmts) text += "pre: " + GoText(stmt) + "\n";
  text += r.expr == nullptr ? "<none>" : GoText(r.expr);
  for (golang::ast::Stmt* stmt : r.postStmts) text += "\npost: " + GoText(stmt);
  return text + " : " + r.exprType;
}

class ConditionalsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(f.error, "");
    f.p.DoNotAddComments = true;
  }

  template <class T>
  std::string translated(std::string_view function) {
    T* n = FirstIn<T>(f, function);
    if (n == nullptr) return "none in " + std::string(function);
    ExprResult r = transpileToExpr(n, f.p, false);
    if (r.err) return r.err.Text();
    return textOf(r);
  }

  Fixture f{"conditionals", "conditionals.c"};
};

TEST_F(ConditionalsFixture, ValueAndVoidShapes) {
  struct Case {
    const char* function;
    std::string go;
  };
  const std::vector<Case> cases = {
      {"value", "func() int32 {\n\tif x > 0 {\n\t\treturn 1\n\t}\n\treturn 2\n}() : int"},
      {"converted", "func() float64 {\n\tif x != 0 {\n\t\treturn d\n\t}\n\treturn float64(x)\n}() : double"},
      {"void_form", "func() {\n\tif x != 0 {\n\t\tg()\n\t} else {\n\t\tother()\n\t}\n}() : void"},
      // A branch cast to void stands as `_ = X`, so its call is made.
      {"void_cast", "func() {\n\tif x != 0 {\n\t\t_ = h()\n\t} else {\n\t\tg()\n\t}\n}() : void"},
      // The null pointer constant is tested as 0.
      {"null_condition", "func() int32 {\n\tif 0 != 0 {\n\t\treturn 1\n\t}\n\treturn 2\n}() : int"},
  };
  for (const Case& c : cases) {
    const size_t messages = f.p.Messages().size();
    EXPECT_EQ(translated<ast::ConditionalOperator>(c.function), c.go) << c.function;
    EXPECT_EQ(MessagesFrom(f.p, messages), std::vector<std::string>{}) << c.function;
  }
}

// A void branch keeps what its call needs inside it: free gives no call,
// only the read of its argument.
TEST(Conditionals, VoidBranchesKeepTheirStatements) {
  Fixture f("conditionals", "free.c");
  ASSERT_EQ(f.error, "");
  f.p.DoNotAddComments = true;
  EXPECT_EQ(FunctionText(f, "release"),
            "func release(p []byte) {\n\tfunc() {\n\t\tif p != nil {\n\t\t\t_ = p\n\t\t} else {\n\t\t\t_ = 0\n"
            "\t\t}\n\t}()\n}\n");
}

// The branches' statements run before and after the whole expression,
// after the condition's; the true branch's with a warning.
TEST_F(ConditionalsFixture, ValueBranchStatementsAreHoisted) {
  TestTables tables(f.p);
  tables.expressions[ast::Kind::IntegerLiteral] = [](ast::Node& node, program::Program& p, bool) {
    golang::ast::Arena& arena = p.Arena();
    const std::string value = ast::Cast<ast::IntegerLiteral>(node).Value;
    return ExprResult::Of(util::RawIdent(arena, value), "int")
        .WithStmts({util::NewExprStmt(arena, util::RawIdent(arena, "before" + value))},
                   {util::NewExprStmt(arena, util::RawIdent(arena, "after" + value))});
  };
  const size_t messages = f.p.Messages().size();
  EXPECT_EQ(translated<ast::ConditionalOperator>("value"),
            "pre: before0\npre: before1\npre: before2\nfunc() int32 {\n\tif x > 0 {\n\t\treturn 1\n\t}\n"
            "\treturn 2\n}()\npost: after0\npost: after1\npost: after2 : int");
  EXPECT_EQ(ShortWarnings(MessagesFrom(f.p, messages).at(0)),
            "// Warning (*ast.ConditionalOperator): length of pre or post in body must be zero. {1,1}");
  EXPECT_EQ(MessagesFrom(f.p, messages).size(), 1u);
}

// x ?: y gives x itself when it is true, and evaluates it once.
TEST_F(ConditionalsFixture, GnuConditionalKeepsItsValue) {
  TestTables tables(f.p);
  int calls = 0;
  const ExprTranslator call = tables.expressions[ast::Kind::CallExpr];
  tables.expressions[ast::Kind::CallExpr] = [&](ast::Node& node, program::Program& p, bool stmt) {
    ++calls;
    return call(node, p, stmt);
  };
  EXPECT_EQ(translated<ast::BinaryConditionalOperator>("gnu_call"),
            "func() int32 {\n\tif zolvCond := h(); zolvCond != 0 {\n\t\treturn zolvCond\n\t}\n\treturn 7\n}() : int");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(translated<ast::BinaryConditionalOperator>("gnu_pointer"),
            "func() []int32 {\n\tif zolvCond := p; zolvCond != nil {\n\t\treturn zolvCond\n\t}\n\treturn q\n}() : "
            "int *");
}

// ((x)) holds one pair; a value is converted to the parenthesis's type,
// except a comparison, a void call, a function and the null pointer.
TEST_F(ConditionalsFixture, Parentheses) {
  std::vector<ast::ParenExpr*> twice = NodesOf<ast::ParenExpr>(f.Find<ast::FunctionDecl>("twice"));
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_EQ(textOf(transpileParenExpr(*twice[0], f.p)), "(x) : int");
  EXPECT_EQ(textOf(transpileParenExpr(*FirstIn<ast::ParenExpr>(f, "character"), f.p)), "(int32('a')) : int");

  std::vector<ast::ParenExpr*> kept = NodesOf<ast::ParenExpr>(f.Find<ast::FunctionDecl>("not_converted"));
  ASSERT_EQ(kept.size(), 6u);  // NULL brings its own
  std::vector<std::string> texts;
  for (size_t i = 0; i < 4; ++i) texts.push_back(textOf(transpileParenExpr(*kept[i], f.p)));
  EXPECT_EQ(texts, (std::vector<std::string>{"(x > 0) : bool", "(g()) : void", "(h) : int (void)",
                                             "(nil) : NullPointerType *"}));
}

// Each parenthesis is translated once, however deep the nest.
TEST_F(ConditionalsFixture, NestedParenthesesCostOneTranslationEach) {
  TestTables tables(f.p);
  int calls = 0;
  for (auto& [kind, row] : tables.expressions) {
    row = [&calls, inner = row](ast::Node& node, program::Program& p, bool stmt) {
      ++calls;
      return inner(node, p, stmt);
    };
  }
  std::map<std::string, int> counts;
  for (const char* function : {"ten", "twenty"}) {
    calls = 0;
    auto* outer = FirstIn<ast::ParenExpr>(f, function);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(textOf(transpileToExpr(outer, f.p, false)), "(x) : int") << function;
    counts[function] = calls;
  }
  // The outer parenthesis's row and the reference's: the same for both.
  EXPECT_EQ(counts, (std::map<std::string, int>{{"ten", 2}, {"twenty", 2}}));
}

TEST_F(ConditionalsFixture, FailuresAreWrapped) {
  TestTables tables(f.p);
  tables.expressions[ast::Kind::CallExpr] = [](ast::Node&, program::Program&, bool) {
    return ExprResult::Failed(base::Error("no call"));
  };
  EXPECT_EQ(translated<ast::ConditionalOperator>("void_form"),
            "cannot transpileToExpr. err = cannot transpile ConditionalOperator : err = parameter `b` : cannot "
            "transpileToExpr. err = no call");
  EXPECT_EQ(translated<ast::BinaryConditionalOperator>("gnu_call"),
            "cannot transpileToExpr. err = cannot transpile BinaryConditionalOperator : err = cannot transpileToExpr. "
            "err = no call");
  const size_t messages = f.p.Messages().size();
  std::vector<ast::ParenExpr*> kept = NodesOf<ast::ParenExpr>(f.Find<ast::FunctionDecl>("not_converted"));
  ExprResult r = transpileParenExpr(*kept[1], f.p);
  EXPECT_EQ(r.err.Text(), "cannot transpile ParenExpr. err = cannot transpileToExpr. err = no call");
  EXPECT_EQ(MessagesFrom(f.p, messages).size(), 1u);
}

}  // namespace
}  // namespace zolv::transpiler
