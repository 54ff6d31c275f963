// The enumerations of testdata/enums/enums.c checked with the Go toolchain:
// a C program prints every enumerator, a Go program built from the
// translated declarations prints the same, and the outputs must be equal.
// Fails (never skips) when go or clang is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/process.h"
#include "tests/gosupport/go_module.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/enums_test_rows.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

using testing::Fixture;
using testing::GoText;
using testing::NodesOf;

// Both programs are built in one loop, so line n of either output belongs to the same enumerator
// and the two texts can be compared whole.
TEST(EnumOracle, TranslatedEnumeratorsHoldTheValuesOfC) {
  Fixture f("enums", "enums.c");
  ASSERT_EQ(f.error, "");
  // The shifts, complements and references among the enumerator values are translated through
  // these rows, so they go in before the loop.
  testing::OperatorRows rows(f.p);

  std::string go = "package main\n\nimport \"fmt\"\n\n";
  // print.c is written into the module's directory, where a relative fixture path would not
  // resolve.
  std::string c = "#include <stdio.h>\n#include \"" + std::filesystem::absolute(f.path).string() +
                  "\"\n\nint main(void) {\n";
  std::string printed = "func main() {\n";
  for (ast::EnumDecl* decl : NodesOf<ast::EnumDecl>(f.unit)) {
    std::vector<ast::EnumConstantDecl*> enumerators = NodesOf<ast::EnumConstantDecl>(decl);
    DeclResult r = transpileEnumDecl(*decl, f.p);
    ASSERT_FALSE(r.err) << decl->Name;
    go += GoText(r.value);
    for (ast::EnumConstantDecl* enumerator : enumerators) {
      c += "  printf(\"%d\\n\", " + enumerator->Name + ");\n";
      // C prints the enumerator under its own name, Go under the name NewIdent gives it: an
      // enumerator called type is printed as type_zolv_postfix.
      printed += "\tfmt.Println(" + util::NewIdent(f.p.Arena(), enumerator->Name)->Name + ")\n";
    }
  }
  go += printed + "}\n";
  c += "  return 0;\n}\n";
  EXPECT_TRUE(f.p.Messages().empty());

  tests::gosupport::GoModule module;
  module.Write("enums/main.go", go);
  module.Write("print.c", c);
  ASSERT_FALSE(module.Error()) << module.Error().Text();

  base::ProcessResult clang =
      base::Run({ZOLV_CLANG, "-w", "-o", module.Path() + "/print", module.Path() + "/print.c"});
  ASSERT_FALSE(clang.err) << clang.stderr_text;
  base::ProcessResult fromC = base::Run({module.Path() + "/print"});
  ASSERT_FALSE(fromC.err) << fromC.err.Text();
  // Two programs that print nothing would agree too, so the number of lines is pinned. An
  // enumerator added to enums.c must be counted here.
  ASSERT_EQ(std::count(fromC.stdout_text.begin(), fromC.stdout_text.end(), '\n'), 29) << fromC.stdout_text;

  base::ProcessResult fromGo = module.Go({"run", "./enums"});
  ASSERT_FALSE(fromGo.err) << fromGo.err.Text() << "\n" << fromGo.stdout_text << "\n" << go;
  EXPECT_EQ(fromGo.stdout_text, fromC.stdout_text) << go;

  // Vet runs on the same source after its output has been compared, and a complaint fails the test
  // even when the values agree.
  base::ProcessResult vetted = module.Go({"vet", "./enums"});
  EXPECT_FALSE(vetted.err) << vetted.stdout_text;
}

}  // namespace
}  // namespace zolv::transpiler
