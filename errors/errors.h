// An error that gathers other errors under a name. Its message is a tree
// drawing (tree/tree.h): the name, then one line per error, nested error
// trees as subtrees:
//
//   transpileTranslationUnitDecl
//   ├──a
//   └──b
//
// Trees are held by shared_ptr. Adding goes through free functions taking
// that pointer, so that adding to a null tree is allowed and does nothing.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/error.h"
#include "tree/tree.h"

namespace errors {

class Tree;

// One gathered entry: a plain error or a nested tree.
using Entry = std::variant<base::Error, std::shared_ptr<Tree>>;

class Tree {
 public:
  Tree() = default;
  explicit Tree(std::string name) : name(std::move(name)) {}

  std::string name;

  // Whether any error was added.
  bool IsError() const { return !errs_.empty(); }
  // Forgets every error; the name stays.
  void Reset() { errs_.clear(); }
  // The message: the drawing of GetTree(), every line ended by a line feed.
  std::string Error() const;
  // The drawing as a text tree: named `name`, or "+" when that is empty; a
  // nested tree becomes a subtree, an error a leaf named by its message.
  std::shared_ptr<tree::Tree> GetTree() const;

  const std::vector<Entry>& Entries() const { return errs_; }

 private:
  friend std::shared_ptr<Tree> Add(const std::shared_ptr<Tree>& t, const base::Error& err);
  friend std::shared_ptr<Tree> Add(const std::shared_ptr<Tree>& t, std::shared_ptr<Tree> nested);

  std::vector<Entry> errs_;  // in the order added; no success values, no nulls
};

std::shared_ptr<Tree> New(std::string name);

// Each Add returns `t`, or null when `t` is null or there is nothing to add,
// and then adds nothing.
// Adds an error; a success value is nothing.
std::shared_ptr<Tree> Add(const std::shared_ptr<Tree>& t, const base::Error& err);
// Adds a copy of `value`: errors added to `value` later do not show in `t`.
std::shared_ptr<Tree> Add(const std::shared_ptr<Tree>& t, const Tree& value);
// Adds `nested` shared: errors added to it later show in `t`'s message. A
// null tree is nothing.
std::shared_ptr<Tree> Add(const std::shared_ptr<Tree>& t, std::shared_ptr<Tree> nested);

// The tree as an error value, holding its message at this moment; success for
// a null tree. This is how a function returns the errors it gathered.
base::Error AsError(const std::shared_ptr<Tree>& t);

}  // namespace errors
