/*
 * Checks the complete text that String returns: header, messages, printed Go code and leftover
 * user comments. setFile parses a tree from Go source, assignmentsAsExpressions reshapes it where
 * a case needs the translation's form of an assignment, and printedCode runs String and cuts off
 * the header so that cases compare code alone. String rewrites the tree in place, so the table
 * cases each start from a fresh Program.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golang/ast/ast.h"
#include "golang/parser/parser.h"
#include "zolv/program/program.h"
#include "zolv/version/settings.h"

namespace zolv::program {
namespace {

namespace ast = golang::ast;
namespace token = golang::token;

// Spelt out here rather than taken from String, so a change to the header has to be made in both
// places.
std::string header() {
  return "//\n//\tPackage - transpiled by zolv\n//\n//\tIf you have found any issues, please raise an issue "
         "at:\n//\t" +
         std::string(version::kProjectAddress) + "\n//\n\n";
}

// Parses `source` into the Program's arena as its File, without positions,
// as the translation builds its trees.
void setFile(Program& p, std::string_view source) {
  auto r = golang::parser::ParseFile(*p.FileSet, p.Arena(), "", source, 0);
  // ASSERT leaves just this helper, not the calling test, and needs a function that returns void.
  ASSERT_FALSE(r.err) << r.err.Text();
  ast::ZeroPositions(r.file);
  p.File = r.file;
}

// Turns every `x = y` statement into the expression statement holding the
// binary expression "=" that the translation builds for C assignments.
void assignmentsAsExpressions(Program& p) {
  ast::Inspect(p.File, [&p](ast::Node* node) {
    auto* block = ast::As<ast::BlockStmt>(node);
    if (block == nullptr) return true;
    for (ast::Stmt*& statement : block->List) {
      auto* assign = ast::As<ast::AssignStmt>(statement);
      // Statements with := or += keep their form. The postfix cases rely on this: String looks for
      // tempVarUnary in an assignment statement, while it recognises the ternary by a binary "="
      // expression.
      if (assign == nullptr || assign->Tok != token::ASSIGN || assign->Lhs.size() != 1) continue;
      auto* binary = p.Arena().New<ast::BinaryExpr>();
      binary->X = assign->Lhs[0];
      binary->Op = token::ASSIGN;
      binary->Y = assign->Rhs[0];
      auto* exprStmt = p.Arena().New<ast::ExprStmt>();
      exprStmt->X = binary;
      statement = exprStmt;
    }
    return true;
  });
}

// The text after the header and the empty messages block.
std::string printedCode(Program& p) {
  auto [text, err] = p.String();
  EXPECT_FALSE(err) << err.Text();
  const std::string prefix = header() + "\n\n";
  EXPECT_TRUE(text.starts_with(prefix)) << text;
  // A failed EXPECT doesn't stop the function, so min keeps substr from throwing when the text is
  // shorter than the prefix.
  return text.substr(std::min(prefix.size(), text.size()));
}

TEST(String, EmptyPackageMain) {
  Program p = NewProgram();
  setFile(p, "package main");
  auto [text, err] = p.String();
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(text, header() + "\n\npackage main\n");
  // Seven header lines, two empty lines, the package clause.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
}

TEST(String, MessagesStandAtTheHead) {
  Program p = NewProgram();
  setFile(p, "package main");
  ASSERT_TRUE(p.AddMessage("// Warning a"));
  ASSERT_TRUE(p.AddMessage("/* AST Error :\nunknown node type: `X`\n*/"));
  ASSERT_TRUE(p.AddMessage("// Warning c"));
  auto [text, err] = p.String();
  ASSERT_FALSE(err) << err.Text();
  // One newline separates messages and two follow the last, so a single empty line precedes the
  // package clause.
  EXPECT_EQ(text, header() + "// Warning a\n/* AST Error :\nunknown node type: `X`\n*/\n// Warning c\n\npackage main\n");
}

TEST(String, SimplifiesCalledLiterals) {
  struct Case {
    std::string name;
    std::string body;  // statements of func f, one tab deep
    std::string want;  // the printed body; empty: unchanged
  };
  // The cases named "is kept" each break one condition of a rewrite; for the ternary that is an
  // else, an initialiser, a parameter or a second result, which the rewritten form would drop. The
  // sources are only parsed, so x and c need no declaration. The deferred case calls its variable
  // t, not tempVarUnary, so the rewrite of postfix statements passes it by and the one that lifts
  // the inner defer has to act.
  const std::vector<Case> cases = {
      {"ternary assignment",
       "x = func() int {\n\t\tif c {\n\t\t\treturn 1\n\t\t}\n\t\treturn 2\n\t}()\n",
       "if c {\n\t\tx = 1\n\t} else {\n\t\tx = 2\n\t}\n"},
      {"ternary assignment with an else is kept",
       "x = func() int {\n\t\tif c {\n\t\t\treturn 1\n\t\t} else {\n\t\t\treturn 3\n\t\t}\n\t\treturn 2\n\t}()\n", ""},
      {"ternary assignment with an initialiser is kept",
       "x = func() int {\n\t\tif y := 1; c {\n\t\t\treturn y\n\t\t}\n\t\treturn 2\n\t}()\n", ""},
      {"ternary assignment of a literal with parameters is kept",
       "x = func(v int) int {\n\t\tif v == 0 {\n\t\t\treturn 1\n\t\t}\n\t\treturn 2\n\t}(y)\n", ""},
      {"ternary assignment of two results is kept",
       "x = func() (int, int) {\n\t\tif c {\n\t\t\treturn 1, 2\n\t\t}\n\t\treturn 2, 3\n\t}()\n", ""},
      {"trailing called literal",
       "a()\n\treturn func() int {\n\t\ty++\n\t\treturn y\n\t}()\n",
       "a()\n\ty++\n\treturn y\n"},
      {"trailing called literal with parameters is kept",
       "return func(v int) int {\n\t\treturn v\n\t}(1)\n", ""},
      {"postfix literal as a statement",
       "func() int {\n\t\ttempVarUnary := i\n\t\tdefer func() {\n\t\t\ti++\n\t\t}()\n\t\treturn tempVarUnary\n\t}()\n",
       "i++\n"},
      {"postfix literal with two deferred statements is kept",
       "func() int {\n\t\ttempVarUnary := i\n\t\tdefer func() {\n\t\t\ti++\n\t\t\tj++\n\t\t}()\n\t\treturn "
       "tempVarUnary\n\t}()\n",
       ""},
      {"postfix literal without a result is kept",
       "func() {\n\t\ttempVarUnary := i\n\t\tdefer func() {\n\t\t\ti++\n\t\t}()\n\t\treturn\n\t}()\n", ""},
      {"inner blocks of if and else",
       "if c {\n\t\t{\n\t\t\ta()\n\t\t}\n\t} else {\n\t\t{\n\t\t\tb()\n\t\t}\n\t}\n",
       "if c {\n\t\ta()\n\t} else {\n\t\tb()\n\t}\n"},
      {"inner block of a function", "{\n\t\ta()\n\t}\n", "a()\n"},
      {"deferred postfix literal",
       "func() {\n\t\tdefer func() {\n\t\t\tfunc() int {\n\t\t\t\tt := i\n\t\t\t\tdefer func() {\n\t\t\t\t\t"
       "i++\n\t\t\t\t}()\n\t\t\t\treturn t\n\t\t\t}()\n\t\t}()\n\t\treturn\n\t}()\n",
       "func() {\n\t\tdefer func() {\n\t\t\ti++\n\t\t}()\n\t\treturn\n\t}()\n"},
  };
  for (const Case& c : cases) {
    Program p = NewProgram();
    setFile(p, "package main\n\nfunc f() {\n\t" + c.body + "}\n");
    assignmentsAsExpressions(p);
    const std::string want = "package main\n\nfunc f() {\n\t" + (c.want.empty() ? c.body : c.want) + "}\n";
    EXPECT_EQ(printedCode(p), want) << c.name;
  }
}

TEST(String, RewritesFinalIncrementsOfEveryLine) {
  Program p = NewProgram();
  setFile(p, "package main\n\nfunc f() {\n\tx += 1\n\ty -= 1\n\tz += 12\n\tw = x + 1\n}\n");
  // The increment rewrite runs over the whole output, so a message ending in "+= 1" changes too.
  // The blank before the operator stays, giving "x ++", and "z += 12" is left alone because the
  // match must end the line.
  ASSERT_TRUE(p.AddMessage("// Warning n += 1"));
  auto [text, err] = p.String();
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(text, header() + "// Warning n ++\n\npackage main\n\nfunc f() {\n\tx ++\n\ty --\n\tz += 12\n\tw = x + 1\n}\n");
}

TEST(String, EmptyInterfaceOnOneLine) {
  Program p = NewProgram();
  // The joining pattern allows nothing but tabs between the line break and the closing brace, so
  // the interface with a method keeps its lines.
  setFile(p, "package main\n\nvar v interface{}\n\nfunc f(a interface{}, b interface{ M() }) {\n}\n");
  EXPECT_EQ(printedCode(p),
            "package main\n\nvar v interface {}\n\nfunc f(a interface {}, b interface {\n\tM()\n}) {\n}\n");
}

TEST(String, RemainingUserCommentsOfFilesWithACursor) {
  const std::string output =
      "# 1 \"/p/z.c\"\n"
      "// z1\n"
      "int z;\n"
      "// z3\n"
      "# 1 \"/p/b.c\"\n"
      "// b1 never asked for\n"
      "# 1 \"/p/a.c\"\n"
      "// a1\n"
      "int a;\n"
      "# 10 \"/p/a.c\"\n"
      "// a10\n"
      "// a11\n"
      "// a12\n";
  const std::vector<std::string> user = {"/p/z.c", "/p/b.c", "/p/a.c"};
  auto [pp, ppErr] = zolv::preprocessor::buildFilePP(output, user, user, {}, "/p");
  ASSERT_FALSE(ppErr) << ppErr.Text();
  Program p = NewProgram();
  p.PreprocessorFile = pp;
  setFile(p, "package main");
  zolv::ast::Position z{};
  z.File = "/p/z.c";
  z.Line = 1;
  EXPECT_EQ(p.GetComments(z).size(), 1u);
  zolv::ast::Position a{};
  a.File = "/p/a.c";
  a.Line = 10;
  // The requested line is included: a1 and a10 are taken, a11 and a12 remain.
  EXPECT_EQ(p.GetComments(a).size(), 2u);
  // Leftovers follow file-name order, so /p/a.c precedes /p/z.c although it comes later in the
  // input. /p/b.c never got a cursor, so its comment isn't printed.
  EXPECT_EQ(printedCode(p), "package main\n// a11\n// a12\n// z3\n");
}

TEST(String, PrintFailureDumpsTheTreeAndFails) {
  Program p = NewProgram();
  setFile(p, "package main\n\nfunc f() {\n\ta()\n}\n");
  auto* function = ast::Cast<ast::FuncDecl>(p.File->Decls.at(0));
  auto* broken = ast::Cast<ast::ExprStmt>(function->Body->List.at(0));
  // An expression statement without its expression makes the printer return an error.
  broken->X = nullptr;
  // Capturing must start before String, which writes the dump to std::cout when printing fails.
  // Finding the ExprStmt shows that the dump gets as far as the broken node.
  testing::internal::CaptureStdout();
  auto [text, err] = p.String();
  const std::string dumped = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(err);
  EXPECT_EQ(text, "");
  EXPECT_NE(dumped.find("*ast.File {"), std::string::npos) << dumped;
  EXPECT_NE(dumped.find("*ast.ExprStmt {"), std::string::npos) << dumped;
}

}  // namespace
}  // namespace zolv::program
