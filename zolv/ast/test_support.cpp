/*
 * Gives the reader tests their text helpers: it cuts a dump into lines and depths, loads test
 * files and turns a record's fields into one comparable string. The two collectors are visitors
 * that join what a node reports in the order of the calls. Lines and SplitPrefix return views, so
 * the text they were given must outlive the results.
 */
#include "zolv/ast/test_support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zolv::ast::testing {

DumpLine SplitPrefix(std::string_view line) {
  size_t n = 0;
  // Each tree level takes two prefix characters: "| |-X" has n = 4 and so depth 2, "`-X" has depth
  // 1.
  while (n < line.size() && (line[n] == '|' || line[n] == '\\' || line[n] == '-' || line[n] == ' ' ||
                             line[n] == '`')) {
    ++n;
  }
  return {static_cast<int>(n / 2), line.substr(n)};
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(0, end));
    // Skips the line end too, so a final '\n' adds no empty line, while "a\n\nb" gives "a", "",
    // "b".
    text.remove_prefix(end == text.size() ? end : end + 1);
  }
  return lines;
}

std::string ReadTestdata(const std::string& name) {
  std::ifstream in("testdata/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing testdata/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {

class TextCollector final : public ::golang::fmt::TextFieldVisitor {
 public:
  void Text(std::string_view name, std::string& text) override {
    if (!out.empty()) out += '|';
    out += name;
    out += '=';
    out += text;
  }
  std::string out;
};

class NameCollector final : public ::golang::fmt::FieldVisitor {
 public:
  void Field(std::string_view name, const ::golang::fmt::Value&) override {
    if (!out.empty()) out += ' ';
    out += name;
  }
  std::string out;
};

}  // namespace

std::string TextFields(Node* node) {
  TextCollector collector;
  node->VisitTextFields(collector);
  return collector.out;
}

std::string FieldNames(const Node& node) {
  NameCollector collector;
  node.VisitFields(collector);
  return collector.out;
}

}  // namespace zolv::ast::testing
