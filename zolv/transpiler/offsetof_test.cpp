// offsetof read back from the source, on clang 14's dump of
// testdata/comma/offsetof.c.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/test_support.h"

namespace zolv::transpiler {
namespace {

using testing::Fixture;
using testing::GoText;
using testing::NodesOf;

TEST(TranspileOffsetOfExpr, RecordAndMemberFromTheSource) {
  Fixture f("comma", "offsetof.c");
  ASSERT_EQ(f.error, "");
  std::vector<ast::OffsetOfExpr*> nodes = NodesOf<ast::OffsetOfExpr>(f.unit);
  ASSERT_EQ(nodes.size(), 8u);

  const std::string want[] = {
      "unsafe.Offsetof(point{}.y)",
      "unsafe.Offsetof(point_t{}.y)",
      // Only "struct " is dropped.
      "unsafe.Offsetof(union u{}.g)",
      // Blanks around the arguments go, and clang -E folding the blanks
      // between them (the range then reaches past the call) changes nothing.
      "unsafe.Offsetof(point{}.y)",
      // A member path counts from the record, as C does.
      "unsafe.Offsetof(nest{}.p) + unsafe.Offsetof(nest{}.p.y)",
      "unsafe.Offsetof(nest{}.arr) + 2*unsafe.Sizeof(nest{}.arr[0])",
      "unsafe.Offsetof(nest{}.pts) + 1*unsafe.Sizeof(nest{}.pts[0]) + unsafe.Offsetof(nest{}.pts[1].y)",
  };
  for (size_t i = 0; i < std::size(want); ++i) {
    ExprResult r = transpileToExpr(nodes[i], f.p, false);
    EXPECT_FALSE(r.err) << r.err.Text();
    EXPECT_EQ(GoText(r.expr), want[i]);
    EXPECT_EQ(r.exprType, "unsigned long");
    EXPECT_TRUE(r.preStmts.empty());
    EXPECT_TRUE(r.postStmts.empty());
  }
  EXPECT_EQ(f.p.Imports(), std::vector<std::string>{"\"unsafe\""});
}

TEST(TranspileOffsetOfExpr, TextThatIsNoOffsetof) {
  Fixture f("comma", "offsetof.c");
  ASSERT_EQ(f.error, "");
  std::vector<ast::OffsetOfExpr*> nodes = NodesOf<ast::OffsetOfExpr>(f.unit);
  ASSERT_EQ(nodes.size(), 8u);

  // The range starting at `return` on line 6.
  ast::OffsetOfExpr returned = *nodes[0];
  returned.Pos.Column = 26;
  // The comment of line 14, three arguments.
  ast::OffsetOfExpr three = *nodes[0];
  three.Pos.Line = three.Pos.LineEnd = 14;
  three.Pos.Column = 4;
  three.Pos.ColumnEnd = 40;
  // The comment of line 15, a comma inside the member.
  ast::OffsetOfExpr inside = three;
  inside.Pos.Line = inside.Pos.LineEnd = 15;
  inside.Pos.ColumnEnd = 46;

  struct Case {
    ast::OffsetOfExpr* node;
    std::string err;
  };
  const Case cases[] = {
      {&returned,
       "cannot transpile OffsetOfExpr. haven`t prefix `__builtin_offsetof(` in buffer "
       "`return __builtin_offsetof(struct point, y)`"},
      {&three,
       "cannot transpile OffsetOfExpr. not correct amount of arguments in `struct nest, a, b` found 3"},
      {&inside, "cannot transpile OffsetOfExpr. not correct amount of arguments in `struct nest, arr[1, 2]` found 3"},
  };
  for (const Case& c : cases) {
    ExprResult r = transpileOffsetOfExpr(*c.node, f.p);
    EXPECT_EQ(r.err.Text(), c.err);
    EXPECT_EQ(r.expr, nullptr);
    EXPECT_EQ(r.exprType, "");
  }
  EXPECT_TRUE(f.p.Imports().empty());

  // The offsetof macro's range is its definition in stddef.h, which the
  // preprocessed text does not hold.
  ExprResult macro = transpileOffsetOfExpr(*nodes[7], f.p);
  EXPECT_TRUE(macro.err.Text().starts_with("cannot transpile OffsetOfExpr. cannot found snippet position is {"))
      << macro.err.Text();
  EXPECT_NE(macro.err.Text().find("stddef.h 104 104 24 47 }. "), std::string::npos) << macro.err.Text();
  EXPECT_EQ(macro.expr, nullptr);
}

}  // namespace
}  // namespace zolv::transpiler
