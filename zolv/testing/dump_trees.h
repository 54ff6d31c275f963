// Test support shared by the translator's folders: committed clang dumps
// read into trees by the translator's own tree building.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zolv/ast/records.h"
#include "zolv/tree_building.h"

namespace zolv::testing {

// The contents of testdata/NAME, relative to the folder the tests run in
// (their source folder); a failure raises a panic.
std::string ReadTestdata(const std::string& name);

// The lines of a text without their line ends.
std::vector<std::string_view> Lines(std::string_view text);

// The tree of a dump text, built without a source for floating literals.
// The nodes copy what they need, so the text may go afterwards.
TreeResult TreeOfDump(std::string_view dump);

// The top-level declaration of kind T named `name` below the translation
// unit, or null.
template <class T>
T* FindDecl(const TreeResult& tree, std::string_view name) {
  if (tree.tree.nodes.empty() || tree.tree.nodes[0] == nullptr) return nullptr;
  for (ast::Node* child : tree.tree.nodes[0]->Children()) {
    auto* decl = ast::As<T>(child);
    if (decl != nullptr && decl->Name == name) return decl;
  }
  return nullptr;
}

// Every node of the tree, depth first, parents before their children.
std::vector<ast::Node*> AllNodes(const TreeResult& tree);

}  // namespace zolv::testing
