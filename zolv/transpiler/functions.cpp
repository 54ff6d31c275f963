// C function declarations.
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "golang/token/token.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/statements.h"
#include "zolv/transpiler/variables.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"
#include "zolv/util/util.h"
#include "zolv/version/settings.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

// Sets p.Function for the time of one translation and puts back the value
// it found on every way out: null at file level, and the enclosing function
// for a declaration met inside a body, whose translation goes on after it.
class CurrentFunction {
 public:
  CurrentFunction(program::Program& p, ast::FunctionDecl* function) : p_(p), saved_(p.Function) {
    p_.Function = function;
  }
  ~CurrentFunction() { p_.Function = saved_; }
  CurrentFunction(const CurrentFunction&) = delete;
  CurrentFunction& operator=(const CurrentFunction&) = delete;

 private:
  program::Program& p_;
  ast::FunctionDecl* saved_;
};

// Stores the declaration's signature in the function table, replacing any
// record of its name.
base::Error registerFunction(ast::FunctionDecl& n, program::Program& p) {
  util::ParsedFunction parsed = util::ParseFunction(n.Type);
  if (parsed.err) return Errorf("cannot get function definition : %v", parsed.err);
  if (!parsed.prefix.empty()) {
    p.AddWarning(Errorf("prefix of type '%s' is not empty", n.Type), &n);
  }
  program::DefinitionFunction definition;
  definition.Name = n.Name;
  definition.ReturnType = base::At(parsed.r, 0);
  definition.ArgumentTypes = std::move(parsed.f);
  definition.IncludeFile = n.Pos.File;
  p.AddFunctionDefinition(std::move(definition));
  return base::Error();
}

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += separator;
    out += texts[i];
  }
  return out;
}

// The statements that rebuild main's C parameters from the process
// arguments, for the Go parameters `params` (argc, argv):
//
//   argc := int32(len(os.Args))
//   argv := [][]byte{}
//   for _, argvSingle := range os.Args {
//   	argv = append(argv, []byte(argvSingle+"\x00"))
//   }
//   argv = append(argv, nil)
//   _ = argc
//
// Each argument ends with its NUL byte and argv[argc] is nil, as C
// promises; the last line keeps Go from refusing an argc that the body does
// not use.
Stmts mainParameterStmts(program::Program& p, const goast::FieldList& params) {
  goast::Arena& arena = p.Arena();
  std::vector<goast::Ident*> names;
  for (const goast::Field* field : params.List) {
    for (const goast::Ident* name : field->Names) names.push_back(util::RawIdent(arena, name->Name));
  }
  Stmts stmts;
  if (names.empty()) return stmts;

  p.AddImport("os");
  const std::string argc = names[0]->Name;
  goast::Expr* argCount = util::NewCallExpr(arena, "len", {util::RawIdent(arena, "os.Args")});
  stmts.push_back(util::NewAssignStmt(arena, util::RawIdent(arena, argc), token::DEFINE,
                                      util::NewCallExpr(arena, "int32", {argCount})));
  if (names.size() >= 2) {
    const std::string argv = names[1]->Name;
    auto* empty = arena.New<goast::CompositeLit>();
    empty->Type = util::typeToExpr(arena, "[][]byte");
    stmts.push_back(util::NewAssignStmt(arena, util::RawIdent(arena, argv), token::DEFINE, empty));

    goast::Expr* terminated = util::NewBinaryExpr(arena, util::RawIdent(arena, kArgvLoopVariable), token::ADD,
                                                  util::NewStringLit(arena, "\"\\x00\""));
    goast::Expr* appended = util::NewCallExpr(
        arena, "append", {util::RawIdent(arena, argv), util::NewCallExpr(arena, "[]byte", {terminated})});
    auto* loop = arena.New<goast::RangeStmt>();
    loop->Key = util::RawIdent(arena, "_");
    loop->Value = util::RawIdent(arena, kArgvLoopVariable);
    loop->Tok = token::DEFINE;
    loop->X = util::RawIdent(arena, "os.Args");
    loop->Body =
        util::NewBlockStmt(arena, {util::NewAssignStmt(arena, util::RawIdent(arena, argv), token::ASSIGN, appended)});
    stmts.push_back(loop);

    goast::Expr* terminator = util::NewCallExpr(arena, "append", {util::RawIdent(arena, argv), util::NewNil(arena)});
    stmts.push_back(util::NewAssignStmt(arena, util::RawIdent(arena, argv), token::ASSIGN, terminator));
  }
  stmts.push_back(util::NewAssignStmt(arena, util::RawIdent(arena, "_"), token::ASSIGN, util::RawIdent(arena, argc)));
  return stmts;
}

DeclResult translateFunction(ast::FunctionDecl& n, program::Program& p) {
  n.Name = util::ConvertFunctionNameFromCtoGo(n.Name);

  if (!p.GetFunctionDefinition(n.Name)) {
    if (base::Error err = registerFunction(n, p)) return {{}, err};
  }

  ast::CompoundStmt* body = getFunctionBody(n);
  // A prototype, extern or not, only registers. An extern definition is a
  // definition like any other.
  if (body == nullptr) return {};

  if (base::Error err = registerFunction(n, p)) return {{}, err};
  const program::DefinitionFunction definition = base::Deref(p.GetFunctionDefinition(n.Name));
  p.SetHaveBody(n.Name);

  BlockResult translated = transpileToBlockStmt(body, p);
  if (translated.err) return {{}, translated.err};
  goast::BlockStmt* block = translated.block;
  const bool isMain = n.Name == "main";

  if (isMain && p.IncludeHeaderIsExists("stdlib.h")) {
    auto* atexit = p.Arena().New<goast::DeferStmt>();
    atexit->Call = util::NewCallExpr(p.Arena(), "noarch.AtexitRun", {});
    block->List.insert(block->List.begin(), atexit);
    p.AddImport(std::string(version::kModulePath) + "/noarch");
  }

  if (p.Settings.Verbose) {
    std::cout << golang::fmt::Sprintf("// Function: %s(%s)\n", definition.Name, joined(definition.ArgumentTypes, ", "))
              << std::flush;
  }

  goast::FieldList* params = getFieldList(n, p, definition.ArgumentTypes);

  auto [resultType, resultErr] = types::ResolveType(p, definition.ReturnType);
  if (resultErr) {
    p.AddWarning(Errorf("ReturnType: %s. %v", definition.ReturnType, resultErr), &n);
  }
  resultType = declaredGoType(p, std::move(resultType), definition.ReturnType, static_cast<bool>(resultErr), &n);

  if (isMain) {
    Stmts prepared = mainParameterStmts(p, *params);
    block->List.insert(block->List.begin(), prepared.begin(), prepared.end());
    params = p.Arena().New<goast::FieldList>();
    resultType.clear();
  }

  // Go refuses a function with a result that can fall off its end, also an
  // empty one: a named result with a bare return gives the zero value, as a
  // C caller reads it. A body that ends in a terminating statement (a
  // return, an endless loop that nothing leaves, an if whose branches both
  // end so) needs none, and go vet reports one after it as unreachable.
  bool namedResult = false;
  const bool endsInReturn = !block->List.empty() && goast::Is<goast::ReturnStmt>(block->List.back());
  if (!util::IsTerminatingStmt(block) && !resultType.empty()) {
    block->List.push_back(util::NewReturnStmt(p.Arena()));
    namedResult = true;
  }
  if (definition.ReturnType == "void" && endsInReturn) block->List.pop_back();

  auto* decl = p.Arena().New<goast::FuncDecl>();
  decl->Name = util::NewIdent(p.Arena(), n.Name);
  decl->Type = util::NewFuncType(p.Arena(), params, resultType, namedResult);
  decl->Body = block;
  return {{decl}, base::Error()};
}

}  // namespace

ast::CompoundStmt* getFunctionBody(ast::FunctionDecl& n) {
  for (ast::Node* child : n.ChildNodes) {
    if (auto* body = ast::As<ast::CompoundStmt>(child)) return body;
  }
  return nullptr;
}

goast::FieldList* getFieldList(ast::FunctionDecl& f, program::Program& p, const std::vector<std::string>& fieldTypes) {
  goast::Arena& arena = p.Arena();
  auto* list = arena.New<goast::FieldList>();
  for (size_t i = 0; i < fieldTypes.size(); ++i) {
    auto* parameter = ast::As<ast::ParmVarDecl>(base::At(f.ChildNodes, i));
    if (parameter == nullptr) continue;

    auto [goType, err] = types::ResolveType(p, fieldTypes[i]);
    if (err) {
      p.AddWarning(Errorf("FieldList type: %s. %v", fieldTypes[i], err), &f);
      goType = std::string(kUndefinedType);
    }
    if (goType.empty()) continue;
    goType = declaredGoType(p, std::move(goType), fieldTypes[i], false, &f);

    // C++ definitions may leave a parameter unnamed; Go needs a name.
    const std::string name =
        parameter->Name.empty() ? std::string(kUnnamedParameter) + std::to_string(i) : parameter->Name;
    auto* field = arena.New<goast::Field>();
    field->Names = {util::NewIdent(arena, name)};
    field->Type = util::typeToExpr(arena, goType);
    list->List.push_back(field);
  }
  if (f.Type.find("...") != std::string::npos) {
    auto* ellipsis = arena.New<goast::Ellipsis>();
    ellipsis->Elt = util::typeToExpr(arena, "interface{}");
    auto* field = arena.New<goast::Field>();
    field->Names = {util::RawIdent(arena, kVariadicParameter)};
    field->Type = ellipsis;
    list->List.push_back(field);
  }
  return list;
}

DeclResult transpileFunctionDecl(ast::FunctionDecl& n, program::Program& p) {
  Frame frame("transpileFunctionDecl", &n);
  CurrentFunction current(p, &n);
  HoistedDeclarations hoisted(p);
  auto [decls, err] = translateFunction(n, p);
  if (err) return {{}, Errorf("cannot transpileFunctionDecl. %v", err)};
  // The body's static locals and local unions, at file level right after
  // the function.
  std::vector<goast::Decl*> fileLevel = hoisted.Take();
  decls.insert(decls.end(), fileLevel.begin(), fileLevel.end());
  return {std::move(decls), base::Error()};
}

}  // namespace zolv::transpiler
