// The comma operator as a statement, on clang 14's dump of
// testdata/comma/comma.c.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/statements.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;
using testing::TestTables;

// Gives one entry for each statement in the body of `commas`, in source order. A statement of
// another kind leaves a null entry, so the indexes still match the source. If the function is not
// found the list is empty, and the callers' size check of 3 stops the test before an entry is
// used.
std::vector<ast::BinaryOperator*> commasOf(Fixture& f) {
  auto* function = f.Find<ast::FunctionDecl>("commas");
  if (function == nullptr) return {};
  std::vector<ast::BinaryOperator*> commas;
  for (ast::Node* stmt : function->ChildNodes.back()->Children()) commas.push_back(ast::As<ast::BinaryOperator>(stmt));
  return commas;
}

// Stands in for the operands' own translations, so that only the comma's
// steps show: every assignment and call is one identifier holding its
// source text.
ExprTranslator sourceText() {
  return [](ast::Node& node, program::Program& p, bool) {
    const ast::Position& pos = node.Position();
    auto [text, err] = p.PreprocessorFile.GetSnippet(pos.File, static_cast<int>(pos.Line),
                                                     static_cast<int>(pos.LineEnd), static_cast<int>(pos.Column),
                                                     static_cast<int>(pos.ColumnEnd));
    // When the snippet can't be read, the error text becomes the identifier, so the failure shows
    // up in the compared output.
    return ExprResult::Of(util::RawIdent(p.Arena(), err ? err.Text() : text), "int");
  };
}

std::vector<std::string> texts(const Stmts& stmts) {
  std::vector<std::string> out;
  for (golang::ast::Stmt* stmt : stmts) out.push_back(GoText(stmt));
  return out;
}

TEST(TranspileBinaryOperatorComma, OperandsBecomeStatementsInOrder) {
  Fixture f("comma", "comma.c");
  ASSERT_EQ(f.error, "");
  std::vector<ast::BinaryOperator*> commas = commasOf(f);
  ASSERT_EQ(commas.size(), 3u);
  TestTables tables(f.p);
  // The rows must be replaced before the first translation. A comma is a BinaryOperator too, but
  // the nested one is translated as a statement, so it is the assignments `a = 1` and `b = 2` that
  // reach this row.
  tables.expressions[ast::Kind::BinaryOperator] = sourceText();
  tables.expressions[ast::Kind::CallExpr] = sourceText();

  struct Case {
    ast::BinaryOperator* node;
    std::vector<std::string> pre;
    std::string stmt;
  };
  // `pre` is the flat list without its last statement and `stmt` is that last one: f(), g(), h()
  // splits into {f(), g()} and h().
  const Case cases[] = {
      {commas[0], {"a = 1"}, "b = 2"},
      // clang nests it as (f(), g()), h(): still one flat list.
      {commas[1], {"f()", "g()"}, "h()"},
      // Literals go through the real translation.
      {commas[2], {"1"}, "2"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.node, nullptr);
    ASSERT_EQ(c.node->Operator, ",");
    // Taking the count first limits the message check below to what this one translation adds.
    const size_t messages = f.p.Messages().size();
    StmtResult r = transpileBinaryOperatorComma(*c.node, f.p);
    EXPECT_FALSE(r.err) << r.err.Text();
    EXPECT_EQ(texts(r.preStmts), c.pre) << c.stmt;
    EXPECT_EQ(GoText(r.stmt), c.stmt);
    EXPECT_TRUE(r.postStmts.empty());
    EXPECT_TRUE(MessagesFrom(f.p, messages).empty());
  }

  // Through the function body, as a block holds it.
  BlockResult body = transpileCompoundStmt(
      ast::Cast<ast::CompoundStmt>(*f.Find<ast::FunctionDecl>("commas")->ChildNodes.back()), f.p);
  // The block writes the statements before each comma's last one ahead of it, so the three source
  // statements give 2 + 3 + 2 = 7 lines.
  EXPECT_EQ(GoText(body.block), "{\n\ta = 1\n\tb = 2\n\tf()\n\tg()\n\th()\n\t1\n\t2\n}");
}

TEST(TranspileBinaryOperatorComma, OperandStatementsStayAroundTheirOwn) {
  Fixture f("comma", "comma.c");
  ASSERT_EQ(f.error, "");
  std::vector<ast::BinaryOperator*> commas = commasOf(f);
  ASSERT_EQ(commas.size(), 3u);
  // Each call brings a statement before and one after itself.
  TestTables tables(f.p);
  // `inner` is a source-text translator held by value, so the new row does not depend on the row
  // it replaces.
  tables.expressions[ast::Kind::CallExpr] = [inner = sourceText()](ast::Node& node, program::Program& p, bool stmt) {
    ExprResult r = inner(node, p, stmt);
    const std::string name = GoText(r.expr);
    r.preStmts = {util::NewCommentStmt(p.Arena(), "// before " + name)};
    r.postStmts = {util::NewCommentStmt(p.Arena(), "// after " + name)};
    return r;
  };
  StmtResult r = transpileBinaryOperatorComma(*commas[1], f.p);
  ASSERT_FALSE(r.err);
  // Three calls with three statements each make nine. The translator takes the ninth off the list
  // and leaves these eight in front of it.
  EXPECT_EQ(texts(r.preStmts),
            (std::vector<std::string>{"// before f()", "f()", "// after f()", "// before g()", "g()",
                                      "// after g()", "// before h()", "h()"}));
  // The last statement of the flat list is the statement.
  EXPECT_EQ(GoText(r.stmt), "// after h()");
  // What follows an operand is already in the flat list at its place, so nothing is left to run
  // afterwards.
  EXPECT_TRUE(r.postStmts.empty());
}

TEST(TranspileBinaryOperatorComma, OperandsThatGiveNothing) {
  Fixture f("comma", "comma.c");
  ASSERT_EQ(f.error, "");
  std::vector<ast::BinaryOperator*> commas = commasOf(f);
  ASSERT_EQ(commas.size(), 3u);
  TestTables tables(f.p);
  // The literals 1 and 2 now give the empty call, which yields no statement. Each operand's list
  // is then present but empty, which differs from a missing list: the result is a null statement
  // without an error.
  tables.expressions[ast::Kind::IntegerLiteral] = [](ast::Node&, program::Program&, bool) {
    return ExprResult::Of(golang::ast::EmptyCall());
  };
  StmtResult none = transpileBinaryOperatorComma(*commas[2], f.p);
  EXPECT_FALSE(none.err);
  EXPECT_EQ(none.stmt, nullptr);
  EXPECT_TRUE(none.preStmts.empty());
}

TEST(TranspileBinaryOperatorComma, AnEmptyOperandIsAnError) {
  Fixture f("comma", "comma.c");
  ASSERT_EQ(f.error, "");
  std::vector<ast::BinaryOperator*> commas = commasOf(f);
  ASSERT_EQ(commas.size(), 3u);
  // The operand is removed from a copy, so the node in the fixture's tree is not the one being
  // edited.
  ast::BinaryOperator broken = *commas[2];
  broken.ChildNodes.front() = nullptr;

  const size_t messages = f.p.Messages().size();
  StmtResult r = transpileBinaryOperatorComma(broken, f.p);
  // The right operand is translated even when the left one fails, so the text shows one statement,
  // from the literal 2, beside an empty left list. The inner prefix comes from the helper that
  // flattens, the outer one from the translator.
  const std::string want =
      "cannot transpile operator comma : err = cannot transpile binary operator comma: right = [#1] , left = []";
  EXPECT_EQ(r.err.Text(), want);
  EXPECT_EQ(r.stmt, nullptr);
  EXPECT_TRUE(r.preStmts.empty());
  std::vector<std::string> recorded = MessagesFrom(f.p, messages);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_NE(recorded[0].find(f.Location(8)), std::string::npos) << recorded[0];
  EXPECT_TRUE(recorded[0].ends_with(want)) << recorded[0];

  // The statement dispatcher passes the error on as its own warning.
  StmtResult stmt = transpileToStmt(&broken, f.p);
  // The dispatcher records the error and does not return it, so its caller sees a result with
  // neither error nor statement.
  EXPECT_FALSE(stmt.err);
  EXPECT_EQ(stmt.stmt, nullptr);
  // `messages + 1` skips the warning of the direct call above. The second run adds two: the comma
  // translator's own warning again, then the dispatcher's, which wraps it.
  recorded = MessagesFrom(f.p, messages + 1);
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_NE(recorded[1].find("cannot transpileToStmt : cannot transpile operator comma : err = "), std::string::npos)
      << recorded[1];
}

}  // namespace
}  // namespace zolv::transpiler
