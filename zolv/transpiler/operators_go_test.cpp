// Increments and decrements used as values, checked with the Go toolchain:
// the C program testdata/operators/increments.c prints x++, ++x, x-- and
// a[i]++ and the variables after them; a Go program built from the operand
// translations of the same nodes must print the same. Fails (never skips)
// when go or clang is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/process.h"
#include "tests/gosupport/go_module.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/operators_test_support.h"
#include "zolv/transpiler/test_support.h"

namespace zolv::transpiler {
namespace {

using testing::Fixture;
using testing::GoText;
using testing::LaterRows;
using testing::NodesOf;

TEST(OperandOracle, StepsUsedAsValuesGiveWhatCGives) {
  Fixture f("operators", "increments.c");
  ASSERT_EQ(f.error, "");
  LaterRows rows(f.p);
  std::vector<std::string> steps;  // x++, ++x, x--, a[i]++
  for (ast::UnaryOperator* step : NodesOf<ast::UnaryOperator>(f.Find<ast::FunctionDecl>("main"))) {
    ExprResult r = atomicOperation(step, f.p);
    ASSERT_FALSE(r.err) << r.err.Text();
    ASSERT_TRUE(r.preStmts.empty() && r.postStmts.empty());
    steps.push_back(GoText(r.expr));
  }
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_TRUE(f.p.Messages().empty());

  const std::string main =
      "package main\n\n"
      "import \"fmt\"\n\n"
      "func main() {\n"
      "x := int32(5)\n"
      "a := []int32{1, 2, 3}\n"
      "i := int32(1)\n"
      "fmt.Printf(\"%d\\n\", " +
      steps[0] +
      ")\n"
      "fmt.Printf(\"%d\\n\", x)\n"
      "fmt.Printf(\"%d\\n\", " +
      steps[1] +
      ")\n"
      "fmt.Printf(\"%d\\n\", " +
      steps[2] +
      ")\n"
      "fmt.Printf(\"%d\\n\", x)\n"
      "fmt.Printf(\"%d\\n\", " +
      steps[3] +
      ")\n"
      "fmt.Printf(\"%d %d %d\\n\", a[0], a[1], a[2])\n"
      "}\n";
  tests::gosupport::GoModule module;
  module.Write("steps/main.go", main);
  ASSERT_FALSE(module.Error()) << module.Error().Text();

  base::ProcessResult clang = base::Run({ZOLV_CLANG, "-w", "-o", module.Path() + "/increments", f.path});
  ASSERT_FALSE(clang.err) << clang.stderr_text;
  base::ProcessResult c = base::Run({module.Path() + "/increments"});
  ASSERT_FALSE(c.err) << c.err.Text();
  ASSERT_EQ(c.stdout_text, "5\n6\n7\n7\n6\n2\n1 3 3\n");

  base::ProcessResult vetted = module.Go({"vet", "./steps"});
  EXPECT_FALSE(vetted.err) << vetted.stdout_text << "\n" << main;
  base::ProcessResult go = module.Go({"run", "./steps"});
  ASSERT_FALSE(go.err) << go.err.Text() << "\n" << go.stdout_text << "\n" << main;
  EXPECT_EQ(go.stdout_text, c.stdout_text) << main;
}

}  // namespace
}  // namespace zolv::transpiler
