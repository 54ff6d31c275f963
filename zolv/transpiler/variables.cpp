// Variable references, initial and zero values, variable declarations and
// declaration statements.
#include "zolv/transpiler/variables.h"

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "golang/fmt/fmt.h"
#include "golang/token/token.h"
#include "zolv/program/library_tables.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/statements.h"
#include "zolv/transpiler/variadic.h"
#include "zolv/types/cast.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"
#include "zolv/util/util.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

// The generated names of the array form.
constexpr std::string_view kArrayRows = "zolvArray";
constexpr std::string_view kArrayIndex = "zolvIndex";
// The prefix of a static local's file-level name.
constexpr std::string_view kStaticPrefix = "zolvStatic_";

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool isAttribute(const ast::Node* node) { return node != nullptr && ast::KindName(node->kind()).ends_with("Attr"); }

// The initial value: the first child that is not an attribute.
ast::Node* initialValue(ast::VarDecl& v) {
  for (ast::Node* child : v.ChildNodes) {
    if (!isAttribute(child)) return child;
  }
  return nullptr;
}

// The address a reference names its declaration by ("0x1a2b").
std::optional<ast::Address> referencedAddress(std::string_view text) {
  if (!text.starts_with("0x") || text.size() == 2) return std::nullopt;
  char* end = nullptr;
  const std::string digits(text.substr(2));
  const unsigned long long value = std::strtoull(digits.c_str(), &end, 16);
  if (end == nullptr || *end != '\0') return std::nullopt;
  return static_cast<ast::Address>(value);
}

// The file-level name of a static local, zolvStatic_FUNCTION_NAME (numbered
// when a function has two of one name). Its references in the function
// take the name in the C tree, so every translation of them sees it.
std::string hoistedName(ast::VarDecl& v, program::Program& p) {
  const std::string base = std::string(kStaticPrefix) + p.Function->Name + "_" + v.Name;
  std::string name = base;
  for (int i = 2; p.StaticLocalNames.contains(name); ++i) name = base + "_" + std::to_string(i);
  p.StaticLocalNames.insert(name);

  std::vector<ast::Node*> pending{p.Function};
  while (!pending.empty()) {
    ast::Node* node = pending.back();
    pending.pop_back();
    if (node == nullptr) continue;
    if (auto* ref = ast::As<ast::DeclRefExpr>(node); ref != nullptr && ref->For == "Var") {
      if (referencedAddress(ref->Address2) == v.Addr) ref->Name = name;
    }
    const std::vector<ast::Node*>& children = node->Children();
    pending.insert(pending.end(), children.begin(), children.end());
  }
  return name;
}

// A Go function type of unnamed parameters and results, each an identifier
// holding its Go type text.
goast::FuncType* unnamedFunctionType(goast::Arena& arena, const std::vector<std::string>& params,
                                     const std::vector<std::string>& results) {
  auto fields = [&arena](const std::vector<std::string>& types) {
    auto* list = arena.New<goast::FieldList>();
    for (const std::string& type : types) {
      if (type.empty()) continue;
      auto* field = arena.New<goast::Field>();
      field->Type = util::RawIdent(arena, type);
      list->List.push_back(field);
    }
    return list;
  };
  auto* type = arena.New<goast::FuncType>();
  type->Params = fields(params);
  type->Results = fields(results);
  return type;
}

// A function literal of the C function type `cType` that does nothing (and
// gives zero values), for free used as a value.
goast::Expr* doNothingFunction(program::Program& p, std::string_view cType) {
  goast::Arena& arena = p.Arena();
  types::SeparatedFunction function = types::SeparateFunction(p, cType);
  auto* literal = arena.New<goast::FuncLit>();
  literal->Type = unnamedFunctionType(arena, function.args, {});
  literal->Body = util::NewBlockStmt(arena, {});
  std::string result;
  for (const std::string& r : function.results) result += r;
  if (!result.empty()) {
    literal->Type->Results = util::NewFuncType(arena, nullptr, result, true)->Results;
    literal->Body->List.push_back(util::NewReturnStmt(arena));
  }
  return literal;
}

// Whether a qualified Go name: an import path, ".", a name.
bool isQualified(std::string_view name) { return name.find('.') != std::string_view::npos; }

const goast::Expr* withoutParens(const goast::Expr* expr) {
  while (auto* paren = goast::As<goast::ParenExpr>(expr)) expr = paren->X;
  return expr;
}

bool isZeroLiteral(const goast::Expr* expr) {
  auto* lit = goast::As<goast::BasicLit>(withoutParens(expr));
  return lit != nullptr && (lit->Kind == token::INT || lit->Kind == token::FLOAT) &&
         (lit->Value == "0" || lit->Value == "0.0");
}

// Whether an initial value is Go's zero value of the variable anyway: the
// literal 0 or 0.0, nil, or a conversion of such a literal to a Go type (a
// predeclared one or the variable's own). A real call, count(0), is kept.
bool isZeroValue(const goast::Expr* value, std::string_view goType) {
  value = withoutParens(value);
  if (auto* ident = goast::As<goast::Ident>(value); ident != nullptr && ident->Name == "nil") return true;
  if (isZeroLiteral(value)) return true;
  auto* call = goast::As<goast::CallExpr>(value);
  if (call == nullptr || call->Args.size() != 1 || !isZeroLiteral(call->Args.front())) return false;
  auto* conversion = goast::As<goast::Ident>(call->Fun);
  return conversion != nullptr && (types::IsGoBaseType(conversion->Name) || conversion->Name == goType);
}

// The name of a method's receiver type: U of `func (u *U) m()`.
std::string receiverType(const goast::FuncDecl& method) {
  if (method.Recv == nullptr || method.Recv->List.empty()) return "";
  const goast::Expr* type = method.Recv->List.front()->Type;
  if (auto* star = goast::As<goast::StarExpr>(type)) type = star->X;
  auto* name = goast::As<goast::Ident>(type);
  return name != nullptr ? name->Name : "";
}

// Whether a declaration declares one of the types `names`.
bool declaresTypeOf(const goast::Decl* decl, const std::set<std::string>& names) {
  auto* gen = goast::As<goast::GenDecl>(decl);
  if (gen == nullptr || gen->Tok != token::TYPE) return false;
  for (const goast::Spec* spec : gen->Specs) {
    auto* type = goast::As<goast::TypeSpec>(spec);
    if (type != nullptr && type->Name != nullptr && names.contains(type->Name->Name)) return true;
  }
  return false;
}

// The pending warnings as a doc comment; null when there are none.
goast::CommentGroup* pendingWarnings(program::Program& p) {
  std::vector<goast::Comment*> comments = p.GetMessageComments();
  if (comments.empty()) return nullptr;
  auto* group = p.Arena().New<goast::CommentGroup>();
  group->List = std::move(comments);
  return group;
}

}  // namespace

// --- References ---------------------------------------------------------------

ExprResult transpileDeclRefExpr(ast::DeclRefExpr& n, program::Program& p) {
  Frame frame("transpileDeclRefExpr", &n);
  goast::Arena& arena = p.Arena();
  if (n.For == "EnumConstant") {
    if (auto e = p.EnumConstantToEnum.find(n.Name); e != p.EnumConstantToEnum.end()) {
      return ExprResult::Of(util::NewIdent(arena, n.Name), e->second);
    }
  }
  if (auto variable = program::DefinitionVariable().find(n.Name); variable != program::DefinitionVariable().end()) {
    return ExprResult::Of(util::RawIdent(arena, p.ImportType(variable->second)), n.Type);
  }
  if (n.For == "Function") {
    const std::optional<program::DefinitionFunction> definition = p.GetFunctionDefinition(n.Name);
    // A function used as a value must be written or bound like a called one.
    p.SetCalled(n.Name);
    auto [header, err] = p.GetIncludeFileNameByFunctionSignature(n.Name, n.Type);
    p.AddWarning(err, &n);
    if (definition && !header.empty() && p.IncludeHeaderIsExists(header)) {
      if (definition->Substitution == "_") return ExprResult::Of(doNothingFunction(p, n.Type), n.Type);
      if (isQualified(definition->Substitution)) {
        return ExprResult::Of(util::RawIdent(arena, p.ImportType(definition->Substitution)), n.Type);
      }
    }
  }
  return ExprResult::Of(util::NewIdent(arena, n.Name), n.Type);
}

// --- Values ------------------------------------------------------------------------

DefaultValue getDefaultValueForVar(ast::VarDecl& v, program::Program& p) {
  Frame frame("getDefaultValueForVar", &v);
  ast::Node* init = initialValue(v);
  if (init == nullptr) return {};
  ExprResult r = atomicOperation(init, p);
  DefaultValue d{.exprType = r.exprType, .preStmts = std::move(r.preStmts), .postStmts = std::move(r.postStmts)};
  if (r.err) {
    d.err = Errorf("cannot getDefaultValueForVar : err = %v", r.err);
    return d;
  }
  if (types::IsNullExpr(r.expr)) return d;
  auto [converted, castErr] = types::CastExpr(p, r.expr, r.exprType, v.Type);
  if (castErr) {
    p.AddWarning(castErr, &v);
    return d;
  }
  d.values = {converted};
  d.exprType = v.Type;
  return d;
}

base::Result<goast::Expr*> arrayValue(std::string_view cType, program::Program& p) {
  // An array typedef (typedef int vec[3]) stands for its array.
  std::string element(cType);
  if (types::GetArrayTypeAndSize(element).size == -1) element = types::TypedefChainEnd(p, element);
  // A pointer to an array ("int (*)[4]") is a pointer.
  if (contains(element, "(*")) return {nullptr, base::Error()};
  std::vector<int64_t> sizes;
  for (types::ArrayTypeAndSize array = types::GetArrayTypeAndSize(element); array.size != -1 && array.text != element;
       array = types::GetArrayTypeAndSize(element)) {
    sizes.push_back(array.size);
    element = array.text;
  }
  if (sizes.empty()) return {nullptr, base::Error()};
  auto [goElement, err] = types::ResolveType(p, element);

  goast::Arena& arena = p.Arena();
  // From the innermost dimension out: make([]G, N), then the rows of each.
  std::string goType = "[]" + goElement;
  goast::Expr* value = util::NewCallExpr(arena, "make", {util::typeToExpr(arena, goType), util::NewIntLit(arena, sizes.back())});
  for (size_t i = sizes.size() - 1; i-- > 0;) {
    goType = "[]" + goType;
    auto* rows = util::RawIdent(arena, kArrayRows);
    auto* loop = arena.New<goast::RangeStmt>();
    loop->Key = util::RawIdent(arena, kArrayIndex);
    loop->Tok = token::DEFINE;
    loop->X = util::RawIdent(arena, kArrayRows);
    loop->Body = util::NewBlockStmt(
        arena, {util::NewAssignStmt(arena,
                                    util::NewIndexExpr(arena, util::RawIdent(arena, kArrayRows),
                                                       util::RawIdent(arena, kArrayIndex)),
                                    token::ASSIGN, value)});
    value = util::NewFuncClosure(
        arena, goType,
        {util::NewAssignStmt(arena, rows, token::DEFINE,
                             util::NewCallExpr(arena, "make", {util::typeToExpr(arena, goType),
                                                               util::NewIntLit(arena, sizes[i])})),
         loop, util::NewReturnStmt(arena, util::RawIdent(arena, kArrayRows))});
  }
  return {value, err};
}

ExprResult zeroValue(std::string_view cType, program::Program& p) {
  goast::Arena& arena = p.Arena();
  auto [goType, err] = types::ResolveType(p, cType);
  p.AddWarning(err, nullptr);
  const program::BaseTypeOfTypedef base = p.GetBaseTypeOfTypedef(cType);
  goast::Expr* value = nullptr;
  if ((base.found && p.Structs.contains(base.base)) || p.Structs.contains(std::string(cType))) {
    value = util::RawIdent(arena, goType + "{}");
  } else if (goType == "byte") {
    value = util::RawIdent(arena, "'\\x00'");
  } else if (auto [array, arrayErr] = arrayValue(cType, p); array != nullptr) {
    // Before the pointer test: an array of pointers is an array.
    p.AddWarning(arrayErr, nullptr);
    value = array;
  } else if (types::IsCPointer(cType, &p)) {
    value = util::NewNil(arena);
  } else if (types::IsCArray(cType, &p)) {
    // An array without a size.
    auto* empty = arena.New<goast::CompositeLit>();
    empty->Type = util::typeToExpr(arena, goType);
    value = empty;
  } else {
    value = util::RawIdent(arena, "0");
  }
  return ExprResult::Of(value, std::string(cType));
}

ExprResult transpileImplicitValueInitExpr(ast::ImplicitValueInitExpr& n, program::Program& p) {
  Frame frame("transpileImplicitValueInitExpr", &n);
  // An unnamed record's type as clang describes it, by its place, takes
  // the name its record translator gave it.
  n.Type1 = util::GenerateCorrectType(n.Type1);
  return zeroValue(n.Type1, p);
}

// --- Declarations ----------------------------------------------------------------

HoistedDeclarations::HoistedDeclarations(program::Program& p) : p_(p), first_(p.HoistedDecls.size()) {}

HoistedDeclarations::~HoistedDeclarations() {
  if (p_.HoistedDecls.size() > first_) p_.HoistedDecls.resize(first_);
}

std::vector<goast::Decl*> HoistedDeclarations::Take() {
  std::vector<goast::Decl*> taken(p_.HoistedDecls.begin() + static_cast<std::ptrdiff_t>(first_),
                                  p_.HoistedDecls.end());
  p_.HoistedDecls.resize(first_);
  return taken;
}

DeclResult transpileVarDecl(ast::VarDecl& n, program::Program& p) {
  Frame frame("transpileVarDecl", &n);
  goast::Arena& arena = p.Arena();
  n.Name = util::GenerateCorrectType(n.Name);
  n.Type = util::GenerateCorrectType(n.Type);
  n.Type2 = util::GenerateCorrectType(n.Type2);

  ast::Node* init = initialValue(n);
  if (n.IsExtern && init == nullptr) return {};
  if (contains(n.Type, "va_list") && contains(n.Type2, "va_list_tag")) return {VaListInit(p, n.Name), base::Error()};

  const bool local = p.Function != nullptr;
  const bool isStatic = local && n.IsStatic;
  // A static local keeps its value between calls: it lives at file level.
  auto finish = [&](goast::GenDecl* decl) -> DeclResult {
    if (!local) decl->Doc = pendingWarnings(p);
    if (!isStatic) return {{decl}, base::Error()};
    p.HoistedDecls.push_back(decl);
    return {};
  };
  const std::string name = isStatic ? hoistedName(n, p) : n.Name;

  // A function pointer initialised from a name through two casts.
  if (auto* cast = ast::As<ast::ImplicitCastExpr>(init); cast != nullptr && !cast->Type.empty() &&
                                                            util::IsFunction(cast->Type)) {
    types::SeparatedFunction function = types::SeparateFunction(p, cast->Type);
    if (function.err) {
      return {{}, Errorf("cannot transpileVarDecl : err = %v", Errorf("cannot resolve function : %v", function.err))};
    }
    if (!function.prefix.empty()) p.AddWarning(Errorf("prefix is not used : `%v`", function.prefix), &n);
    auto* inner = ast::As<ast::ImplicitCastExpr>(cast->ChildNodes.empty() ? nullptr : cast->ChildNodes.front());
    auto* ref = inner == nullptr || inner->ChildNodes.empty() ? nullptr : ast::As<ast::DeclRefExpr>(inner->ChildNodes.front());
    if (ref != nullptr) {
      goast::FuncType* type = unnamedFunctionType(arena, function.args, function.results);
      auto* assertion = arena.New<goast::TypeAssertExpr>();
      assertion->X = util::RawIdent(arena, ref->Name);
      assertion->Type = unnamedFunctionType(arena, function.args, function.results);
      return finish(util::NewVarDecl(arena, util::RawIdent(arena, name), type, {assertion}));
    }
  }

  // The Go type first: a conversion to it counts as a zero value.
  auto [goType, typeErr] = types::ResolveType(p, n.Type);
  if (typeErr) goType = n.Type;
  goType = declaredGoType(p, goType, n.Type, static_cast<bool>(typeErr), &n);

  DefaultValue initial = getDefaultValueForVar(n, p);
  p.AddWarning(initial.err, &n);
  std::vector<goast::Expr*> values = std::move(initial.values);
  if (values.size() == 1 && isZeroValue(values.front(), goType)) values.clear();
  if (values.empty()) {
    auto [array, arrayErr] = arrayValue(n.Type, p);
    p.AddWarning(arrayErr, &n);
    if (array != nullptr) values = {array};
  }
  if (!initial.preStmts.empty() || !initial.postStmts.empty()) {
    if (local && !isStatic && values.size() == 1) {
      // They run in C's order, before the variable is set.
      std::optional<Stmts> deferred;
      if (!initial.postStmts.empty()) deferred = std::move(initial.postStmts);
      values.front() = util::NewAnonymousFunction(arena, initial.preStmts, std::move(deferred), values.front(), goType);
    } else {
      p.AddWarning(Errorf("not acceptable length of Stmt : pre(%d), post(%d)", initial.preStmts.size(),
                          initial.postStmts.size()),
                   &n);
    }
  }
  if (typeErr) p.AddWarning(Errorf("unknown type used C type, because %v", typeErr), &n);

  goast::Ident* ident = isStatic ? util::RawIdent(arena, name) : util::NewIdent(arena, name);
  return finish(util::NewVarDecl(arena, ident, util::NewTypeIdent(arena, goType), std::move(values)));
}

base::Result<Stmts> transpileDeclStmt(ast::DeclStmt& n, program::Program& p) {
  Frame frame("transpileDeclStmt", &n);
  if (n.ChildNodes.empty()) return {};
  // The declarations take the file-level translators; this unit only holds
  // them for the call and owns none of them.
  ast::TranslationUnitDecl unit;
  unit.ChildNodes = n.ChildNodes;
  auto [decls, err] = transpileTranslationUnitDecl(unit, p);
  p.AddWarning(err, &n);

  // Go declares methods at file level only: a local union's type and its
  // methods go there.
  std::set<std::string> receivers;
  for (goast::Decl* decl : decls) {
    if (auto* method = goast::As<goast::FuncDecl>(decl)) receivers.insert(receiverType(*method));
  }

  goast::Arena& arena = p.Arena();
  Stmts stmts;
  for (goast::Decl* decl : decls) {
    if (decl == nullptr) continue;
    if (goast::Is<goast::FuncDecl>(decl) || declaresTypeOf(decl, receivers)) {
      p.HoistedDecls.push_back(decl);
      continue;
    }
    auto* stmt = arena.New<goast::DeclStmt>();
    stmt->Decl = decl;
    stmts.push_back(stmt);
    // Go refuses a local that nothing reads; C does not mind.
    auto* gen = goast::As<goast::GenDecl>(decl);
    if (gen == nullptr || gen->Tok != token::VAR) continue;
    for (goast::Spec* spec : gen->Specs) {
      auto* value = goast::As<goast::ValueSpec>(spec);
      if (value == nullptr) continue;
      for (goast::Ident* name : value->Names) {
        stmts.push_back(util::NewAssignStmt(arena, util::RawIdent(arena, "_"), token::ASSIGN,
                                            util::RawIdent(arena, name->Name)));
      }
    }
  }
  return {std::move(stmts), base::Error()};
}

}  // namespace zolv::transpiler
