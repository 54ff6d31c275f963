/*
 * Checks the path from a Program and a translation unit to the finished Go text, mostly by
 * comparing that text byte for byte. Each TranspileAST case starts from its own fixture, so the
 * output holds just the header, the package clause and what the case itself put in: imports,
 * settings, messages, a flag or declarations. A lambda passed as the dispatcher lets a case choose
 * the declarations or the error without translating any C. State has to be set on the Program
 * before Run, which reads it and leaves the parsed file there for later checks. InsertBinding is
 * tested apart, on plain strings.
 */
#include "zolv/transpiler/transpiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/path.h"
#include "golang/ast/ast.h"
#include "zolv/preprocessor/preprocessor.h"
#include "zolv/transpiler/va_list.h"
#include "zolv/version/settings.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
namespace token = golang::token;

// Ends with one blank line, after which messages follow directly. That is why the expected texts
// without messages go on with two more line ends before the package clause.
std::string header() {
  return "//\n//\tPackage - transpiled by zolv\n//\n//\tIf you have found any issues, please raise an issue at:\n//\t" +
         std::string(version::kProjectAddress) + "\n//\n\n";
}

// A Program whose include list is clang's for one file of testdata/headers,
// and an empty translation unit to translate.
struct Fixture {
  program::Program p = program::NewProgram();
  ast::Arena arena;
  // Allocated from arena by a member initialiser, so it must stay declared after it; the arena
  // owns the node.
  ast::TranslationUnitDecl* root = arena.New<ast::TranslationUnitDecl>();

  // The default file must bring in neither stdbool.h nor stdarg.h, since many cases expect a bare
  // package clause.
  explicit Fixture(const std::string& file = "plain.c") {
    std::vector<std::string> inputs = {ZOLV_TRANSPILER_TESTDATA "/headers/" + file};
    auto [filePP, err] = preprocessor::NewFilePP(inputs, {}, false);
    // A constructor cannot use the ASSERT macros, so a preprocessing failure is reported here and
    // the case still runs on.
    EXPECT_FALSE(err) << err.Text();
    p.PreprocessorFile = filePP;
  }

  base::Result<std::string> Run() { return TranspileAST(p, root); }
  base::Result<std::string> Run(const DeclarationDispatcher& dispatch) { return TranspileAST(p, root, dispatch); }
};

// Gives `var name int`. The nodes live in the arena passed in, which must outlast the printing;
// the dispatcher below passes the Program's own.
goast::GenDecl* varDecl(goast::Arena& arena, const std::string& name) {
  auto* ident = arena.New<goast::Ident>();
  ident->Name = name;
  auto* type = arena.New<goast::Ident>();
  type->Name = "int";
  auto* spec = arena.New<goast::ValueSpec>();
  spec->Names = {ident};
  spec->Type = type;
  auto* decl = arena.New<goast::GenDecl>();
  decl->Tok = token::VAR;
  decl->Specs = {spec};
  return decl;
}

TEST(TranspileAST, EmptyTranslationUnit) {
  Fixture f;
  auto [text, err] = f.Run();
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(text, header() + "\n\npackage main\n");
  EXPECT_EQ(text.find("import \"C\""), std::string::npos);  // nothing to bind
}

TEST(TranspileAST, PackageNames) {
  struct Case {
    std::string name;
    std::string error;  // without the file name; "" when it parses
    std::string clause;
  };
  // "package " fills columns 1 to 8, so a bad name is reported at 1:9. In "a.b" the dot stands at
  // column 10, and in "main;;" the second semicolon at column 14. The last case shows that the
  // name is parsed as Go source: a declaration after it stays in the file.
  const Case cases[] = {
      {"main", "", "package main\n"},
      {"", "1:9: expected 'IDENT', found 'EOF'", ""},
      {"func", "1:9: expected 'IDENT', found 'func'", ""},
      {"1x", "1:9: expected 'IDENT', found 1", ""},
      {"a.b", "1:10: expected ';', found '.'", ""},
      {"main;;", "1:14: expected declaration, found ';'", ""},
      {"_", "", "package _\n"},
      {"\xc3\xa9", "", "package \xc3\xa9\n"},
      {"main; var x int", "", "package main\n\nvar x int\n"},
  };
  for (const std::string fileName : {"", "out.go"}) {
    for (const Case& c : cases) {
      // A new Program for each pair, because a run leaves its file and file set behind in it.
      Fixture f;
      f.p.Settings = {.OutputFile = fileName, .PackageName = c.name};
      auto [text, err] = f.Run();
      const std::string where = "'" + c.name + "' in '" + fileName + "'";
      // Both are set even when the package clause does not parse.
      ASSERT_NE(f.p.File, nullptr) << where;
      ASSERT_NE(f.p.FileSet, nullptr) << where;
      if (c.error.empty()) {
        EXPECT_FALSE(err) << where << ": " << err.Text();
        EXPECT_EQ(text, header() + "\n\n" + c.clause) << where;
      } else {
        const std::string prefix = fileName.empty() ? "" : fileName + ":";
        EXPECT_EQ(err.Text(), prefix + c.error) << where;
        EXPECT_EQ(text, "") << where;
      }
    }
  }
}

TEST(TranspileAST, DispatcherDeclarationsAndError) {
  Fixture f;
  // Returns declarations and an error together: the declarations must survive and the error must
  // show up only as a warning. The return type is spelled out because a braced list gives the
  // lambda nothing to deduce it from.
  auto [text, err] = f.Run([](ast::Node* node, program::Program& p) -> base::Result<std::vector<goast::Decl*>> {
    EXPECT_EQ(node->kind(), ast::Kind::TranslationUnitDecl);
    return {{varDecl(p.Arena(), "first"), varDecl(p.Arena(), "second")}, base::Error("cannot translate")};
  });
  ASSERT_FALSE(err) << err.Text();
  // The translation unit has no position; its location shows the empty file
  // name made absolute, that is the working folder.
  const std::string location = " " + base::Abs("").value + ":0 ";
  EXPECT_EQ(text, header() + "// Warning (*ast.TranslationUnitDecl): " + location +
                      ":error of transpiling: err = cannot translate\n\npackage main\n\nvar first int\nvar second int\n");
}

TEST(TranspileAST, ImportsInReverseOrderOfRecording) {
  Fixture f;
  // This order differs from its own reverse, from the alphabetical order and from the reverse
  // alphabetical one, so only true reversal passes.
  for (const char* path : {"fmt", "unsafe", "math"}) f.p.AddImport(path);
  auto [text, err] = f.Run();
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(text, header() + "\n\npackage main\n\nimport \"math\"\nimport \"unsafe\"\nimport \"fmt\"\n");
}

TEST(TranspileAST, BoolTypeForHeadersEndingInStdbool) {
  // The second file checks that the header is matched by the end of its name and not by the whole
  // name.
  for (const char* file : {"stdbool.c", "mystdbool.c"}) {
    Fixture f(file);
    auto [text, err] = f.Run();
    ASSERT_FALSE(err) << err.Text();
    EXPECT_EQ(text, header() + "\n\npackage main\n\ntype _Bool int32\n") << file;
    // An ASSERT, since the next line indexes the list.
    ASSERT_EQ(f.p.File->Decls.size(), 1u);
    auto* decl = goast::As<goast::GenDecl>(f.p.File->Decls[0]);
    ASSERT_NE(decl, nullptr);
    auto* spec = goast::As<goast::TypeSpec>(decl->Specs.at(0));
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->Assign, token::NoPos);  // a defined type, not an alias
  }
}

TEST(TranspileAST, VaListRuntime) {
  {
    Fixture f("stdarg.c");  // included, but nothing used it
    auto [text, err] = f.Run();
    ASSERT_FALSE(err) << err.Text();
    EXPECT_EQ(text, header() + "\n\npackage main\n");
  }
  {
    Fixture f("stdarg.c");
    f.p.IsHaveVaList = true;
    auto [text, err] = f.Run();
    ASSERT_FALSE(err) << err.Text();
    EXPECT_EQ(text, header() + "\n\npackage main\n" + std::string(kVaListRuntime));
  }
  {
    Fixture f;  // no stdarg.h, but the word in a message
    // The flag alone adds nothing; it needs the include as well.
    f.p.IsHaveVaList = true;
    EXPECT_EQ(f.Run().value, header() + "\n\npackage main\n");
    Fixture g;
    // Neither include nor flag is set here: the word in the printed message is enough to bring in
    // the runtime.
    g.p.AddMessage("/* AST Error :\nunknown node type: `SectionAttr 0x1 <col:16> section \"va_list\"`\n*/");
    auto [text, err] = g.Run();
    ASSERT_FALSE(err) << err.Text();
    EXPECT_TRUE(text.ends_with("package main\n" + std::string(kVaListRuntime))) << text;
  }
}

TEST(TranspileAST, VaListRuntimeText) {
  EXPECT_TRUE(kVaListRuntime.starts_with("\n\n// va_list is ZOLV implementation of va_list from \"stdarg.h\"\n"));
  EXPECT_TRUE(kVaListRuntime.ends_with("}\n\n"));
  // These constants name functions of the runtime text, so renaming one on one side only would
  // break the match.
  for (std::string_view name : {kCreateVaList, kVaStart, kVaEnd, kVaArg}) {
    EXPECT_NE(kVaListRuntime.find("\nfunc " + std::string(name) + "("), std::string_view::npos) << name;
  }
  EXPECT_NE(kVaListRuntime.find("\ntype " + std::string(kVaList) + " struct"), std::string_view::npos);
}

TEST(TranspileAST, PrintingFailureGivesErrorAndNoText) {
  Fixture f;
  auto [text, err] = f.Run([](ast::Node*, program::Program& p) -> base::Result<std::vector<goast::Decl*>> {
    auto* spec = p.Arena().New<goast::TypeSpec>();  // no name, no type
    auto* decl = p.Arena().New<goast::GenDecl>();
    decl->Tok = token::TYPE;
    decl->Specs = {spec};
    return {{decl}, base::Error()};
  });
  EXPECT_TRUE(err);
  EXPECT_NE(err.Text().find("cannot print"), std::string::npos) << err.Text();
  EXPECT_EQ(text, "");
}

TEST(TranspileAST, NameClashesBeforeTranslation) {
  Fixture f;
  auto* var = f.arena.New<ast::VarDecl>();
  var->Name = "s";
  var->Type = "struct s";
  f.root->AddChild(var);
  std::string seen;
  auto [text, err] = f.Run([&](ast::Node*, program::Program&) -> base::Result<std::vector<goast::Decl*>> {
    // Read inside the dispatcher, because a look at the name after Run could not tell whether the
    // renaming came before the translation.
    seen = var->Name;
    return {};
  });
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(seen, "s_zolv_postfix");
}

TEST(InsertBinding, Texts) {
  struct Case {
    std::string text, want;
  };
  const std::string bindHeader = "/*\n#include <m.h>\n*/\nimport \"C\"";
  const std::string bindCode = "func f() {}\n";
  // The text after the clause keeps its own line end. In the first case the "\n" after bindHeader
  // meets the "\n\n" before `var`, which makes three in a row; in the last case the rest is empty,
  // so only the two inserted ones remain.
  const Case cases[] = {
      {"//\n\n\npackage main\n\nvar x int\n",
       "//\n\n\npackage main\n" + bindHeader + "\n\n\nvar x int\n\n" + bindCode},
      // A message above the clause that merely holds the word.
      {"// Warning (*ast.VarDecl):  a.c:1 :this package is odd\n\npackage main\n",
       "// Warning (*ast.VarDecl):  a.c:1 :this package is odd\n\npackage main\n" + bindHeader + "\n\n\n" + bindCode},
      // No line end after the clause.
      {"package main", "package main\n" + bindHeader + "\n\n" + bindCode},
  };
  for (const Case& c : cases) {
    auto [text, err] = InsertBinding(c.text, bindHeader, bindCode);
    ASSERT_FALSE(err) << err.Text();
    EXPECT_EQ(text, c.want) << c.text;
  }
  auto [text, err] = InsertBinding("// no clause\n", bindHeader, bindCode);
  EXPECT_TRUE(err);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace zolv::transpiler
