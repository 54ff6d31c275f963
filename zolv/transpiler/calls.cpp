// Function calls and the C library mapping.
#include "zolv/transpiler/calls.h"

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/panic.h"
#include "base/text.h"
#include "golang/fmt/fmt.h"
#include "golang/printer/printer.h"
#include "golang/token/token.h"
#include "zolv/ast/tree.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/library_calls.h"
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

// The name a callee without one is called by.
constexpr std::string_view kUndefinedName = "ZOLV_UNDEFINE_NAME";
// The temporary that holds an argument whose address a library call takes.
constexpr std::string_view kArgumentTemp = "zolv_temp_name";

// The C library's formatted input and output functions: the format is the
// argument of the last declared type before "...".
bool isFormatFunction(std::string_view name) {
  static const std::set<std::string_view> names = {"printf",  "fprintf",  "sprintf",  "snprintf",
                                                   "vprintf", "vfprintf", "vsprintf", "vsnprintf",
                                                   "scanf",   "fscanf",   "sscanf"};
  return names.contains(name);
}

// Go source of a translated expression, as gofmt lays it out.
base::Result<std::string> printed(const goast::Node* node) {
  return golang::printer::Print(golang::printer::Config::Gofmt(), nullptr, node);
}

// The name of a callee that is translated as an expression.
base::Result<std::string> nameOf(const ExprResult& r) {
  if (r.err) return {"", r.err};
  if (r.expr == nullptr) return {std::string(kUndefinedName), base::Error()};
  return printed(r.expr);
}

base::Result<std::string> translatedName(program::Program& p, ast::Node& callee) {
  return nameOf(transpileToExpr(&callee, p, false));
}

// The two type texts a node of the callee chain offers: its Type and its
// desugared Type2. The casts and parentheses lead on to their child 0;
// references, members, subscripts and calls end the chain.
struct CalleeTypes {
  std::string type, type2;
  bool leadsOn = false;
};
std::optional<CalleeTypes> calleeTypes(ast::Node* node) {
  if (auto* cast = ast::As<ast::ImplicitCastExpr>(node)) return CalleeTypes{cast->Type, cast->Type2, true};
  if (auto* cast = ast::As<ast::CStyleCastExpr>(node)) return CalleeTypes{cast->Type, cast->Type2, true};
  if (auto* paren = ast::As<ast::ParenExpr>(node)) return CalleeTypes{paren->Type, paren->Type2, true};
  if (auto* ref = ast::As<ast::DeclRefExpr>(node)) return CalleeTypes{ref->Type, ref->Type2};
  if (auto* member = ast::As<ast::MemberExpr>(node)) return CalleeTypes{member->Type, member->Type2};
  if (auto* subscript = ast::As<ast::ArraySubscriptExpr>(node)) return CalleeTypes{subscript->Type, subscript->Type2};
  if (auto* call = ast::As<ast::CallExpr>(node)) return CalleeTypes{call->Type, call->Type2};
  return std::nullopt;
}

// The C function type of the callee of a function no table knows, searched
// down the callee chain; none when the chain offers none.
std::optional<std::string> calleeFunctionType(program::Program& p, ast::Node* callee) {
  for (ast::Node* node = callee; node != nullptr;) {
    std::optional<CalleeTypes> offered = calleeTypes(node);
    if (!offered) return std::nullopt;
    for (const std::string& type : {offered->type, offered->type2}) {
      if (!type.empty() && (util::IsFunction(type) || types::IsTypedefFunction(p, type))) return type;
    }
    if (!offered->leadsOn || node->Children().empty()) return std::nullopt;
    node = node->Children().front();
  }
  return std::nullopt;
}

// The signature text of a callee's function type: the typedef's text for a
// typedef name, or for a pointer to one ("fn_t *"), else the type itself.
std::string signatureOf(program::Program& p, const std::string& type) {
  if (auto typedefed = p.TypedefType.find(type); typedefed != p.TypedefType.end()) return typedefed->second;
  if (types::IsTypedefFunction(p, type) && type.size() >= 2) {
    if (auto typedefed = p.TypedefType.find(type.substr(0, type.size() - 2)); typedefed != p.TypedefType.end()) {
      return typedefed->second;
    }
  }
  return type;
}

// The definition of a function that no table knows, from its callee's type;
// local to the call. Fails when the type's signature cannot be parsed.
base::Result<program::DefinitionFunction> definitionFromCallee(ast::CallExpr& n, program::Program& p,
                                                               const std::string& name) {
  program::DefinitionFunction definition;
  definition.Name = name;
  if (n.ChildNodes.empty()) return {std::move(definition), base::Error()};
  std::optional<std::string> type = calleeFunctionType(p, n.ChildNodes.front());
  if (!type) {
    p.AddWarning(Errorf("cannot find the C function type of `%s`: its arguments are passed as they are", name), &n);
    return {std::move(definition), base::Error()};
  }
  const std::string signature = signatureOf(p, *type);
  util::ParsedFunction parsed = util::ParseFunction(signature);
  if (parsed.err) {
    base::Error err = Errorf("cannot resolve function : %v", parsed.err);
    p.AddWarning(err, &n);
    return {std::move(definition), err};
  }
  if (!parsed.prefix.empty()) {
    p.AddWarning(Errorf("prefix `%v` is not used in type : %v", parsed.prefix, signature), &n);
  }
  definition.ReturnType = parsed.r.empty() ? "" : parsed.r.front();
  definition.ArgumentTypes = std::move(parsed.f);
  return {std::move(definition), base::Error()};
}

// malloc(count * size) for calloc(count, size), built with the types clang
// gives malloc.
ast::CallExpr& mallocOfProduct(ast::CallExpr& calloc, program::Program& p) {
  ast::Arena& built = p.BuiltNodes();
  auto* malloc = built.New<ast::DeclRefExpr>();
  malloc->Pos = calloc.Pos;
  malloc->Name = "malloc";
  malloc->Type = "void *(unsigned long)";
  auto* decay = built.New<ast::ImplicitCastExpr>();
  decay->Pos = calloc.Pos;
  decay->Type = "void *(*)(unsigned long)";
  decay->ChildNodes = {malloc};
  auto* product = built.New<ast::BinaryOperator>();
  product->Pos = calloc.Pos;
  product->Operator = "*";
  product->Type = "unsigned long";
  product->ChildNodes = {base::At(calloc.ChildNodes, 1), base::At(calloc.ChildNodes, 2)};
  auto* call = built.New<ast::CallExpr>();
  call->Pos = calloc.Pos;
  call->ChildNodes = {decay, product};
  return *call;
}

// The library calls with a form of their own; none: the general path.
std::optional<ExprResult> libraryForm(ast::CallExpr& n, program::Program& p, std::string_view name, bool exprIsStmt) {
  const size_t children = n.ChildNodes.size();
  const bool stdlib = p.IncludeHeaderIsExists("stdlib.h");
  if (name == "malloc" && children == 2 && stdlib) {
    ast::Node*& argument = base::At(n.ChildNodes, 1);
    {
      SizeofReplacement sizeofs(argument, p);
      if (sizeofs.found() == 1) return transpileCallExprCalloc(argument, *sizeofs.last(), p);
    }
    // No sizeof, or several: a count of bytes, all of them back in place.
    auto* bytes = p.BuiltNodes().New<ast::UnaryExprOrTypeTraitExpr>();
    bytes->Pos = n.Pos;
    bytes->Function = "sizeof";
    bytes->Type1 = "unsigned long";
    bytes->Type2 = "char";
    return transpileCallExprCalloc(argument, *bytes, p);
  }
  if ((name == "setbuf" || name == "setvbuf") && p.IncludeHeaderIsExists("stdio.h")) {
    // Go's output is not buffered: the call changes nothing. As a value
    // (setvbuf's result tested) it succeeds: 0.
    if (!exprIsStmt) return ExprResult::Of(util::NewIntLit(p.Arena(), 0), "int");
    return ExprResult::Of(goast::EmptyCall());
  }
  if (name == "calloc" && children == 3 && stdlib) {
    if (auto* size = ast::As<ast::UnaryExprOrTypeTraitExpr>(n.ChildNodes[2])) {
      return transpileCallExprCalloc(n.ChildNodes[1], *size, p);
    }
    // calloc(n, m) without a sizeof: malloc(n * m).
    return transpileCallExpr(mallocOfProduct(n, p), p, exprIsStmt);
  }
  if (name == "qsort" && children == 5 && stdlib) return transpileCallExprQsort(n, p);
  if (name == "bsearch" && children == 6 && stdlib) return transpileCallExprBsearch(n, p);
  if (name == "printf" && children == 2 && p.IncludeHeaderIsExists("stdio.h")) {
    if (goast::Expr* form = simplificationCallExprPrintf(n, p, exprIsStmt)) return ExprResult::Of(form, "int");
  }
  return std::nullopt;
}

// The node inside any parentheses and casts.
ast::Node* withoutParensAndCasts(ast::Node* node) {
  while (node != nullptr && !node->Children().empty() &&
         (node->kind() == ast::Kind::ParenExpr || node->kind() == ast::Kind::ImplicitCastExpr ||
          node->kind() == ast::Kind::CStyleCastExpr)) {
    node = node->Children().front();
  }
  return node;
}

// The format literal of a formatted-I/O library call, rewritten in the C
// tree for Go's verbs (a second rewrite changes nothing).
void rewriteFormat(ast::CallExpr& n, const program::DefinitionFunction& definition) {
  const std::vector<std::string>& declared = definition.ArgumentTypes;
  size_t ellipsis = 0;
  while (ellipsis < declared.size() && declared[ellipsis] != "...") ++ellipsis;
  // Argument k of the C function is child k + 1; the format stands before "...".
  if (ellipsis == 0 || ellipsis == declared.size() || ellipsis >= n.ChildNodes.size()) return;
  auto* literal = ast::As<ast::StringLiteral>(withoutParensAndCasts(n.ChildNodes[ellipsis]));
  if (literal == nullptr) return;
  literal->Value = ConvertToGoFlagFormat(literal->Value);
  // The array of the shorter text: its bytes and one NUL, no padding.
  const size_t open = literal->Type.rfind('[');
  if (open != std::string::npos && literal->Type.ends_with("]")) {
    literal->Type = literal->Type.substr(0, open + 1) + std::to_string(literal->Value.size() + 1) + "]";
  }
}

// `target = value` as a value, the target's address taken once:
//   func() T { B2; B1; tempVar2 := &X; *tempVar2 = Y; defer func() { A1; A2 }(); return *tempVar2 }()
ExprResult assignedThroughAddress(ast::BinaryOperator& n, program::Program& p) {
  ExprResult target = transpileToExpr(base::At(n.ChildNodes, 0), p, false);
  if (target.err) return target;
  ExprResult value = atomicOperation(base::At(n.ChildNodes, 1), p);
  if (value.err) return value;
  auto [goType, typeErr] = types::ResolveType(p, n.Type);
  if (typeErr) return ExprResult::Failed(typeErr, n.Type);
  auto [converted, castErr] = types::CastExpr(p, value.expr, value.exprType, n.Type);
  if (castErr) return ExprResult::Failed(castErr, n.Type);

  goast::Arena& arena = p.Arena();
  Stmts body = value.preStmts;
  body.insert(body.end(), target.preStmts.begin(), target.preStmts.end());
  body.push_back(util::NewAssignStmt(arena, util::RawIdent(arena, kCompoundTemp), token::DEFINE,
                                     util::NewUnaryExpr(arena, target.expr, token::AND)));
  body.push_back(util::NewAssignStmt(arena, util::NewStarExpr(arena, util::RawIdent(arena, kCompoundTemp)),
                                     token::ASSIGN, converted));
  Stmts after = target.postStmts;
  after.insert(after.end(), value.postStmts.begin(), value.postStmts.end());
  std::optional<Stmts> deferred;
  if (!after.empty()) deferred = std::move(after);
  return ExprResult::Of(util::NewAnonymousFunction(arena, body, std::move(deferred),
                                                   util::NewStarExpr(arena, util::RawIdent(arena, kCompoundTemp)),
                                                   goType),
                        n.Type);
}

// One argument's value. An assignment passes the value it assigns: for a
// plain variable target as the comma `(x = v, x)`; a compound assignment to
// any other target is made through its address by the operand translator;
// a plain one through its address here.
ExprResult translateArgument(ast::Node* argument, program::Program& p) {
  auto* assignment = ast::As<ast::BinaryOperator>(argument);
  if (assignment != nullptr && assignment->Operator != "=") assignment = nullptr;
  const bool compound = ast::As<ast::CompoundAssignOperator>(argument) != nullptr;
  if ((assignment == nullptr && !compound) || argument->Children().empty()) return atomicOperation(argument, p);

  ast::Node* target = argument->Children().front();
  if (ast::As<ast::DeclRefExpr>(withoutParensAndCasts(target)) != nullptr) {
    auto* comma = p.BuiltNodes().New<ast::BinaryOperator>();
    comma->Pos = argument->Position();
    comma->Operator = ",";
    comma->Type = assignment != nullptr ? assignment->Type : ast::Cast<ast::CompoundAssignOperator>(*argument).Type;
    comma->ChildNodes = {argument, target};
    return atomicOperation(comma, p);
  }
  if (compound) return atomicOperation(argument, p);
  return assignedThroughAddress(*assignment, p);
}

// Whether Go can take the address of the expression: a variable other than
// nil, an element, a field or a dereference.
bool isAddressable(const goast::Expr* expr) {
  while (auto* paren = goast::As<goast::ParenExpr>(expr)) expr = paren->X;
  if (auto* ident = goast::As<goast::Ident>(expr)) {
    const std::string& name = ident->Name;
    if (name.empty() || name == "nil" || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) {
      return false;
    }
    for (char c : name) {
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
    }
    return true;
  }
  return goast::Is<goast::IndexExpr>(expr) || goast::Is<goast::SelectorExpr>(expr) ||
         goast::Is<goast::StarExpr>(expr);
}

// The translated arguments of a call, in order.
struct Arguments {
  std::vector<goast::Expr*> exprs;
  std::vector<std::string> types;
  Stmts preStmts, postStmts;
};

// A union argument by value: its own copy of the union's memory.
goast::Expr* copyOfUnion(goast::Arena& arena, goast::Expr* value) {
  auto* call = arena.New<goast::CallExpr>();
  call->Fun = util::NewSelectorExpr(arena, value, "copy");
  return call;
}

// The Go arguments of a table row in the mapping form: -k is the address of
// argument k, k argument k converted to its declared type. A value Go cannot
// take the address of is first stored in a temporary, declared in `temps`.
base::Result<std::vector<goast::Expr*>> mappedArguments(ast::CallExpr& n, program::Program& p,
                                                        const program::DefinitionFunction& definition,
                                                        const Arguments& args, Stmts& temps) {
  goast::Arena& arena = p.Arena();
  std::vector<goast::Expr*> mapped;
  for (int entry : *definition.Parameters) {
    const size_t k = static_cast<size_t>(entry < 0 ? -entry : entry);
    if (k == 0 || k > args.exprs.size()) {
      return {{}, Errorf("argument %d is missing in function %s", k, definition.Name)};
    }
    goast::Expr* argument = args.exprs[k - 1];
    if (entry > 0) {
      auto [converted, err] =
          types::CastExpr(p, argument, args.types[k - 1], base::At(definition.ArgumentTypes, k - 1));
      p.AddWarning(err, &n);
      mapped.push_back(converted != nullptr ? converted : util::NewNil(arena));
      continue;
    }
    if (!isAddressable(argument)) {
      const std::string temp = std::string(kArgumentTemp) + (temps.empty() ? "" : std::to_string(temps.size()));
      if (auto* ident = goast::As<goast::Ident>(argument); ident != nullptr && ident->Name == "nil") {
        // nil has no type of its own: the argument's C type gives one.
        std::string goType = types::ResolveType(p, args.types[k - 1]).value;
        if (goType.empty()) goType = "interface{}";
        auto* declaration = arena.New<goast::DeclStmt>();
        declaration->Decl =
            util::NewVarDecl(arena, util::RawIdent(arena, temp), util::NewTypeIdent(arena, goType), {argument});
        temps.push_back(declaration);
      } else {
        temps.push_back(util::NewAssignStmt(arena, util::RawIdent(arena, temp), token::DEFINE, argument));
      }
      argument = util::RawIdent(arena, temp);
    }
    mapped.push_back(util::NewUnaryExpr(arena, argument, token::AND));
  }
  return {std::move(mapped), base::Error()};
}

// An argument at or after "...", whose value the callee reads back by its
// Go type (va_arg's assertion, the support package's formatting): an
// arithmetic argument (clang's type of the argument node) that is not a Go
// value of its C type's Go type is converted to it. An untyped constant is
// stored as Go's default type, which serves for int (the runtime reads a Go
// int as int32) and double, but not for 5u or sizeof x: uint32(5).
goast::Expr* variadicArgument(program::Program& p, ast::Node* node, goast::Expr* argument, const std::string& type) {
  const std::string* nodeType = ast::GetTypeIfExist(node);
  if (nodeType == nullptr || nodeType->empty()) return argument;
  const std::string cType = util::GenerateCorrectType(*nodeType);
  if (!types::IsCInteger(p, cType) && !types::IsCFloat(p, cType)) return argument;
  auto [goType, err] = types::ResolveType(p, cType);
  if (err || goType.empty()) return argument;
  const std::string untyped = util::UntypedConstantType(argument);
  if (untyped.empty()) {
    auto [own, ownErr] = types::ResolveType(p, type);
    if (!ownErr && own == goType) return argument;
    auto [converted, castErr] = types::CastExpr(p, argument, type, cType);
    p.AddWarning(castErr, node);
    return converted != nullptr ? converted : argument;
  }
  const std::string stored = untyped == "float64" ? "float64" : "int32";
  if (stored == goType) return argument;
  return types::ConvertNumber(p.Arena(), argument, untyped == "rune" ? "int32" : untyped, goType);
}

// The Go arguments of every other call: each converted to its declared type,
// except those at and after "..." (variadicArgument).
base::Result<std::vector<goast::Expr*>> convertedArguments(ast::CallExpr& n, program::Program& p,
                                                           const program::DefinitionFunction& definition,
                                                           const Arguments& args) {
  goast::Arena& arena = p.Arena();
  const std::vector<std::string>& declared = definition.ArgumentTypes;
  const size_t count = declared.size();
  const bool variadic = count > 1 && declared[count - 1] == "...";
  std::vector<goast::Expr*> converted;
  for (size_t i = 0; i < args.exprs.size(); ++i) {
    goast::Expr* argument = args.exprs[i];
    std::string applied;
    if (variadic && i >= count - 1) {
      argument = variadicArgument(p, base::At(n.ChildNodes, i + 1), argument, args.types[i]);
      if (i < count) applied = declared[count - 2];
    } else if (i < count && !declared[i].empty()) {
      applied = declared[i];
      if (base::TrimSpace(declared[i]) != "void") {
        auto [cast, err] = types::CastExpr(p, argument, args.types[i], declared[i]);
        if (err) {
          p.AddWarning(err, &n);
          cast = util::NewNil(arena);
        }
        argument = cast;
      }
    }
    if (applied.find("...") != std::string::npos) p.AddWarning(base::Error("not acceptable type '...'"), &n);
    if (isNil(argument)) return {{}, Errorf("argument is nil in function : %s", definition.Name)};
    if (i < count && !types::IsPointer(declared[i], &p) && declared[i].starts_with("union ")) {
      argument = copyOfUnion(arena, argument);
    }
    converted.push_back(argument);
  }
  return {std::move(converted), base::Error()};
}

// The call after its name and forms: steps 3 to 8 of the file comment.
// `name` is the C name as the call translation stands at each step.
ExprResult translateCall(ast::CallExpr& n, program::Program& p, bool exprIsStmt, std::string& name) {
  auto [callee, nameErr] = getName(p, base::At(n.ChildNodes, 0));
  if (nameErr) {
    p.AddWarning(nameErr, &n);
    callee = kUndefinedName;
  }
  name = changeVaListFuncs(util::ConvertFunctionNameFromCtoGo(callee));

  if (std::optional<ExprResult> form = libraryForm(n, p, name, exprIsStmt)) return std::move(*form);

  program::DefinitionFunction definition;
  if (std::optional<program::DefinitionFunction> found = p.GetFunctionDefinition(name)) {
    p.SetCalled(name);
    definition = std::move(*found);
    // The last declared type ("..." of a variadic function) is never applied.
    for (size_t k = 1; k < n.ChildNodes.size() && k < definition.ArgumentTypes.size(); ++k) {
      if (auto* cast = ast::As<ast::ImplicitCastExpr>(n.ChildNodes[k])) cast->Type = definition.ArgumentTypes[k - 1];
    }
  } else {
    auto [local, err] = definitionFromCallee(n, p, name);
    if (err) return ExprResult::Failed(err);
    definition = std::move(local);
  }

  const std::string goName = definition.Substitution.empty() ? name : p.ImportType(definition.Substitution);
  if (!definition.Substitution.empty() && isFormatFunction(name)) rewriteFormat(n, definition);

  Arguments args;
  for (size_t i = 1; i < n.ChildNodes.size(); ++i) {
    ExprResult r = translateArgument(n.ChildNodes[i], p);
    if (r.err) {
      base::Error err = Errorf("argument position is %d. %v", i - 1, r.err);
      p.AddWarning(err, n.ChildNodes[i]);
      return ExprResult::Failed(err, "unknown2");
    }
    args.exprs.push_back(r.expr);
    args.types.push_back(r.exprType);
    std::tie(args.preStmts, args.postStmts) =
        combinePreAndPostStmts(std::move(args.preStmts), std::move(args.postStmts), r.preStmts, r.postStmts);
  }

  Stmts temps;
  auto [realArgs, argsErr] = definition.Parameters ? mappedArguments(n, p, definition, args, temps)
                                                   : convertedArguments(n, p, definition, args);
  if (argsErr) return ExprResult::Failed(argsErr).WithStmts(std::move(args.preStmts), std::move(args.postStmts));

  goast::Arena& arena = p.Arena();
  if (definition.Substitution == "_") {
    // The call does nothing in Go; its argument is still evaluated.
    if (!realArgs.empty()) {
      args.preStmts.push_back(util::NewAssignStmt(arena, util::RawIdent(arena, "_"), token::ASSIGN, realArgs[0]));
    }
    return ExprResult::Of(goast::EmptyCall(), n.Type).WithStmts(std::move(args.preStmts), std::move(args.postStmts));
  }
  goast::Expr* call = util::NewCallExpr(arena, goName, realArgs);
  if (!temps.empty()) {
    // The temporaries live in a function literal around the call.
    const std::string goType = types::ResolveType(p, definition.ReturnType).value;
    if (goType.empty()) {
      temps.push_back(util::NewExprStmt(arena, call));
      call = util::NewFuncClosure(arena, "", temps);
    } else {
      call = util::NewAnonymousFunction(arena, temps, std::nullopt, call, goType);
    }
  }
  return ExprResult::Of(call, definition.ReturnType).WithStmts(std::move(args.preStmts), std::move(args.postStmts));
}

}  // namespace

ExprResult transpileCallExpr(ast::CallExpr& n, program::Program& p, bool exprIsStmt) {
  Frame frame("transpileCallExpr", &n);
  std::string name;
  ExprResult r = translateCall(n, p, exprIsStmt, name);
  if (r.err) r.err = Errorf("error in transpileCallExpr : %v", Errorf("name of call function is %v. %v", name, r.err));
  if (r.exprType.empty()) r.exprType = n.Type;
  if (r.expr == nullptr) r.expr = goast::EmptyCall();
  return r;
}

base::Result<std::string> getName(program::Program& p, ast::Node* callee) {
  Frame frame("getName", callee);
  ast::Node* node = callee;
  while (node != nullptr) {
    switch (node->kind()) {
      case ast::Kind::DeclRefExpr:
        return {ast::Cast<ast::DeclRefExpr>(*node).Name, base::Error()};
      case ast::Kind::CStyleCastExpr:
        if (!node->Children().empty() && ast::Cast<ast::CStyleCastExpr>(*node).Kind == ast::CStyleCastExprNullToPointer) {
          return {"", base::Error("no name for NullToPointer")};
        }
        [[fallthrough]];
      case ast::Kind::ImplicitCastExpr:
      case ast::Kind::ParenExpr:
      case ast::Kind::UnaryOperator:
      case ast::Kind::GenericSelectionExpr:
        if (node->Children().empty()) return {std::string(kUndefinedName), base::Error()};
        node = node->Children().front();
        continue;
      case ast::Kind::ArraySubscriptExpr:
        return nameOf(transpileArraySubscriptExpr(ast::Cast<ast::ArraySubscriptExpr>(*node), p));
      case ast::Kind::CallExpr:
      case ast::Kind::MemberExpr:
        return translatedName(p, *node);
      default:
        break;
    }
    break;
  }
  return {"", Errorf("cannot getName for: %#v", node)};
}

}  // namespace zolv::transpiler
