// Variadic arguments on the clang 14 dump of testdata/variadic/variadic.c:
// va_arg, va_list variables, the builtins' names and the arguments a
// variadic call passes.
#include "zolv/transpiler/variadic.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "zolv/transpiler/calls.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/operators_test_support.h"
#include "zolv/transpiler/test_support.h"

namespace zolv::transpiler {
namespace {

using testing::Fixture;
using testing::GoText;
using testing::NodesOf;
using testing::TestTables;
using testing::TextOf;

// The assertion of the next value to the Go type G that reads a nil as G's
// nil.
std::string nilSafe(const std::string& goType) {
  return "func(zolvValue interface{}) " + goType + " {\n\tif zolvValue == nil {\n\t\treturn nil\n\t}\n\treturn " +
         "zolvValue.(" + goType + ")\n}(va_arg(ap))";
}

class Variadic : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(f.error, "");
    for (ast::Node* child : f.unit->ChildNodes) {
      if (ast::As<ast::RecordDecl>(child) != nullptr) transpileToNode(child, f.p);
    }
  }

  std::vector<ast::VAArgExpr*> vaArgs(std::string_view function) {
    return NodesOf<ast::VAArgExpr>(f.Find<ast::FunctionDecl>(function));
  }

  Fixture f{"variadic", "variadic.c"};
};

TEST_F(Variadic, VaArgAssertsTheGoTypeOfItsType) {
  struct Case {
    std::string go, type;
  };
  const Case cases[] = {
      {"va_arg(ap).(int32)", "int"},
      // A NULL argument is a nil interface: it reads as the slice's nil.
      {nilSafe("[]byte"), "char *"},
      {"va_arg(ap).(float64)", "double"},
      {"va_arg(ap).(P)", "struct P"},
      {nilSafe("func(int32)(int32)"), "int (*)(int)"},
      {"va_arg(ap).(uint32)", "unsigned int"},
  };
  std::vector<ast::VAArgExpr*> found = vaArgs("reads");
  ASSERT_EQ(found.size(), std::size(cases));
  for (size_t i = 0; i < found.size(); ++i) {
    program::Program& p = f.p;
    p.IsHaveVaList = false;
    ExprResult r = transpileVAArgExpr(*found[i], p);
    EXPECT_FALSE(r.err) << i << ": " << r.err.Text();
    EXPECT_EQ(TextOf(r), cases[i].go) << i;
    EXPECT_EQ(r.exprType, cases[i].type) << i;
    EXPECT_TRUE(p.IsHaveVaList) << i;
  }
  // void * takes no assertion.
  found[0]->Type = "void *";
  EXPECT_EQ(TextOf(transpileVAArgExpr(*found[0], f.p)), "va_arg(ap)");
}

// A failure still marks the runtime as used; the operand's translation
// comes back with the error.
TEST_F(Variadic, VaArgFailures) {
  ast::VAArgExpr& first = *vaArgs("reads").front();
  {
    TestTables tables(f.p);
    tables.expressions[ast::Kind::DeclRefExpr] = [](ast::Node&, program::Program&, bool) {
      return ExprResult::Failed(base::Error("no list"));
    };
    f.p.IsHaveVaList = false;
    ExprResult r = transpileVAArgExpr(first, f.p);
    EXPECT_TRUE(r.err.Text().starts_with("cannot transpileVAArgExpr. ")) << r.err.Text();
    EXPECT_TRUE(r.err.Text().ends_with("no list")) << r.err.Text();
    EXPECT_EQ(r.expr, nullptr);
    EXPECT_TRUE(f.p.IsHaveVaList);
  }
  first.Type = "foo";
  ExprResult r = transpileVAArgExpr(first, f.p);
  EXPECT_TRUE(r.err.Text().starts_with("cannot transpileVAArgExpr. cannot resolve type 'foo'")) << r.err.Text();
  EXPECT_EQ(TextOf(r), "ap");
}

// A va_list variable lists the extra arguments of a variadic function; at
// file level and in a function without "..." there are none.
TEST_F(Variadic, VaListInitInAndOutsideVariadicFunctions) {
  struct Case {
    const char* function;  // null: at file level
    std::string go;
  };
  const Case cases[] = {
      {"reads", "var ap = create_va_list(zolvArgs)\n"},
      {"plain", "var ap = create_va_list(nil)\n"},
      {nullptr, "var ap = create_va_list(nil)\n"},
  };
  for (const Case& c : cases) {
    f.p.Function = c.function == nullptr ? nullptr : f.Find<ast::FunctionDecl>(c.function);
    f.p.IsHaveVaList = false;
    EXPECT_EQ(GoText(VaListInit(f.p, "ap")), c.go);
    EXPECT_TRUE(f.p.IsHaveVaList);
  }
  // The name is a C name like any other.
  EXPECT_EQ(GoText(VaListInit(f.p, "type")), "var type_zolv_postfix = create_va_list(nil)\n");
  f.p.Function = nullptr;
  // Declared so at file level too.
  auto* global = f.Find<ast::VarDecl>("global_list");
  DeclResult r = transpileVarDecl(*global, f.p);
  EXPECT_EQ(GoText(r.value), "var global_list = create_va_list(nil)\n");
}

TEST(ChangeVaListFuncs, RenamesTheBuiltins) {
  EXPECT_EQ(changeVaListFuncs("__builtin_va_start"), "va_start");
  EXPECT_EQ(changeVaListFuncs("__builtin_va_end"), "va_end");
  EXPECT_EQ(changeVaListFuncs("__builtin_va_copy"), "va_copy");
  for (const char* other : {"va_start", "printf", "", "__builtin_va_start2", "__builtin_va_arg"}) {
    EXPECT_EQ(changeVaListFuncs(other), other);
  }
}

TEST(IgnoreVaListTypedef, AnyNameHoldingVaList) {
  for (const char* name : {"va_list", "__gnuc_va_list", "my_va_list_t"}) EXPECT_TRUE(ignoreVaListTypedef(name)) << name;
  for (const char* name : {"valist", "va_lis", ""}) EXPECT_FALSE(ignoreVaListTypedef(name)) << name;
}

// A typedef of va_list declares no Go type.
TEST_F(Variadic, VaListTypedefsDeclareNothing) {
  DeclResult r = transpileToNode(f.Find<ast::TypedefDecl>("my_va_list"), f.p);
  EXPECT_FALSE(r.err) << r.err.Text();
  EXPECT_TRUE(r.value.empty()) << GoText(r.value);
}

// va_copy is the runtime's, never an outside C function to bind.
TEST_F(Variadic, VaCopyIsTheRuntimes) {
  std::vector<ast::CallExpr*> calls = NodesOf<ast::CallExpr>(f.Find<ast::FunctionDecl>("copies"));
  ASSERT_GE(calls.size(), 2u);
  ExprResult r = transpileCallExpr(*calls[1], f.p, true);
  EXPECT_FALSE(r.err) << r.err.Text();
  EXPECT_EQ(TextOf(r), "va_copy(again, ap)");
  EXPECT_TRUE(f.p.GetOutsideCalledFunctions().empty());
}

// The arguments at the "..." positions have the Go types of their C types,
// which va_arg asserts: constants of another default type are converted,
// a value of the right type is left alone.
TEST_F(Variadic, ArgumentsTakeTheGoTypesOfTheirCTypes) {
  transpileToNode(f.Find<ast::FunctionDecl>("reads"), f.p);
  std::vector<ast::CallExpr*> calls = NodesOf<ast::CallExpr>(f.Find<ast::FunctionDecl>("calls"));
  ASSERT_EQ(calls.size(), 1u);
  ExprResult r = transpileCallExpr(*calls[0], f.p, true);
  EXPECT_FALSE(r.err) << r.err.Text();
  // 1, 5u, 10LL, sizeof big (unsigned long, uint32 here as size_t is),
  // 1.5, 'a', us (promoted to int), size, big
  EXPECT_EQ(TextOf(r), "reads(1, uint32(5), int64(10), uint32(8), 1.5, 'a', int32(us), size, big)");
}

}  // namespace
}  // namespace zolv::transpiler
