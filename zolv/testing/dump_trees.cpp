/*
 * Loads dump texts, splits them into lines, has the translator build trees from them and flattens
 * a tree into a list of nodes. The lines are views into the caller's text, which must live until
 * the tree is built.
 */
#include "zolv/testing/dump_trees.h"

#include <algorithm>

#include "base/file.h"
#include "base/panic.h"

namespace zolv::testing {

std::string ReadTestdata(const std::string& name) {
  auto [text, err] = base::ReadFile("testdata/" + name);
  if (err) throw base::Panic(err);
  return text;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  // "a\n" gives one line, "a": a final line end adds no empty line.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    // The last line has no line end; substr has already taken the whole rest.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

TreeResult TreeOfDump(std::string_view dump) { return FromLinesToTreeWithoutSource(false, Lines(dump)); }

std::vector<ast::Node*> AllNodes(const TreeResult& tree) {
  std::vector<ast::Node*> out;
  // No recursion: trees of real dumps can be deep.
  std::vector<ast::Node*> pending(tree.tree.nodes.rbegin(), tree.tree.nodes.rend());
  while (!pending.empty()) {
    ast::Node* node = pending.back();
    pending.pop_back();
    if (node == nullptr) continue;
    out.push_back(node);
    const std::vector<ast::Node*>& children = node->Children();
    // Pushed in reverse, so that the first child is popped next and its subtree is listed before
    // its siblings.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return out;
}

}  // namespace zolv::testing
