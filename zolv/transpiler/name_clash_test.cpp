// The renaming of C variables named like their own types, on trees read from
// clang 14 dumps of testdata/nameclash.c.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file.h"
#include "zolv/ast/records.h"
#include "zolv/transpiler/transpiler.h"
#include "zolv/tree_building.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

// "Kind name" of every variable, parameter and reference in the user's code,
// in tree order (the implicit declarations of clang come first and have no
// variables).
std::vector<std::string> namesInTree(ast::Node* root) {
  std::vector<std::string> names;
  std::vector<ast::Node*> pending{root};
  while (!pending.empty()) {
    ast::Node* node = pending.back();
    pending.pop_back();
    if (auto* parm = ast::As<ast::ParmVarDecl>(node)) {
      if (!parm->Name.empty()) names.push_back("ParmVarDecl " + parm->Name);
    } else if (auto* var = ast::As<ast::VarDecl>(node)) {
      names.push_back("VarDecl " + var->Name);
    } else if (auto* ref = ast::As<ast::DeclRefExpr>(node)) {
      names.push_back("DeclRefExpr " + ref->Name);
    }
    for (auto it = node->Children().rbegin(); it != node->Children().rend(); ++it) {
      if (*it != nullptr) pending.push_back(*it);
    }
  }
  return names;
}

TEST(NameClash, RenamesVariablesNamedLikeTheirTypes) {
  auto [dump, err] = base::ReadFile(ZOLV_TRANSPILER_TESTDATA "/nameclash.c.dump");
  ASSERT_FALSE(err) << err.Text();
  TreeResult tree = FromLinesToTreeWithoutSource(false, SplitLines(dump));
  ASSERT_EQ(tree.tree.nodes.size(), 1u);
  ASSERT_TRUE(tree.errs.empty()) << tree.errs.front().Text();

  avoidNameClashes(tree.tree.nodes.front());

  const std::vector<std::string> want = {
      "ParmVarDecl node_zolv_postfix",        // struct node *node
      "DeclRefExpr node_zolv_postfix",        //   node->v
      "VarDecl s_zolv_postfix",               // struct s s
      "DeclRefExpr s_zolv_postfix",           //   s.a
      "ParmVarDecl T_zolv_postfix",           // T *T
      "DeclRefExpr T_zolv_postfix",           //   T->x
      "ParmVarDecl size",                     // size_t size
      "ParmVarDecl i",                        // int i
      "DeclRefExpr size",                     //
      "DeclRefExpr i",                        //
      "VarDecl a_name_longer_than_its_type",  // int
      "VarDecl u_zolv_postfix",               // union u u
      "DeclRefExpr u_zolv_postfix",           //   u.a
      "VarDecl T_zolv_postfix",               // T T[2]
      "DeclRefExpr T_zolv_postfix",           //   T[0]
      "DeclRefExpr node",                     // node(1): the function keeps its name
  };
  EXPECT_EQ(namesInTree(tree.tree.nodes.front()), want);

  // The suffix is appended once: a second pass finds no clash any more.
  avoidNameClashes(tree.tree.nodes.front());
  EXPECT_EQ(namesInTree(tree.tree.nodes.front()), want);
}

TEST(NameClash, CandidatesAndFollowingCharacters) {
  struct Case {
    std::string name, type, want;
  };
  const Case cases[] = {
      {"s", "struct s", "s_zolv_postfix"},  // "s" then "struct s"
      {"T", "T *", "T_zolv_postfix"},
      {"T", "T", "T_zolv_postfix"},
      {"T", "T[4]", "T_zolv_postfix"},
      {"T", "T*", "T_zolv_postfix"},
      {"u", "union u *", "u_zolv_postfix"},
      {"T", "T_t", "T"},
      {"T", "T1 *", "T"},
      {"size", "size_t", "size"},
      {"i", "int", "i"},
      {"node", "const struct node *", "node"},  // not a prefix
      {"", "int", ""},
      {"  ", "  int", "  "},
  };
  for (const Case& c : cases) {
    ast::VarDecl var;
    var.Name = c.name;
    var.Type = c.type;
    avoidNameClashes(&var);
    EXPECT_EQ(var.Name, c.want) << "'" << c.name << "' of '" << c.type << "'";
  }
}

TEST(NameClash, ReferenceKinds) {
  const std::pair<std::string, std::string> cases[] = {
      {"Var", "node_zolv_postfix"},
      {"ParmVar", "node_zolv_postfix"},
      {"Function", "node"},
      {"EnumConstant", "node"},
      {"", "node"},
  };
  for (const auto& [kind, want] : cases) {
    ast::DeclRefExpr ref;
    ref.Name = "node";
    ref.Type = "struct node *";
    ref.For = kind;
    avoidNameClashes(&ref);
    EXPECT_EQ(ref.Name, want) << kind;
  }
}

TEST(NameClash, SameSuffixAsGoIdentifiers) {
  golang::ast::Arena arena;
  EXPECT_EQ(util::NewIdent(arena, "type")->Name, "type" + std::string(kNameClashSuffix));
}

TEST(NameClash, DeepTreeWithoutRecursion) {
  ast::Arena arena;
  auto* root = arena.New<ast::TranslationUnitDecl>();
  ast::Node* parent = root;
  for (int i = 0; i < 100000; ++i) {
    auto* paren = arena.New<ast::ParenExpr>();
    parent->AddChild(nullptr);  // empty entries are passed over
    parent->AddChild(paren);
    parent = paren;
  }
  auto* var = arena.New<ast::VarDecl>();
  var->Name = "T";
  var->Type = "T *";
  parent->AddChild(var);
  avoidNameClashes(root);
  EXPECT_EQ(var->Name, "T_zolv_postfix");
}

}  // namespace
}  // namespace zolv::transpiler
