#include "zolv/types/test_support.h"

#include "base/file.h"
#include "base/panic.h"
#include "golang/printer/printer.h"

namespace zolv::types::testing {

std::string ReadTestdata(const std::string& name) {
  auto [text, err] = base::ReadFile("testdata/" + name);
  if (err) throw base::Panic(err);
  return text;
}

std::unique_ptr<DumpTree> TreeOfDump(std::string text) {
  auto result = std::make_unique<DumpTree>();
  result->text = std::move(text);
  std::vector<std::string_view> lines;
  std::string_view rest = result->text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    lines.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  result->tree = zolv::FromLinesToTreeWithoutSource(false, lines);
  return result;
}

namespace {

void collect(zolv::ast::Node* node, std::vector<zolv::ast::Node*>& out) {
  if (node == nullptr) return;
  out.push_back(node);
  for (zolv::ast::Node* child : node->Children()) collect(child, out);
}

}  // namespace

std::vector<zolv::ast::Node*> AllNodes(const zolv::TreeResult& tree) {
  std::vector<zolv::ast::Node*> out;
  for (zolv::ast::Node* node : tree.tree.nodes) collect(node, out);
  return out;
}

std::string Print(const golang::ast::Expr* expr) {
  if (expr == nullptr) return "<null>";
  auto [text, err] = golang::printer::Print(golang::printer::Config::Gofmt(), nullptr, expr);
  if (err) return "<error: " + err.Text() + ">";
  return text;
}

}  // namespace zolv::types::testing
