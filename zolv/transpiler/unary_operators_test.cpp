// Unary operators on clang 14's dump of testdata/unary/unary.c, one case
// per function.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/panic.h"
#include "zolv/program/library_tables.h"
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
using testing::TestTables;
using testing::TranslationCase;

// The unary operators of the fixture with the records and typedefs they use
// registered.
class UnaryFixture : public Fixture {
 public:
  UnaryFixture() : Fixture("unary", "unary.c") {
    if (!error.empty()) return;
    for (std::string_view name : {"rec", "str"}) {
      for (ast::Node* child : unit->ChildNodes) {
        auto* decl = ast::As<ast::RecordDecl>(child);
        auto* alias = ast::As<ast::TypedefDecl>(child);
        if ((decl != nullptr && decl->Name == name) || (alias != nullptr && alias->Name == name)) {
          transpileToNode(child, p);
        }
      }
    }
  }

  // Each case's first unary operator through transpileUnaryOperator.
  void Expect(const std::vector<TranslationCase>& cases) {
    testing::ExpectTranslations(*this, cases, [&](const char* function) {
      return transpileUnaryOperator(*FirstIn<ast::UnaryOperator>(*this, function), p);
    });
  }
};

TEST(TranspileUnaryOperator, MinusPlusComplementAndClangsWords) {
  UnaryFixture f;
  ASSERT_EQ(f.error, "");
  f.Expect({
      // -1u is the largest unsigned int, as C wraps it.
      {"minus_unsigned",
       "func() uint32 {\n\tvar zolv_temp_name int64\n\tzolv_temp_name = int64(-1)\n\treturn "
       "uint32(zolv_temp_name)\n}()",
       "unsigned int"},
      {"minus_zero", "-0", "int"},
      {"minus_var", "-x", "int"},
      {"minus_unsigned_var", "-x", "unsigned int"},
      // The constant takes its unsigned type, and so does the value: ^1
      // would be Go's -2.
      {"complement", "^uint32(1)", "unsigned int"},
      {"plus", "+1", "int"},
      {"extension", "(x + 1)", "int"},
      {"real", "d", "double"},
      {"imag", "d", "double"},
  });
}

TEST(TranspileUnaryOperator, LogicalNot) {
  UnaryFixture f;
  ASSERT_EQ(f.error, "");
  f.Expect({
      {"not_int", "noarch.Not(x)", "bool"},
      {"not_double", "noarch.Not(d)", "bool"},
      {"not_pointer", "p == nil", "bool"},
      {"not_function", "g == nil", "bool"},
      {"not_function_pointer", "fp == nil", "bool"},
      {"not_comparison", "!(a < b)", "bool"},
      {"not_null", "noarch.Not(0)", "bool"},
      // A char pointer behind a typedef.
      {"not_str", "s == nil", "bool"},
      {"not_bool", "!b", "bool"},
      // An array is never the null pointer.
      {"not_char_array", "lb == nil", "bool"},
      {"not_int_array", "la == nil", "bool"},
  });
  EXPECT_EQ(f.p.Imports(), std::vector<std::string>{"\"" + program::SupportPackagePath() + "\""});

  // An operand whose value is (a = b): the assignment goes before, a is
  // tested.
  TestTables rows(f.p);
  rows.expressions[ast::Kind::DeclRefExpr] = [](ast::Node&, program::Program& p, bool) {
    golang::ast::Arena& arena = p.Arena();
    return ExprResult::Of(
        util::NewParenExpr(arena, util::NewBinaryExpr(arena, util::RawIdent(arena, "a"), golang::token::ASSIGN,
                                                      util::RawIdent(arena, "b"))),
        "int");
  };
  ast::UnaryOperator* notInt = FirstIn<ast::UnaryOperator>(f, "not_int");
  ast::UnaryOperator assignment = *notInt;
  assignment.ChildNodes = {FirstIn<ast::DeclRefExpr>(f, "not_int")};
  ExprResult r = transpileUnaryOperatorNot(assignment, f.p);
  EXPECT_FALSE(r.err) << r.err.Text();
  EXPECT_EQ(testing::TextOf(r), "pre: a = b\nnoarch.Not(a)");

  // Only the operand's failure is an error.
  rows.expressions[ast::Kind::DeclRefExpr] = [](ast::Node&, program::Program&, bool) {
    return ExprResult::Failed(base::Error("no operand"));
  };
  r = transpileUnaryOperatorNot(assignment, f.p);
  EXPECT_EQ(r.err.Text(), "cannot transpileToExpr. err = no operand");
  EXPECT_EQ(r.expr, nullptr);
  EXPECT_EQ(r.exprType, "");
}

TEST(TranspileUnaryOperator, AddressOf) {
  UnaryFixture f;
  ASSERT_EQ(f.error, "");
  f.Expect({
      {"address_var", "zolvUnsafeConvert_int32(&x)", "int *"},
      // A record declared at file level gets its function, one declared in
      // a function the view.
      {"address_record", "zolvUnsafeConvert_rec(&s)", "struct rec *"},
      {"address_local_record", "(*[1000000]local)(unsafe.Pointer(&l))[:]", "struct local *"},
      {"address_array", "arr", "int *"},
      {"address_element", "a[3:]", "int *"},
      {"address_deref", "p[0:]", "int *"},
      {"address_function", "g", "int (int)"},
      // A record's array field is a Go array: its slice is the pointer.
      {"address_member_array", "s.arr[:]", "int *"},
      {"address_member", "(*[1000000]int32)(unsafe.Pointer(&r[0].f))[:]", "int *"},
  });
  EXPECT_EQ(f.p.UnsafeConvertValueToPointer, (std::set<std::string>{"int32", "rec"}));

  // A type that does not resolve: X, its type and the error, two warnings.
  TestTables rows(f.p);
  rows.expressions[ast::Kind::DeclRefExpr] = [](ast::Node&, program::Program& p, bool) {
    return ExprResult::Of(util::RawIdent(p.Arena(), "x"), "__int128");
  };
  const size_t messages = f.p.Messages().size();
  ExprResult r = transpileUnaryOperator(*FirstIn<ast::UnaryOperator>(f, "address_var"), f.p);
  EXPECT_TRUE(r.err.Text().starts_with("cannot transpile UnaryOperator: err = cannot transpileUnaryOperatorAmpersant : "
                                       "err = cannot resolve type '__int128'"))
      << r.err.Text();
  EXPECT_EQ(testing::GoText(r.expr), "x");
  EXPECT_EQ(r.exprType, "__int128");
  EXPECT_EQ(testing::MessagesFrom(f.p, messages).size(), 2u);
}

TEST(TranspileUnaryOperator, IncrementsAndDecrements) {
  UnaryFixture f;
  ASSERT_EQ(f.error, "");
  f.Expect({
      {"inc_var", "i += 1", "int"},
      {"dec_var_prefix", "i -= 1", "int"},
      {"inc_element", "a[i] += 1", "int"},
      {"inc_member", "s.f -= 1", "int"},
      // A pointer: the old value, moved as the literal returns.
      {"inc_pointer",
       "func() []int32 {\n\ttempVarUnary := p\n\tdefer func() {\n\t\tp = p[0+1:]\n\t}()\n\treturn tempVarUnary\n}()",
       "int *"},
      {"dec_pointer",
       "func() []int32 {\n\ttempVarUnary := p\n\tdefer func() {\n\t\tp = zolvPointerArithInt32Slice(p, "
       "int(-1))\n\t}()\n\treturn tempVarUnary\n}()",
       "int *"},
      {"inc_member_pointer",
       "func() []int32 {\n\ttempVarUnary := s.p\n\tdefer func() {\n\t\ts.p = s.p[0+1:]\n\t}()\n\treturn "
       "tempVarUnary\n}()",
       "int *"},
  });

  // Another token, and a node without its operand.
  auto* n = FirstIn<ast::UnaryOperator>(f, "inc_element");
  ExprResult r = transpileUnaryOperatorInc(*n, f.p, golang::token::ADD);
  EXPECT_EQ(r.err.Text(), "cannot transpileUnaryOperatorInc. err = not acceptable operator '+'");
  EXPECT_EQ(r.exprType, "EmptyTypeInUnaryOperatorInc");
  ast::UnaryOperator bare = *n;
  bare.ChildNodes.clear();
  EXPECT_THROW(transpileUnaryOperator(bare, f.p), base::Panic);
}

}  // namespace
}  // namespace zolv::transpiler
