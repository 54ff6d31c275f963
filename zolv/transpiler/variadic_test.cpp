// The names of the va_list runtime that calls and declarations use.
#include <gtest/gtest.h>

#include "zolv/transpiler/test_support.h"
#include "zolv/transpiler/variadic.h"

namespace zolv::transpiler {
namespace {

using testing::GoText;

TEST(VaListInit, DeclaresTheListOfTheExtraArguments) {
  program::Program p = program::NewProgram();
  EXPECT_FALSE(p.IsHaveVaList);
  EXPECT_EQ(GoText(VaListInit(p, "ap")), "var ap = create_va_list(zolvArgs)\n");
  EXPECT_TRUE(p.IsHaveVaList);
  // The name is a C name like any other.
  EXPECT_EQ(GoText(VaListInit(p, "type")), "var type_zolv_postfix = create_va_list(zolvArgs)\n");
}

TEST(ChangeVaListFuncs, RenamesTheTwoBuiltins) {
  EXPECT_EQ(changeVaListFuncs("__builtin_va_start"), "va_start");
  EXPECT_EQ(changeVaListFuncs("__builtin_va_end"), "va_end");
  for (const char* other : {"__builtin_va_copy", "va_start", "printf", "", "__builtin_va_start2"}) {
    EXPECT_EQ(changeVaListFuncs(other), other);
  }
}

TEST(IgnoreVaListTypedef, AnyNameHoldingVaList) {
  for (const char* name : {"va_list", "__gnuc_va_list", "my_va_list_t"}) EXPECT_TRUE(ignoreVaListTypedef(name)) << name;
  for (const char* name : {"valist", "va_lis", ""}) EXPECT_FALSE(ignoreVaListTypedef(name)) << name;
}

}  // namespace
}  // namespace zolv::transpiler
