#include "zolv/transpiler/transpiler.h"

#include <memory>
#include <utility>

#include "base/text.h"
#include "golang/fmt/fmt.h"
#include "golang/parser/parser.h"
#include "golang/token/token.h"
#include "zolv/transpiler/entry_points.h"
#include "zolv/transpiler/va_list.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;

namespace {

// Whether `name` clashes with the type text `type`: a candidate (the name,
// "struct name", "union name") is the whole type, or a prefix of it followed
// by a blank, "*" or "[".
bool clashesWithType(std::string_view name, std::string_view type) {
  // An unnamed parameter stays unnamed. All candidates contain the name, so a type text without it
  // cannot match.
  if (base::TrimSpace(name).empty() || type.find(name) == std::string_view::npos) return false;
  const std::string candidates[] = {std::string(name), "struct " + std::string(name), "union " + std::string(name)};
  for (const std::string& candidate : candidates) {
    if (type == candidate) return true;
    if (type.size() > candidate.size() && type.starts_with(candidate)) {
      // The match must end at a word boundary. For `node` and `struct node *` the second candidate
      // matches and a blank follows, so they clash; a longer type name that merely starts with the
      // candidate does not.
      const char next = type[candidate.size()];
      if (next == ' ' || next == '*' || next == '[') return true;
    }
  }
  return false;
}

// `s` of type `struct s` becomes `s_zolv_postfix`. A reference is judged by its own type text, so
// it gets the same name as its declaration only while both texts lead to the same answer.
void renameOnClash(std::string& name, std::string_view type) {
  if (clashesWithType(name, type)) name += kNameClashSuffix;
}

// The path goes into the literal unchanged, so it must already carry its quotes.
goast::GenDecl* importDecl(goast::Arena& arena, const std::string& quotedPath) {
  auto* path = arena.New<goast::BasicLit>();
  path->Kind = token::STRING;
  path->Value = quotedPath;
  auto* spec = arena.New<goast::ImportSpec>();
  spec->Path = path;
  auto* decl = arena.New<goast::GenDecl>();
  decl->Tok = token::IMPORT;
  decl->Specs = {spec};
  return decl;
}

}  // namespace

void avoidNameClashes(ast::Node* root) {
  std::vector<ast::Node*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    ast::Node* node = pending.back();
    pending.pop_back();
    if (auto* parm = ast::As<ast::ParmVarDecl>(node)) {
      renameOnClash(parm->Name, parm->Type);
    } else if (auto* var = ast::As<ast::VarDecl>(node)) {
      renameOnClash(var->Name, var->Type);
    } else if (auto* ref = ast::As<ast::DeclRefExpr>(node)) {
      // Only the kinds whose declarations are renamed above: a function
      // keeps its name, so a call of it must too.
      if (ref->For == "Var" || ref->For == "ParmVar") renameOnClash(ref->Name, ref->Type);
    }
    const std::vector<ast::Node*>& children = node->Children();
    // Pushed in reverse because the stack hands back the last entry first: for children A, B it
    // pops A, then A's whole subtree, then B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (*it != nullptr) pending.push_back(*it);
    }
  }
}

base::Result<std::string> InsertBinding(std::string_view text, std::string_view bindHeader,
                                        std::string_view bindCode) {
  size_t lineStart = std::string_view::npos;
  if (text.starts_with("package")) {
    // A clause on the very first line has no line break before it, so the search below would miss
    // it.
    lineStart = 0;
  } else if (size_t found = text.find("\npackage"); found != std::string_view::npos) {
    // Steps over the line break that was matched along with the word.
    lineStart = found + 1;
  }
  if (lineStart == std::string_view::npos) {
    return {"", base::Error("cannot insert the binding: the text has no package clause")};
  }
  size_t lineEnd = text.find('\n', lineStart);
  if (lineEnd == std::string_view::npos) lineEnd = text.size();

  std::string out;
  // The 3 stands for the three line breaks added below.
  out.reserve(text.size() + bindHeader.size() + bindCode.size() + 3);
  out += text.substr(0, lineEnd);
  out += '\n';
  out += bindHeader;
  out += '\n';
  // The rest begins with the clause's own line break, or is empty when the clause ends the text.
  out += text.substr(lineEnd);
  out += '\n';
  out += bindCode;
  return {std::move(out), base::Error()};
}

base::Result<std::string> TranspileAST(program::Program& p, ast::Node* root) {
  return TranspileAST(p, root, transpileToNode);
}

base::Result<std::string> TranspileAST(program::Program& p, ast::Node* root, const DeclarationDispatcher& dispatch) {
  const program::RunSettings& settings = p.Settings;
  // The package clause. The source is given, so no file of that name is read.
  p.FileSet = std::make_unique<token::FileSet>();
  const std::string source = "package " + settings.PackageName;
  golang::parser::ParseResult parsed =
      golang::parser::ParseFile(*p.FileSet, p.Arena(), settings.OutputFile, source, 0);
  p.File = parsed.file;
  if (parsed.err) return {"", parsed.err};

  avoidNameClashes(root);

  auto [decls, err] = dispatch(root, p);
  if (err) {
    p.AddWarning(golang::fmt::Errorf("error of transpiling: err = %v", err), root);
  }
  p.File->Decls.insert(p.File->Decls.end(), decls.begin(), decls.end());

  if (p.IncludeHeaderIsExists("stdbool.h")) {
    p.File->Decls.push_back(util::NewTypeDecl(p.Arena(), util::RawIdent(p.Arena(), "_Bool"),
                                              util::RawIdent(p.Arena(), "int32"), false));
  }

  // Before the imports are built: the snippets record imports of their own.
  const std::string snippets = p.GetCstdFunction();
  GetUnsafeConvertDecls(p);
  const Binding binding = generateBinding(p, settings.ClangFlags);

  // Each in front of everything, so the last recorded import comes first.
  for (const std::string& path : p.Imports()) {
    p.File->Decls.insert(p.File->Decls.begin(), importDecl(p.Arena(), path));
  }

  auto [text, printErr] = p.String();
  if (printErr) return {"", printErr};
  text += snippets;

  if (!binding.bindCode.empty()) {
    auto [withBinding, bindErr] = InsertBinding(text, binding.bindHeader, binding.bindCode);
    if (bindErr) return {"", bindErr};
    text = std::move(withBinding);
  }

  if ((p.IncludeHeaderIsExists("stdarg.h") && p.IsHaveVaList) || text.find("va_list") != std::string::npos) {
    text += kVaListRuntime;
  }

  // A sorted set: the support functions come in the order of their types.
  for (const std::string& sliceType : p.UnsafeConvertPointerArith) text += pointerArithFunction(sliceType);

  return {std::move(text), base::Error()};
}

}  // namespace zolv::transpiler
