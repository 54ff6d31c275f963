// The conversions under Debian's Go toolchain: every conversion of the
// shared table that gives an expression without a warning, from a type that
// resolves, is written as
//
//   var x <Go type of from>
//   var r <Go type of to> = <the printed conversion>
//
// and the file must pass `go vet` against the stand-in support package of
// tests/gosupport. A conversion that prints well but does not compile fails
// here. The build runs in a temporary module whose path is the configured
// module path, so the support package's import path resolves without a
// network. Fails (never skips) when go is missing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/process.h"
#include "tests/gosupport/go_module.h"
#include "zolv/program/library_tables.h"
#include "zolv/types/cast.h"
#include "zolv/types/cast_cases.h"
#include "zolv/types/resolve.h"
#include "zolv/types/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::types {
namespace {

TEST(CastCompiles, EveryWarningFreeConversion) {
  std::string functions;
  std::set<std::string> imports;
  int count = 0;
  for (const testing::CastCase& c : testing::CastCases()) {
    program::Program p = program::NewProgram();
    testing::Register(p);
    auto [from, fromErr] = ResolveType(p, c.from);
    auto [to, toErr] = ResolveType(p, c.to);
    if (fromErr || c.warns) continue;
    ASSERT_FALSE(toErr) << c.to << ": " << toErr.Text();
    auto* x = p.Arena().New<golang::ast::Ident>();
    x->Name = "x";
    auto [result, err] = CastExpr(p, x, c.from, c.to);
    ASSERT_FALSE(err) << err.Text();
    ASSERT_TRUE(p.Messages().empty()) << c.from << " -> " << c.to;
    const std::string printed = testing::Print(result);
    functions += "\n// " + c.from + " -> " + c.to + "\nfunc conversion" + std::to_string(count++) + "() {\n\tvar x " +
                 from + "\n\tvar r " + to + " = " + printed + "\n\t_, _ = x, r\n}\n";
    imports.insert(p.Imports().begin(), p.Imports().end());
  }
  ASSERT_GT(count, 30);

  std::string source = "package main\n\n";
  for (const std::string& path : imports) source += "import " + path + "\n";
  // The names the translation declares for the C types of the cases: the
  // typedefs and the enum, and the va_list runtime. "null" is the C
  // library table's own pseudo-type; any type serves.
  source +=
      "\ntype myint = int32\ntype mybool = int32\ntype color = int32\ntype null = struct{}\n"
      "type va_list struct {\n\tposition int\n\tSlice    []interface{}\n}\n";
  source += functions + "\nfunc main() {}\n";

  tests::gosupport::GoModule module;
  module.Write("conversions/main.go", source);
  ASSERT_FALSE(module.Error()) << module.Error().Text();

  const base::ProcessResult vet = module.Go({"vet", "./conversions"});
  EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text << "\n" << source;
}

// A void * converted to a pointer type: a null one (a nil interface) gives
// the target's nil, a value of the target type passes, and a value of
// another type still panics.
TEST(VoidPointerConversions, NullGivesTheTargetsNil) {
  program::Program p = program::NewProgram();
  auto conversion = [&p](const std::string& name, const std::string& to) {
    auto [converted, err] = CastExpr(p, util::RawIdent(p.Arena(), name), "void *", to);
    EXPECT_FALSE(err) << err.Text();
    return testing::Print(converted);
  };
  const std::string body =
      "\tvar null interface{}\n\tvar ints interface{} = []int32{7}\n\tvar bytes interface{} = []byte(\"b\")\n"
      "\tp := " + conversion("null", "int *") + "\n"
      "\tf := " + conversion("null", "FILE *") + "\n"
      "\tq := " + conversion("ints", "int *") + "\n"
      "\tfmt.Println(p == nil, len(p), f == nil, q[0])\n"
      "\tdefer func() { fmt.Println(recover()) }()\n"
      "\t_ = " + conversion("bytes", "int *") + "\n";
  tests::gosupport::GoModule module;
  module.Write("void/main.go", "package main\n\nimport (\n\t\"fmt\"\n\n\t\"" + program::SupportPackagePath() +
                                   "\"\n)\n\nvar _ noarch.File\n\nfunc main() {\n" + body + "}\n");
  ASSERT_FALSE(module.Error()) << module.Error().Text();
  base::ProcessResult vetted = module.Go({"vet", "./void"});
  EXPECT_FALSE(vetted.err) << vetted.stdout_text;
  base::ProcessResult ran = module.Go({"run", "./void"});
  ASSERT_FALSE(ran.err) << ran.stdout_text;
  EXPECT_EQ(ran.stdout_text, "true 0 true 7\ninterface conversion: interface {} is []uint8, not []int32\n");
}

// Constants converted to a narrower, unsigned or integer type: Go accepts
// the converted forms, and they hold the values C gives.
TEST(ConstantConversions, GiveWhatCGives) {
  program::Program p = program::NewProgram();
  std::string prints, want;
  for (const testing::ConstantCase& c : testing::ConstantCases()) {
    prints += "\tfmt.Println(" + testing::Print(ConvertNumber(p.Arena(), c.constant(p.Arena()), c.from, c.to)) + ")\n";
    want += c.value + "\n";
  }
  tests::gosupport::GoModule module;
  module.Write("constants/main.go", "package main\n\nimport \"fmt\"\n\nfunc main() {\n" + prints + "}\n");
  ASSERT_FALSE(module.Error()) << module.Error().Text();
  base::ProcessResult vetted = module.Go({"vet", "./constants"});
  EXPECT_FALSE(vetted.err) << vetted.stdout_text;
  base::ProcessResult ran = module.Go({"run", "./constants"});
  ASSERT_FALSE(ran.err) << ran.stdout_text;
  EXPECT_EQ(ran.stdout_text, want);
}

}  // namespace
}  // namespace zolv::types
