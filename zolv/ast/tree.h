// Utilities over node trees.
#pragma once

#include <string>
#include <vector>

#include "zolv/ast/records.h"

namespace zolv::ast {

// The record's own text field named Type, else Type1, else Type2, as a
// writable reference; null when the record has none of them. Embedded records
// (CXXMemberCallExpr, CXXRecordDecl) are not searched. A null node and the
// error node give null.
std::string* GetTypeIfExist(Node* node);

// Every node of kind `kind` in the tree under `root`, root included, in
// pre-order (children in list order; empty entries skipped). Iterative, so
// trees of any depth are fine.
std::vector<Node*> GetAllNodesOfType(Node* root, Kind kind);

// `node` with the parentheses around it taken off: the first child of each
// ParenExpr in turn. A ParenExpr without a child raises Go's index panic.
Node* WithoutParens(Node* node);

}  // namespace zolv::ast
