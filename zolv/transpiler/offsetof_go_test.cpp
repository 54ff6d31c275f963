// The offsets of testdata/comma/offsetof.c checked with the Go toolchain:
// clang's build prints what each function returns, a Go program prints the
// translated expressions over Go records laid out as the C ones (the record
// translation gives the same fields), and the two must agree. Fails (never
// skips) when go or clang is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/process.h"
#include "tests/gosupport/go_module.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/test_support.h"

namespace zolv::transpiler {
namespace {

using testing::Fixture;
using testing::GoText;
using testing::NodesOf;

TEST(OffsetofOracle, TranslatedOffsetsAreThoseOfC) {
  Fixture f("comma", "offsetof.c");
  ASSERT_EQ(f.error, "");
  std::vector<ast::OffsetOfExpr*> nodes = NodesOf<ast::OffsetOfExpr>(f.unit);
  ASSERT_EQ(nodes.size(), 8u);
  // o3 names a union, which Go holds in another form; o8 is the macro.
  const std::vector<std::string> functions = {"o1", "o2", "o4", "o5", "o6", "o7"};
  const size_t nodeOf[] = {0, 1, 3, 4, 5, 6};

  std::string go =
      "package main\n\n"
      "import (\n\t\"fmt\"\n\t\"unsafe\"\n)\n\n"
      "type point struct {\n\tx int32\n\ty int32\n}\n\n"
      "type point_t = point\n\n"
      "type nest struct {\n\ta   byte\n\tp   point\n\tpts [3]point\n\tarr [4]int16\n}\n\n"
      "func main() {\n";
  std::string c = "#include <stdio.h>\n";
  std::string cMain = "int main(void) {\n";
  for (size_t i = 0; i < functions.size(); ++i) {
    ExprResult r = transpileToExpr(nodes[nodeOf[i]], f.p, false);
    ASSERT_FALSE(r.err) << functions[i] << ": " << r.err.Text();
    go += "\tfmt.Println(" + GoText(r.expr) + ")\n";
    c += "unsigned long " + functions[i] + "(void);\n";
    cMain += "  printf(\"%lu\\n\", " + functions[i] + "());\n";
  }
  go += "}\n";
  c += cMain + "  return 0;\n}\n";

  tests::gosupport::GoModule module;
  module.Write("offsets/main.go", go);
  module.Write("main.c", c);
  ASSERT_FALSE(module.Error()) << module.Error().Text();

  base::ProcessResult clang =
      base::Run({ZOLV_CLANG, "-w", "-o", module.Path() + "/offsets.bin", module.Path() + "/main.c", f.path});
  ASSERT_FALSE(clang.err) << clang.stderr_text;
  base::ProcessResult cRun = base::Run({module.Path() + "/offsets.bin"});
  ASSERT_FALSE(cRun.err) << cRun.err.Text();
  // p.y, arr[2] and pts[1].y lie past their first member's offset.
  EXPECT_EQ(cRun.stdout_text, "4\n4\n4\n8\n40\n24\n");

  base::ProcessResult goRun = module.Go({"run", "./offsets"});
  ASSERT_FALSE(goRun.err) << goRun.err.Text() << "\n" << goRun.stdout_text << "\n" << go;
  EXPECT_EQ(goRun.stdout_text, cRun.stdout_text) << go;

  base::ProcessResult vetted = module.Go({"vet", "./offsets"});
  EXPECT_FALSE(vetted.err) << vetted.stdout_text;
}

}  // namespace
}  // namespace zolv::transpiler
