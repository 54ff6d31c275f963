// Test support: the fixtures of testdata/decls as a run sees them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/tree_building.h"

namespace zolv::transpiler::testing {

// One fixture: the tree of its committed clang 14 dump, and a Program whose
// preprocessed input (include list, user comments) comes from clang's own
// runs on the fixture, under the name the dump uses. Like the dumps, clang
// runs with testdata/decls/sys as a system header folder, from the folder
// the tests run in. Nothing is translated yet.
struct Fixture {
  program::Program p = program::NewProgram();
  TreeResult tree;
  ast::TranslationUnitDecl* unit = nullptr;
  std::string path;  // "testdata/decls/NAME"
  std::string error;  // what kept the fixture from being made; "" when nothing

  explicit Fixture(const std::string& name);

  // The last top-level declaration of kind T named `name`, or null.
  template <class T>
  T* Find(std::string_view name) {
    T* found = nullptr;
    if (unit == nullptr) return nullptr;
    for (ast::Node* child : unit->ChildNodes) {
      auto* decl = ast::As<T>(child);
      if (decl != nullptr && decl->Name == name) found = decl;
    }
    return found;
  }

  // " /abs/testdata/decls/NAME:LINE " as warnings locate a node of the
  // fixture at LINE.
  std::string Location(int line) const;
};

// Go source of declarations as gofmt lays them out, one after another,
// each followed by a line feed; the printer's error text when one fails.
std::string GoText(const std::vector<golang::ast::Decl*>& decls);
std::string GoText(const golang::ast::Node* node);

// The messages recorded since `from` (an index into p.Messages()).
std::vector<std::string> MessagesFrom(const program::Program& p, size_t from);

}  // namespace zolv::transpiler::testing
