/*
 * Loads a clang dump from testdata, cuts it into lines and hands them to the translator's own tree
 * building.
 */
#include "zolv/program/test_trees.h"

#include "base/file.h"
#include "base/panic.h"

namespace zolv::program::testing {

std::string ReadTestdata(const std::string& name) {
  auto [text, err] = base::ReadFile("testdata/" + name);
  if (err) throw base::Panic(err);
  return text;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  // The result points into `text`, which must outlive it. A final newline adds no empty line:
  // "a\n" gives one line, "a\n\nb" gives three.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

zolv::TreeResult TreeOfDump(std::string_view dump) {
  const std::vector<std::string_view> lines = Lines(dump);
  return zolv::FromLinesToTreeWithoutSource(false, lines);
}

}  // namespace zolv::program::testing
