/*
 * Checks error trees through their drawn messages, since the drawing shows names, order and
 * nesting at once. Further cases cover adding nothing, sharing against copying, and reuse after
 * Reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "errors/errors.h"

namespace errors {
namespace {

TEST(ErrorTreeTest, NestedTreesDrawAsSubtrees) {
  auto outer = New("outer");
  Add(outer, base::Error("a"));
  auto inner = New("inner");
  Add(inner, base::Error("b"));
  Add(inner, base::Error("c"));
  Add(outer, inner);
  // A message of two lines stays one entry: its second line is indented below the first and gets
  // no branch of its own.
  Add(outer, base::Error("d\ne"));
  EXPECT_TRUE(outer->IsError());
  EXPECT_EQ(outer->Error(),
            "outer\n"
            "├──a\n"
            "├──inner\n"
            "│  ├──b\n"
            "│  └──c\n"
            "└──d\n"
            "   e\n");
  EXPECT_EQ(AsError(outer).Text(), outer->Error());
}

TEST(ErrorTreeTest, NamesAndEmptyTrees) {
  auto unnamed = New("");
  Add(unnamed, base::Error("x"));
  EXPECT_EQ(unnamed->Error(), "+\n└──x\n");

  auto empty = New("transpileTranslationUnitDecl");
  EXPECT_FALSE(empty->IsError());
  EXPECT_EQ(empty->Error(), "transpileTranslationUnitDecl\n");

  auto padded = New("  spaced  ");
  Add(padded, base::Error("\xc2\xa0nbsp\xc2\xa0"));
  // A message of blanks is still an error, so it gets a branch even though trimming leaves its
  // label empty.
  Add(padded, base::Error("   "));
  EXPECT_EQ(padded->Error(), "spaced\n├──nbsp\n└──\n");
}

TEST(ErrorTreeTest, AddingNothingOrToNothingGivesNull) {
  auto t = New("t");
  EXPECT_EQ(Add(t, base::Error()), nullptr);
  // The typed null pointer selects the overload for nested trees.
  EXPECT_EQ(Add(t, std::shared_ptr<Tree>()), nullptr);
  EXPECT_EQ(Add(nullptr, base::Error("lost")), nullptr);
  EXPECT_EQ(Add(nullptr, Tree("lost")), nullptr);
  EXPECT_FALSE(t->IsError());
  EXPECT_EQ(Add(t, base::Error("kept")), t);
  EXPECT_EQ(t->Error(), "t\n└──kept\n");
  EXPECT_FALSE(AsError(nullptr));
}

TEST(ErrorTreeTest, SharedTreeShowsLaterErrorsAndCopyDoesNot) {
  auto shared = New("shared");
  auto value = New("value");
  Add(value, base::Error("early"));
  auto t = New("t");
  EXPECT_EQ(Add(t, shared), t);
  // Dereferencing selects the copying overload, so neither the later error nor the new name of
  // value reaches t.
  EXPECT_EQ(Add(t, *value), t);
  Add(shared, base::Error("late"));
  Add(value, base::Error("late"));
  value->name = "renamed";
  EXPECT_EQ(t->Error(),
            "t\n"
            "├──shared\n"
            "│  └──late\n"
            "└──value\n"
            "   └──early\n");
}

TEST(ErrorTreeTest, ResetKeepsTheName) {
  auto t = New("name");
  Add(t, base::Error("a"));
  t->Reset();
  EXPECT_FALSE(t->IsError());
  EXPECT_EQ(t->name, "name");
  EXPECT_EQ(t->Error(), "name\n");
  // Adding after Reset shows that the tree can be used again.
  Add(t, base::Error("b"));
  EXPECT_EQ(t->Error(), "name\n└──b\n");
}

}  // namespace
}  // namespace errors
