// The union declarations and the union test of member access, on the clang 14
// dump of testdata/unions/unions.c.
#include "zolv/transpiler/unions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/transpiler/unions_test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;
using testing::NodesOf;
using testing::TestTables;
using testing::unionInputs;

class UnionsFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(f.error, ""); }
  Fixture f{"unions", "unions.c"};
};

TEST_F(UnionsFixture, DeclaresTheTypeCopyAndOneAccessorPerMember) {
  testing::UnionInputs in = unionInputs(f, "number");
  ASSERT_EQ(in.size, 8);
  auto [decls, err] = transpileUnion(f.p.Arena(), "number", in.size, in.fields);
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(GoText(decls),
            "type number struct {\n"
            "\tmemory unsafe.Pointer\n"
            "}\n"
            "func (unionVar *number) copy() number {\n"
            "\tvar buffer [8]byte\n"
            "\tif unionVar.memory != nil {\n"
            "\t\tfor i := range buffer {\n"
            "\t\t\tbuffer[i] = (*[8]byte)(unionVar.memory)[i]\n"
            "\t\t}\n"
            "\t}\n"
            "\tvar newUnion number\n"
            "\tnewUnion.memory = unsafe.Pointer(&buffer)\n"
            "\treturn newUnion\n"
            "}\n"
            "func (unionVar *number) i() *int32 {\n"
            "\tif unionVar.memory == nil {\n"
            "\t\tvar buffer [8]byte\n"
            "\t\tunionVar.memory = unsafe.Pointer(&buffer)\n"
            "\t}\n"
            "\treturn (*int32)(unionVar.memory)\n"
            "}\n"
            "func (unionVar *number) f() *float32 {\n"
            "\tif unionVar.memory == nil {\n"
            "\t\tvar buffer [8]byte\n"
            "\t\tunionVar.memory = unsafe.Pointer(&buffer)\n"
            "\t}\n"
            "\treturn (*float32)(unionVar.memory)\n"
            "}\n");
  // The nodes join the output tree: no positions of the parse remain.
  for (goast::Decl* decl : decls) {
    goast::Inspect(decl, [](goast::Node* node) {
      if (auto* ident = goast::As<goast::Ident>(node)) {
        EXPECT_EQ(ident->NamePos, golang::token::NoPos) << ident->Name;
      }
      return true;
    });
  }
}

// Each member's accessor: its name as the record translation made it, its
// result the member's Go type, and the block size in every declaration.
TEST_F(UnionsFixture, AccessorsOfRealUnions) {
  struct Case {
    std::string name;
    std::string block;  // the block type, "[S]byte"
    std::vector<std::string> accessors;  // "NAME() *TYPE"
  };
  const std::vector<Case> cases = {
      {"wide", "[8]byte", {"d() *float64", "bytes() *[8]byte", "l() *int32"}},
      // Go names: the keyword members get "_" appended.
      {"keywords", "[8]byte", {"type_() *int32", "range_() *float32"}},
      // The unnamed struct member is named from its type.
      {"anonymous",
       "[8]byte",
       {"implicit_structS_struct_at_testdata_unions_unions_c_25_3() *_struct_at_testdata_unions_unions_c_25_3",
        "whole() *int32"}},
      // C's 8-byte pointer is a 24-byte Go slice: the block holds the slice.
      {"holder", "[24]byte", {"p() *[]int32", "l() *int32", "v() *interface{}"}},
  };
  for (const Case& c : cases) {
    testing::UnionInputs in = unionInputs(f, c.name);
    auto [decls, err] = transpileUnion(f.p.Arena(), c.name, in.size, in.fields);
    ASSERT_FALSE(err) << c.name << ": " << err.Text();
    ASSERT_EQ(decls.size(), c.accessors.size() + 2) << c.name;
    const std::string text = GoText(decls);
    EXPECT_EQ(text.find("[8]byte") != std::string::npos, c.block == "[8]byte") << text;
    EXPECT_NE(text.find("var buffer " + c.block), std::string::npos) << text;
    EXPECT_NE(text.find("(*" + c.block + ")(unionVar.memory)"), std::string::npos) << text;
    for (size_t i = 0; i < c.accessors.size(); ++i) {
      const std::string head = "func (unionVar *" + c.name + ") " + c.accessors[i] + " {\n";
      EXPECT_EQ(GoText(decls[i + 2]).rfind(head, 0), 0u) << c.name << ":\n" << GoText(decls[i + 2]);
    }
  }
}

TEST(UnionDeclarations, WithoutMembersOnlyTheTypeAndCopy) {
  goast::Arena arena;
  auto [decls, err] = transpileUnion(arena, "U", 0, {});
  ASSERT_FALSE(err) << err.Text();
  ASSERT_EQ(decls.size(), 2u);
  EXPECT_EQ(GoText(decls[0]), "type U struct {\n\tmemory unsafe.Pointer\n}");
  EXPECT_NE(GoText(decls[1]).find("func (unionVar *U) copy() U {\n\tvar buffer [0]byte\n"), std::string::npos);
}

goast::Field* fieldOf(goast::Arena& arena, std::string_view name, goast::Expr* type) {
  auto* field = arena.New<goast::Field>();
  auto* ident = arena.New<goast::Ident>();
  ident->Name = std::string(name);
  field->Names.push_back(ident);
  field->Type = type;
  return field;
}

goast::Ident* identOf(goast::Arena& arena, std::string_view name) {
  auto* ident = arena.New<goast::Ident>();
  ident->Name = std::string(name);
  return ident;
}

TEST(UnionDeclarations, MemberTypeThatPrintsEmptyIsInterface) {
  goast::Arena arena;
  ::testing::internal::CaptureStdout();
  auto [decls, err] = transpileUnion(arena, "U", 8, {fieldOf(arena, "x", identOf(arena, ""))});
  const std::string dump = ::testing::internal::GetCapturedStdout();
  ASSERT_FALSE(err) << err.Text();
  ASSERT_EQ(decls.size(), 3u);
  EXPECT_NE(GoText(decls[2]).find("func (unionVar *U) x() *interface{} {"), std::string::npos) << GoText(decls[2]);
  // interface{} is 16 bytes in Go.
  EXPECT_NE(GoText(decls[2]).find("var buffer [16]byte"), std::string::npos);
  EXPECT_EQ(dump, "     0  *ast.Ident {\n     1  .  NamePos: -\n     2  .  Name: \"\"\n     3  }\n");
}

TEST(UnionDeclarations, ErrorsAreOneLineWithTheUnionsData) {
  goast::Arena arena;
  auto* binary = arena.New<goast::BinaryExpr>();  // no operands: cannot be printed
  binary->Op = golang::token::ADD;
  binary->Y = identOf(arena, "b");
  struct Case {
    goast::Expr* type;
    std::string head, tail;
    std::string name = "x";
  };
  const std::vector<Case> cases = {
      // A C type text left by a failed type resolution is no Go type.
      {identOf(arena, "unsigned int"), "cannot transpileUnion : err = cannot parse source \"package main||",
       ". Details of union: transpiler.union{Name:\"U\", Size:8, Fields:[]transpiler.field{"
       "transpiler.field{Name:\"x\", TypeField:\"unsigned int\"}}}"},
      {binary, "cannot transpileUnion : err = cannot parse type '",
       ". Details of union: transpiler.union{Name:\"U\", Size:8, Fields:[]transpiler.field{}}"},
      {nullptr, "cannot transpileUnion : err = cannot parse type '%!s(<nil>)' : cannot print a missing node",
       ". Details of union: transpiler.union{Name:\"U\", Size:8, Fields:[]transpiler.field{}}"},
      // A name that smuggles in a declaration of its own.
      {identOf(arena, "int32"), "cannot transpileUnion : err = cannot parse source \"package main||",
       " : 5 declarations instead of 4. Details of union: transpiler.union{Name:\"U\", Size:8, "
       "Fields:[]transpiler.field{transpiler.field{Name:\"x() *int32 { return nil }\\nfunc y\", TypeField:\"int32\"}}}",
       "x() *int32 { return nil }\nfunc y"},
  };
  for (const Case& c : cases) {
    auto [decls, err] = transpileUnion(arena, "U", 8, {fieldOf(arena, c.name, c.type)});
    EXPECT_TRUE(decls.empty());
    const std::string text = err.Text();
    EXPECT_EQ(text.rfind(c.head, 0), 0u) << text;
    EXPECT_TRUE(text.ends_with(c.tail)) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  }
}

TEST_F(UnionsFixture, MemberExpressionsOfUnionOperands) {
  // The record translation registers the union, the typedef translation the
  // typedef; neither is built into the expression dispatcher yet, so the
  // operand kinds get rows that give the C type clang wrote.
  unionInputs(f, "number");
  f.p.TypedefType["number_t"] = "union number";
  ExprTranslator typed = [](ast::Node& node, program::Program& p, bool) {
    ExprResult r;
    r.expr = util::RawIdent(p.Arena(), "operand");
    if (auto* ref = ast::As<ast::DeclRefExpr>(&node)) r.exprType = ref->Type;
    if (auto* cast = ast::As<ast::ImplicitCastExpr>(&node)) r.exprType = cast->Type;
    return r;
  };
  TestTables tables(f.p);
  tables.expressions[ast::Kind::DeclRefExpr] = typed;
  tables.expressions[ast::Kind::ImplicitCastExpr] = typed;

  std::vector<std::pair<std::string, bool>> seen;
  for (ast::MemberExpr* member : NodesOf<ast::MemberExpr>(f.Find<ast::FunctionDecl>("main"))) {
    seen.emplace_back(member->Name, isUnionMemberExpr(*member, f.p));
  }
  // n.i, t.f through the typedef, pn->i through the pointer, pt.x of a struct.
  const std::vector<std::pair<std::string, bool>> want = {{"i", true}, {"f", true}, {"i", true}, {"x", false}};
  EXPECT_EQ(seen, want);
  EXPECT_TRUE(f.p.Messages().empty());

  ast::MemberExpr empty;
  EXPECT_FALSE(isUnionMemberExpr(empty, f.p));
}

TEST_F(UnionsFixture, OperandTranslationKeepsItsWarnings) {
  unionInputs(f, "number");
  ast::MemberExpr* member = NodesOf<ast::MemberExpr>(f.Find<ast::FunctionDecl>("main")).at(0);
  const size_t before = f.p.Messages().size();
  // Without a row for the operand the type is unknown: no union, and the
  // dispatcher's warning stays.
  TestTables tables(f.p);
  tables.expressions[ast::Kind::DeclRefExpr] = [](ast::Node& node, program::Program& p, bool) {
    p.AddWarning(base::Error("seen"), &node);
    return ExprResult{.expr = util::RawIdent(p.Arena(), "operand"), .err = base::Error("dropped")};
  };
  EXPECT_FALSE(isUnionMemberExpr(*member, f.p));
  const std::vector<std::string> messages = MessagesFrom(f.p, before);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].ends_with("seen")) << messages[0];
}

}  // namespace
}  // namespace zolv::transpiler
