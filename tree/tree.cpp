#include "tree/tree.h"

#include "base/text.h"

namespace tree {
namespace {

constexpr std::string_view kBranch = "├──";
constexpr std::string_view kLastBranch = "└──";
constexpr std::string_view kContinuation = "│  ";
constexpr std::string_view kLastContinuation = "   ";

// Appends `node` and its subtree. `indent` is what the ancestors below the
// root contribute to every line; the root (`is_root`) and its children get
// none, so the root's children start at the left margin.
void Draw(const Tree& node, bool is_root, bool is_last, const std::string& indent, std::string& out) {
  std::string branch = indent;
  std::string continuation = indent;
  if (!is_root) {
    branch += is_last ? kLastBranch : kBranch;
    continuation += is_last ? kLastContinuation : kContinuation;
  }

  std::string_view name = node.name.empty() ? kNullName : base::TrimSpace(node.name);
  bool first = true;
  while (true) {
    const size_t line_end = name.find('\n');
    out += first ? branch : continuation;
    out += base::TrimSpace(name.substr(0, line_end));
    out += '\n';
    first = false;
    if (line_end == std::string_view::npos) break;
    name.remove_prefix(line_end + 1);
  }

  // A child's indent continues this node's line below the root: blanks under
  // a last child, a vertical bar under any other.
  const std::string child_indent = is_root ? "" : indent + std::string(is_last ? kLastContinuation : kContinuation);
  const auto& children = node.Nodes();
  for (size_t i = 0; i < children.size(); ++i) {
    Draw(*children[i], false, i + 1 == children.size(), child_indent, out);
  }
}

}  // namespace

void Tree::Add(const Tree& value) { nodes_.push_back(std::make_shared<Tree>(value)); }

void Tree::Add(std::shared_ptr<Tree> node) {
  nodes_.push_back(node != nullptr ? std::move(node) : std::make_shared<Tree>(std::string(kNullName)));
}

void Tree::Add(std::string_view text) {
  nodes_.push_back(std::make_shared<Tree>(std::string(text.empty() ? kNullName : text)));
}

void Tree::Add(const base::Error& err) { Add(std::string_view(err.Text())); }

std::string Tree::String() const {
  std::string out;
  Draw(*this, true, false, "", out);
  return out;
}

std::shared_ptr<Tree> New(std::string name) { return std::make_shared<Tree>(std::move(name)); }

}  // namespace tree
