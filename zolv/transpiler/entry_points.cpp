// Interim bodies of translators whose real code comes later. Each is
// replaced, not extended, when its translation lands.
#include "zolv/transpiler/entry_points.h"

#include "golang/fmt/fmt.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/statements.h"

namespace zolv::transpiler {

using golang::fmt::Errorf;

// --- Declarations not translated yet ------------------------------------------

DeclResult transpileRecordDecl(program::Program&, ast::RecordDecl& n) {
  Frame frame("transpileRecordDecl", &n);
  return {{}, Errorf("%T is not translated yet", &n)};
}

DeclResult transpileCXXRecordDecl(program::Program&, ast::RecordDecl& n) {
  Frame frame("transpileCXXRecordDecl", &n);
  return {{}, Errorf("%T is not translated yet", &n)};
}

DeclResult transpileTypedefDecl(program::Program&, ast::TypedefDecl& n) {
  Frame frame("transpileTypedefDecl", &n);
  return {{}, Errorf("%T is not translated yet", &n)};
}

DeclResult transpileVarDecl(program::Program&, ast::VarDecl& n) {
  Frame frame("transpileVarDecl", &n);
  return {{}, Errorf("%T is not translated yet", &n)};
}

DeclResult transpileEnumDecl(program::Program&, ast::EnumDecl& n) {
  Frame frame("transpileEnumDecl", &n);
  return {{}, Errorf("%T is not translated yet", &n)};
}

// --- The statement dispatcher ----------------------------------------------------

// Only blocks are translated. Every other statement, labels included (their
// goto side is not translated yet), gives no statement and a warning. No
// comments are placed here: they wait for the function's doc comment.
StmtResult transpileToStmt(ast::Node* node, program::Program& p) {
  Frame frame("transpileToStmt", node);
  if (node == nullptr) return {};
  if (auto* block = ast::As<ast::CompoundStmt>(node)) {
    BlockResult r = transpileCompoundStmt(*block, p);
    return {r.block, r.preStmts, r.postStmts, base::Error()};
  }
  const base::Error err = Errorf("cannot transpileToStmt : %v", Errorf("%T is not translated yet", node));
  p.AddMessage(p.GenerateWarningMessage(err, node));
  return {};
}

// --- Support code recorded during the translation ---------------------------------

// Not built yet: nothing records unsafe conversions, so there is nothing to add.
void GetUnsafeConvertDecls(program::Program&) {}

// Not built yet: nothing records outside C functions, so there is no binding.
Binding generateBinding(program::Program&, const std::vector<std::string>&) { return {}; }

// Not built yet: nothing records pointer arithmetic, so it is never asked for.
std::string pointerArithFunction(std::string_view) { return ""; }

}  // namespace zolv::transpiler
