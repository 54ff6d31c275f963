// The cgo binding built and run by Debian's Go against real C: a small C
// library of our own (static, in folders with blanks in their names, reached
// through the -I, -L and -l flags) and the C library's math.h, whose sqrt is
// declared in a header below "bits". A Go driver calls the wrappers; its
// output must be what the C functions compute. Flags that would break out
// of the preamble comment are passed too: the build must still succeed and
// nothing of them may run. Fails (never skips) when go or clang is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/process.h"
#include "base/tempdir.h"
#include "tests/gosupport/go_module.h"
#include "zolv/preprocessor/preprocessor.h"
#include "zolv/transpiler/binding.h"
#include "zolv/transpiler/transpiler.h"

namespace zolv::transpiler {
namespace {

constexpr std::string_view kHeader = R"(double twice(double x);
int add(int a, int b);
void note(const char *text);
char *last_note(void);
char *upper(const char *text);
unsigned long length(const char *text);
char *lookup(const char *key);
int sum_all(int count, ...);
)";

constexpr std::string_view kLibrary = R"(#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include "calc.h"

static char saved[64];
double twice(double x) { return 2 * x; }
int add(int a, int b) { return a + b; }
void note(const char *text) { strncpy(saved, text, sizeof saved - 1); }
char *last_note(void) { return saved; }
char *upper(const char *text) {
  char *copy = strdup(text);
  for (char *c = copy; *c; c++) *c = (char)toupper((unsigned char)*c);
  return copy;
}
unsigned long length(const char *text) { return strlen(text); }
char *lookup(const char *key) { return key[0] == 'x' ? (char *)key : NULL; }
int sum_all(int count, ...) { return count; }
)";

// Calls every bound function. C strings come back with their NUL, so that
// upper's result can go back into C, and NULL comes back as nil.
constexpr std::string_view kDriver = R"(package main

import "fmt"

func main() {
	fmt.Println(sqrt(2), twice(1.25), add(2, 40))
	note([]byte("hello\x00"))
	fmt.Printf("%q\n", last_note())
	u := upper([]byte("mixed Case\x00"))
	fmt.Println(len(u), u[len(u)-1] == 0, length(u))
	fmt.Printf("%v %q\n", lookup([]byte("missing\x00")) == nil, lookup([]byte("x\x00")))
}
)";

base::ProcessResult mustRun(const std::vector<std::string>& argv) {
  base::ProcessResult run = base::Run(argv, base::StderrMode::Merge);
  EXPECT_FALSE(run.err) << argv[0] << ": " << run.err.Text() << "\n" << run.stdout_text;
  return run;
}

TEST(BindingGo, WrappersBuildAndCallRealC) {
  auto [dir, dirErr] = base::TempDir::Make("zolv-binding");
  ASSERT_FALSE(dirErr) << dirErr.Text();
  const std::string include = dir.Path() + "/my include";
  const std::string lib = dir.Path() + "/my lib";
  std::filesystem::create_directories(include);
  std::filesystem::create_directories(lib);
  ASSERT_FALSE(base::WriteFile(include + "/calc.h", kHeader));
  ASSERT_FALSE(base::WriteFile(lib + "/calc.c", kLibrary));
  mustRun({ZOLV_CLANG, "-c", "-O1", "-I" + include, lib + "/calc.c", "-o", lib + "/calc.o"});
  mustRun({ZOLV_AR, "rcs", lib + "/libcalc.a", lib + "/calc.o"});
  const std::string mainC = dir.Path() + "/main.c";
  ASSERT_FALSE(base::WriteFile(mainC, "#include <math.h>\n#include <calc.h>\nint main(void) { return 0; }\n"));

  const std::vector<std::string> clangFlags = {
      "-I" + include, "-L" + lib, "-lcalc", "-lm", "-DNDEBUG",
      // Would end the preamble comment and put Go code into the file.
      "-I/opt\nfunc init() { panic(\"injected\") }",
      // Would end the comment line for C: a #define in the preamble.
      "-L/opt\r#define twice(x) 0"};
  std::vector<std::string> inputs = {mainC};
  auto [pp, ppErr] = preprocessor::NewFilePP(inputs, {"-I" + include}, false);
  ASSERT_FALSE(ppErr) << ppErr.Text();

  program::Program p = program::NewProgram();
  p.PreprocessorFile = pp;
  std::string mathCalls;
  for (const preprocessor::IncludeHeader& header : pp.GetIncludeFiles()) {
    if (header.HeaderName.ends_with("/bits/mathcalls.h")) mathCalls = header.HeaderName;
  }
  ASSERT_NE(mathCalls, "");
  struct Declared {
    std::string name, returnType;
    std::vector<std::string> arguments;
    std::string file;
  };
  const std::vector<Declared> declared = {
      {"sqrt", "double", {"double"}, mathCalls},
      {"twice", "double", {"double"}, include + "/calc.h"},
      {"add", "int", {"int", "int"}, include + "/calc.h"},
      {"note", "void", {"const char *"}, include + "/calc.h"},
      {"last_note", "char *", {"void"}, include + "/calc.h"},
      {"upper", "char *", {"const char *"}, include + "/calc.h"},
      {"length", "unsigned long", {"const char *"}, include + "/calc.h"},
      {"lookup", "char *", {"const char *"}, include + "/calc.h"},
      {"sum_all", "int", {"int", "..."}, include + "/calc.h"},
  };
  for (const Declared& d : declared) {
    program::DefinitionFunction definition;
    definition.Name = d.name;
    definition.ReturnType = d.returnType;
    definition.ArgumentTypes = d.arguments;
    definition.IncludeFile = d.file;
    p.AddFunctionDefinition(definition);
    p.SetCalled(d.name);
  }

  auto nothing = [](ast::Node*, program::Program&) { return DeclResult{}; };
  p.Settings.ClangFlags = clangFlags;
  auto [text, err] = TranspileAST(p, nullptr, nothing);
  ASSERT_FALSE(err) << err.Text();
  EXPECT_NE(text.find("// #cgo CFLAGS : '-I" + include + "' \n"), std::string::npos) << text;
  EXPECT_NE(text.find("// #cgo LDFLAGS : '-L" + lib + "' -lcalc -lm \n"), std::string::npos) << text;
  EXPECT_NE(text.find("// #include </usr/include/math.h>\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("mathcalls.h>"), std::string::npos) << text;
  EXPECT_NE(text.find("// Warning cannot generate argument binding function `sum_all`: cgo cannot call a variadic C "
                      "function\n"),
            std::string::npos)
      << text;

  // The refused flags survive only inside one-line warnings.
  for (size_t at = text.find("injected"); at != std::string::npos; at = text.find("injected", at + 1)) {
    const size_t lineStart = text.rfind('\n', at) + 1;
    EXPECT_EQ(text.substr(lineStart, 11), "// Warning ") << text;
  }
  EXPECT_EQ(text.find("\r"), std::string::npos) << text;

  tests::gosupport::GoModule module;
  module.Write("binding/out.go", text);
  module.Write("binding/driver.go", kDriver);
  ASSERT_FALSE(module.Error()) << module.Error().Text();
  const base::ProcessResult vet = module.Go({"vet", "./binding"});
  EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text << "\n" << text;
  const base::ProcessResult run = module.Go({"run", "./binding"});
  ASSERT_FALSE(run.err) << run.err.Text() << "\n" << run.stdout_text << "\n" << text;
  EXPECT_EQ(run.stdout_text,
            "1.4142135623730951 2.5 42\n"
            "\"hello\\x00\"\n"
            "11 true 10\n"
            "true \"x\\x00\"\n");
}

}  // namespace
}  // namespace zolv::transpiler
