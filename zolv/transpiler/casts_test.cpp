// Implicit and C-style casts, and implicit casts met by the operand
// translator, on clang 14's dumps of testdata/operators, with stand-ins
// for the unary, subscript and member translations of later work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/operators.h"
#include "zolv/transpiler/operators_test_support.h"
#include "zolv/transpiler/test_support.h"

namespace zolv::transpiler {
namespace {

using testing::FirstIn;
using testing::Fixture;
using testing::GoText;
using testing::LaterRows;
using testing::MessagesFrom;
using testing::NodesOf;
using testing::ReturnValue;
using testing::ShortWarnings;
using testing::TextOf;

// What the operand translator makes of the implicit cast a function
// returns.
TEST(AtomicOperation, ImplicitCasts) {
  Fixture f("operators", "implicit.c");
  // A fatal check, because everything after it looks up functions in the tree that the fixture
  // loaded.
  ASSERT_EQ(f.error, "");
  LaterRows rows(f.p);
  // Each row gives a C function, the Go text, the resulting C type and, where one is expected, a
  // warning. In integral_to_pointer the Go type of int * is []int32, so the translator puts a star
  // before it, converts uintptr(n) to that pointer and dereferences the result. In negative_char,
  // -5 + 256 is 251, the byte that holds -5.
  testing::ExpectTranslations(
      f,
      {
          // The cast translator's own translation.
          {"member", "b.f", "long"},
          {"literal", "5", "long"},
          {"integral_to_pointer", "*((*[]int32)(unsafe.Pointer(uintptr(n))))", "int *",
           "// Warning (*ast.ImplicitCastExpr): used unsafe convert from integer to pointer"},
          {"bit_cast", "p", "void *"},
          {"normalised", "s", "char *"},
          // Dedicated forms.
          {"complement",
           "func() uint32 {\n\tvar zolv_temp_name int64\n\tzolv_temp_name = int64(^x)\n\treturn "
           "uint32(zolv_temp_name)\n}()",
           "unsigned int"},
          {"negative_char", "-5 + 256", "int"},
          {"negative_char_paren", "-5 + 256", "int"},
          {"pointer_to_long", "0", "long"},
          {"pointer_to_int", "p[0]", "int"},
          // The operand's own translation, converted.
          {"negative_variable", "byte(-x)", "char"},
          {"variable", "float64(a)", "double"},
          {"null_pointer", "nil", "NullPointerType *"},
          {"function", "f", "int (int)"},
          {"decay", "[]byte(\"abc\\x00\")", "char *"},
      },
      [&](const char* function) { return atomicOperation(ReturnValue(f, function), f.p); });
  // The normal form of the type stays in the tree.
  EXPECT_EQ(ast::Cast<ast::ImplicitCastExpr>(*ReturnValue(f, "normalised")).Type, "char *");
}

TEST(TranspileImplicitCastExpr, Rules) {
  Fixture f("operators", "implicit.c");
  ASSERT_EQ(f.error, "");
  LaterRows rows(f.p);
  // A call argument's cast takes the parameter's type once calls are
  // translated; qsort's comparison function is left as it is.
  std::vector<ast::ImplicitCastExpr*> arguments =
      NodesOf<ast::ImplicitCastExpr>(f.Find<ast::FunctionDecl>("comparison"));
  // Fatal, since calling back() on an empty vector is undefined behaviour.
  ASSERT_EQ(arguments.size(), 5u);
  // The rule compares the type text after normalisation and is tested before the bit cast and
  // integer rules, so the type has to be set before the cast is translated.
  arguments.back()->Type = "__compar_fn_t";
  // integral_element turns the index expression a[1] into the slice a[1:], which keeps the rest of
  // the array reachable. array_field also becomes a slice, but its type stays int[3], because an
  // array decay skips the conversion that would set the target type. typedef_target has two type
  // texts, so it is converted through the typedef and reports size_t.
  testing::ExpectTranslations(
      f,
      {
          {"null_literal", "nil", "NullPointerType *"},
          {"null_pointer", "nil", "NullPointerType *"},
          {"minus_one", "-1", "unsigned int"},
          {"bit_cast", "p", "void *"},
          {"bit_cast_bytes",
           "(*[1000000]uint8)(unsafe.Pointer(uintptr(int64(uintptr(unsafe.Pointer(&p[0]))) / int64(1))))[:]",
           "unsigned char *"},
          {"integral_element", "a[1:]", "int *"},
          {"integral_to_pointer", "*((*[]int32)(unsafe.Pointer(uintptr(n))))", "int *",
           "// Warning (*ast.ImplicitCastExpr): used unsafe convert from integer to pointer"},
          {"literal_double", "1", "double"},
          {"typedef_target", "uint32(x)", "size_t"},
          {"widen", "x", "long"},
          {"function", "f", "int (int)"},
          {"pointer_to_int", "p", "int *"},
          {"array_field", "b.arr[:]", "int[3]"},
      },
      [&](const char* function) {
        // Calling the translator directly bypasses the dedicated forms of atomicOperation, so
        // pointer_to_int gives p here and p[0] there.
        return transpileImplicitCastExpr(*FirstIn<ast::ImplicitCastExpr>(f, function), f.p, false);
      });
  // The minus takes the unsigned type of its cast.
  auto* minus = FirstIn<ast::UnaryOperator>(f, "minus_one");
  // Translation writes this type into the tree, so the check depends on the table above having run
  // first. With a 32-bit unsigned int, -1 then stands for 4294967295.
  EXPECT_EQ(minus->Type, "unsigned int");
  // This runs before the reference row is replaced below, because the operand is a plain function
  // name.
  ExprResult r = transpileImplicitCastExpr(*arguments.back(), f.p, false);
  EXPECT_EQ(TextOf(r), "order");
  // The type is the operand's own function type, not the one set on the cast, since the rule
  // returns the operand's result untouched.
  EXPECT_EQ(r.exprType, "int (const void *, const void *)");

  // A failing operand: its error, wrapped, and the placeholder type.
  const ExprTranslator reference = rows.expressions[ast::Kind::DeclRefExpr];
  // From here on, translating a variable reference fails, so translations expected to succeed must
  // come earlier.
  rows.expressions[ast::Kind::DeclRefExpr] = [](ast::Node&, program::Program&, bool) {
    return ExprResult::Failed(base::Error("no reference"));
  };
  r = transpileImplicitCastExpr(*FirstIn<ast::ImplicitCastExpr>(f, "widen"), f.p, false);
  // widen holds one implicit cast inside another, and each level adds its own prefix on top of the
  // one from transpileToExpr.
  EXPECT_EQ(r.err.Text(),
            "cannot transpileImplicitCastExpr. err = cannot transpileToExpr. err = cannot "
            "transpileImplicitCastExpr. err = cannot transpileToExpr. err = no reference");
  // The public wrapper fills in this name only when the failed result carries no type; a failed
  // bit cast brings its own.
  EXPECT_EQ(r.exprType, "ImplicitCastExprWrongType");
  EXPECT_EQ(r.expr, nullptr);
}

TEST(TranspileCStyleCastExpr, Rules) {
  Fixture f("operators", "casts.c");
  ASSERT_EQ(f.error, "");
  LaterRows rows(f.p);
  // The address is counted in elements: the byte address divided by the size of int, so byte
  // address 4096 becomes 1024.
  const std::string address = "int64(uintptr(unsafe.Pointer(&p[0]))) / int64(4)";
  // char_of_negative needs two pairs of parentheses around the minus to reach the special form;
  // with one pair the general conversion wraps -1 to 255. The pointer rows share one address and
  // differ only in the integer type around it.
  testing::ExpectTranslations(f,
                              {
                                  {"null_pointer", "nil", "NullPointerType *"},
                                  {"null_macro", "nil", "NullPointerType *"},
                                  {"char_of_negative", "-1 + 256", "int"},
                                  {"char_of_negative_once", "byte(255)", "char"},
                                  {"to_size", "uint32(x)", "size_t"},
                                  // A pointer to an integer is its element address.
                                  {"pointer_to_size", "uint32(" + address + ")", "size_t"},
                                  {"pointer_to_uintptr", "uint32(" + address + ")", "uintptr_t"},
                                  {"pointer_to_intptr", "int32(" + address + ")", "intptr_t"},
                                  {"pointer_to_long", "int32(" + address + ")", "long"},
                                  {"to_void", "x", "ToVoid"},
                                  {"to_double", "float64(a)", "double"},
                                  {"to_int", "int32(d)", "int"},
                                  {"integer_to_pointer", "n", "int *", "// Warning cannot cast types `long`->`int *`"},
                              },
                              [&](const char* function) {
                                // The last argument has no effect, as this translator leaves that
                                // parameter unnamed.
                                return transpileCStyleCastExpr(*FirstIn<ast::CStyleCastExpr>(f, function), f.p, false);
                              });
  // (char)((-1)) leaves the tree as it is.
  auto* cast = FirstIn<ast::CStyleCastExpr>(f, "char_of_negative");
  // The replacement expression is translated directly and not stored in the cast, so child 0 is
  // still the parenthesis that the char rule looks for.
  EXPECT_NE(ast::As<ast::ParenExpr>(cast->ChildNodes.at(0)), nullptr);

  rows.expressions[ast::Kind::DeclRefExpr] = [](ast::Node&, program::Program&, bool) {
    return ExprResult::Failed(base::Error("no reference"));
  };
  ExprResult r = transpileCStyleCastExpr(*FirstIn<ast::CStyleCastExpr>(f, "to_int"), f.p, false);
  // Only the beginning is compared, because the operand goes through atomicOperation, which adds
  // its own wording after this prefix.
  EXPECT_TRUE(r.err.Text().starts_with("cannot transpileCStyleCastExpr. err = cannot create atomicOperation"))
      << r.err.Text();
  EXPECT_EQ(r.exprType, "CStyleCastExpr");
}

// Constants that Go refuses to convert are converted as C converts them.
TEST(AtomicOperation, ConstantConversions) {
  Fixture f("operators", "faults.c");
  ASSERT_EQ(f.error, "");
  LaterRows rows(f.p);
  // Go rejects a constant conversion that loses the value, so half stores 2.5 in a variable first,
  // and converting that variable truncates to 2. Likewise wrap stores -1 and converts it to
  // 4294967295. The shift depends on the variable n, so it is not a constant and needs no such
  // detour.
  testing::ExpectTranslations(
      f,
      {
          {"wrap", "func() uint32 {\n\tvar zolv_temp_name int32 = 0 - 1\n\treturn uint32(zolv_temp_name)\n}()",
           "unsigned int"},
          {"half", "func() int32 {\n\tvar zolv_temp_name float64 = 5 / 2.0\n\treturn int32(zolv_temp_name)\n}()",
           "int"},
          {"minus_one", "byte(255)", "char"},
          {"big", "uint8(44)", "unsigned char"},
          // Go accepts these as they are.
          {"sum", "float64(1 + 2)", "double"},
          {"shift", "float64(int32(1) << uint64(n))", "double"},
          {"sp", "uint32(int64(uintptr(unsafe.Pointer(&p[0]))) / int64(4))", "size_t"},
          {"extension", "x", "int"},
          {"comma_zero", "func() int32 {\n\tx = 1\n\treturn 0\n}()", "int"},
      },
      [&](const char* function) { return atomicOperation(ReturnValue(f, function), f.p); });
}

}  // namespace
}  // namespace zolv::transpiler
