// Test support: syntax trees of clang dumps, read by the translator's own
// tree building.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zolv/ast/records.h"
#include "zolv/tree_building.h"

namespace zolv::program::testing {

// The contents of a file under testdata/ (the tests run in zolv/program/).
std::string ReadTestdata(const std::string& name);

// The lines of a text without their line ends.
std::vector<std::string_view> Lines(std::string_view text);

// The tree of a dump text, built without a source for floating literals.
zolv::TreeResult TreeOfDump(std::string_view dump);

// The top-level declaration of kind T named `name` below the translation
// unit, or null.
template <class T>
T* FindDecl(const zolv::TreeResult& tree, std::string_view name) {
  if (tree.tree.nodes.empty() || tree.tree.nodes[0] == nullptr) return nullptr;
  for (zolv::ast::Node* child : tree.tree.nodes[0]->Children()) {
    auto* decl = zolv::ast::As<T>(child);
    if (decl != nullptr && decl->Name == name) return decl;
  }
  return nullptr;
}

}  // namespace zolv::program::testing
