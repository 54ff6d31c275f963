/*
 * Compares the complete text of String() with an expected drawing, so a wrong prefix, trim or line
 * feed fails a test. The trees are built through New and the Add overloads.
 */
#include <gtest/gtest.h>

#include <string>

#include "tree/tree.h"

namespace tree {
namespace {

TEST(TreeTest, DrawsNestedChildrenWithBranches) {
  auto a = New("A");
  a->Add("A1");
  a->Add("A2");
  Tree b("B");
  b.Add("B1");
  Tree root("R");
  root.Add(a);
  root.Add(b);
  EXPECT_EQ(root.String(),
            "R\n"
            "├──A\n"
            "│  ├──A1\n"
            "│  └──A2\n"
            "└──B\n"
            "   └──B1\n");
}

TEST(TreeTest, NamesAreTrimmedAndSplitIntoLines) {
  Tree root("  root \t");
  root.Add(" \xc2\xa0padded\xc2\xa0 ");  // U+00A0 on both sides
  // Blank but not empty, so the name is trimmed to nothing and draws a bare branch instead of "<<
  // NULL >>".
  root.Add("   ");
  root.Add("first\n   second  \nthird");
  root.Add("");
  root.Add(base::Error("broken"));
  root.Add(base::Error());
  root.Add(std::shared_ptr<Tree>());
  root.Add("last\nmore");
  EXPECT_EQ(root.String(),
            "root\n"
            "├──padded\n"
            "├──\n"
            "├──first\n"
            "│  second\n"
            "│  third\n"
            "├──<< NULL >>\n"
            "├──broken\n"
            "├──<< NULL >>\n"
            "├──<< NULL >>\n"
            "└──last\n"
            "   more\n");
  EXPECT_EQ(Tree().String(), "<< NULL >>\n");
}

TEST(TreeTest, ValueChildIsACopyAndPointerChildIsShared) {
  auto shared = New("shared");
  Tree value("value");
  Tree root("R");
  root.Add(shared);
  root.Add(value);
  // Changes made after the Add calls show under the pointer child, which root shares, but not in
  // root's copy of `value`, whose name and child list were fixed when it was added.
  shared->Add("late");
  value.Add("late");
  value.name = "renamed";
  EXPECT_EQ(root.String(),
            "R\n"
            "├──shared\n"
            "│  └──late\n"
            "└──value\n");
}

}  // namespace
}  // namespace tree
