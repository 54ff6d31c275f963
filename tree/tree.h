// A named tree that draws itself as indented text with box-drawing branches:
//
//   R
//   ├──A
//   │  ├──A1
//   │  └──A2
//   └──B
//      └──B1
//
// The root line has no prefix and the root's children start at the left
// margin. A name is trimmed of white space (Unicode-aware); a multi-line
// name continues under its branch, every line trimmed again; an empty name
// draws as "<< NULL >>".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace tree {

// The name drawn for an empty name or for an absent child.
inline constexpr std::string_view kNullName = "<< NULL >>";

class Tree {
 public:
  Tree() = default;
  explicit Tree(std::string name) : name(std::move(name)) {}

  std::string name;

  // Adds a copy of `value` (its name and child list; the children themselves
  // stay shared with `value`).
  void Add(const Tree& value);
  // Adds `node` itself, shared with whoever else holds it; a null pointer
  // adds a leaf "<< NULL >>".
  void Add(std::shared_ptr<Tree> node);
  // Adds a leaf named `text` ("" gives "<< NULL >>").
  void Add(std::string_view text);
  // Adds a leaf named by the error's message (success gives "<< NULL >>").
  void Add(const base::Error& err);

  const std::vector<std::shared_ptr<Tree>>& Nodes() const { return nodes_; }

  // The drawing, every line ended by a line feed.
  std::string String() const;

 private:
  std::vector<std::shared_ptr<Tree>> nodes_;  // never null
};

std::shared_ptr<Tree> New(std::string name);

}  // namespace tree
