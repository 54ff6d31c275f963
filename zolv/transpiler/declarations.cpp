#include "zolv/transpiler/declarations.h"

#include <optional>
#include <string>
#include <utility>

#include "base/panic.h"
#include "errors/errors.h"
#include "golang/fmt/fmt.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/transpiler.h"
#include "zolv/types/predicates.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
using golang::fmt::Errorf;
using golang::fmt::Sprintf;

namespace {

// A C++ record: a class goes to the class translator; a C++ struct or
// union takes the C path, with a dispatch of its own.
DeclResult cxxRecord(ast::CXXRecordDecl& n, program::Program& p) {
  ast::RecordDecl& record = base::Deref(n.RecordDecl);
  if (record.Kind.find("class") != std::string::npos) return transpileCXXRecordDecl(record, p);
  return transpileToNode(&record, p);
}

DeclResult emptyDecl(ast::EmptyDecl& n, program::Program& p) {
  if (!n.Children().empty()) p.AddWarning(base::Error("EmptyDecl is not transpiled"), &n);
  return {};
}

// The declarations inside a linkage block are not translated.
DeclResult linkageSpec(ast::LinkageSpecDecl&, program::Program&) { return {}; }

// Lets dispatch pass prototypes from outside files. What counts is the missing body, so a function
// defined in a header is not exempt.
bool isPrototype(ast::Node& node) {
  auto* function = ast::As<ast::FunctionDecl>(&node);
  return function != nullptr && getFunctionBody(*function) == nullptr;
}

// The name a doc comment gives a declaration; a function declaration
// without a name gets one here.
std::string docName(goast::Decl* decl, goast::Arena& arena) {
  if (auto* func = goast::As<goast::FuncDecl>(decl)) {
    if (func->Name == nullptr) func->Name = util::RawIdent(arena, kNoName);
    return func->Name->Name;
  }
  auto* gen = goast::Cast<goast::GenDecl>(decl);
  if (!gen->Specs.empty()) {
    if (auto* value = goast::As<goast::ValueSpec>(gen->Specs.front())) {
      if (!value->Names.empty() && value->Names.front() != nullptr) return value->Names.front()->Name;
    } else if (auto* type = goast::As<goast::TypeSpec>(gen->Specs.front())) {
      if (type->Name != nullptr) return type->Name->Name;
    }
  }
  return std::string(kNameNotFound);
}

// The doc comment of a top-level declaration's first general or function
// declaration: the doc line, the comments it held, the source comments up
// to the node, the pending warnings.
void addDocComment(const std::vector<goast::Decl*>& decls, ast::Node& node, program::Program& p) {
  goast::Decl* first = nullptr;
  for (goast::Decl* decl : decls) {
    if (goast::Is<goast::GenDecl>(decl) || goast::Is<goast::FuncDecl>(decl)) {
      first = decl;
      break;
    }
  }
  if (first == nullptr) return;

  // A reference to the declaration's own Doc pointer, so a group created on the next line is
  // attached to the declaration as well.
  goast::CommentGroup*& doc =
      goast::Is<goast::FuncDecl>(first) ? goast::As<goast::FuncDecl>(first)->Doc : goast::As<goast::GenDecl>(first)->Doc;
  if (doc == nullptr) doc = p.Arena().New<goast::CommentGroup>();

  const ast::Position position = node.Position();
  auto* line = p.Arena().New<goast::Comment>();
  line->Text = Sprintf("// %s - transpiled function from %s", docName(first, p.Arena()),
                       program::PathSimplification(position.GetSimpleLocation()));

  std::vector<goast::Comment*> list{line};
  list.insert(list.end(), doc->List.begin(), doc->List.end());
  // Fetching hands these comments out for good: a later declaration will not get them again. The
  // same holds for the pending warnings below.
  for (goast::Comment* comment : p.GetComments(position)) list.push_back(comment);
  for (goast::Comment* comment : p.GetMessageComments()) list.push_back(comment);
  doc->List = std::move(list);
}

// Steps 1 to 4 for a node that is not a translation unit.
DeclResult dispatch(ast::Node& node, program::Program& p) {
  if (!p.Settings.OutsideStructs && !p.PreprocessorFile.IsUserSource(node.Position().File) && !isPrototype(node)) {
    // A C library typedef is not declared, but its name is known.
    if (auto* typedefDecl = ast::As<ast::TypedefDecl>(&node)) registerTypedef(*typedefDecl, p);
    return {};
  }
  const DispatchTable<DeclTranslator>& table = TablesOf(p).declarations;
  auto row = table.find(node.kind());
  if (row == table.end()) return {{}, Errorf("cannot transpile to node: %#v", &node)};
  return row->second(node, p);
}

}  // namespace

DispatchTable<DeclTranslator> declarationTable() {
  DispatchTable<DeclTranslator> table;
  table[ast::Kind::CXXRecordDecl] = Row(cxxRecord);
  table[ast::Kind::TypedefDecl] = Row(transpileTypedefDecl);
  table[ast::Kind::FunctionDecl] = Row(transpileFunctionDecl);
  table[ast::Kind::RecordDecl] = Row(transpileRecordDecl);
  table[ast::Kind::VarDecl] = Row(transpileVarDecl);
  table[ast::Kind::EnumDecl] = Row(transpileEnumDecl);
  table[ast::Kind::EmptyDecl] = Row(emptyDecl);
  table[ast::Kind::LinkageSpecDecl] = Row(linkageSpec);
  return table;
}

namespace {

// transpileToNode, and whether the node's translation failed (an error or
// an internal failure).
struct Dispatched {
  DeclResult result;
  bool failed = false;
};

Dispatched dispatchNode(ast::Node* node, program::Program& p) {
  Frame frame("transpileToNode", node);
  if (node == nullptr) return {};
  auto* unit = ast::As<ast::TranslationUnitDecl>(node);

  DeclResult result;
  ClearTrail();
  std::optional<base::PanicValue> failure = base::Recover([&] {
    result = unit != nullptr ? transpileTranslationUnitDecl(*unit, p) : dispatch(*node, p);
  });

  if (failure) {
    result = {{}, Errorf("transpileToNode: error - panic : %#v. %s", *failure, StackText("transpileToNode", node))};
  } else if (unit == nullptr && !result.value.empty() && !result.err && p.Function == nullptr) {
    addDocComment(result.value, *node, p);
  }

  nilFilterDecl(result.value);

  const bool failed = static_cast<bool>(result.err);
  if (result.err && node->kind() != ast::Kind::RecordDecl) {
    p.AddWarning(result.err, node);
    result.err = base::Error();
  }
  return {std::move(result), failed};
}

}  // namespace

DeclResult transpileToNode(ast::Node* node, program::Program& p) { return dispatchNode(node, p).result; }

DeclResult transpileTranslationUnitDecl(ast::TranslationUnitDecl& n, program::Program& p) {
  Frame frame("transpileTranslationUnitDecl", &n);
  std::shared_ptr<errors::Tree> tree = errors::New("transpileTranslationUnitDecl");
  std::vector<goast::Decl*> decls;
  // At file level (a body's declarations come here too), the user's own
  // declarations are counted, and those lost.
  const bool topLevel = p.Function == nullptr;
  for (ast::Node* child : n.ChildNodes) {
    Dispatched dispatched = dispatchNode(child, p);
    auto& [childDecls, err] = dispatched.result;
    if (topLevel && child != nullptr && p.PreprocessorFile.IsUserSource(child->Position().File)) {
      ++p.TopLevelDeclarations;
      if (dispatched.failed && childDecls.empty()) ++p.LostDeclarations;
    }
    if (err) {
      errors::Add(tree, err);
      continue;
    }
    decls.insert(decls.end(), childDecls.begin(), childDecls.end());
  }
  return {std::move(decls), tree->IsError() ? errors::AsError(tree) : base::Error()};
}

std::string declaredGoType(program::Program& p, std::string goType, std::string_view cType, bool reported,
                           const ast::Node* node) {
  // "" is void, unless it is what a failed resolution left.
  if ((goType.empty() && !reported) || types::IsGoTypeText(goType)) return goType;
  if (!reported) p.AddWarning(Errorf("C type `%s` has no Go type", cType), node);
  return std::string(kUndefinedType);
}

}  // namespace zolv::transpiler
