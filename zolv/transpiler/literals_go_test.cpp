// The string literals of testdata/stmts/string_table.c checked with the Go
// toolchain: the C program prints the bytes or elements of each literal of
// its table (through sizeof), a Go program built from the translated
// expressions prints the same of each, and the two outputs must be equal.
// Fails (never skips) when go or clang is missing.
#include <gtest/gtest.h>

#include <algorithm>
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

// The literals that initialise main's variables, in source order.
std::vector<ast::StringLiteral*> tableOf(Fixture& f) {
  std::vector<ast::StringLiteral*> table;
  for (ast::VarDecl* var : NodesOf<ast::VarDecl>(f.Find<ast::FunctionDecl>("main"))) {
    for (ast::Node* child : var->ChildNodes) {
      if (auto* literal = ast::As<ast::StringLiteral>(child)) table.push_back(literal);
    }
  }
  return table;
}

TEST(StringLiteralOracle, TranslatedLiteralsHoldTheBytesAndElementsOfC) {
  Fixture f("stmts", "string_table.c");
  ASSERT_EQ(f.error, "");
  const std::vector<ast::StringLiteral*> table = tableOf(f);
  ASSERT_EQ(table.size(), 12u);

  std::string source =
      "package main\n\n"
      "import \"fmt\"\n\n"
      "func bytes(s []byte) {\n\tfor _, b := range s {\n\t\tfmt.Printf(\" %d\", b)\n\t}\n\tfmt.Println()\n}\n\n"
      "func elements(s []rune) {\n\tfor _, r := range s {\n\t\tfmt.Printf(\" %d\", r)\n\t}\n\tfmt.Println()\n}\n\n"
      "func main() {\n";
  for (ast::StringLiteral* literal : table) {
    ExprResult r = transpileToExpr(literal, f.p, false);
    ASSERT_FALSE(r.err) << literal->Value << ": " << r.err.Text();
    ASSERT_NE(r.expr, nullptr) << literal->Value;
    ASSERT_TRUE(r.exprType == "const char *" || r.exprType == "const wchar_t *") << r.exprType;
    source += std::string("\t") + (r.exprType == "const char *" ? "bytes" : "elements") + "(" + GoText(r.expr) + ")\n";
  }
  source += "}\n";
  EXPECT_TRUE(f.p.Messages().empty());

  tests::gosupport::GoModule module;
  module.Write("strings/main.go", source);
  ASSERT_FALSE(module.Error()) << module.Error().Text();

  base::ProcessResult clang = base::Run({ZOLV_CLANG, "-w", "-o", module.Path() + "/table", f.path});
  ASSERT_FALSE(clang.err) << clang.stderr_text;
  base::ProcessResult c = base::Run({module.Path() + "/table"});
  ASSERT_FALSE(c.err) << c.err.Text();
  ASSERT_EQ(std::count(c.stdout_text.begin(), c.stdout_text.end(), '\n'), 12) << c.stdout_text;

  base::ProcessResult go = module.Go({"run", "./strings"});
  ASSERT_FALSE(go.err) << go.err.Text() << "\n" << go.stdout_text << "\n" << source;
  EXPECT_EQ(go.stdout_text, c.stdout_text) << source;

  base::ProcessResult vetted = module.Go({"vet", "./strings"});
  EXPECT_FALSE(vetted.err) << vetted.stdout_text;
}

}  // namespace
}  // namespace zolv::transpiler
