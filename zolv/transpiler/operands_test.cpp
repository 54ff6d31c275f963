// The operand translator on clang 14's dumps of testdata/operators, with
// stand-ins for the unary, subscript and member translations of later work.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/operators.h"
#include "zolv/transpiler/operators_test_support.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

using testing::FirstIn;
using testing::Fixture;
using testing::GoText;
using testing::Joined;
using testing::LaterRows;
using testing::MessagesFrom;
using testing::NodesOf;
using testing::ReturnValue;
using testing::ShortWarnings;
using testing::TextOf;
using testing::TranslationCase;

// The operand translations of the values the functions return.
void expectOperands(Fixture& f, const std::vector<TranslationCase>& cases) {
  testing::ExpectTranslations(f, cases,
                              [&](const char* function) { return atomicOperation(ReturnValue(f, function), f.p); });
}

TEST(AtomicOperation, UnaryOperators) {
  Fixture f("operators", "operands.c");
  ASSERT_EQ(f.error, "");
  LaterRows rows(f.p);
  expectOperands(
      f,
      {
          // The dispatcher's translation.
          {"u1_minus", "-x", "int"},
          {"u1_not", "!x", "int"},
          {"u1_addr", "&x", "int *"},
          {"u1_deref", "p[0]", "int"},
          {"u1_plus", "+x", "int"},
          {"u1_compl", "^x", "int"},
          {"u2_literal", "5", "int"},
          // A variable: its step before the value, or deferred after it.
          {"u3_post_inc", "func() int32 {\n\tdefer func() {\n\t\tx += 1\n\t}()\n\treturn x\n}()", "int"},
          {"u3_pre_inc", "func() int32 {\n\tx += 1\n\treturn x\n}()", "int"},
          {"u3_post_dec", "func() int32 {\n\tdefer func() {\n\t\tx -= 1\n\t}()\n\treturn x\n}()", "int"},
          {"u3_pre_dec", "func() int32 {\n\tx -= 1\n\treturn x\n}()", "int"},
          {"u3_extension", "x", "int"},
          {"u5_extension", "x", "int"},
          // A pointer moves along its slice.
          {"u6_post_inc",
           "func() []int32 {\n\ttempVar1 := p\n\tdefer func() {\n\t\tp = p[1:]\n\t}()\n\treturn tempVar1\n}()",
           "int *"},
          {"u6_pre_inc", "func() []int32 {\n\tp = p[1:]\n\treturn p\n}()", "int *"},
          {"u6_element",
           "func() []int32 {\n\ttempVar1 := pp[i]\n\tdefer func() {\n\t\tpp[i] = pp[i][1:]\n\t}()\n\treturn "
           "tempVar1\n}()",
           "int *"},
          {"u6_member",
           "func() []int32 {\n\ttempVar1 := b.q\n\tdefer func() {\n\t\tb.q = b.q[1:]\n\t}()\n\treturn "
           "tempVar1\n}()",
           "int *"},
          {"u6_deref",
           "func() []int32 {\n\ttempVar1 := pp[0]\n\tdefer func() {\n\t\tpp[0] = pp[0][1:]\n\t}()\n\treturn "
           "tempVar1\n}()",
           "int *"},
          // Anything else, through its address.
          {"u7_element",
           "func() int32 {\n\ttempVar1 := &a[i]\n\tdefer func() {\n\t\t*tempVar1 += 1\n\t}()\n\treturn "
           "*tempVar1\n}()",
           "int"},
          {"u7_pre_element", "func() int32 {\n\ttempVar1 := &a[i]\n\t*tempVar1 += 1\n\treturn *tempVar1\n}()", "int"},
          {"u7_member",
           "func() int32 {\n\ttempVar1 := &b.f\n\tdefer func() {\n\t\t*tempVar1 -= 1\n\t}()\n\treturn "
           "*tempVar1\n}()",
           "int"},
          {"u7_paren",
           "func() int32 {\n\ttempVar1 := &x\n\tdefer func() {\n\t\t*tempVar1 += 1\n\t}()\n\treturn "
           "*tempVar1\n}()",
           "int"},
      });

  // -- of a pointer steps back through pointer arithmetic.
  ExprResult r = atomicOperation(ReturnValue(f, "u6_post_dec"), f.p);
  EXPECT_FALSE(r.err) << r.err.Text();
  EXPECT_EQ(TextOf(r),
            "func() []int32 {\n\ttempVar1 := p\n\tdefer func() {\n\t\tp = zolvPointerArithInt32Slice(p, "
            "int(-1))\n\t}()\n\treturn tempVar1\n}()");

  // A pointer held in no variable, member or element: a warning, then the
  // step through its address.
  rows.expressions[ast::Kind::UnaryOperator] = [](ast::Node&, program::Program& p, bool) {
    return ExprResult::Of(util::NewCallExpr(p.Arena(), "f", {}), "int *");
  };
  const size_t before = f.p.Messages().size();
  r = atomicOperation(ReturnValue(f, "u6_deref"), f.p);
  EXPECT_FALSE(r.err) << r.err.Text();
  EXPECT_EQ(TextOf(r),
            "func() []int32 {\n\ttempVar1 := &f()\n\tdefer func() {\n\t\t*tempVar1 += 1\n\t}()\n\treturn "
            "*tempVar1\n}()");
  EXPECT_EQ(ShortWarnings(Joined(MessagesFrom(f.p, before))),
            "// Warning (*ast.UnaryOperator): transpilation pointer is not support: *ast.CallExpr");
}

TEST(AtomicOperation, CompoundAssignmentsParenthesesCommasAndAssignments) {
  Fixture f("operators", "operands.c");
  ASSERT_EQ(f.error, "");
  LaterRows rows(f.p);
  expectOperands(
      f, {
             {"c1_variable", "func() int32 {\n\tx += 2\n\treturn x\n}()", "int"},
             {"c2_through_pointer", "func() int32 {\n\tq[0] += v\n\treturn q[0]\n}()", "int"},
             {"c3_element", "func() int32 {\n\ttempVar2 := &p[i]\n\t*tempVar2 += v\n\treturn *tempVar2\n}()", "int"},
             {"c3_member", "func() int32 {\n\ttempVar2 := &b.f\n\t*tempVar2 <<= uint64(1)\n\treturn *tempVar2\n}()",
              "int"},
             {"paren2", "x", "int"},
             {"comma_plain", "func() int32 {\n\t_ = a\n\treturn b\n}()", "int"},
             // The right operand's literal takes the left operand first.
             {"comma_literal", "func() int32 {\n\ta = 1\n\tdefer func() {\n\t\tb += 1\n\t}()\n\treturn b\n}()", "int"},
             {"comma_void", "func() int32 {\n\t_ = 0\n\treturn x\n}()", "int"},
             {"comma_nested", "func() int32 {\n\tx = 1\n\tz = 5\n\ty = z\n\treturn y + z\n}()", "int"},
             {"assign_value", "(func() int32 {\n\tx = y\n\treturn x\n}())", "int"},
             {"assign_element", "(func() int32 {\n\ta[i] = y\n\treturn a[i]\n}())", "int"},
             {"assign_deref", "(func() int32 {\n\tp[0] = y\n\treturn p[0]\n}())", "int"},
         });
  // Computed in another type than the target's, as C computes it.
  Fixture compound("operators", "compound.c");
  ASSERT_EQ(compound.error, "");
  LaterRows compoundRows(compound.p);
  expectOperands(compound,
                 {
                     {"scale_value", "func() int32 {\n\tx = int32(float64(x)*d)\n\treturn x\n}()", "int"},
                     {"scale_element",
                      "func() int32 {\n\ttempVar2 := &a[0]\n\t*tempVar2 = int32(float64(*tempVar2) * d)\n\treturn "
                      "*tempVar2\n}()",
                      "int"},
                 });

  // ((x)) itself: no parentheses are left.
  auto* parens = FirstIn<ast::ParenExpr>(f, "paren2");
  ASSERT_NE(parens, nullptr);
  EXPECT_EQ(TextOf(atomicOperation(parens, f.p)), "x");
}

TEST(AtomicOperation, FailuresAreWrappedOnceAndAnEmptyTypeIsReported) {
  Fixture f("operators", "operands.c");
  ASSERT_EQ(f.error, "");
  LaterRows rows(f.p);
  const ExprTranslator reference = rows.expressions[ast::Kind::DeclRefExpr];
  rows.expressions[ast::Kind::DeclRefExpr] = [&](ast::Node& node, program::Program& p, bool stmt) {
    if (ast::Cast<ast::DeclRefExpr>(node).Name == "b") return ExprResult::Failed(base::Error("no b"));
    return reference(node, p, stmt);
  };

  // The dispatcher's own failure comes back as it is.
  size_t messages = f.p.Messages().size();
  std::vector<ast::DeclRefExpr*> references = NodesOf<ast::DeclRefExpr>(f.Find<ast::FunctionDecl>("comma_plain"));
  ASSERT_EQ(references.size(), 2u);
  ASSERT_EQ(references[1]->Name, "b");
  ExprResult r = atomicOperation(references[1], f.p);
  EXPECT_EQ(r.err.Text(), "cannot transpileToExpr. err = no b");
  EXPECT_EQ(MessagesFrom(f.p, messages), std::vector<std::string>{});

  // A failure after it: wrapped by each operand translation it passes, a
  // binary operator's with the operator first; every empty type is
  // reported.
  messages = f.p.Messages().size();
  r = atomicOperation(FirstIn<ast::BinaryOperator>(f, "comma_plain"), f.p);
  EXPECT_EQ(r.err.Text(),
            "cannot create atomicOperation |*ast.BinaryOperator|. err = binary operator : `,`. cannot create "
            "atomicOperation |*ast.ImplicitCastExpr|. err = cannot transpileToExpr. err = no b");
  EXPECT_EQ(ShortWarnings(Joined(MessagesFrom(f.p, messages))),
            "// Warning (*ast.ImplicitCastExpr): exprType is empty\n"
            "// Warning (*ast.BinaryOperator): exprType is empty");

  // A kind without a translation (here, a call in tables without its row):
  // nil, and its empty type.
  rows.expressions.erase(ast::Kind::CallExpr);
  messages = f.p.Messages().size();
  r = atomicOperation(FirstIn<ast::CallExpr>(f, "search_call"), f.p);
  EXPECT_FALSE(r.err);
  EXPECT_EQ(TextOf(r), "nil");
  EXPECT_EQ(ShortWarnings(Joined(MessagesFrom(f.p, messages))),
            "// Warning (*ast.CallExpr): cannot transpile to expr in transpileToExpr : *ast.CallExpr\n"
            "// Warning (*ast.CallExpr): exprType is empty");
}

// A return operand's after-statements would stand behind the return, where
// they never run: no operand form gives any.
TEST(AtomicOperation, NoReturnOperandHasAfterStatements) {
  for (const char* name : {"operands.c", "binary.c", "implicit.c", "casts.c", "faults.c", "nesting.c"}) {
    Fixture f("operators", name);
    ASSERT_EQ(f.error, "") << name;
    LaterRows rows(f.p);
    int returns = 0;
    for (ast::ReturnStmt* ret : NodesOf<ast::ReturnStmt>(f.unit)) {
      if (ret->ChildNodes.empty()) continue;
      ExprResult r = atomicOperation(ret->ChildNodes.front(), f.p);
      EXPECT_TRUE(r.postStmts.empty()) << name << " line " << ret->Pos.Line << ": " << TextOf(r);
      ++returns;
    }
    EXPECT_GT(returns, 5) << name;
  }
}

// Each nesting level translates its operand once: a counting stand-in for
// the reference row sees every reference at most twice (a chained
// assignment reads its inner target twice, on purpose).
TEST(AtomicOperation, NestedOperandsAreTranslatedOnce) {
  Fixture f("operators", "nesting.c");
  ASSERT_EQ(f.error, "");
  LaterRows rows(f.p);
  std::map<ast::Node*, int> translations;
  const ExprTranslator reference = rows.expressions[ast::Kind::DeclRefExpr];
  rows.expressions[ast::Kind::DeclRefExpr] = [&](ast::Node& node, program::Program& p, bool stmt) {
    ++translations[&node];
    return reference(node, p, stmt);
  };
  for (const char* function : {"casts", "parens", "assigns", "compounds", "commas", "commas_left"}) {
    translations.clear();
    ExprResult r = atomicOperation(ReturnValue(f, function), f.p);
    EXPECT_FALSE(r.err) << function << ": " << r.err.Text();
    const size_t references = NodesOf<ast::DeclRefExpr>(f.Find<ast::FunctionDecl>(function)).size();
    EXPECT_EQ(translations.size(), references) << function;
    for (const auto& [node, count] : translations) EXPECT_LE(count, 2) << function;
  }
}

// An expression nested deeper than the translation's stack allows costs
// its declaration, with a warning, not the run.
TEST(AtomicOperation, TooDeepANestingIsAWarning) {
  Fixture f("operators", "operands.c");
  ASSERT_EQ(f.error, "");
  auto* function = f.Find<ast::FunctionDecl>("search_literal");
  ASSERT_NE(function, nullptr);
  auto* ret = NodesOf<ast::ReturnStmt>(function).front();
  ast::Node* inner = ret->ChildNodes.front();
  for (int level = 0; level < 100000; ++level) {
    auto* paren = f.p.BuiltNodes().New<ast::ParenExpr>();
    paren->Type = "int";
    paren->ChildNodes = {inner};
    inner = paren;
  }
  ret->ChildNodes.front() = inner;
  const size_t messages = f.p.Messages().size();
  DeclResult r = transpileToNode(function, f.p);
  EXPECT_FALSE(r.err) << r.err.Text();
  EXPECT_TRUE(r.value.empty());
  const std::vector<std::string> warnings = MessagesFrom(f.p, messages);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("transpileToNode: error - panic : \"expression nested too deeply\""), std::string::npos)
      << warnings[0].substr(0, 400);
}

}  // namespace
}  // namespace zolv::transpiler
