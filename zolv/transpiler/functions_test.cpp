// Function declarations from clang 14 dumps of testdata/decls, printed as Go.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/panic.h"
#include "golang/parser/parser.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/version/settings.h"

namespace zolv::transpiler {
namespace {

using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;

// Standard output while `f` runs.
template <class F>
std::string capturedStdout(F&& f) {
  // Swaps the buffer under std::cout, so output is caught without the translator knowing of it.
  std::ostringstream out;
  std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
  try {
    f();
  } catch (...) {
    // The old buffer must be back before the exception leaves: `out` dies during unwinding, and
    // std::cout would keep a pointer to its dead buffer.
    std::cout.rdbuf(saved);
    throw;
  }
  std::cout.rdbuf(saved);
  return out.str();
}

// Go text without its comment lines: the warnings and source comments
// that the body's statements carry.
std::string withoutComments(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t first = line.find_first_not_of('\t');
    if (first == std::string::npos || first == 0 || line.compare(first, 2, "//") != 0) {
      out += line + (end < text.size() ? "\n" : "");
    }
    start = end + 1;
  }
  return out;
}

TEST(TranspileFunctionDecl, Signatures) {
  Fixture f("signatures.c");
  ASSERT_EQ(f.error, "");
  struct Case {
    std::string name;
    std::string go;
    std::vector<std::string> warnings;  // at the function, after those of its statements
  };
  const std::string undefinedInt128 = "cannot resolve type '__int128' : I couldn't find an appropriate Go type for the C type '__int128'.";
  const Case cases[] = {
      {"twice", "func twice(x int32) int32 {\n\treturn 2 * x\n}", {}},
      {"half", "func half(d float64) float64 {\n\treturn d / 2\n}", {}},
      {"first", "func first(text []byte) int32 {\n\treturn int32(text[0])\n}", {}},
      {"sum", "func sum(count int32, zolvArgs ...interface{}) int32 {\n\treturn count\n}", {}},
      // A void function's trailing return is dropped.
      {"nothing", "func nothing() {\n}", {}},
      {"_", "func __(v int32) int32 {\n\treturn v\n}", {}},
      // An empty body of a non-void function returns the zero value.
      {"empty", "func empty() (zolvDefaultReturn int32) {\n\treturn\n}", {}},
      // "..." anywhere in the type, here in a parameter's own type, which
      // does not resolve.
      {"apply",
       "func apply(f ZOLV_UNDEFINE_TYPE, zolvArgs ...interface{}) int32 {\n\treturn f([]byte(\"x\\x00\"))\n}",
       {"FieldList type: int (*)(const char *, ...). cannot resolve type 'int (*)(const char *, ...)' : "
        "resolveFunction error for `int (*)(const char *, ...)` : cannot separate function "
        "'int (*)(const char *, ...)' : error in field .... err = cannot resolve type '...' : "
        "I couldn't find an appropriate Go type for the C type '...'."}},
      {"noproto", "func noproto() int32 {\n\treturn 1\n}", {}},
      {"wide", "func wide(v ZOLV_UNDEFINE_TYPE) int32 {\n\treturn 0\n}", {"FieldList type: __int128. " + undefinedInt128}},
      // 0 cannot be converted to the unknown type either: the return is
      // lost with a warning.
      {"big", "func big() (zolvDefaultReturn __int128) {\n\t{\n\t}\n\treturn\n}",
       {"ReturnType: __int128. " + undefinedInt128}},
  };
  for (const Case& c : cases) {
    auto* node = f.Find<ast::FunctionDecl>(c.name);
    ASSERT_NE(node, nullptr) << c.name;
    const size_t before = f.p.Messages().size();
    auto [decls, err] = transpileFunctionDecl(*node, f.p);
    ASSERT_FALSE(err) << c.name << ": " << err.Text();
    EXPECT_EQ(f.p.Function, nullptr);
    ASSERT_EQ(decls.size(), 1u) << c.name;
    EXPECT_EQ(withoutComments(GoText(decls)), c.go + "\n") << c.name;

    std::vector<std::string> warnings;
    for (const std::string& message : MessagesFrom(f.p, before)) {
      if (!message.starts_with("// Warning (*ast.FunctionDecl)")) continue;
      const std::string prefix = "// Warning (*ast.FunctionDecl): {prefix: n:" + node->Name + ",t1:" + node->Type +
                                 ",t2:}. " + f.Location(node->Pos.Line) + ":";
      ASSERT_TRUE(message.starts_with(prefix)) << message;
      warnings.push_back(message.substr(prefix.size()));
    }
    EXPECT_EQ(warnings, c.warnings) << c.name;
  }
  EXPECT_EQ(f.Find<ast::FunctionDecl>("__"), f.Find<ast::FunctionDecl>("__"));
  EXPECT_NE(f.Find<ast::FunctionDecl>("__"), nullptr);  // renamed in the C tree
  EXPECT_EQ(f.Find<ast::FunctionDecl>("_"), nullptr);
}

// Checks that main loses its parameters and result in Go and rebuilds argc and argv from os.Args,
// as far as the C signature names them.
TEST(TranspileFunctionDecl, MainFromTheProcessArguments) {
  const std::string loop =
      "\targv := [][]byte{}\n"
      "\tfor _, argvSingle := range os.Args {\n"
      "\t\targv = append(argv, []byte(argvSingle+\"\\x00\"))\n"
      "\t}\n"
      "\targv = append(argv, nil)\n";
  struct Case {
    std::string fixture;
    std::string go;
    std::vector<std::string> imports;
  };
  const std::string noarch = "\"" + std::string(version::kModulePath) + "/noarch\"";
  // In mainstdlib.c the defer stands after the argument statements: translateFunction first puts
  // the defer at the front of the block and then puts the argument statements before it.
  const Case cases[] = {
      // return 0 is a bare return, which a function without a result keeps.
      {"main0.c", "func main() {\n\treturn\n}", {}},
      {"main1.c", "func main() {\n\targc := int32(len(os.Args))\n\t_ = argc\n\treturn\n}", {"\"os\""}},
      {"main2.c", "func main() {\n\targc := int32(len(os.Args))\n" + loop + "\t_ = argc\n\treturn\n}", {"\"os\""}},
      {"mainstdlib.c",
       "func main() {\n\targc := int32(len(os.Args))\n" + loop +
           "\t_ = argc\n\tdefer noarch.AtexitRun()\n\treturn\n}",
       {noarch, "\"os\""}},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case, because imports gather on the program and are compared as a
    // whole list.
    Fixture f(c.fixture);
    ASSERT_EQ(f.error, "") << c.fixture;
    auto [decls, err] = transpileToNode(f.Find<ast::FunctionDecl>("main"), f.p);
    ASSERT_FALSE(err) << err.Text();
    ASSERT_EQ(decls.size(), 1u) << c.fixture;
    auto* func = golang::ast::As<golang::ast::FuncDecl>(decls[0]);
    ASSERT_NE(func, nullptr);
    // The doc comment is removed so that the comparison covers the function alone.
    func->Doc = nullptr;
    EXPECT_EQ(GoText(decls), c.go + "\n") << c.fixture;
    EXPECT_EQ(f.p.Imports(), c.imports) << c.fixture;
  }
}

// Translates a whole file in order and then checks the function table: a definition replaces an
// earlier record, and a prototype registers without a body.
TEST(TranspileFunctionDecl, Registry) {
  Fixture f("registry.c");
  ASSERT_EQ(f.error, "");
  const std::string file = f.path;

  // A C library row before the user's definition.
  auto row = f.p.GetFunctionDefinition("__errno_location");
  ASSERT_TRUE(row);
  // A non-empty substitution marks the library row, so finding it empty at the end proves that the
  // row was replaced.
  EXPECT_NE(row->Substitution, "");

  std::vector<std::string> translated;
  for (ast::Node* child : f.unit->ChildNodes) {
    auto [decls, err] = transpileToNode(child, f.p);
    EXPECT_FALSE(err) << err.Text();
    for (golang::ast::Decl* decl : decls) {
      // Other kinds of declaration are passed over; the list holds functions with a Go body, in
      // file order.
      if (auto* func = golang::ast::As<golang::ast::FuncDecl>(decl)) translated.push_back(func->Name->Name);
    }
  }
  // The prototype of `later` adds nothing; the extern definition is
  // translated like any other.
  EXPECT_EQ(translated, (std::vector<std::string>{"later", "__errno_location", "ext"}));

  struct Want {
    std::string name, returnType;
    std::vector<std::string> arguments;
    bool haveBody;
  };
  // `only` has just a prototype, so it is registered but never marked as having a body.
  // __errno_location is already known, so the first registration is skipped; the one made for a
  // definition is unconditional and overwrites the library row. A (void) list is kept as the
  // single argument type "void".
  const Want wants[] = {
      {"later", "int", {"int"}, true},
      {"__errno_location", "int *", {"void"}, true},
      {"ext", "int", {"int"}, true},
      {"only", "int", {"char"}, false},
  };
  for (const Want& w : wants) {
    auto definition = f.p.GetFunctionDefinition(w.name);
    ASSERT_TRUE(definition) << w.name;
    EXPECT_EQ(definition->ReturnType, w.returnType) << w.name;
    EXPECT_EQ(definition->ArgumentTypes, w.arguments) << w.name;
    // The record names the file of the declaration, here the fixture itself.
    EXPECT_EQ(definition->IncludeFile, file) << w.name;
    EXPECT_EQ(definition->HaveBody, w.haveBody) << w.name;
    // A fresh record: nothing of the library row stays.
    EXPECT_EQ(definition->Substitution, "") << w.name;
    EXPECT_FALSE(definition->IsCstdFunction) << w.name;
  }
}

// The seeded record says long where the C source says int, so the test can tell which one
// survives. A prototype registers only when its name is not yet in the table.
TEST(TranspileFunctionDecl, APrototypeKeepsAKnownRecord) {
  Fixture f("registry.c");
  ASSERT_EQ(f.error, "");
  program::DefinitionFunction known;
  known.Name = "only";
  known.ReturnType = "long";
  known.ArgumentTypes = {"long"};
  f.p.AddFunctionDefinition(known);
  auto [decls, err] = transpileToNode(f.Find<ast::FunctionDecl>("only"), f.p);
  EXPECT_FALSE(err);
  EXPECT_TRUE(decls.empty());
  EXPECT_EQ(f.p.GetFunctionDefinition("only")->ReturnType, "long");
}

TEST(TranspileFunctionDecl, VerboseLinePerDefinition) {
  Fixture f("registry.c");
  ASSERT_EQ(f.error, "");
  f.p.Settings.Verbose = true;
  const std::string out = capturedStdout([&] {
    for (ast::Node* child : f.unit->ChildNodes) base::IgnoreError(transpileToNode(child, f.p).err);
  });
  EXPECT_EQ(out, "// Function: later(int)\n// Function: __errno_location(void)\n// Function: ext(int)\n");

  Fixture g("signatures.c");
  ASSERT_EQ(g.error, "");
  g.p.Settings.Verbose = true;
  const std::string lines = capturedStdout([&] {
    for (const char* name : {"sum", "noproto"}) {
      base::IgnoreError(transpileFunctionDecl(*g.Find<ast::FunctionDecl>(name), g.p).err);
    }
  });
  EXPECT_EQ(lines, "// Function: sum(int, ...)\n// Function: noproto()\n");
}

// Covers the ways out of transpileFunctionDecl that skip a normal result: an exception and a
// returned error, first at file level and then with an enclosing function set.
TEST(TranspileFunctionDecl, FunctionIsResetOnEveryWayOut) {
  Fixture f("signatures.c");
  ASSERT_EQ(f.error, "");
  // The function returning a function pointer has fewer children than its
  // signature parser gives parameter types: the checked access raises.
  auto* pick = f.Find<ast::FunctionDecl>("pick");
  ASSERT_NE(pick, nullptr);
  // The only child of `pick` is its body. getFieldList skips child 0, which is no parameter, and
  // asks for child 1 for the second type; the checked access raises, and unwinding runs the
  // destructor of CurrentFunction.
  auto failure = base::Recover([&] { base::IgnoreError(transpileFunctionDecl(*pick, f.p).err); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(base::PanicText(*failure), "runtime error: index out of range [1] with length 1");
  EXPECT_EQ(f.p.Function, nullptr);

  // A type the signature parser refuses: an error, and no registration.
  auto* twice = f.Find<ast::FunctionDecl>("twice");
  // The new name has no record, so the translation goes straight to registering, where the type
  // "int" is refused before anything is stored.
  twice->Name = "notafunction";
  twice->Type = "int";
  auto [decls, err] = transpileFunctionDecl(*twice, f.p);
  EXPECT_TRUE(decls.empty());
  // Two layers of wrapping are checked; the signature parser's own wording is left open.
  EXPECT_TRUE(err.Text().starts_with("cannot transpileFunctionDecl. cannot get function definition : ")) << err.Text();
  EXPECT_FALSE(f.p.GetFunctionDefinition("notafunction"));
  EXPECT_EQ(f.p.Function, nullptr);

  // A declaration inside a body leaves the enclosing function in place,
  // also when it fails.
  auto* enclosing = f.Find<ast::FunctionDecl>("half");
  // Set by hand to stand for a translation in progress. `twice` still has its refused type and
  // gives an error, while `pick` raises again.
  f.p.Function = enclosing;
  base::IgnoreError(transpileFunctionDecl(*twice, f.p).err);
  EXPECT_EQ(f.p.Function, enclosing);
  ASSERT_TRUE(base::Recover([&] { base::IgnoreError(transpileFunctionDecl(*pick, f.p).err); }));
  EXPECT_EQ(f.p.Function, enclosing);
  // The test set the field itself, so no destructor resets it.
  f.p.Function = nullptr;
}

TEST(GetFunctionBody, DefinitionAndPrototype) {
  Fixture f("registry.c");
  ASSERT_EQ(f.error, "");
  EXPECT_EQ(getFunctionBody(*f.Find<ast::FunctionDecl>("only")), nullptr);
  ast::CompoundStmt* body = getFunctionBody(*f.Find<ast::FunctionDecl>("ext"));
  ASSERT_NE(body, nullptr);
  // The body follows the parameters among the children, so it is the last one.
  EXPECT_EQ(body, f.Find<ast::FunctionDecl>("ext")->ChildNodes.back());
}

TEST(GetFieldList, UnnamedParametersAreNamedByTheirPlace) {
  Fixture f("cpp.cpp");
  ASSERT_EQ(f.error, "");
  auto* unnamed = f.Find<ast::FunctionDecl>("unnamed");
  ASSERT_NE(unnamed, nullptr);
  golang::ast::FieldList* params = getFieldList(*unnamed, f.p, {"int", "int"});
  auto* type = f.p.Arena().New<golang::ast::FuncType>();
  type->Params = params;
  EXPECT_EQ(GoText(type), "func(zolvUnnamedParam0 int32, b int32)");

  // More types than children: a malformed tree raises, it is not read past
  // its end.
  auto failure = base::Recover([&] { getFieldList(*unnamed, f.p, {"int", "int", "int", "int"}); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(base::PanicText(*failure), "runtime error: index out of range [3] with length 3");
}

// A C type Go has no form of is ZOLV_UNDEFINE_TYPE as a result, a
// parameter and a field, so the file stays Go; each keeps its warning.
TEST(TranspileFunctionDecl, TypesGoCannotWrite) {
  Fixture f("vars", "types.c");
  ASSERT_EQ(f.error, "");
  std::string text;
  for (const char* name : {"complex_f", "wide_f", "vector_f"}) {
    DeclResult r = transpileFunctionDecl(*f.Find<ast::FunctionDecl>(name), f.p);
    ASSERT_FALSE(r.err) << r.err.Text();
    text += GoText(r.value);
    EXPECT_NE(text.find("func " + std::string(name) + "(x ZOLV_UNDEFINE_TYPE) ZOLV_UNDEFINE_TYPE {"),
              std::string::npos)
        << text;
  }
  DeclResult record = transpileRecordDecl(*f.Find<ast::RecordDecl>("holder"), f.p);
  ASSERT_FALSE(record.err) << record.err.Text();
  text += GoText(record.value);
  EXPECT_NE(text.find("\tc ZOLV_UNDEFINE_TYPE\n\tw ZOLV_UNDEFINE_TYPE\n\tv ZOLV_UNDEFINE_TYPE\n"), std::string::npos)
      << text;
  // Go's parser takes what the printer writes.
  golang::token::FileSet files;
  golang::parser::ParseResult parsed =
      golang::parser::ParseFile(files, f.p.Arena(), "types.go", "package p\n\n" + text, 0);
  EXPECT_FALSE(parsed.err) << parsed.err.Text() << "\n" << text;
  // The warnings name the C types.
  std::string messages;
  for (const std::string& message : f.p.Messages()) messages += message + "\n";
  for (const char* warning : {"FieldList type: _Complex float.", "ReturnType: unsigned __int128.",
                              "(*ast.FieldDecl):", "cannot resolve type '__attribute__((__vector_size__("}) {
    EXPECT_NE(messages.find(warning), std::string::npos) << warning << "\n" << messages;
  }
}

}  // namespace
}  // namespace zolv::transpiler
