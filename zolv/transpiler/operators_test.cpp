// The operator table, the two searches and compound assignments, on clang
// 14's dumps of testdata/operators.
#include "zolv/transpiler/operators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golang/token/token.h"
#include "zolv/transpiler/operators_test_support.h"
#include "zolv/transpiler/test_support.h"

namespace zolv::transpiler {
namespace {

namespace token = golang::token;
using testing::FirstIn;
using testing::Fixture;
using testing::GoText;
using testing::LaterRows;
using testing::MessagesFrom;
using testing::ReturnValue;
using testing::ShortWarnings;

// Both lookups are checked against each row, so they must agree on known texts and may differ only
// on unknown ones. Two texts share a token: "^" and "~" both give XOR, because Go writes the
// bitwise complement as a unary ^.
TEST(OperatorTable, EveryTextAndTheUnknownOne) {
  const std::pair<std::string_view, token::Token> table[] = {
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
  for (const auto& [text, want] : table) {
    auto [tok, err] = getTokenForOperator(text);
    EXPECT_FALSE(err) << text;
    EXPECT_EQ(tok, want) << text;
    EXPECT_EQ(getTokenForOperatorNoError(text), want) << text;
  }
  // Matching is exact: a blank before or after the plus makes the text unknown, as does empty
  // text. The first lookup then reports ILLEGAL with an error, while the one without an error
  // falls back to XOR, so its caller can't tell a failure from a real "^".
  for (std::string_view unknown : {"**", "", " +", "+ ", "__extension__"}) {
    auto [tok, err] = getTokenForOperator(unknown);
    EXPECT_EQ(tok, token::ILLEGAL) << unknown;
    EXPECT_EQ(err.Text(), "unknown operator: " + std::string(unknown) + " and replaced to XOR operator\n");
    EXPECT_EQ(getTokenForOperatorNoError(unknown), token::XOR) << unknown;
  }
}

TEST(OperandSearches, FindWhatTheOperandTranslatorLooksFor) {
  Fixture f("operators", "operands.c");
  ASSERT_EQ(f.error, "");
  struct Case {
    const char* function;
    std::string found;  // the kind and name, or "" for none
  };
  // The search stops at the outermost match on the leftmost path: a[i] + b gives the subscript
  // itself, neither the a inside it nor the b after it.
  const Case cases[] = {
      {"search_member", "MemberExpr f"},     // b.f + p->f: the first member
      {"search_deref", "DeclRefExpr p"},     // *p
      {"search_sum", "ArraySubscriptExpr"},  // a[i] + b
      {"search_call", ""},                   // f(x): a call is not entered
      {"assign_call", "DeclRefExpr y"},      // *(int *)f(y) = y: both operands
      {"search_literal", ""},
  };
  for (const Case& c : cases) {
    ast::Node* value = ReturnValue(f, c.function);
    // ReturnValue is null for a missing function or an empty return, and the search turns null
    // into null. Without this stop, the rows expecting "" would pass on a misspelled function
    // name.
    ASSERT_NE(value, nullptr) << c.function;
    ast::Node* found = getDeclRefExprOrArraySub(value);
    // Stays empty when the search finds nothing, which is what the "" rows compare with.
    std::string text;
    if (auto* ref = ast::As<ast::DeclRefExpr>(found)) text = "DeclRefExpr " + ref->Name;
    if (auto* member = ast::As<ast::MemberExpr>(found)) text = "MemberExpr " + member->Name;
    if (ast::As<ast::ArraySubscriptExpr>(found) != nullptr) text = "ArraySubscriptExpr";
    EXPECT_EQ(text, c.found) << c.function;
  }
  EXPECT_EQ(getDeclRefExprOrArraySub(nullptr), nullptr);
  // The target of *(int *)f(y) = y: a cast is not entered.
  EXPECT_EQ(getDeclRefExprOrArraySub(ReturnValue(f, "assign_call")->Children().at(0)), nullptr);

  // The search goes through both pairs of parentheses and returns the operator node, not the
  // literal 5 under it. A literal with no unary operator gives null.
  ast::UnaryOperator* minus = findUnaryWithInteger(ReturnValue(f, "search_negative"));  // ((-5))
  ASSERT_NE(minus, nullptr);
  EXPECT_EQ(minus->Operator, "-");
  EXPECT_EQ(findUnaryWithInteger(ReturnValue(f, "search_literal")), nullptr);
  EXPECT_EQ(findUnaryWithInteger(nullptr), nullptr);

  // An empty entry in a binary operator's children is skipped.
  auto* sum = ast::As<ast::BinaryOperator>(ReturnValue(f, "search_sum"));
  ASSERT_NE(sum, nullptr);
  // The copy has its own child list but shares the child nodes, so clearing entry 0 leaves the
  // fixture's tree whole. With a[i] gone, the search must go on to entry 1 and return b.
  ast::BinaryOperator copy = *sum;
  copy.ChildNodes[0] = nullptr;
  auto* found = ast::As<ast::DeclRefExpr>(getDeclRefExprOrArraySub(&copy));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name, "b");
}

TEST(TranspileCompoundAssignOperator, AssignmentsByTargetAndComputationType) {
  Fixture f("operators", "compound.c");
  ASSERT_EQ(f.error, "");
  struct Case {
    const char* function;
    std::string go;
    std::string type;
    std::string error;  // "" for none
  };
  // Go needs both operands in one type, so the short form remains only where C computes in the
  // target's type. Elsewhere the conversion decides the value: with x = 3 and d = 1.5, x *= d
  // gives int32(4.5) = 4, not 3 * 1 = 3; with i = -2, i /= 2u gives 4294967294 / 2 = 2147483647,
  // not -1. A pointer moves forward by reslicing, but a slice bound can't be negative, so moving
  // back goes through the support function.
  const Case cases[] = {
      {"plus", "x += 2", "int", ""},
      {"shift", "x <<= uint64(3)", "int", ""},
      // Computed in the target's type, a char stays as it is.
      {"next_char", "c += byte(1)", "char", ""},
      // Computed in double or unsigned int, as C computes them.
      {"scale", "x = int32(float64(x)*d)", "int", ""},
      {"scale_literal", "x = int32(float64(x)*1.5)", "int", ""},
      {"halve_unsigned", "i = int32(uint32(i)/uint32(2))", "int", ""},
      // A pointer target is p = p + 2 (and p = p - 1).
      {"advance", "p = p[0+2:]", "int *", ""},
      {"back", "p = zolvPointerArithInt32Slice(p, int(-1))", "int *", ""},
  };
  for (const Case& c : cases) {
    auto* n = FirstIn<ast::CompoundAssignOperator>(f, c.function);
    ASSERT_NE(n, nullptr) << c.function;
    ExprResult r = transpileCompoundAssignOperator(*n, f.p, true);
    EXPECT_EQ(r.err.Text(), c.error) << c.function;
    // The null check lets a failed translation show up as a text mismatch instead of printing a
    // null expression, and the remaining rows still run.
    EXPECT_EQ(r.expr == nullptr ? "" : GoText(r.expr), c.go) << c.function;
    EXPECT_EQ(r.exprType, c.type) << c.function;
    EXPECT_TRUE(r.preStmts.empty() && r.postStmts.empty()) << c.function;
  }

  // One child is refused.
  auto* n = FirstIn<ast::CompoundAssignOperator>(f, "plus");
  // Removing the operand from a copy keeps the fixture's own node at two children.
  ast::CompoundAssignOperator single = *n;
  single.ChildNodes.pop_back();
  ExprResult r = transpileCompoundAssignOperator(single, f.p, false);
  // The number at the end is the count of children found. A refused node yields neither an
  // expression nor a type.
  EXPECT_EQ(r.err.Text(), "cannot transpileCompoundAssignOperator. err = not enought ChildNodes: 1");
  EXPECT_EQ(r.expr, nullptr);
  EXPECT_EQ(r.exprType, "");
}

}  // namespace
}  // namespace zolv::transpiler
