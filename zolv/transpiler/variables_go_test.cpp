// The zero values of C arrays checked with the Go toolchain: for a table
// of array types, a Go program declares one variable per type with the
// translated zero value, stores into the last element of every dimension
// and prints each dimension's length; a C program built by clang stores the
// same and prints the lengths from sizeof. The outputs must be equal, and
// the Go program must pass go vet. Fails (never skips) when go or clang is
// missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/process.h"
#include "tests/gosupport/go_module.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/transpiler/variables.h"

namespace zolv::transpiler {
namespace {

using testing::GoText;

struct ArrayCase {
  std::string element;  // the C element type
  std::vector<int> sizes;
};

std::string dimensions(const std::vector<int>& sizes) {
  std::string text;
  for (int size : sizes) text += "[" + std::to_string(size) + "]";
  return text;
}

// v[last][last]..., the last element of every dimension down to `depth`.
std::string lastElement(const std::string& name, const std::vector<int>& sizes, size_t depth) {
  std::string text = name;
  for (size_t i = 0; i < depth; ++i) text += "[" + std::to_string(sizes[i] - 1) + "]";
  return text;
}

TEST(ArrayZeroValueOracle, EveryDimensionHasItsCLength) {
  const std::vector<ArrayCase> cases = {
      {"int", {4}},
      {"char", {16}},
      {"double", {3, 4}},
      {"unsigned char", {2, 3, 4}},
      {"long long", {1, 2}},
      {"int *", {3}},
      {"char *", {2, 2}},
      {"struct point", {2, 3}},
  };
  program::Program p = program::NewProgram();
  p.Structs["struct point"] = std::make_shared<program::Struct>();

  std::string goSource = "package main\n\nimport \"fmt\"\n\ntype point struct{ x, y int32 }\n\nfunc main() {\n";
  std::string cSource = "#include <stdio.h>\n\nstruct point { int x, y; };\n\nint main(void) {\n";
  for (size_t i = 0; i < cases.size(); ++i) {
    const ArrayCase& c = cases[i];
    const std::string name = "v" + std::to_string(i);
    ExprResult zero = zeroValue(c.element + " " + dimensions(c.sizes), p);
    ASSERT_NE(zero.expr, nullptr) << c.element;
    goSource += "\t" + name + " := " + GoText(zero.expr) + "\n";
    cSource += "  " + c.element + " " + name + dimensions(c.sizes) + ";\n";
    // A store into the last element reads it back first, so both
    // languages write a value of the element's own type.
    const std::string last = lastElement(name, c.sizes, c.sizes.size());
    goSource += "\t{\n\t\tvalue := " + last + "\n\t\t" + last + " = value\n\t}\n";
    cSource += "  " + last + " = " + last + ";\n";
    std::string goLengths = "\tfmt.Println(\"" + name + "\"";
    std::string cFormat = name;
    std::string cLengths;
    for (size_t depth = 0; depth < c.sizes.size(); ++depth) {
      const std::string row = lastElement(name, c.sizes, depth);
      goLengths += ", len(" + row + ")";
      cFormat += " %zu";
      cLengths += ", sizeof " + row + " / sizeof " + row + "[0]";
    }
    goSource += goLengths + ")\n";
    cSource += "  printf(\"" + cFormat + "\\n\"" + cLengths + ");\n";
  }
  goSource += "}\n";
  cSource += "  return 0;\n}\n";
  EXPECT_EQ(p.Messages(), std::vector<std::string>{});

  tests::gosupport::GoModule module;
  module.Write("arrays/main.go", goSource);
  module.Write("c/arrays.c", cSource);
  ASSERT_FALSE(module.Error()) << module.Error().Text();

  base::ProcessResult clang =
      base::Run({ZOLV_CLANG, "-w", "-o", module.Path() + "/c/arrays.bin", module.Path() + "/c/arrays.c"});
  ASSERT_FALSE(clang.err) << clang.stderr_text << "\n" << cSource;
  base::ProcessResult c = base::Run({module.Path() + "/c/arrays.bin"});
  ASSERT_FALSE(c.err) << c.err.Text();
  ASSERT_EQ(c.stdout_text.substr(0, 6), "v0 4\nv") << c.stdout_text;

  base::ProcessResult vetted = module.Go({"vet", "./arrays"});
  EXPECT_FALSE(vetted.err) << vetted.stdout_text << "\n" << goSource;
  base::ProcessResult go = module.Go({"run", "./arrays"});
  ASSERT_FALSE(go.err) << go.err.Text() << "\n" << go.stdout_text << "\n" << goSource;
  EXPECT_EQ(go.stdout_text, c.stdout_text) << goSource;
}

}  // namespace
}  // namespace zolv::transpiler
