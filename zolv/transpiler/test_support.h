// Test support: the fixtures of testdata/decls as a run sees them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/dispatch.h"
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
  std::string path;  // "testdata/decls/NAME" or "testdata/FOLDER/NAME"
  std::string error;  // what kept the fixture from being made; "" when nothing

  explicit Fixture(const std::string& name);
  // The same for testdata/FOLDER/NAME.
  Fixture(const std::string& folder, const std::string& name);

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

  // " /abs/testdata/FOLDER/NAME:LINE " as warnings locate a node of the
  // fixture at LINE.
  std::string Location(int line) const;

  // The statements of the body of the function `name` (the last of that
  // name); empty when there is no such function or it has no children.
  std::vector<ast::Node*> BodyStatements(std::string_view name);

  // Hands out the fixture's source comments, so that what is translated
  // next holds only its own statements.
  void DropComments();
};

// Whether `p` records the import `quoted` (as Imports() holds it, "\"math\"").
bool HasImport(const program::Program& p, std::string_view quoted);

// Go source of declarations as gofmt lays them out, one after another,
// each followed by a line feed; the printer's error text when one fails.
std::string GoText(const std::vector<golang::ast::Decl*>& decls);
std::string GoText(const golang::ast::Node* node);

// The Go text of the fixture's function `name` as transpileFunctionDecl
// gives it, each warning shortened (ShortWarnings); the error's text when
// it fails, "no function NAME" when there is none.
std::string FunctionText(Fixture& f, std::string_view name);

// A Go expression parsed from its text into p's arena; null when it does
// not parse.
golang::ast::Expr* ParseGoExpr(program::Program& p, const std::string& text);

// Dispatch tables of a test's own: a copy of those `p` uses now, which `p`
// uses instead while this lives (then its previous ones again). The test
// sets rows in the copy; the built-in tables never change:
//
//   TestTables tables(f.p);
//   tables.expressions[ast::Kind::CallExpr] = [](ast::Node&, program::Program& p, bool) { ... };
class TestTables : public DispatchTables {
 public:
  explicit TestTables(program::Program& p);
  ~TestTables();
  TestTables(const TestTables&) = delete;
  TestTables& operator=(const TestTables&) = delete;

 private:
  program::Program& p_;
  const DispatchTables* previous_;
};

// The nodes of kind T under `root` (itself included), in dump order.
template <class T>
std::vector<T*> NodesOf(ast::Node* root) {
  std::vector<T*> found;
  std::vector<ast::Node*> pending{root};
  while (!pending.empty()) {
    ast::Node* node = pending.back();
    pending.pop_back();
    if (node == nullptr) continue;
    if (auto* match = ast::As<T>(node)) found.push_back(match);
    const std::vector<ast::Node*>& children = node->Children();
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return found;
}

// Every "// Warning (*ast.KIND):  LOCATION :" head in `text` written
// "// Warning (*ast.KIND): ", and every node shown in source-like form
// (" : &ast.KIND{...}") cut from its warning line, so that expected texts
// stay short.
std::string ShortWarnings(std::string_view text);

// The messages recorded since `from` (an index into p.Messages()).
std::vector<std::string> MessagesFrom(const program::Program& p, size_t from);

}  // namespace zolv::transpiler::testing
