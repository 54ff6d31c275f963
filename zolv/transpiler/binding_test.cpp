#include "zolv/transpiler/binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zolv/preprocessor/preprocessor.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/transpiler/transpiler.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

using testing::GoText;

const std::string kMath = "/usr/include/math.h";
const std::string kMathCalls = "/usr/include/x86_64-linux-gnu/bits/mathcalls.h";

// A Program whose include list has /p/main.c including math.h, which
// includes bits/mathcalls.h, and the user header /p/lib.h.
program::Program programWithIncludes() {
  program::Program p = program::NewProgram();
  auto [pp, err] = preprocessor::buildFilePP("# 1 \"/p/main.c\"\n", {"/p/main.c", "/p/lib.h"},
                                             {"/p/main.c", kMath, kMathCalls, "/p/lib.h"},
                                             {". " + kMath, ".. " + kMathCalls, ". /p/lib.h"}, "/p");
  EXPECT_FALSE(err) << err.Text();
  p.PreprocessorFile = pp;
  return p;
}

program::DefinitionFunction outside(std::string name, std::string returnType, std::vector<std::string> args,
                                    std::string includeFile = kMathCalls) {
  program::DefinitionFunction d;
  d.Name = std::move(name);
  d.ReturnType = std::move(returnType);
  d.ArgumentTypes = std::move(args);
  d.IncludeFile = std::move(includeFile);
  return d;
}

void addCalled(program::Program& p, program::DefinitionFunction d) {
  const std::string name = d.Name;
  p.AddFunctionDefinition(std::move(d));
  p.SetCalled(name);
}

TEST(BindFunction, Wrappers) {
  struct Case {
    program::DefinitionFunction d;
    std::string want;
  };
  const std::vector<Case> cases = {
      {outside("sqrt", "double", {"double"}),
       "package main\n"
       "// sqrt - add c-binding for implemention function\n"
       "func sqrt(arg0 float64) float64 {\n"
       "\treturn float64(C.sqrt(C.double(arg0)))\n"
       "}\n"},
      // The guard keeps a nil argument from being indexed; the copy keeps
      // its NUL, and NULL stays nil.
      {outside("dup", "char *", {"const char *"}),
       "package main\n"
       "// dup - add c-binding for implemention function\n"
       "func dup(arg0 []byte) []byte {\n"
       "\tif arg0 == nil {\n\t\treturn []byte{}\n\t}\n"
       "\tif zolvCResult := C.dup((*C.char)(unsafe.Pointer(&arg0[0]))); zolvCResult == nil {\n"
       "\t\treturn nil\n"
       "\t} else {\n"
       "\t\treturn []byte(C.GoString(zolvCResult) + \"\\x00\")\n"
       "\t}\n"
       "}\n"},
      {outside("reset", "void", {"int", "void"}),
       "package main\n"
       "// reset - add c-binding for implemention function\n"
       "func reset(arg0 int32) {\n"
       "\tC.reset(C.int(arg0))\n"
       "}\n"},
      {outside("noargs", "", {}),
       "package main\n"
       "// noargs - add c-binding for implemention function\n"
       "func noargs() {\n"
       "\tC.noargs()\n"
       "}\n"},
  };
  for (const Case& c : cases) {
    program::Program p = programWithIncludes();
    auto [code, err] = getBindFunction(p, c.d);
    ASSERT_FALSE(err) << c.d.Name << ": " << err.Text();
    EXPECT_EQ(code, c.want) << c.d.Name;
  }
}

TEST(BindFunction, Failures) {
  struct Case {
    program::DefinitionFunction d;
    std::string wantPrefix;
  };
  const std::vector<Case> cases = {
      // cgo refuses a call of a variadic C function, with or without fixed
      // parameters, for the whole file.
      {outside("f", "int", {"..."}), "cannot generate argument binding function `f`: cgo cannot call a variadic C function"},
      {outside("logf", "int", {"const char *", "..."}),
       "cannot generate argument binding function `logf`: cgo cannot call a variadic C function"},
      {outside("g", "int", {"no_such_type_t"}), "cannot generate argument binding function `g`: "},
      {outside("h", "no_such_type_t", {"int"}), "cannot generate return type binding function `h`: "},
      {outside("type", "int", {"int"}), "cannot generate binding function \"type\": the name is not a Go identifier"},
      {outside("x() {}\nfunc y", "int", {"int"}),
       "cannot generate binding function \"x() {}\\nfunc y\": the name is not a Go identifier"},
      // pthread_create's start routine and pthread_join's void ** have no
      // cgo form that is Go source.
      {outside("start", "int", {"void *(*)(void *)"}),
       "cannot generate binding function `start`: its parameter or result types have no cgo form: "},
      {outside("join", "int", {"void **"}),
       "cannot generate binding function `join`: its parameter or result types have no cgo form: "},
  };
  for (const Case& c : cases) {
    program::Program p = programWithIncludes();
    auto [code, err] = getBindFunction(p, c.d);
    ASSERT_TRUE(err) << c.d.Name << " gave " << code;
    EXPECT_EQ(err.Text().substr(0, c.wantPrefix.size()), c.wantPrefix) << err.Text();
  }
}

TEST(ResolveCgoType, Conversions) {
  struct Case {
    std::string goType;
    std::string want;
    bool importsUnsafe;
  };
  const std::vector<Case> cases = {
      {"int32", "C.int(x)", false},
      {" float64 ", "C.double(x)", false},
      {"uint32", "C.ulong(x)", false},
      {"noarch.Tm", "C.struct_tm(x)", false},
      {"...int32", "C.int(x[0])", false},
      {"[]byte", "(*C.char)(unsafe.Pointer(&x[0]))", true},
      {"[]float64", "(*C.double)(unsafe.Pointer(&x[0]))", true},
      {"[]point", "(*C.struct_point)(unsafe.Pointer(&x[0]))", true},
      {"[]other", "(*C.other)(unsafe.Pointer(&x[0]))", true},
      {"[][]byte", "unsafe.Pointer(&x)", true},
      {"*noarch.File", "(*C.FILE)(unsafe.Pointer(&x))", true},
      {"interface{}", "unsafe.Pointer(&x)", true},
      {"float32", "C.float32(x)", false},
  };
  for (const Case& c : cases) {
    program::Program p = program::NewProgram();
    p.Structs["point"] = std::make_shared<program::Struct>();
    auto [expr, err] = ResolveCgoType(p, c.goType, util::RawIdent(p.Arena(), "x"));
    EXPECT_FALSE(err);
    EXPECT_EQ(GoText(expr), c.want) << c.goType;
    const bool unsafe = !p.Imports().empty() && p.Imports().front() == "\"unsafe\"";
    EXPECT_EQ(unsafe, c.importsUnsafe) << c.goType;
  }
}

TEST(Binding, NothingToBind) {
  program::Program p = programWithIncludes();
  // Called but defined in the user's source, and outside but never called.
  program::DefinitionFunction own = outside("own", "int", {"int"}, "/p/main.c");
  addCalled(p, own);
  p.SetHaveBody("own");
  p.AddFunctionDefinition(outside("sqrt", "double", {"double"}));
  const Binding binding = generateBinding(p, {"-I/opt/x", "-lm"});
  EXPECT_EQ(binding.bindHeader, "");
  EXPECT_EQ(binding.bindCode, "");
}

TEST(Binding, PreambleAndWrappersInNameOrder) {
  program::Program p = programWithIncludes();
  addCalled(p, outside("sqrt", "double", {"double"}));
  addCalled(p, outside("cos", "double", {"double"}));
  addCalled(p, outside("broken", "int", {"..."}, "/p/lib.h"));
  addCalled(p, outside("apply", "int", {"int"}, "/p/lib.h"));
  const Binding binding = generateBinding(p, {"-I/opt/x", "-DNDEBUG", "-lm", "-I/opt/x", "-L/opt/x/lib", "-lm"});
  // One include for math.h although two functions come from it, none for
  // the header below "bits"; the user header too, since its function has no
  // body.
  EXPECT_EQ(binding.bindHeader,
            "// #cgo CFLAGS : -I/opt/x \n"
            "// #cgo LDFLAGS : -L/opt/x/lib -lm \n"
            "// #include </p/lib.h>\n"
            "// #include </usr/include/math.h>\n"
            "import \"C\"\n\n");
  EXPECT_EQ(binding.bindCode,
            "\n// apply - add c-binding for implemention function\nfunc apply(arg0 int32) int32 {\n"
            "\treturn int32(C.apply(C.int(arg0)))\n}\n\n"
            "// Warning cannot generate argument binding function `broken`: cgo cannot call a variadic C function\n"
            "\n// cos - add c-binding for implemention function\nfunc cos(arg0 float64) float64 {\n"
            "\treturn float64(C.cos(C.double(arg0)))\n}\n\n"
            "\n// sqrt - add c-binding for implemention function\nfunc sqrt(arg0 float64) float64 {\n"
            "\treturn float64(C.sqrt(C.double(arg0)))\n}\n\n");
}

// Flags and header names come from the command line and from file names.
// They stand in `//` lines of the preamble, so a line end would put the rest
// of them into Go (or into the C preamble); they are left out, and the
// warning quotes them on one line.
TEST(Binding, InputThatCannotStandInThePreamble) {
  program::Program p = programWithIncludes();
  addCalled(p, outside("sqrt", "double", {"double"}));
  addCalled(p, outside("evil", "int", {"int"}, "/p/x>\nfunc init() { panic(1) }\n//.h"));
  addCalled(p, outside("cr", "int", {"int"}, "/p/y\r#define sqrt 0\r.h"));
  const Binding binding = generateBinding(
      p, {"-I/opt/x\nfunc init() { panic(1) }", "-L/opt\r#define X", "-l\xff", "-I/opt/*/", "-I/opt/my dir",
          "-I/opt/it's", "-I/opt/a\\b", "-lm"});
  EXPECT_EQ(binding.bindHeader,
            "// #cgo CFLAGS : '-I/opt/a\\\\b' '-I/opt/it\\'s' '-I/opt/my dir' -I/opt/*/ \n"
            "// #cgo LDFLAGS : -lm \n"
            "// #include </usr/include/math.h>\n"
            "import \"C\"\n\n");
  const std::string code = binding.bindCode;
  EXPECT_EQ(code.substr(0, code.find("\n// cr - ")),
            "// Warning cannot pass the clang flag \"-I/opt/x\\nfunc init() { panic(1) }\" to cgo: it cannot stand in "
            "a comment line\n"
            "// Warning cannot pass the clang flag \"-L/opt\\r#define X\" to cgo: it cannot stand in a comment line\n"
            "// Warning cannot pass the clang flag \"-l\\xff\" to cgo: it cannot stand in a comment line\n"
            "// Warning cannot include the header \"/p/x>\\nfunc init() { panic(1) }\\n//.h\" in the cgo preamble\n"
            "// Warning cannot include the header \"/p/y\\r#define sqrt 0\\r.h\" in the cgo preamble\n");
  // Every line outside the wrappers' bodies is a comment or Go code of ours.
  EXPECT_EQ(code.find("\nfunc init"), std::string::npos);
  EXPECT_EQ(code.find('\r'), std::string::npos);
}

// The wrappers and the preamble in the output file, with the import of
// "unsafe" they record among the imports.
TEST(Binding, InTheOutputFile) {
  program::Program p = programWithIncludes();
  addCalled(p, outside("getenv", "char *", {"const char *"}, "/usr/include/stdlib.h"));
  auto nothing = [](ast::Node*, program::Program&) { return DeclResult{}; };
  p.Settings.ClangFlags = {"-lm"};
  auto [text, err] = TranspileAST(p, nullptr, nothing);
  ASSERT_FALSE(err) << err.Text();
  const size_t package = text.find("package main\n");
  ASSERT_NE(package, std::string::npos) << text;
  // The preamble follows the package clause line directly; gofmt takes
  // out the blank lines the insertion leaves.
  EXPECT_EQ(text.substr(package, text.find("import \"C\"") - package),
            "package main\n"
            "// #cgo LDFLAGS : -lm \n"
            "// #include </usr/include/stdlib.h>\n")
      << text;
  const size_t importC = text.find("import \"C\"\n");
  const size_t importUnsafe = text.find("import \"unsafe\"\n");
  const size_t wrapper = text.find("// getenv - add c-binding for implemention function\nfunc getenv(arg0 []byte) []byte {");
  EXPECT_LT(importC, importUnsafe) << text;
  EXPECT_LT(importUnsafe, wrapper) << text;
  EXPECT_NE(wrapper, std::string::npos) << text;
}

}  // namespace
}  // namespace zolv::transpiler
