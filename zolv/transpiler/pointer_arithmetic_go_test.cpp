// Pointer arithmetic checked with the Go toolchain: the C program
// testdata/arith/oracle.c moves pointers over ints, bytes, doubles, records,
// a typedef'd int and a void pointer holding bytes, forwards and backwards;
// a Go program built from the translator's own support functions and inline
// forms for the same moves must pass go vet and print the same. Fails
// (never skips) when go or clang is missing.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "base/process.h"
#include "golang/token/token.h"
#include "tests/gosupport/go_module.h"
#include "zolv/transpiler/entry_points.h"
#include "zolv/transpiler/pointers.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

namespace token = golang::token;
using testing::GoText;

TEST(PointerArithmeticOracle, MovesForwardsAndBackwardsAsInC) {
  program::Program p = program::NewProgram();
  auto rec = std::make_shared<program::Struct>();
  rec->Name = "rec";
  rec->IsGlobal = true;
  p.Structs["rec"] = rec;
  p.Structs["struct rec"] = rec;
  p.DefineType("rec");
  p.TypedefType["myint"] = "int";

  // The pointer `name` of C type `type` moved by `step`, as Go text.
  auto moved = [&](const char* name, const char* type, int step) {
    golang::ast::Arena& arena = p.Arena();
    ExprResult r =
        pointerArithmetic(p, util::RawIdent(arena, name), type, util::NewIntLit(arena, step < 0 ? -step : step), "int",
                          step < 0 ? token::SUB : token::ADD);
    EXPECT_FALSE(r.err) << r.err.Text();
    return GoText(r.expr);
  };
  const std::string body =
      "\tp := ints[3:]\n"
      "\tfmt.Printf(\"%d %d %d\\n\", " + moved("p", "int *", -2) + "[0], " + moved("p", "int *", -2) + "[1], " +
      moved("p", "int *", 1) + "[0])\n"
      "\tc := bytes[3:]\n"
      "\tfmt.Printf(\"%c %c\\n\", " + moved("c", "char *", -3) + "[0], " + moved("c", "char *", 2) +
      "[0])\n"
      "\td := reals[3:]\n"
      "\tfmt.Printf(\"%.2f %.2f\\n\", " + moved("d", "double *", -1) + "[0], " + moved("d", "double *", 2) + "[0])\n"
      "\tr := recs[3:]\n"
      "\tfmt.Printf(\"%d %.2f %d\\n\", " + moved("r", "struct rec *", -2) + "[0].a, " +
      moved("r", "struct rec *", -2) + "[0].b, " + moved("r", "struct rec *", 1) + "[0].a)\n"
      "\tm := mine[3:]\n"
      "\tfmt.Printf(\"%d %d\\n\", " + moved("m", "myint *", -2) + "[0], " + moved("m", "myint *", 1) + "[0])\n"
      "\tvar v interface{} = bytes[3:]\n"
      "\tvb := " + moved("v", "void *", -2) + "\n"
      "\tvf := " + moved("v", "void *", 1) + "\n"
      "\tfmt.Printf(\"%c %c\\n\", vb[0], vf[0])\n"
      // A step back reaches as far as the slice's end, as before.
      "\tif len(" + moved("p", "int *", -2) + ") != 5 || len(vb) != 5 {\n\t\tpanic(\"length\")\n\t}\n";
  // The typedef'd int and the void pointer go inline; the others through
  // the support functions.
  EXPECT_EQ(p.UnsafeConvertPointerArith, (std::set<std::string>{"[]byte", "[]float64", "[]int32", "[]rec"}));
  std::string functions;
  for (const std::string& sliceType : p.UnsafeConvertPointerArith) functions += pointerArithFunction(sliceType);

  const std::string main =
      "package main\n\n"
      "import (\n\t\"fmt\"\n\t\"unsafe\"\n)\n\n"
      "type myint = int32\n\n"
      "type rec struct {\n\ta int32\n\tb float64\n}\n\n"
      "func main() {\n"
      "\tints := make([]int32, 6)\n"
      "\tbytes := make([]byte, 6)\n"
      "\treals := make([]float64, 6)\n"
      "\trecs := make([]rec, 6)\n"
      "\tmine := make([]myint, 6)\n"
      "\tfor i := 0; i < 6; i++ {\n"
      "\t\tints[i] = int32(i * 10)\n"
      "\t\tbytes[i] = byte('a' + i)\n"
      "\t\treals[i] = float64(i) * 1.5\n"
      "\t\trecs[i] = rec{int32(i), float64(i) * 0.25}\n"
      "\t\tmine[i] = myint(100 + i)\n"
      "\t}\n" +
      body + "}\n" + functions;

  tests::gosupport::GoModule module;
  module.Write("arith/main.go", main);
  ASSERT_FALSE(module.Error()) << module.Error().Text();
  base::ProcessResult clang = base::Run({ZOLV_CLANG, "-w", "-o", module.Path() + "/oracle", "testdata/arith/oracle.c"});
  ASSERT_FALSE(clang.err) << clang.stderr_text;
  base::ProcessResult c = base::Run({module.Path() + "/oracle"});
  ASSERT_FALSE(c.err) << c.err.Text();
  ASSERT_EQ(c.stdout_text, "10 20 40\na f\n3.00 7.50\n1 0.25 4\n101 104\nb e\n");

  base::ProcessResult vetted = module.Go({"vet", "./arith"});
  EXPECT_FALSE(vetted.err) << vetted.stdout_text << "\n" << main;
  base::ProcessResult go = module.Go({"run", "./arith"});
  ASSERT_FALSE(go.err) << go.err.Text() << "\n" << go.stdout_text << "\n" << main;
  EXPECT_EQ(go.stdout_text, c.stdout_text) << main;
}

}  // namespace
}  // namespace zolv::transpiler
