// Blocks and labels from clang 14 dumps of testdata/decls/blocks.c.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/statements.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;
using testing::TestTables;
using testing::ShortWarnings;

ast::CompoundStmt* bodyOf(Fixture& f, std::string_view name) {
  auto* function = f.Find<ast::FunctionDecl>(name);
  return function == nullptr ? nullptr : ast::As<ast::CompoundStmt>(function->ChildNodes.back());
}

// Makes `name` the function being translated, registered as returning int.
void enterFunction(Fixture& f, std::string_view name) {
  program::DefinitionFunction definition;
  definition.Name = std::string(name);
  definition.ReturnType = "int";
  f.p.AddFunctionDefinition(definition);
  f.p.Function = f.Find<ast::FunctionDecl>(name);
}

TEST(TranspileToBlockStmt, ABodyBlockIsNotWrappedAgain) {
  Fixture f("blocks.c");
  ASSERT_EQ(f.error, "");
  ast::CompoundStmt* body = bodyOf(f, "blocks");
  ASSERT_NE(body, nullptr);
  auto* paren = body->ChildNodes.at(2);
  ASSERT_EQ(paren->kind(), ast::Kind::ParenExpr);
  enterFunction(f, "blocks");
  // Without a translator for the element read, it gives only warnings.
  TestTables tables(f.p);
  tables.expressions.erase(ast::Kind::ArraySubscriptExpr);

  BlockResult r = transpileToBlockStmt(body, f.p);
  ASSERT_FALSE(r.err);
  EXPECT_TRUE(r.preStmts.empty());
  EXPECT_TRUE(r.postStmts.empty());
  ASSERT_NE(r.block, nullptr);
  // The element read that gives only warnings: its warnings stand alone
  // (never discarded as `_ = ...`), the statement's own before the next
  // one. The parenthesised statement went in as its inner assignment, and
  // the C tree keeps the parentheses.
  EXPECT_EQ(ShortWarnings(GoText(r.block)),
            "{\n"
            "\t{\n\t\t{\n\t\t}\n\t}\n"
            "\t// Warning (*ast.ArraySubscriptExpr): cannot transpile to expr in transpileToExpr : "
            "*ast.ArraySubscriptExpr\n"
            "\t// Warning (*ast.ImplicitCastExpr): cannot transpileToStmt : cannot transpileToExpr. err = cannot "
            "transpileImplicitCastExpr. err = cannot casting { -> int}. err = cFromType is empty\n"
            "\ti = 1\n"
            "\treturn 0\n"
            "}");
  EXPECT_EQ(body->ChildNodes.at(2), paren);

  // Any other statement is wrapped in a block of its own.
  BlockResult single = transpileToBlockStmt(body->ChildNodes.back(), f.p);
  ASSERT_FALSE(single.err);
  EXPECT_EQ(GoText(single.block), "{\n\treturn 0\n}");

  BlockResult none = transpileToBlockStmt(nullptr, f.p);
  EXPECT_EQ(none.block, nullptr);
  EXPECT_EQ(none.err.Text(), "stmts inside Block cannot be nil");
}

TEST(TranspileCompoundStmt, AnElementReadAloneIsDiscarded) {
  Fixture f("blocks.c");
  ASSERT_EQ(f.error, "");
  ast::CompoundStmt* body = bodyOf(f, "blocks");
  ASSERT_NE(body, nullptr);
  enterFunction(f, "blocks");
  // An element read as its translation will give it, with no warning.
  TestTables tables(f.p);
  tables.expressions[ast::Kind::ImplicitCastExpr] = [](ast::Node&, program::Program& p, bool) {
    return ExprResult::Of(util::RawIdent(p.Arena(), "a[i]"), "int");
  };
  ast::CompoundStmt block;
  block.ChildNodes = {body->ChildNodes.at(1)};
  BlockResult r = transpileCompoundStmt(block, f.p);
  EXPECT_EQ(GoText(r.block), "{\n\t_ = a[i]\n}");
}

TEST(TranspileStatementLists, NoListForNoNodes) {
  Fixture f("blocks.c");
  ASSERT_EQ(f.error, "");
  ast::CompoundStmt* body = bodyOf(f, "blocks");
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(transpileToStmts(nullptr, f.p));
  EXPECT_FALSE(transpileStmts({}, f.p));
  EXPECT_FALSE(transpileStmts({nullptr, nullptr}, f.p));

  // A statement that gives nothing is an empty list, not no list.
  TestTables nothing(f.p);
  nothing.statements[ast::Kind::ReturnStmt] = [](ast::Node&, program::Program&) { return StmtResult{}; };
  std::optional<Stmts> none = transpileToStmts(body->ChildNodes.back(), f.p);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());

  std::optional<Stmts> two = transpileStmts({body->ChildNodes.front(), nullptr, body->ChildNodes.front()}, f.p);
  ASSERT_TRUE(two);
  ASSERT_EQ(two->size(), 2u);
  EXPECT_TRUE(goast::Is<goast::BlockStmt>(two->at(0)));
}

TEST(TranspileLabelStmt, OnlyLabelsThatAGotoNames) {
  Fixture f("blocks.c");
  ASSERT_EQ(f.error, "");
  auto* labels = f.Find<ast::FunctionDecl>("labels");
  ASSERT_NE(labels, nullptr);
  ast::CompoundStmt* body = bodyOf(f, "labels");
  ASSERT_NE(body, nullptr);
  auto label = [&](size_t i) { return ast::As<ast::LabelStmt>(body->ChildNodes.at(i)); };
  ASSERT_NE(label(0), nullptr);
  ASSERT_NE(label(2), nullptr);
  ASSERT_NE(label(3), nullptr);

  f.p.Function = labels;
  struct Case {
    ast::LabelStmt* node;
    std::string stmt;  // "" for none
    std::string post;  // the statements after the label
  };
  const Case cases[] = {
      // The goto stands inside an if.
      {label(0), "again:\n\t;", "n -= 1"},
      {label(2), "", "{\n}"},
      // A Go keyword gets the builder's suffix, as the goto side will.
      {label(3), "type_zolv_postfix:\n\t;", "{\n}"},
  };
  for (const Case& c : cases) {
    StmtResult r = transpileLabelStmt(*c.node, f.p);
    EXPECT_FALSE(r.err);
    EXPECT_TRUE(r.preStmts.empty());
    if (c.stmt.empty()) {
      EXPECT_EQ(r.stmt, nullptr) << c.node->Name;
    } else {
      ASSERT_NE(r.stmt, nullptr) << c.node->Name;
      EXPECT_EQ(GoText(r.stmt), c.stmt);
    }
    ASSERT_EQ(r.postStmts.size(), 1u) << c.node->Name;
    EXPECT_EQ(GoText(r.postStmts[0]), c.post) << c.node->Name;
  }

  // Outside a function no goto can name it.
  f.p.Function = nullptr;
  EXPECT_EQ(transpileLabelStmt(*label(0), f.p).stmt, nullptr);
}

}  // namespace
}  // namespace zolv::transpiler
