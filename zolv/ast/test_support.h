// Helpers shared by the reader tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zolv/ast/records.h"

namespace zolv::ast::testing {

// One dump line split into its depth and its node text.
struct DumpLine {
  int depth = 0;
  std::string_view text;
};

// Removes the tree-drawing prefix ("| |-", "`-", blanks) of a dump line.
DumpLine SplitPrefix(std::string_view line);

// The lines of a text without their line ends.
std::vector<std::string_view> Lines(std::string_view text);

// The contents of a file of testdata/ (the tests run in zolv/ast/).
std::string ReadTestdata(const std::string& name);

// "Name=value|…" of the record's own text fields, in declared order.
std::string TextFields(Node* node);

// The names of every field the read walk reports, in order, joined by blanks.
std::string FieldNames(const Node& node);

}  // namespace zolv::ast::testing
