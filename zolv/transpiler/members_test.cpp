// Subscripts and member access on clang 14's dump of
// testdata/members/members.c, one case per function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/operators_test_support.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

using testing::Fixture;
using testing::TestTables;
using testing::TranslationCase;

// The fixture with its records translated, as a run has them when it
// reaches the functions.
class MembersFixture : public Fixture {
 public:
  MembersFixture() : Fixture("members", "members.c") {
    // A constructor cannot end the test, so a failed load only stops here and stays in `error`;
    // each test asserts that it is empty before it touches the tree.
    if (!error.empty()) return;
    for (ast::Node* child : unit->ChildNodes) {
      auto* record = ast::As<ast::RecordDecl>(child);
      // The returned node is dropped: the translation runs for what it leaves in `p`, such as the
      // entry for `struct point` that a later test edits.
      if (record != nullptr && IsUserSource(*record)) transpileToNode(child, p);
    }
  }

  bool IsUserSource(const ast::Node& node) { return p.PreprocessorFile.IsUserSource(node.Position().File); }

  // The outermost node of kind T in the function's return value.
  template <class T>
  T* Outermost(const char* function) {
    // Callers dereference the result at once, so the named function must hold a node of kind T.
    return testing::FirstIn<T>(*this, function);
  }
};

TEST(TranspileMemberExpr, RecordsUnionsUnnamedMembersAndTheCLibrary) {
  MembersFixture f;
  ASSERT_EQ(f.error, "");
  // Each row is the C function, the Go text and the C type of the result. A union member is a
  // method call whose result is dereferenced, so the same form serves to read it (`union_member`)
  // and to assign to it (`union_assign`).
  testing::ExpectTranslations(f,
                              {
                                  {"arrow", "p[0].x", "int"},
                                  {"dot", "s.x", "int"},
                                  {"chain", "n[0].next[0].pt.y", "int"},
                                  // The C library's record is its Go twin.
                                  {"tm_year", "t[0].TmYear", "int"},
                                  {"union_member", "(*u.i())", "int"},
                                  {"union_assign", "(*u[0].f())", "float"},
                                  // The anonymous union is the record's implicit field.
                                  {"anonymous_member",
                                   "(*s[0].implicit_unionS_union_at_testdata_members_members_c_24_3.radius())",
                                   "int"},
                                  {"unnamed_record_member", "s.size.h", "int"},
                                  {"parenthesised", "(p[0]).y", "int"},
                              },
                              [&](const char* function) {
                                return transpileMemberExpr(*f.Outermost<ast::MemberExpr>(function), f.p);
                              });
  // The record names its implicit field so too.
  std::vector<std::string> implicitFields;
  // The selector expected for `anonymous_member` must be spelled exactly like the field declared
  // in the record, or the generated Go would not compile.
  for (ast::FieldDecl* field : testing::NodesOf<ast::FieldDecl>(f.Find<ast::RecordDecl>("shape"))) {
    if (field->Name.starts_with("implicit_")) implicitFields.push_back(field->Name);
  }
  // The name contains the path testdata/members/members.c with its separators as underscores, so
  // moving or renaming that file changes it here and in the table above.
  EXPECT_EQ(implicitFields,
            std::vector<std::string>{"implicit_unionS_union_at_testdata_members_members_c_24_3"});
}

TEST(TranspileMemberExpr, WithoutTheRecordOrTheMemberTheSelectorStays) {
  // This test erases entries from the program's tables, so it needs a fixture of its own.
  MembersFixture f;
  ASSERT_EQ(f.error, "");
  // A record without the member.
  f.p.GetStruct("struct point")->Fields.erase("y");
  ExprResult r = transpileMemberExpr(*f.Outermost<ast::MemberExpr>("chain"), f.p);
  EXPECT_FALSE(r.err);
  EXPECT_EQ(testing::TextOf(r), "n[0].next[0].pt.y");
  // Only the newest message is looked at, so this check has to come before the next translation.
  EXPECT_EQ(testing::ShortWarnings(f.p.Messages().back()),
            "// Warning (*ast.MemberExpr): cannot determine type for RHS 'y' of 'point', will use 'void *' for "
            "all fields. Is lvalue = true. n.Name = `y`");

  // No record: the warning with both candidates.
  f.p.Structs.erase("point");
  // Both keys go, so that a lookup by either spelling finds nothing. This comes second because the
  // step above still needs the record to remove a field from it.
  f.p.Structs.erase("struct point");
  r = transpileMemberExpr(*f.Outermost<ast::MemberExpr>("dot"), f.p);
  EXPECT_FALSE(r.err);
  EXPECT_EQ(testing::TextOf(r), "s.x");
  EXPECT_EQ(testing::ShortWarnings(f.p.Messages().back()),
            "// Warning (*ast.MemberExpr): cannot determine type for LHS '[struct point struct point]', will use "
            "'void *' for all fields. Is lvalue = true. n.Name = x. Position = {testdata/members/members.c 40 40 34 "
            "36 }");

  // A failed operand: no expression, the wrapped error, also a warning.
  TestTables rows(f.p);
  // The variable is the innermost node of `p->x`, so its failure has to travel up through every
  // translator above it.
  rows.expressions[ast::Kind::DeclRefExpr] = [](ast::Node&, program::Program&, bool) {
    return ExprResult::Failed(base::Error("no operand"));
  };
  r = transpileMemberExpr(*f.Outermost<ast::MemberExpr>("arrow"), f.p);
  // Read from the right, the text follows the way up: the variable, the dispatcher, the implicit
  // cast around the variable, the dispatcher again, then the member access.
  EXPECT_EQ(r.err.Text(),
            "cannot transpile MemberExpr. err = cannot transpileToExpr. err = cannot transpileImplicitCastExpr. err = "
            "cannot transpileToExpr. err = no operand");
  EXPECT_EQ(r.expr, nullptr);
  EXPECT_EQ(testing::ShortWarnings(f.p.Messages().back()), "// Warning (*ast.MemberExpr): " + r.err.Text());
}

// A chain of member accesses translates its innermost operand once.
TEST(TranspileMemberExpr, AChainTranslatesItsOperandOnce) {
  MembersFixture f;
  ASSERT_EQ(f.error, "");
  TestTables rows(f.p);
  int references = 0;
  // A copy taken before the row is replaced; calling through the table inside the wrapper would
  // make it call itself without end.
  const ExprTranslator reference = rows.expressions[ast::Kind::DeclRefExpr];
  rows.expressions[ast::Kind::DeclRefExpr] = [&](ast::Node& node, program::Program& p, bool stmt) {
    ++references;
    return reference(node, p, stmt);
  };
  ExprResult r = transpileMemberExpr(*f.Outermost<ast::MemberExpr>("deep"), f.p);
  EXPECT_FALSE(r.err) << r.err.Text();
  std::string chain = "l";
  for (int i = 0; i < 24; ++i) chain += "[0].next";
  EXPECT_EQ(testing::TextOf(r), chain + "[0].v");
  // The chain has 25 accesses, 24 of `next` and one of `v`. Translating the operand twice at each
  // level would reach `l` 2^25 = 33,554,432 times, so the count also guards the running time.
  EXPECT_EQ(references, 1);
}

TEST(TranspileArraySubscriptExpr, IndexesInEveryOrder) {
  MembersFixture f;
  ASSERT_EQ(f.error, "");
  // Go rejects a negative or bool index and wants the slice on the left, hence the pointer helper
  // followed by `[0]`, the BoolToInt call and the swapped operands.
  testing::ExpectTranslations(f,
                              {
                                  {"plain_index", "a[i]", "int"},
                                  // p[-1] is *(p - 1).
                                  {"negative_index", "zolvPointerArithInt32Slice(p, int(-1))[0]", "int"},
                                  // A comparison as the index is an int.
                                  {"bool_index", "a[noarch.BoolToInt(x > 0)]", "int"},
                                  // 1[p] is p[1].
                                  {"swapped_index", "p[1]", "int"},
                                  {"array_of_arrays", "m[1][2]", "int"},
                              },
                              [&](const char* function) {
                                return transpileArraySubscriptExpr(*f.Outermost<ast::ArraySubscriptExpr>(function),
                                                                   f.p);
                              });

  // A failed index: no expression, the wrapped error, also a warning.
  TestTables rows(f.p);
  rows.expressions[ast::Kind::DeclRefExpr] = [](ast::Node& node, program::Program& p, bool) {
    // Both operands of `a[i]` are variables, so the stub tells them apart by name: `i` fails and
    // any other succeeds, which leaves the index as the sole cause of the error.
    if (ast::Cast<ast::DeclRefExpr>(node).Name == "i") return ExprResult::Failed(base::Error("no index"));
    return ExprResult::Of(util::NewIdent(p.Arena(), "a"), "int *");
  };
  ExprResult r = transpileArraySubscriptExpr(*f.Outermost<ast::ArraySubscriptExpr>("plain_index"), f.p);
  // The index is read through an implicit cast. atomicOperation hands back the variable's own
  // failure unwrapped, and the call for the cast around it adds this prefix.
  EXPECT_TRUE(r.err.Text().starts_with("cannot transpile ArraySubscriptExpr. err = cannot create atomicOperation"))
      << r.err.Text();
  EXPECT_EQ(r.expr, nullptr);
  EXPECT_EQ(testing::ShortWarnings(f.p.Messages().back()), "// Warning (*ast.ArraySubscriptExpr): " + r.err.Text());
}

}  // namespace
}  // namespace zolv::transpiler
