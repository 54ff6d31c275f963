// References, zero values, variable declarations and declaration
// statements, on the clang 14 dumps of testdata/calls and testdata/vars.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "golang/parser/parser.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/statements.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/transpiler/variables.h"
#include "zolv/util/builders.h"
#include "zolv/version/settings.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
using testing::Fixture;
using testing::GoText;
using testing::HasImport;
using testing::MessagesFrom;
using testing::NodesOf;
using testing::ShortWarnings;
using testing::TestTables;

const std::string kNoarch = "\"" + std::string(version::kModulePath) + "/noarch\"";

// The declaration of the local `name` in the body of `function`.
ast::VarDecl* local(Fixture& f, std::string_view function, std::string_view name) {
  for (ast::Node* stmt : f.BodyStatements(function)) {
    for (ast::VarDecl* v : NodesOf<ast::VarDecl>(stmt)) {
      if (v->Name == name) return v;
    }
  }
  return nullptr;
}

// --- References -------------------------------------------------------------------

class References : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(f.error, "");
    // Enumerators of translated enumerations are known by their enum.
    transpileToNode(f.Find<ast::EnumDecl>("color"), f.p);
  }

  // The reference in the initial value of the local `name` of refs().
  ast::DeclRefExpr& referenceIn(std::string_view name) {
    ast::VarDecl* v = local(f, "refs", name);
    EXPECT_NE(v, nullptr) << name;
    std::vector<ast::DeclRefExpr*> refs = NodesOf<ast::DeclRefExpr>(v);
    EXPECT_EQ(refs.size(), 1u) << name;
    return *refs.front();
  }

  Fixture f{"calls", "calls.c"};
};

TEST_F(References, ByKind) {
  const std::string termios = "\"" + std::string(version::kTermiosPath) + "\"";
  struct Case {
    std::string name;       // the local whose initial value is the reference
    std::string go;
    std::string type;
    std::string import;     // recorded by the reference; "" for none
    std::string called;     // the function marked as called; "" for none
  };
  const Case cases[] = {
      {"local", "global", "int", "", ""},
      {"copy", "param", "int", "", ""},
      {"c", "GREEN", "enum color", "", ""},
      {"out", "noarch.Stdout", "FILE *", kNoarch, ""},
      {"how", "termios.TCSANOW", "int", termios, ""},
      // A library function with its header: its Go replacement.
      {"root", "math.Sqrt", "double (double)", "\"math\"", "sqrt"},
      {"compare", "noarch.Strcmp", "int (const char *, const char *)", kNoarch, "strcmp"},
      // glibc's strlen returns size_t, its row int: the signatures differ,
      // so the row is not taken for the value.
      {"length", "strlen", "unsigned long (const char *)", "", "strlen"},
      // The program's own function, and a snippet, which is then written.
      {"f", "twice", "int (int)", "", "twice"},
      {"pick", "fmax", "double (double, double)", "", "fmax"},
      // free does nothing in Go, as its call does nothing.
      {"release", "func(interface{}) {\n}", "void (void *)", "", "free"},
  };
  for (const Case& c : cases) {
    const size_t from = f.p.Messages().size();
    ExprResult r = transpileDeclRefExpr(referenceIn(c.name), f.p);
    EXPECT_FALSE(r.err) << c.name;
    EXPECT_EQ(GoText(r.expr), c.go) << c.name;
    EXPECT_EQ(r.exprType, c.type) << c.name;
    EXPECT_TRUE(r.preStmts.empty() && r.postStmts.empty()) << c.name;
    if (!c.import.empty()) EXPECT_TRUE(HasImport(f.p, c.import)) << c.name;
    if (!c.called.empty()) EXPECT_TRUE(f.p.GetFunctionDefinition(c.called)->IsCalled) << c.name;
    EXPECT_EQ(MessagesFrom(f.p, from), std::vector<std::string>{}) << c.name;
  }
  // Only the references themselves mark functions.
  EXPECT_FALSE(f.p.GetFunctionDefinition("fmin")->IsCalled);
  EXPECT_FALSE(HasImport(f.p, "\"math/rand\""));
  // The snippet of a function used as a value is written.
  EXPECT_NE(f.p.GetCstdFunction().find("func fmax("), std::string::npos);
}

TEST_F(References, LibraryFunctionWithoutItsHeaderKeepsItsName) {
  Fixture bare("calls", "nolib.c");
  ASSERT_EQ(bare.error, "");
  ast::VarDecl* root = local(bare, "without_headers", "root");
  ASSERT_NE(root, nullptr);
  ExprResult r = transpileDeclRefExpr(*NodesOf<ast::DeclRefExpr>(root).front(), bare.p);
  EXPECT_EQ(GoText(r.expr), "sqrt");
  EXPECT_EQ(bare.p.Imports(), std::vector<std::string>{});
}

TEST_F(References, StaticLocalTakesItsFileLevelName) {
  auto* counter = f.Find<ast::FunctionDecl>("counter");
  ASSERT_NE(counter, nullptr);
  DeclResult r = transpileFunctionDecl(*counter, f.p);
  ASSERT_FALSE(r.err) << r.err.Text();
  ASSERT_EQ(r.value.size(), 2u);
  EXPECT_EQ(GoText(r.value[1]), "var zolvStatic_counter_calls int32");
  // Every reference to it in the body, and no local declaration.
  const std::string body = GoText(r.value[0]);
  EXPECT_EQ(body.find("var calls"), std::string::npos) << body;
  for (ast::DeclRefExpr* ref : NodesOf<ast::DeclRefExpr>(counter)) {
    if (ref->Name != "calls") continue;
    EXPECT_EQ(GoText(transpileDeclRefExpr(*ref, f.p).expr), "zolvStatic_counter_calls");
  }
}

// --- Zero values --------------------------------------------------------------------

TEST(ZeroValue, ByType) {
  program::Program p = program::NewProgram();
  p.Structs["struct point"] = std::make_shared<program::Struct>();
  p.TypedefType["point_t"] = "struct point";
  struct Case {
    std::string type;
    std::string go;
  };
  const Case cases[] = {
      {"point_t", "point_t{}"},
      {"struct point", "point{}"},
      {"char", "'\\x00'"},
      {"int *", "nil"},
      {"char **", "nil"},
      {"double", "0"},
      {"enum color", "0"},
      {"unsigned long", "0"},
      // Every element, in every dimension.
      {"int [4]", "make([]int32, 4)"},
      {"char [16]", "make([]byte, 16)"},
      {"int *[3]", "make([][]int32, 3)"},
      {"int (*)[4]", "nil"},
      {"double [2][3]",
       "func() [][]float64 {\n\tzolvArray := make([][]float64, 2)\n\tfor zolvIndex := range zolvArray {\n"
       "\t\tzolvArray[zolvIndex] = make([]float64, 3)\n\t}\n\treturn zolvArray\n}()"},
  };
  for (const Case& c : cases) {
    ExprResult r = zeroValue(c.type, p);
    EXPECT_EQ(GoText(r.expr), c.go) << c.type;
    EXPECT_EQ(r.exprType, c.type) << c.type;
  }
  EXPECT_EQ(p.Messages(), std::vector<std::string>{});

  // A type that does not resolve: its warning, without a location.
  ExprResult r = zeroValue("_Complex float", p);
  EXPECT_EQ(GoText(r.expr), "0");
  EXPECT_EQ(p.Messages(), std::vector<std::string>{"// Warning cannot resolve type '_Complex float' : I couldn't find "
                                                   "an appropriate Go type for the C type '_Complex float'."});
}

TEST(ZeroValue, ThreeDimensionsMakeEveryRow) {
  program::Program p = program::NewProgram();
  EXPECT_EQ(GoText(zeroValue("char [2][3][4]", p).expr),
            "func() [][][]byte {\n"
            "\tzolvArray := make([][][]byte, 2)\n"
            "\tfor zolvIndex := range zolvArray {\n"
            "\t\tzolvArray[zolvIndex] = func() [][]byte {\n"
            "\t\t\tzolvArray := make([][]byte, 3)\n"
            "\t\t\tfor zolvIndex := range zolvArray {\n"
            "\t\t\t\tzolvArray[zolvIndex] = make([]byte, 4)\n"
            "\t\t\t}\n"
            "\t\t\treturn zolvArray\n"
            "\t\t}()\n"
            "\t}\n"
            "\treturn zolvArray\n"
            "}()");
}

TEST(ImplicitValueInit, IsTheZeroValueOfItsType) {
  program::Program p = program::NewProgram();
  ast::ImplicitValueInitExpr filler;
  filler.Type1 = "int [3]";
  ExprResult r = transpileImplicitValueInitExpr(filler, p);
  EXPECT_EQ(GoText(r.expr), "make([]int32, 3)");
  EXPECT_EQ(r.exprType, "int [3]");
  filler.Type1 = "double";
  EXPECT_EQ(GoText(transpileImplicitValueInitExpr(filler, p).expr), "0");
}

// --- Variable declarations ----------------------------------------------------------

// The Go text of a declaration result, doc comments included; "" for none.
std::string declared(const DeclResult& r) {
  std::string text;
  for (goast::Decl* decl : r.value) text += ShortWarnings(GoText(decl)) + "\n";
  return text;
}

class Globals : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(f.error, ""); }

  DeclResult translate(std::string_view name) {
    ast::VarDecl* v = f.Find<ast::VarDecl>(name);
    EXPECT_NE(v, nullptr) << name;
    return transpileVarDecl(*v, f.p);
  }

  Fixture f{"vars", "globals.c"};
};

TEST_F(Globals, ByRule) {
  struct Case {
    std::string name;
    std::string go;  // "" for no declaration
  };
  const Case cases[] = {
      // Defined elsewhere: nothing; with a value, a definition.
      {"declared_only", ""},
      {"defined_extern", "var defined_extern int32 = 5\n"},
      {"weak_one", ""},
      // Go's zero values are left out: 0, 0 converted, 0.0, nil, (0).
      {"zero", "var zero int32\n"},
      {"double_zero", "var double_zero float64\n"},
      {"double_literal_zero", "var double_literal_zero float64\n"},
      {"long_zero", "var long_zero int32\n"},
      {"null_pointer", "var null_pointer []int32\n"},
      {"paren_zero", "var paren_zero int32\n"},
      {"one", "var one int32 = 1\n"},
      // An attribute is no initial value; the value stands before it.
      {"unused_one", "var unused_one int32 = 3\n"},
      {"aligned_one", "var aligned_one int32\n"},
      // Arrays without a value have all their elements.
      {"five", "var five []int32 = make([]int32, 5)\n"},
      {"grid",
       "var grid [][]int32 = func() [][]int32 {\n\tzolvArray := make([][]int32, 3)\n\tfor zolvIndex := range zolvArray {\n"
       "\t\tzolvArray[zolvIndex] = make([]int32, 4)\n\t}\n\treturn zolvArray\n}()\n"},
      // Strings: a pointer to the literal, an array filled from it; neither
      // is rewritten as a format.
      {"greeting", "var greeting []byte = []byte(\"hello\\x00\")\n"},
      {"data", "var data []byte = []byte(\"50%u\\x00\")\n"},
      // A function pointer from the function's name, and through two
      // casts the name asserted to the pointer's type (kept as it is).
      {"pointer_to_twice", "var pointer_to_twice func(int32)(int32) = twice\n"},
      {"other_type", "var other_type func() = twice.(func())\n"},
  };
  for (const Case& c : cases) {
    const size_t from = f.p.Messages().size();
    DeclResult r = translate(c.name);
    EXPECT_FALSE(r.err) << c.name << ": " << r.err.Text();
    EXPECT_EQ(declared(r), c.go) << c.name;
    EXPECT_EQ(MessagesFrom(f.p, from), std::vector<std::string>{}) << c.name;
    // No warnings: no doc comment, not even an empty one.
    if (!r.value.empty()) EXPECT_EQ(goast::Cast<goast::GenDecl>(r.value.front())->Doc, nullptr) << c.name;
  }
}

TEST_F(Globals, PtrdiffTImportsTheSupportPackage) {
  EXPECT_EQ(declared(translate("difference")), "var difference noarch.PtrdiffT\n");
  EXPECT_TRUE(HasImport(f.p, kNoarch));
}

TEST_F(Globals, WarningsAreTheDeclarationsDocComment) {
  // The list's element fails: its warning, and a zero value in its place.
  auto withFailedElement = [this](bool dispatched) {
    TestTables tables(f.p);
    tables.expressions[ast::Kind::IntegerLiteral] = [dispatched](ast::Node&, program::Program&, bool) {
      return ExprResult::Failed(base::Error(dispatched ? "no literal at file level" : "no literal"));
    };
    ast::VarDecl* listed = f.Find<ast::VarDecl>("five_listed");
    return dispatched ? transpileToNode(listed, f.p) : transpileVarDecl(*listed, f.p);
  };
  EXPECT_EQ(declared(withFailedElement(false)),
            "var// Warning (*ast.IntegerLiteral): cannot transpileToExpr. err = no literal\n"
            "five_listed []int32 = []int32{0, 0, 0, 0, 0}\n");
  EXPECT_EQ(f.p.GetMessageComments().size(), 0u);
  // The next declaration's doc holds none of them.
  EXPECT_EQ(goast::Cast<goast::GenDecl>(translate("one").value.front())->Doc, nullptr);

  // At file level the dispatcher writes its doc line in front of them.
  DeclResult r = withFailedElement(true);
  EXPECT_TRUE(declared(r).starts_with("var// five_listed - transpiled function from ")) << declared(r);
  EXPECT_NE(declared(r).find("\n// Warning (*ast.IntegerLiteral)"), std::string::npos) << declared(r);
}

// A value that is Go's zero value anyway is left out; a real call is kept.
TEST_F(Globals, ZeroConversionsAreLeftOutRealCallsKept) {
  goast::Arena& arena = f.p.Arena();
  struct Case {
    goast::Expr* value;
    std::string go;
  };
  const Case cases[] = {
      {util::NewCallExpr(arena, "int32", {util::NewIntLit(arena, 0)}), "var zero int32\n"},
      {util::NewCallExpr(arena, "float64", {util::NewBasicLit(arena, golang::token::FLOAT, "0.0")}), "var zero int32\n"},
      {util::NewBasicLit(arena, golang::token::FLOAT, "0.0"), "var zero int32\n"},
      {util::NewCallExpr(arena, "count", {util::NewIntLit(arena, 0)}), "var zero int32 = count(0)\n"},
      {util::NewCallExpr(arena, "int32", {util::NewIntLit(arena, 1)}), "var zero int32 = int32(1)\n"},
  };
  for (const Case& c : cases) {
    TestTables tables(f.p);
    tables.expressions[ast::Kind::IntegerLiteral] = [&c](ast::Node&, program::Program&, bool) {
      return ExprResult::Of(c.value, "int");
    };
    EXPECT_EQ(declared(translate("zero")), c.go);
  }
}

// The statements an initial value needs: inside a body folded into the
// value, so they run before the variable is set, in C's order; at file level
// (where C has constant initialisers) dropped with the warning.
TEST(VarDecl, StatementsOfTheInitialValue) {
  Fixture f("vars", "locals.c");
  ASSERT_EQ(f.error, "");
  ast::VarDecl* assigned = local(f, "assigned", "ok");
  ASSERT_NE(assigned, nullptr);
  // int ok = 1; with a value that needs a statement before and after it.
  ast::VarDecl copy = *assigned;
  ast::VarDecl* ok = &copy;
  ast::IntegerLiteral one;
  one.Type = "int";
  one.Value = "1";
  ok->ChildNodes = {&one};
  TestTables tables(f.p);
  tables.expressions[ast::Kind::IntegerLiteral] = [](ast::Node&, program::Program& p, bool) {
    goast::Arena& arena = p.Arena();
    return ExprResult::Of(util::RawIdent(arena, "value"), "int")
        .WithStmts({util::NewExprStmt(arena, util::NewCallExpr(arena, "before", {}))},
                   {util::NewExprStmt(arena, util::NewCallExpr(arena, "after", {}))});
  };
  f.p.Function = f.Find<ast::FunctionDecl>("assigned");
  EXPECT_EQ(declared(transpileVarDecl(*ok, f.p)),
            "var ok int32 = func() int32 {\n\tbefore()\n\tdefer func() {\n\t\tafter()\n\t}()\n\treturn value\n}()\n");

  f.p.Function = nullptr;
  const size_t from = f.p.Messages().size();
  EXPECT_EQ(declared(transpileVarDecl(*ok, f.p)),
            "var// Warning (*ast.VarDecl): not acceptable length of Stmt : pre(1), post(1)\nok int32 = value\n");
  EXPECT_EQ(MessagesFrom(f.p, from).size(), 1u);
}

TEST(VarDecl, VaListIsTheListOfTheExtraArguments) {
  Fixture f("vars", "locals.c");
  ASSERT_EQ(f.error, "");
  f.p.Function = f.Find<ast::FunctionDecl>("sum");
  EXPECT_EQ(declared(transpileVarDecl(*local(f, "sum", "ap"), f.p)), "var ap = create_va_list(zolvArgs)\n");
  EXPECT_TRUE(f.p.IsHaveVaList);
}

// --- Declaration statements ---------------------------------------------------------

class Locals : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(f.error, "");
    f.DropComments();
  }

  // The Go text of a function's translation, with short warnings.
  std::string function(std::string_view name) {
    DeclResult r = transpileFunctionDecl(*f.Find<ast::FunctionDecl>(name), f.p);
    EXPECT_FALSE(r.err) << r.err.Text();
    return declared(r);
  }

  Fixture f{"vars", "locals.c"};
};

TEST_F(Locals, EachDeclarationInOrderFollowedByItsRead) {
  EXPECT_EQ(function("several"),
            "func several() int32 {\n\tvar a int32 = 1\n\t_ = a\n\tvar b int32 = a\n\t_ = b\n\treturn b\n}\n");
  EXPECT_EQ(function("local_record"),
            "func local_record() int32 {\n\ttype local struct {\n\t\tv int32\n\t}\n\tvar s local\n\t_ = s\n"
            "\treturn 0\n}\n");
  // A local never read and one only assigned: Go would refuse both.
  EXPECT_EQ(function("unused"),
            "func unused() int32 {\n\tvar never_read int32\n\t_ = never_read\n\tvar only_assigned int32\n"
            "\t_ = only_assigned\n\tonly_assigned = 3\n\treturn 0\n}\n");
  // A real call with a zero argument runs; zero values are left out.
  EXPECT_EQ(function("zeros"),
            "func zeros() int32 {\n\tvar n int32 = count(0)\n\t_ = n\n\tvar l int32\n\t_ = l\n\tvar d float64\n"
            "\t_ = d\n\tvar z float64\n\t_ = z\n"
            "\tvar m [][]int32 = func() [][]int32 {\n\t\tzolvArray := make([][]int32, 2)\n"
            "\t\tfor zolvIndex := range zolvArray {\n\t\t\tzolvArray[zolvIndex] = make([]int32, 3)\n\t\t}\n"
            "\t\treturn zolvArray\n\t}()\n\t_ = m\n\treturn n\n}\n");
}

// A static local keeps its value between calls: it is a file-level
// variable of its own name, declared after its function.
TEST_F(Locals, StaticLocalsLiveAtFileLevel) {
  EXPECT_EQ(function("counter"),
            "func counter() int32 {\n\tzolvStatic_counter_n = zolvStatic_counter_n+1\n"
            "\treturn zolvStatic_counter_n\n}\n"
            "var zolvStatic_counter_n int32\n");
  EXPECT_EQ(function("other_counter"),
            "func other_counter() int32 {\n\tzolvStatic_other_counter_n = zolvStatic_other_counter_n+1\n"
            "\treturn zolvStatic_other_counter_n\n}\n"
            "var zolvStatic_other_counter_n int32 = 10\n");
  // The declaration statement itself gives nothing.
  f.p.Function = f.Find<ast::FunctionDecl>("counter");
  auto [stmts, err] = transpileDeclStmt(*NodesOf<ast::DeclStmt>(f.p.Function).front(), f.p);
  EXPECT_FALSE(err);
  EXPECT_TRUE(stmts.empty());
  EXPECT_TRUE(f.p.StaticLocalNames.contains("zolvStatic_counter_n_2"));
  f.p.Function = nullptr;
}

// Go has methods at file level only: a local union's type and methods are
// declared after the function, its variable stays local.
TEST_F(Locals, LocalUnionsAreDeclaredAfterTheFunction) {
  const std::string text = function("local_union");
  EXPECT_TRUE(text.starts_with("func local_union() int32 {\n\tvar u local_number\n\t_ = u\n\treturn 0\n}\n"
                               "type local_number struct {\n\tmemory unsafe.Pointer\n}\n"
                               "func (unionVar *local_number) copy() local_number {\n"))
      << text;
  EXPECT_NE(text.find("func (unionVar *local_number) f() *float32 {"), std::string::npos) << text;
  EXPECT_TRUE(f.p.HoistedDecls.empty());
}

// A local's warnings stand on lines of their own before it.
TEST(LocalWarnings, StandBeforeTheDeclaration) {
  Fixture f("vars", "types.c");
  ASSERT_EQ(f.error, "");
  f.DropComments();
  DeclResult r = transpileFunctionDecl(*f.Find<ast::FunctionDecl>("complex_f"), f.p);
  const std::string text = declared(r);
  EXPECT_NE(text.find("{\n\t// Warning (*ast.VarDecl): unknown type used C type, because cannot resolve type "
                      "'_Complex float' : I couldn't find an appropriate Go type for the C type '_Complex float'.\n"
                      "\tvar y ZOLV_UNDEFINE_TYPE\n\t_ = y\n"),
            std::string::npos)
      << text;
}

TEST_F(Locals, DispatcherErrorIsAWarningAtTheStatement) {
  TestTables tables(f.p);
  tables.declarations[ast::Kind::RecordDecl] = [](ast::Node&, program::Program&) {
    return DeclResult{{}, base::Error("no record here")};
  };
  ast::FunctionDecl* record = f.Find<ast::FunctionDecl>("local_record");
  f.p.Function = record;
  ast::DeclStmt* decl = NodesOf<ast::DeclStmt>(record).front();
  const size_t from = f.p.Messages().size();
  auto [stmts, err] = transpileDeclStmt(*decl, f.p);
  EXPECT_FALSE(err);
  // The variable is still declared.
  ASSERT_EQ(stmts.size(), 2u);
  EXPECT_EQ(GoText(stmts[0]), "var s local");
  const std::vector<std::string> warnings = MessagesFrom(f.p, from);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(ShortWarnings(warnings[0]).starts_with("// Warning (*ast.DeclStmt): ")) << warnings[0];
  EXPECT_NE(warnings[0].find("no record here"), std::string::npos) << warnings[0];
  f.p.Function = nullptr;
}

// --- Types Go has no form of ------------------------------------------------------

TEST(UndefinedTypes, DeclarationsStayGo) {
  Fixture f("vars", "types.c");
  ASSERT_EQ(f.error, "");
  DeclResult r = transpileToNode(f.unit, f.p);
  ASSERT_FALSE(r.err) << r.err.Text();
  std::string text;
  for (goast::Decl* decl : r.value) text += GoText(decl) + "\n";
  // Globals and locals; results, parameters and fields are the function
  // and record tests'.
  for (const char* declaration : {"complex_global ZOLV_UNDEFINE_TYPE", "wide_global ZOLV_UNDEFINE_TYPE",
                                  "vector_global ZOLV_UNDEFINE_TYPE", "\tvar y ZOLV_UNDEFINE_TYPE\n"}) {
    EXPECT_NE(text.find(declaration), std::string::npos) << declaration << "\n" << text;
  }
  // The file is Go: its parser takes it.
  golang::token::FileSet files;
  golang::parser::ParseResult parsed = golang::parser::ParseFile(files, f.p.Arena(), "types.go", "package p\n\n" + text, 0);
  EXPECT_FALSE(parsed.err) << parsed.err.Text() << "\n" << text;
}

TEST(UndefinedTypes, AnyTextThatIsNoGoTypeGivesItsWarningOnce) {
  program::Program p = program::NewProgram();
  EXPECT_EQ(declaredGoType(p, "int32", "int", false, nullptr), "int32");
  EXPECT_EQ(declaredGoType(p, "", "void", false, nullptr), "");
  EXPECT_EQ(p.Messages(), std::vector<std::string>{});
  EXPECT_EQ(declaredGoType(p, "unsigned __int128", "unsigned __int128", false, nullptr), "ZOLV_UNDEFINE_TYPE");
  EXPECT_EQ(p.Messages(), std::vector<std::string>{"// Warning C type `unsigned __int128` has no Go type"});
  // A failed resolution that left nothing, already reported.
  EXPECT_EQ(declaredGoType(p, "", "__attribute__((x)) float", true, nullptr), "ZOLV_UNDEFINE_TYPE");
  EXPECT_EQ(p.Messages().size(), 1u);
}

}  // namespace
}  // namespace zolv::transpiler
