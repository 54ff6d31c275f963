// Binary operators on clang 14's dumps of testdata/operators/binary.c and
// faults.c, one rule per case, with stand-ins for the unary, subscript and
// member translations of later work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
using testing::ShortWarnings;
using testing::TextOf;
using testing::TranslationCase;

// The translations of each function's first (outermost) binary operator.
void expectTranslations(Fixture& f, const std::vector<TranslationCase>& cases) {
  testing::ExpectTranslations(f, cases, [&](const char* function) {
    return transpileBinaryOperator(*FirstIn<ast::BinaryOperator>(f, function), f.p, false);
  });
}

TEST(TranspileBinaryOperator, Rules) {
  Fixture f("operators", "binary.c");
  ASSERT_EQ(f.error, "");
  LaterRows rows(f.p);
  expectTranslations(
      f, {
             // A char beside a parenthesised negative literal.
             {"r2_not_equal", "int32(c) != -1+256", "bool"},
             {"r2_equal", "int32(c) == -1", "bool"},
             {"r2_bare", "int32(c) != -1", "bool"},
             // Chains and commas.
             {"r3_chain", "pre: b = c\na = b", "int"},
             {"r3_chain3", "pre: c = d\npre: b = c\na = b", "int"},
             {"r4_comma", "pre: x = 1\ny", "int"},
             {"r4_comma_right", "pre: _ = x\npre: z = 2\ny = z", "int"},
             // Two pointers.
             {"r7_difference",
              "int32((int64(uintptr(unsafe.Pointer(&p[0])))/int64(4) - "
              "int64(uintptr(unsafe.Pointer(&q[0])))/int64(4)))",
              "long"},
             {"r7_equal",
              "(int64(uintptr(unsafe.Pointer(&p[0])))/int64(4) - int64(uintptr(unsafe.Pointer(&q[0])))/int64(4)) == 0",
              "bool"},
             {"r7_and", "len(p) != 0 && len(q) != 0", "bool"},
             {"r7_null", "len(p) == 0", "bool"},
             {"r7_null_null", "(0 - 0) == 0", "bool"},
             {"r7_assign", "p = q", "int *"},
             // A pointer moved by an integer.
             {"r5_plus", "p[0+1:]", "int *"},
             {"r5_minus_below", "zolvPointerArithInt32Slice(p, int(i-1))", "int *"},
             {"r11_minus", "zolvPointerArithInt32Slice(p, int(-1))", "int *"},
             {"r11_swapped", "zolvPointerArithInt32Slice(p, int(i-1))", "int *"},
             // Logic, shifts, fitting, assignment.
             {"r9_logic", "a != 0 && d != 0", "bool"},
             {"r9_or", "a != 0 || b != 0", "bool"},
             {"r10_shift", "a << uint64(n)", "int"},
             {"r10_shift_long", "a >> uint64(n)", "int"},
             {"r12_bool_plus", "noarch.BoolToInt(a < b) + 1", "int"},
             {"r12_char", "int32(c) == int32('a')", "bool"},
             {"r12_mixed", "float64(a) * d", "double"},
             {"r13_assign", "x = int32(d)", "int"},
             {"r13_address", "p = (*[1000000]int32)(unsafe.Pointer(&x))[:]", "int *"},
             {"r15_constant", "x == GREEN", "bool"},
             // The printer groups as clang's tree does.
             {"r17_bits", "a&b | (a ^ b)", "int"},
             {"r17_sum_product", "(a + b) * c", "int"},
             {"r17_grouped_minus", "a - (b - c)", "int"},
         });

  // The parenthesis of `c != (-1)` holds the built sum from now on.
  auto* paren = FirstIn<ast::ParenExpr>(f, "r2_not_equal");
  ASSERT_NE(paren, nullptr);
  auto* sum = ast::As<ast::BinaryOperator>(paren->ChildNodes.at(0));
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->Operator, "+");
  EXPECT_EQ(sum->Pos.Line, paren->Pos.Line);
  // Type texts are normalised in the node.
  auto* pointers = FirstIn<ast::BinaryOperator>(f, "r7_assign");
  EXPECT_EQ(pointers->Type, "int *");
}

TEST(TranspileBinaryOperator, AnEnumOnTheRightOfABitOperatorIsAnInt) {
  Fixture f("operators", "binary.c");
  ASSERT_EQ(f.error, "");
  std::vector<ast::DeclRefExpr*> refs = NodesOf<ast::DeclRefExpr>(f.Find<ast::FunctionDecl>("r15_enum"));
  ASSERT_EQ(refs.size(), 2u);
  ast::BinaryOperator* n = builtBinaryOperator(f.p, *refs[0], "int", "|", {refs[0], refs[1]});
  ExprResult r = transpileBinaryOperator(*n, f.p, false);
  EXPECT_FALSE(r.err) << r.err.Text();
  EXPECT_EQ(TextOf(r), "x | int32((c))");
}

// Every failure: its text, its placeholder type, and one warning at the
// operator with the text it returns.
TEST(TranspileBinaryOperator, Failures) {
  Fixture f("operators", "binary.c");
  ASSERT_EQ(f.error, "");
  LaterRows rows(f.p);
  const ExprTranslator reference = rows.expressions[ast::Kind::DeclRefExpr];
  // The stand-in fails for `y`, gives no expression for `a` and no type for `b`.
  rows.expressions[ast::Kind::DeclRefExpr] = [&](ast::Node& node, program::Program& p, bool stmt) {
    const std::string& name = ast::Cast<ast::DeclRefExpr>(node).Name;
    if (name == "y") return ExprResult::Failed(base::Error("no y"));
    if (name == "a") return ExprResult::Of(nullptr, "int");
    ExprResult r = reference(node, p, stmt);
    if (name == "b") r.exprType = "";
    return r;
  };

  struct Failure {
    const char* function;
    std::string error;  // after "cannot transpile BinaryOperator with type 'T' : result type = {R}. Error: "
    std::string type;
    std::vector<std::string> warnings;  // before the wrapped one
  };
  const Failure failures[] = {
      {"r4_comma_left",
       "operator is `,`. cannot transpile expr `token.COMMA` child 0. cannot transpileToExpr. err = "
       "cannot transpileImplicitCastExpr. err = cannot transpileToExpr. err = no y",
       "unknown50",
       {}},
      {"r4_comma",
       "operator is `,`. cannot transpile expr `token.COMMA` child 1. cannot transpileToExpr. err = "
       "cannot transpileImplicitCastExpr. err = cannot transpileToExpr. err = no y",
       "unknown51",
       {}},
      {"r6_left",
       "operator is `+`. cannot atomic for left part. cannot create atomicOperation "
       "|*ast.ImplicitCastExpr|. err = cannot transpileToExpr. err = no y",
       "unknown52",
       {"// Warning (*ast.ImplicitCastExpr): exprType is empty"}},
      {"r6_right",
       "operator is `+`. cannot atomic for right part. cannot create atomicOperation "
       "|*ast.ImplicitCastExpr|. err = cannot transpileToExpr. err = no y",
       "unknown53",
       {"// Warning (*ast.ImplicitCastExpr): exprType is empty"}},
      {"r9_logic",
       "operator is `&&`. left part of binary operation is nil. left : &ast.ImplicitCastExpr{",
       "",
       {"// Warning (*ast.BinaryOperator): left part of binary operation is nil. left"}},
  };
  for (const Failure& c : failures) {
    auto* n = FirstIn<ast::BinaryOperator>(f, c.function);
    ASSERT_NE(n, nullptr) << c.function;
    const size_t messages = f.p.Messages().size();
    ExprResult r = transpileBinaryOperator(*n, f.p, false);
    const std::string head =
        "cannot transpile BinaryOperator with type '" + n->Type + "' : result type = {" + c.type + "}. Error: ";
    EXPECT_TRUE(r.err.Text().starts_with(head + c.error)) << c.function << ": " << r.err.Text();
    EXPECT_EQ(r.exprType, c.type) << c.function;
    std::vector<std::string> got = MessagesFrom(f.p, messages);
    ASSERT_EQ(got.size(), c.warnings.size() + 1) << c.function << ": " << Joined(got);
    for (size_t i = 0; i < c.warnings.size(); ++i) {
      EXPECT_TRUE(ShortWarnings(got[i]).starts_with(c.warnings[i])) << c.function << ": " << got[i];
    }
    EXPECT_TRUE(got.back().starts_with("// Warning (*ast.BinaryOperator): ")) << got.back();
    EXPECT_TRUE(got.back().ends_with(":" + r.err.Text())) << c.function << ": " << got.back();
  }

  // A failed conversion to bool warns and leaves nil in the operand's place.
  // n || b, b a bare reference without a type.
  auto* n = FirstIn<ast::BinaryOperator>(f, "r9_or");
  std::vector<ast::DeclRefExpr*> count = NodesOf<ast::DeclRefExpr>(f.Find<ast::FunctionDecl>("r10_shift"));
  std::vector<ast::DeclRefExpr*> operands = NodesOf<ast::DeclRefExpr>(f.Find<ast::FunctionDecl>("r9_or"));
  ast::BinaryOperator* logical = builtBinaryOperator(f.p, *n, "int", "||", {count[1], operands[1]});
  const size_t messages = f.p.Messages().size();
  ExprResult r = transpileBinaryOperator(*logical, f.p, false);
  EXPECT_FALSE(r.err) << r.err.Text();
  EXPECT_EQ(TextOf(r), "n != 0 || nil");
  EXPECT_EQ(ShortWarnings(Joined(MessagesFrom(f.p, messages))),
            "// Warning (*ast.DeclRefExpr): exprType is empty\n"
            "// Warning (*ast.BinaryOperator): cannot casting { -> bool}. err = cFromType is empty");

  // Two pointers under any other operator.
  auto* equal = FirstIn<ast::BinaryOperator>(f, "r7_equal");
  ast::BinaryOperator* other = builtBinaryOperator(f.p, *equal, "int", "|", equal->ChildNodes);
  r = transpileBinaryOperator(*other, f.p, false);
  EXPECT_EQ(r.err.Text(),
            "cannot transpile BinaryOperator with type 'int' : result type = {}. Error: operator is "
            "`|`. not implemented pointer operation: |");
}

// The C that once gave Go that does not compile, or computes another value.
TEST(TranspileBinaryOperator, OperandsFittedToGo) {
  Fixture f("operators", "faults.c");
  ASSERT_EQ(f.error, "");
  LaterRows rows(f.p);
  expectTranslations(f, {
                            // The right operand's statements follow the left one.
                            {"comma", "pre: x = 1\npre: z = 5\npre: y = z\ny + z", "int"},
                            // A value standing unused is discarded.
                            {"void_left", "pre: _ = 0\nx", "int"},
                            // Comparisons as numbers.
                            {"both_less", "noarch.BoolToInt(a < b) & noarch.BoolToInt(c < d)", "int"},
                            {"or_equal", "c | noarch.BoolToInt(a == b)", "int"},
                            {"less_equals", "noarch.BoolToInt(a < b) == x", "bool"},
                            {"equal_bools", "a < b == (c < d)", "bool"},
                            // A constant shifted by a variable count.
                            {"shift", "int32(1) << uint64(n)", "int"},
                            // A constant's suffix decides how wide it shifts.
                            {"wide_shift", "int64(1) << uint64(40)", "long long"},
                            {"top_bit", "uint32(1) << uint64(31)", "unsigned int"},
                        });
}

}  // namespace
}  // namespace zolv::transpiler
