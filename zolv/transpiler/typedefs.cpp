// Typedefs: Go aliases, and the registries that type resolution follows.
#include <string>
#include <utility>
#include <vector>

#include "golang/fmt/fmt.h"
#include "zolv/ast/position.h"
#include "zolv/ast/tree.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/records.h"
#include "zolv/transpiler/variadic.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"
#include "zolv/util/util.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
using golang::fmt::Sprintf;

namespace {

// type NAME = T
std::vector<goast::Decl*> alias(program::Program& p, const std::string& name, goast::Expr* type) {
  goast::Arena& arena = p.Arena();
  return {util::NewTypeDecl(arena, util::NewIdent(arena, name), type, true)};
}

// The name of the unnamed record a typedef names, `typedef struct {...} T;`:
// the one its record translator gave it, found by the record's address at
// the end of the typedef's type; without one, the name that record would
// have on the typedef's own line.
std::string unnamedRecordName(ast::TypedefDecl& n, program::Program& p, std::string_view kind) {
  std::vector<ast::Node*> records = ast::GetAllNodesOfType(&n, ast::Kind::Record);
  if (!records.empty()) {
    auto named = p.UnnamedRecordNames.find(ast::Cast<ast::Record>(*records.back()).Addr);
    if (named != p.UnnamedRecordNames.end()) return named->second;
  }
  return util::GenerateCorrectType(
      Sprintf("%s(anonymous %sat %s:%d:%d)", kind, kind, n.Pos.File, n.Pos.Line, n.Pos.Column));
}

// The alias of a typedef, and its registrations; `warn`: failures are
// warnings at n.
std::vector<goast::Decl*> typedefDecls(ast::TypedefDecl& n, program::Program& p, bool warn) {
  if (n.IsImplicit && n.Pos.File == ast::PositionBuiltIn) return {};
  n.Name = util::CleanCType(util::GenerateCorrectType(n.Name));
  n.Type = util::CleanCType(util::GenerateCorrectType(n.Type));
  n.Type2 = util::CleanCType(util::GenerateCorrectType(n.Type2));
  const std::string name = n.Name;
  if (ignoreVaListTypedef(name)) return {};

  for (std::string_view kind : {"struct ", "union "}) {
    if (n.Type == std::string(kind) + name && n.Type2 == name) n.Type = unnamedRecordName(n, p, kind);
  }
  // A record's own tag: its Go type bears the name already.
  if (n.Type == "struct " + name || n.Type == "union " + name) {
    p.TypedefType[name] = n.Type;
    return {};
  }

  if (util::IsFunction(n.Type)) {
    auto [field, err] = newFunctionField(p, name, n.Type);
    if (!err) {
      p.TypedefType[name] = n.Type;
      return alias(p, name, field->Type);
    }
    if (warn) p.AddWarning(err, &n);
  }

  if (n.Type.find("enum ") != std::string::npos) {
    // typedef enum color {...} color: the enumeration declared the alias.
    p.EnumTypedefName.insert(name);
    if (p.IsTypeAlreadyDefined(name)) return {};
    p.DefineType(name);
    return alias(p, name, util::RawIdent(p.Arena(), "int32"));
  }

  if (p.IsTypeAlreadyDefined(name)) return {};
  p.DefineType(name);
  auto [goType, err] = types::ResolveType(p, n.Type);
  if (warn) p.AddWarning(err, &n);
  if (goType == name) return {};
  p.TypedefType[name] = n.Type;
  return alias(p, name, util::typeToExpr(p.Arena(), goType.empty() ? "interface{}" : goType));
}

}  // namespace

DeclResult transpileTypedefDecl(ast::TypedefDecl& n, program::Program& p) {
  Frame frame("transpileTypedefDecl", &n);
  std::vector<goast::Decl*> decls = typedefDecls(n, p, true);
  // Files outside the translated sources and their headers declare nothing.
  if (!decls.empty() && !p.IncludeHeaderIsExists(n.Pos.File)) {
    p.TypedefsWithoutAlias.insert(n.Name);
    return {};
  }
  return {std::move(decls), base::Error()};
}

void registerTypedef(ast::TypedefDecl& n, program::Program& p) {
  Frame frame("registerTypedef", &n);
  if (!typedefDecls(n, p, false).empty()) p.TypedefsWithoutAlias.insert(n.Name);
}

}  // namespace zolv::transpiler
