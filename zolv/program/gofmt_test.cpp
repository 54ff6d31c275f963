// Go's own gofmt reads the text String produces: warnings that span lines,
// error-tree drawings and dump-reader errors holding "*/" stay comments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file.h"
#include "base/process.h"
#include "base/tempdir.h"
#include "errors/errors.h"
#include "golang/parser/parser.h"
#include "zolv/program/program.h"
#include "zolv/testing/dump_trees.h"

namespace zolv::program {
namespace {

namespace ast = golang::ast;

// A declaration `func NAME() {}` carrying the pending messages as its doc.
ast::FuncDecl* documentedFunction(Program& p, const std::string& name) {
  auto* doc = p.Arena().New<ast::CommentGroup>();
  doc->List = p.GetMessageComments();
  auto* function = p.Arena().New<ast::FuncDecl>();
  function->Doc = doc->List.empty() ? nullptr : doc;
  function->Name = p.Arena().New<ast::Ident>();
  function->Name->Name = name;
  function->Type = p.Arena().New<ast::FuncType>();
  function->Type->Params = p.Arena().New<ast::FieldList>();
  function->Body = p.Arena().New<ast::BlockStmt>();
  return function;
}

TEST(Gofmt, AcceptsTheOutput) {
  Program p = NewProgram();
  auto parsed = golang::parser::ParseFile(*p.FileSet, p.Arena(), "", "package main", 0);
  ASSERT_FALSE(parsed.err) << parsed.err.Text();
  p.File = parsed.file;

  zolv::ast::CallExpr call;
  call.Pos.File = "/p/a.c";
  call.Pos.Line = 3;
  ASSERT_TRUE(p.AddWarning(base::Error("boom"), &call));
  p.File->Decls.push_back(documentedFunction(p, "first"));

  // The warning of a failed translation unit: an error tree's drawing.
  auto tree = errors::New("cannot transpile translation unit");
  auto inner = errors::New("cannot transpileRecordDecl `struct S`");
  errors::Add(inner, base::Error("boom"));
  errors::Add(tree, inner);
  ASSERT_TRUE(p.AddWarning(errors::AsError(tree), nullptr));
  // An error text whose second line would read as a package clause.
  ASSERT_TRUE(p.AddWarning(base::Error("a\npackage evil"), nullptr));

  // A dump line that cannot be read, holding a comment end.
  const zolv::TreeResult dump = testing::TreeOfDump(testing::ReadTestdata("asterror.c.dump"));
  ASSERT_EQ(dump.errs.size(), 1u);
  ASSERT_NE(dump.errs[0].Text().find("u8\"*/\""), std::string::npos) << dump.errs[0].Text();
  ASSERT_TRUE(p.AddMessage(dump.errs[0].Text()));
  p.File->Decls.push_back(documentedFunction(p, "second"));

  auto [text, err] = p.String();
  ASSERT_FALSE(err) << err.Text();
  // The first line that begins with "package" is the package clause.
  const size_t package = text.find("\npackage ");
  ASSERT_NE(package, std::string::npos);
  EXPECT_EQ(text.substr(package + 1, 13), "package main\n") << text;
  EXPECT_EQ(text.rfind("\npackage", package - 1), std::string::npos) << text;

  auto [dir, dirErr] = base::TempDir::Make("zolv-gofmt");
  ASSERT_FALSE(dirErr) << dirErr.Text();
  const std::string file = dir.Path() + "/out.go";
  ASSERT_FALSE(base::WriteFile(file, text));
  const base::ProcessResult gofmt = base::Run({"gofmt", "-l", file});
  EXPECT_EQ(gofmt.exit_code, 0) << gofmt.stderr_text << "\n" << text;
  EXPECT_EQ(gofmt.stderr_text, "") << text;
}

}  // namespace
}  // namespace zolv::program
