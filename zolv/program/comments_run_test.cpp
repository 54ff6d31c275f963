// User comments placed over a real run: clang preprocesses a C file and the
// user header it includes, the dump of the preprocessed text gives the tree,
// and every statement asks for the comments above it. This holds only when
// the dump's file names and the comments' file names are spelled alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file.h"
#include "base/path.h"
#include "base/process.h"
#include "base/tempdir.h"
#include "golang/parser/parser.h"
#include "zolv/preprocessor/preprocessor.h"
#include "zolv/program/program.h"
#include "zolv/testing/dump_trees.h"
#include "zolv/tree_building.h"

namespace zolv::program {
namespace {

using zolv::ast::Node;

std::vector<std::string> texts(const std::vector<golang::ast::Comment*>& comments) {
  std::vector<std::string> out;
  for (const auto* c : comments) out.push_back(c->Text);
  return out;
}

TEST(CommentsOfARealRun, EachStatementGetsTheCommentsAboveIt) {
  auto [main, absErr] = base::Abs("testdata/comments/main.c");
  ASSERT_FALSE(absErr) << absErr.Text();
  std::vector<std::string> inputs = {main};
  auto [pp, ppErr] = zolv::preprocessor::NewFilePP(inputs, {}, false);
  ASSERT_FALSE(ppErr) << ppErr.Text();

  auto [dir, dirErr] = base::TempDir::Make("zolv-comments");
  ASSERT_FALSE(dirErr) << dirErr.Text();
  const std::string ppFile = dir.Path() + "/pp.c";
  ASSERT_FALSE(base::WriteFile(ppFile, pp.GetSource()));
  const base::ProcessResult dump = base::Run(
      {"clang", "-O0", "-Xclang", "-ast-dump", "-fsyntax-only", "-fno-color-diagnostics", ppFile});
  ASSERT_FALSE(dump.err) << dump.err.Text() << dump.stderr_text;
  const std::vector<std::string_view> lines = testing::Lines(dump.stdout_text);
  zolv::TreeResult tree = zolv::FromLinesToTree(false, lines, pp);
  ASSERT_TRUE(tree.errs.empty()) << tree.errs[0].Text();
  ASSERT_FALSE(tree.tree.nodes.empty());

  Program p = NewProgram();
  p.PreprocessorFile = pp;
  // "name" for a function, "name/Kind" for a statement of its body.
  std::vector<std::pair<std::string, std::vector<std::string>>> got;
  for (Node* decl : tree.tree.nodes[0]->Children()) {
    auto* function = zolv::ast::As<zolv::ast::FunctionDecl>(decl);
    if (function == nullptr || !pp.IsUserSource(function->Pos.File)) continue;
    got.emplace_back(function->Name, texts(p.GetComments(function->Position())));
    for (Node* child : function->ChildNodes) {
      auto* body = zolv::ast::As<zolv::ast::CompoundStmt>(child);
      if (body == nullptr) continue;
      for (Node* statement : body->ChildNodes) {
        got.emplace_back(function->Name + "/" + std::string(zolv::ast::KindName(statement->kind())),
                         texts(p.GetComments(statement->Position())));
      }
    }
  }
  const std::vector<std::pair<std::string, std::vector<std::string>>> want = {
      {"twice", {"// In the header, before twice."}},
      {"twice/ReturnStmt", {"// Inside twice."}},
      {"main", {"// Before main."}},
      {"main/DeclStmt", {"// Before the first statement."}},
      {"main/BinaryOperator", {"// A block comment", "//     over two lines. "}},
      {"main/ReturnStmt", {}},
  };
  EXPECT_EQ(got, want);

  // The comment after the last statement is printed after the code.
  auto parsed = golang::parser::ParseFile(*p.FileSet, p.Arena(), "", "package main", 0);
  ASSERT_FALSE(parsed.err);
  p.File = parsed.file;
  auto [text, err] = p.String();
  ASSERT_FALSE(err) << err.Text();
  EXPECT_TRUE(text.ends_with("package main\n// After everything.\n")) << text;
}

}  // namespace
}  // namespace zolv::program
