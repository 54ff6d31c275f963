/*
 * Finds a record's type text, takes off parentheses and collects nodes by kind. The returned
 * pointers lead into the tree's own records, so they hold only while those records live.
 */
#include "zolv/ast/tree.h"

#include <string_view>

#include "base/panic.h"

namespace zolv::ast {

namespace {

class TypeFieldFinder final : public ::golang::fmt::TextFieldVisitor {
 public:
  void Text(std::string_view name, std::string& text) override {
    if (name == "Type" && type == nullptr) type = &text;
    if (name == "Type1" && type1 == nullptr) type1 = &text;
    if (name == "Type2" && type2 == nullptr) type2 = &text;
  }
  std::string* type = nullptr;
  std::string* type1 = nullptr;
  std::string* type2 = nullptr;
};

}  // namespace

std::string* GetTypeIfExist(Node* node) {
  if (node == nullptr || node->kind() == Kind::ZolvErrorNode) return nullptr;
  TypeFieldFinder finder;
  node->VisitTextFields(finder);
  // Chosen after the whole walk, so Type wins even if Type1 is declared before it.
  if (finder.type != nullptr) return finder.type;
  if (finder.type1 != nullptr) return finder.type1;
  return finder.type2;
}

Node* WithoutParens(Node* node) {
  while (auto* paren = As<ParenExpr>(node)) node = base::At(paren->ChildNodes, 0);
  return node;
}

std::vector<Node*> GetAllNodesOfType(Node* root, Kind kind) {
  std::vector<Node*> found;
  std::vector<Node*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    // Tested before the error-node check, so a search for ZolvErrorNode still finds those nodes.
    if (node->kind() == kind) found.push_back(node);
    if (node->kind() == Kind::ZolvErrorNode) continue;
    const std::vector<Node*>& children = node->Children();
    // Pushed last to first because the stack pops from the back: children A, B go in as B, A, and
    // A's subtree is finished before B.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      if (*child != nullptr) pending.push_back(*child);
    }
  }
  return found;
}

}  // namespace zolv::ast
