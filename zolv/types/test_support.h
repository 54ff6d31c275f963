// Test support of zolv/types: committed clang dumps as trees, clang runs,
// and printed Go expressions.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/tree_building.h"

namespace zolv::types::testing {

// The contents of a file under testdata/ (the tests run in zolv/types/).
std::string ReadTestdata(const std::string& name);

// A dump text and the tree built from it, without a source for floating
// literals. The text stays alive as long as the tree.
struct DumpTree {
  std::string text;
  zolv::TreeResult tree;
};
std::unique_ptr<DumpTree> TreeOfDump(std::string text);

// The top-level declaration of kind T named `name`, or null.
template <class T>
T* FindDecl(const zolv::TreeResult& tree, std::string_view name) {
  if (tree.tree.nodes.empty() || tree.tree.nodes[0] == nullptr) return nullptr;
  for (zolv::ast::Node* child : tree.tree.nodes[0]->Children()) {
    auto* decl = zolv::ast::As<T>(child);
    if (decl != nullptr && decl->Name == name) return decl;
  }
  return nullptr;
}

// Every node of the tree, depth first.
std::vector<zolv::ast::Node*> AllNodes(const zolv::TreeResult& tree);

// The expression in gofmt layout, or "<error: ...>" / "<null>".
std::string Print(const golang::ast::Expr* expr);

}  // namespace zolv::types::testing
