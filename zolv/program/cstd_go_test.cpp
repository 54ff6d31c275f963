// The snippets and the table names, checked with Debian's Go toolchain and
// against the C library:
//   - every snippet, alone with what GetCstdFunction brings along, passes
//     `go vet` against the stand-in packages of tests/gosupport;
//   - the names the tables write into the output exist in the stand-ins
//     with the types the translation gives them;
//   - all snippets, driven by testdata/cstd/driver.go, print what
//     testdata/cstd/driver.c prints from the C library.
// The Go builds run in a temporary module whose path is the configured
// module path, so the configured import paths resolve without a network.
// These tests fail (never skip) when go or clang is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/process.h"
#include "base/tempdir.h"
#include "tests/gosupport/go_module.h"
#include "zolv/program/cstd.h"
#include "zolv/program/library_tables.h"
#include "zolv/program/program.h"
#include "zolv/types/resolve.h"
#include "zolv/util/type_text.h"
#include "zolv/version/settings.h"

namespace zolv::program {
namespace {

namespace fs = std::filesystem;

std::string nameOf(const stdFunction& snippet) { return zolv::util::ParseFunction(snippet.cFunc).funcname; }

// The Go function type a call of a table row hands its arguments to: the Go
// type of each C argument type, "..." as ...interface{}, and the result's.
std::string goFunctionType(Program& p, const DefinitionFunction& row) {
  std::string text = "func(";
  for (size_t i = 0; i < row.ArgumentTypes.size(); i++) {
    if (i > 0) text += ", ";
    const std::string& type = row.ArgumentTypes[i];
    text += type == "..." ? "...interface{}" : types::ResolveType(p, type).value;
  }
  const std::string result = types::ResolveType(p, row.ReturnType).value;
  return text + ")" + (result.empty() ? "" : " " + result);
}

using tests::gosupport::GoModule;

// "import (...)" of a Program's recorded imports; "" when there is none.
std::string importDeclaration(const std::vector<std::string>& imports) {
  if (imports.empty()) return "";
  std::string text = "import (\n";
  for (const std::string& path : imports) text += "\t" + path + "\n";
  return text + ")\n";
}

TEST(SnippetsCompile, EachSnippetAloneWithWhatItBrings) {
  GoModule module;
  ASSERT_FALSE(module.Error()) << module.Error().Text();
  const std::vector<stdFunction>& snippets = std();
  for (size_t i = 0; i < snippets.size(); i++) {
    const std::string name = nameOf(snippets[i]);
    Program p = NewProgram();
    p.loadFunctionDefinitions();
    p.SetCalled(name);
    const std::string text = p.GetCstdFunction();
    ASSERT_NE(text, "") << name;
    const std::string source = "package main\n\n" + importDeclaration(p.Imports()) + text +
                               "\nfunc main() { _ = " + name + " }\n";
    module.Write("snippets/s" + std::to_string(i) + "/main.go", source);
  }
  ASSERT_FALSE(module.Error()) << module.Error().Text();
  const base::ProcessResult vet = module.Go({"vet", "./..."});
  EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text;
}

// The Go names the tables write, in the form the translation uses them.
TEST(SnippetsCompile, TableNamesExistInTheStandIns) {
  Program p = NewProgram();
  {
    // The include list decides which rows load; this Program reads none.
    auto [pp, err] = zolv::preprocessor::buildFilePP("# 1 \"/p/m.c\"\n", {"/p/m.c"},
                                                     {"/p/m.c", "/usr/include/math.h", "/usr/include/stdio.h", "/usr/include/unistd.h"},
                                                     {}, "/p");
    ASSERT_FALSE(err) << err.Text();
    p.PreprocessorFile = pp;
  }
  std::string body;
  for (const auto& [c, go] : DefinitionVariable()) body += "\t_ = " + p.ImportType(go) + " // " + c + "\n";
  std::set<std::string> goTypes;
  for (const auto& [c, go] : DefinitionType()) {
    if (go.find('.') != std::string::npos) goTypes.insert(p.ImportType(go));
  }
  for (const std::string& type : goTypes) body += "\tvar _ " + type + "\n";
  // The field names of the struct tm twin.
  const auto tm = p.GetStruct("zolv_struct tm");
  ASSERT_NE(tm, nullptr);
  body += "\tvar tm " + p.ImportType(tm->Name) + "\n";
  for (const auto& [c, go] : tm->Fields) body += "\t_ = tm." + std::get<std::string>(go) + "\n";
  // ldexp's exponent arrives as a C int, a Go int32; unistd.h's exit passes
  // its status on as a Go int.
  const std::string ldexp = p.ImportType(p.GetFunctionDefinition("ldexp")->Substitution);
  const std::string exit = p.ImportType(p.GetFunctionDefinition("exit")->Substitution);
  body += "\tvar exponent int32 = 3\n\t_ = " + ldexp + "(1.5, exponent)\n";
  body += "\tvar _ func(int) = " + exit + "\n";
  // The output functions the stand-in implements, with the types calls give
  // their arguments.
  for (const char* name : {"printf", "fprintf", "puts", "putchar"}) {
    const std::optional<DefinitionFunction> row = p.GetFunctionDefinition(name);
    ASSERT_TRUE(row.has_value()) << name;
    body += "\tvar _ " + goFunctionType(p, *row) + " = " + p.ImportType(row->Substitution) + "\n";
  }

  GoModule module;
  module.Write("names/main.go", "package main\n\n" + importDeclaration(p.Imports()) + "\nfunc main() {\n" + body + "}\n");
  ASSERT_FALSE(module.Error()) << module.Error().Text();
  const base::ProcessResult vet = module.Go({"vet", "./..."});
  EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The float functions for which neither glibc nor Go promises correct
// rounding: their results may differ by one unit in the last place.
const std::set<std::string>& oneUlpFunctions() {
  static const std::set<std::string> names = {"cbrtf", "sinhf", "coshf",  "tanhf",  "hypotf", "expf",
                                              "erff",  "erfcf", "log2f", "log1pf", "expm1f", "exp2f"};
  return names;
}

// Whether two lines "NAME ARGS = RESULT" of a float function agree within
// one unit in the last place.
bool withinOneUlp(const std::string& goLine, const std::string& cLine) {
  const size_t space = goLine.find(' ');
  if (space == std::string::npos || !oneUlpFunctions().contains(goLine.substr(0, space))) return false;
  const size_t goEquals = goLine.rfind(" = ");
  const size_t cEquals = cLine.rfind(" = ");
  if (goEquals == std::string::npos || goLine.substr(0, goEquals) != cLine.substr(0, cEquals)) return false;
  const std::string a = goLine.substr(goEquals + 3);
  const std::string b = cLine.substr(cEquals + 3);
  if (a.size() != 8 || b.size() != 8) return false;
  const long long x = std::strtoll(a.c_str(), nullptr, 16);
  const long long y = std::strtoll(b.c_str(), nullptr, 16);
  // Same sign bit, neighbouring bit patterns.
  return ((x ^ y) & 0x80000000LL) == 0 && std::llabs(x - y) <= 1;
}

class SnippetBehaviour : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = new GoModule();
    ASSERT_FALSE(module_->Error()) << module_->Error().Text();

    Program p = NewProgram();
    p.loadFunctionDefinitions();
    for (const stdFunction& snippet : std()) p.SetCalled(nameOf(snippet));
    const std::string text = p.GetCstdFunction();
    module_->Write("cstdcheck/snippets.go", "package main\n\n" + importDeclaration(p.Imports()) + text);
    auto [driver, readErr] = base::ReadFile("testdata/cstd/driver.go");
    ASSERT_FALSE(readErr) << readErr.Text();
    module_->Write("cstdcheck/driver.go", driver);
    ASSERT_FALSE(module_->Error()) << module_->Error().Text();

    goDriver_ = module_->Path() + "/godriver";
    const base::ProcessResult build = module_->Go({"build", "-o", goDriver_, "./cstdcheck"});
    ASSERT_FALSE(build.err) << build.err.Text() << "\n" << build.stdout_text;

    // The C library's assertion message names the program: a.out.
    cDriver_ = module_->Path() + "/c/a.out";
    fs::create_directories(module_->Path() + "/c");
    const base::ProcessResult clang =
        base::Run({"clang", "-O0", "testdata/cstd/driver.c", "-o", cDriver_, "-lm"}, base::StderrMode::Merge);
    ASSERT_FALSE(clang.err) << clang.err.Text() << "\n" << clang.stdout_text;
    ready_ = true;
  }
  static void TearDownTestSuite() {
    delete module_;
    module_ = nullptr;
  }

  static GoModule* module_;
  static bool ready_;  // both drivers are built
  static std::string goDriver_;
  static std::string cDriver_;
};

GoModule* SnippetBehaviour::module_ = nullptr;
bool SnippetBehaviour::ready_ = false;
std::string SnippetBehaviour::goDriver_;
std::string SnippetBehaviour::cDriver_;

TEST_F(SnippetBehaviour, AgreesWithTheCLibrary) {
  ASSERT_TRUE(ready_);
  const base::ProcessResult go = base::Run({goDriver_});
  ASSERT_FALSE(go.err) << go.err.Text() << "\n" << go.stderr_text;
  const base::ProcessResult c = base::Run({cDriver_});
  ASSERT_FALSE(c.err) << c.err.Text() << "\n" << c.stderr_text;

  const std::vector<std::string> goLines = linesOf(go.stdout_text);
  const std::vector<std::string> cLines = linesOf(c.stdout_text);
  ASSERT_EQ(goLines.size(), cLines.size());
  int differences = 0;
  for (size_t i = 0; i < goLines.size() && differences < 20; i++) {
    if (goLines[i] == cLines[i] || withinOneUlp(goLines[i], cLines[i])) continue;
    ADD_FAILURE() << "line " << i + 1 << "\n  Go: " << goLines[i] << "\n  C:  " << cLines[i];
    differences++;
  }
  // Lines of each kind of check, so that a driver that prints nothing of
  // one kind is noticed.
  std::set<std::string> functions;
  for (const std::string& line : goLines) functions.insert(line.substr(0, line.find(' ')));
  for (const stdFunction& snippet : std()) {
    const std::string name = nameOf(snippet);
    if (name.find("assert_fail") != std::string::npos) continue;  // below
    if (name == "memcpy" || name == "realloc") continue;           // checked by content
    EXPECT_TRUE(functions.contains(name)) << name << " is never called";
  }
  EXPECT_TRUE(functions.contains("memcpy") && functions.contains("realloc"));
}

TEST_F(SnippetBehaviour, AssertionFailure) {
  ASSERT_TRUE(ready_);
  const std::string message = "a.out: a.c:3: main: Assertion `c > 0' failed.\n";
  const base::ProcessResult c = base::Run({cDriver_, "assert"});
  EXPECT_EQ(c.stderr_text, message);
  EXPECT_TRUE(c.err.Text().starts_with("signal: aborted")) << c.err.Text();

  for (const char* name : {"__assert_fail", "__inline_assert_fail", "__builtin_assert_fail"}) {
    const base::ProcessResult go = base::Run({goDriver_, "assert", name});
    EXPECT_EQ(go.stderr_text, message) << name;
    EXPECT_EQ(go.stdout_text, "") << name;
    EXPECT_EQ(go.exit_code, 134) << name;
  }
}

}  // namespace
}  // namespace zolv::program
