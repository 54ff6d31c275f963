// The cgo binding of outside C functions (see binding.h).
#include "zolv/transpiler/binding.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "base/text.h"
#include "base/utf8.h"
#include "golang/fmt/fmt.h"
#include "golang/parser/parser.h"
#include "golang/printer/printer.h"
#include "golang/token/token.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"
#include "zolv/util/util.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;
using golang::fmt::Sprintf;

namespace {

// Decides whether a text may stand in a comment line of the Go file: a line end in it would close
// the comment and turn the rest into code.
bool hasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // char may be signed; without the cast, bytes from 0x80 up would be negative and count as
    // control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// A name the wrapper can carry and cgo can look up: ASCII letters, digits
// and "_", not beginning with a digit, not a Go keyword.
bool isGoIdentifier(std::string_view name) {
  if (name.empty() || !isAsciiLetter(name[0])) return false;
  for (char c : name) {
    if (!isAsciiLetter(c) && !(c >= '0' && c <= '9')) return false;
  }
  // A legal C name such as "type" or "func" is refused here, because Go could not parse a function
  // declared with it.
  return !token::IsKeyword(name);
}

// "(*C.K)(unsafe.Pointer(ADDRESS))" or with "C.struct_K".
goast::Expr* pointerConversion(program::Program& p, std::string_view prefix, std::string_view cgoName,
                               goast::Expr* address) {
  goast::Arena& arena = p.Arena();
  p.AddImport("unsafe");
  const std::string target = util::WithoutBlanks(std::string("( * C.") + std::string(prefix) + std::string(cgoName) + " ) ");
  return util::NewCallExpr(arena, target, {util::NewCallExpr(arena, "unsafe.Pointer", {address})});
}

// The warning line that stands in the wrappers' text: one comment line per
// line of the message, so that no text of it can leave the comment.
std::string warningLine(program::Program& p, const base::Error& err) {
  return program::MessageComment(p.GenerateWarningMessage(err, nullptr)) + "\n";
}

}  // namespace

// Declaration, guards and call all take a parameter's name from here, by its position from 0, and
// so stay in step.
std::string getBindArgName(size_t position) { return Sprintf("arg%d", position); }

// Looks up the cgo name without the "C." in front, ignoring blanks around the Go type. No value
// means that the type is not listed, and the caller falls back to the type's own name.
std::optional<std::string> cgoTypes(std::string_view goType) {
  static const std::map<std::string, std::string, std::less<>> types = {
      {"int", "int"},       {"byte", "char"},        {"uint", "ulong"},
      {"int32", "int"},     {"int64", "long"},       {"uint32", "ulong"},
      {"float64", "double"}, {"noarch.Tm", "struct_tm"}, {"noarch.File", "FILE"},
  };
  const auto found = types.find(base::TrimSpace(goType));
  if (found == types.end()) return std::nullopt;
  return found->second;
}

base::Result<goast::Expr*> ResolveCgoType(program::Program& p, std::string_view goType, goast::Expr* expr) {
  goast::Arena& arena = p.Arena();
  std::string_view type = goType;
  if (type.starts_with("...")) {
    // Only the first value of a variadic parameter reaches the C function.
    type.remove_prefix(3);
    expr = util::NewIndexZero(arena, expr);
  }
  if (std::optional<std::string> cgo = cgoTypes(type)) {
    return {util::NewCallExpr(arena, "C." + *cgo, {expr}), base::Error()};
  }
  if (type.starts_with("[][]") || type == "interface{}") {
    p.AddImport("unsafe");
    return {util::NewCallExpr(arena, "unsafe.Pointer", {util::NewUnaryExpr(arena, expr, token::AND)}), base::Error()};
  }
  if (type.starts_with("[")) {
    const std::string_view element = type.size() >= 2 ? type.substr(2) : std::string_view();
    const std::string cgoName = cgoTypes(element).value_or(std::string(element));
    const std::string_view prefix = p.Structs.count(cgoName) != 0 ? "struct_" : "";
    goast::Expr* address = util::NewUnaryExpr(arena, util::NewIndexZero(arena, expr), token::AND);
    return {pointerConversion(p, prefix, cgoName, address), base::Error()};
  }
  if (type.starts_with("*")) {
    const std::string_view target = type.substr(1);
    const std::string cgoName = cgoTypes(target).value_or(std::string(target));
    return {pointerConversion(p, "", cgoName, util::NewUnaryExpr(arena, expr, token::AND)), base::Error()};
  }
  return {util::NewCallExpr(arena, "C." + std::string(type), {expr}), base::Error()};
}

Stmts bindFromCtoGo(program::Program& p, std::string_view cType, std::string_view goType, goast::Expr* expr) {
  goast::Arena& arena = p.Arena();
  if (cType.empty() || cType == "void") return {util::NewExprStmt(arena, expr)};
  if (cType == "char *") {
    // The translation's strings are slices that end with their NUL, and
    // nil is the null pointer: a copy without the NUL would let the next C
    // function read past its end, and an empty copy of NULL would pass a
    // nil test.
    //   if zolvCResult := X; zolvCResult == nil { return nil } else {
    //   	return []byte(C.GoString(zolvCResult) + "\x00") }
    auto* define = util::NewAssignStmt(arena, util::RawIdent(arena, "zolvCResult"), token::DEFINE, expr);
    goast::Expr* copied = util::NewCallExpr(arena, "C.GoString", {util::RawIdent(arena, "zolvCResult")});
    goast::Expr* terminated = util::NewBinaryExpr(arena, copied, token::ADD, util::NewStringLit(arena, "\"\\x00\""));
    auto* check = arena.New<goast::IfStmt>();
    check->Init = define;
    check->Cond = util::NewBinaryExpr(arena, util::RawIdent(arena, "zolvCResult"), token::EQL, util::NewNil(arena));
    check->Body = util::NewBlockStmt(arena, {util::NewReturnStmt(arena, util::NewNil(arena))});
    check->Else =
        util::NewBlockStmt(arena, {util::NewReturnStmt(arena, util::NewCallExpr(arena, "[]byte", {terminated}))});
    return {check};
  }
  const std::string type = goType.empty() ? "ZOLV_UNDEFINE_GO_TYPE" : std::string(goType);
  return {util::NewReturnStmt(arena, util::NewCallExpr(arena, type, {expr}))};
}

Stmts prepareIfForNilArgs(program::Program& p, const std::vector<std::string>& argType, std::string_view returnType) {
  goast::Arena& arena = p.Arena();
  Stmts guards;
  if (returnType.find("[]") == std::string_view::npos) return guards;
  for (size_t i = 0; i < argType.size(); ++i) {
    if (argType[i].find("[]") == std::string::npos) continue;
    auto* guard = arena.New<goast::IfStmt>();
    guard->Cond = util::NewBinaryExpr(arena, util::RawIdent(arena, getBindArgName(i)), token::EQL, util::NewNil(arena));
    goast::Expr* zero = util::RawIdent(arena, std::string(returnType) + "{}");
    guard->Body = util::NewBlockStmt(arena, {util::NewReturnStmt(arena, zero)});
    guards.push_back(guard);
  }
  return guards;
}

base::Result<std::string> getBindFunction(program::Program& p, const program::DefinitionFunction& d) {
  goast::Arena& arena = p.Arena();
  if (!isGoIdentifier(d.Name)) {
    return {"", Errorf("cannot generate binding function %q: the name is not a Go identifier", d.Name)};
  }

  // 1. Parameter types. cgo cannot call a variadic C function at all, and
  // a call of one in a wrapper stops cgo for the whole file, so such a
  // function gets no wrapper.
  if (!d.ArgumentTypes.empty() && base::TrimSpace(d.ArgumentTypes.back()) == "...") {
    return {"", Errorf("cannot generate argument binding function `%s`: %v", d.Name,
                       Errorf("cgo cannot call a variadic C function"))};
  }
  std::vector<std::string> argTypes;
  for (const std::string& argument : d.ArgumentTypes) {
    const std::string_view cType = base::TrimSpace(argument);
    if (cType == "void" || cType.empty()) continue;
    auto [goType, err] = types::ResolveType(p, cType);
    if (err) return {"", Errorf("cannot generate argument binding function `%s`: %v", d.Name, err)};
    argTypes.push_back(goType);
  }

  // 2. Parameters arg0, arg1, ..., each typed by its whole Go type text.
  auto* params = arena.New<goast::FieldList>();
  for (size_t i = 0; i < argTypes.size(); ++i) {
    auto* field = arena.New<goast::Field>();
    field->Names = {util::RawIdent(arena, getBindArgName(i))};
    field->Type = util::RawIdent(arena, argTypes[i]);
    params->List.push_back(field);
  }

  // 3. The result; "void" resolves to "" and gives none.
  std::string returnType;
  if (!d.ReturnType.empty()) {
    auto [goType, err] = types::ResolveType(p, d.ReturnType);
    if (err) return {"", Errorf("cannot generate return type binding function `%s`: %v", d.Name, err)};
    returnType = goType;
  }
  auto* results = arena.New<goast::FieldList>();
  if (!returnType.empty()) {
    auto* field = arena.New<goast::Field>();
    field->Type = util::RawIdent(arena, returnType);
    results->List.push_back(field);
  }

  // 4. and 5. The guards, then the call of the C function.
  std::vector<goast::Expr*> callArgs;
  for (size_t i = 0; i < argTypes.size(); ++i) {
    auto [converted, err] = ResolveCgoType(p, argTypes[i], util::RawIdent(arena, getBindArgName(i)));
    base::IgnoreError(err);  // never set
    callArgs.push_back(converted);
  }
  Stmts body = prepareIfForNilArgs(p, argTypes, returnType);
  auto* call = util::NewCallExpr(arena, "C." + d.Name, callArgs);
  Stmts last = bindFromCtoGo(p, d.ReturnType, returnType, call);
  body.insert(body.end(), last.begin(), last.end());

  // 6. The wrapper carries the C name unchanged.
  auto* doc = arena.New<goast::Comment>();
  doc->Text = Sprintf("// %s - add c-binding for implemention function", d.Name);
  auto* docGroup = arena.New<goast::CommentGroup>();
  docGroup->List = {doc};
  auto* type = arena.New<goast::FuncType>();
  type->Params = params;
  type->Results = results;
  auto* decl = arena.New<goast::FuncDecl>();
  decl->Doc = docGroup;
  decl->Name = util::RawIdent(arena, d.Name);
  decl->Type = type;
  decl->Body = util::NewBlockStmt(arena, std::move(body));

  // 7. A file of its own.
  auto* file = arena.New<goast::File>();
  file->Name = util::RawIdent(arena, "main");
  file->Decls = {decl};
  auto [text, printErr] = golang::printer::Print(golang::printer::Config::Gofmt(), nullptr, file);
  if (printErr) return {"", Errorf("cannot get source of binding function : %s", d.Name)};
  // A type without a cgo form (a function pointer, void **) would be
  // written as C.func(...) or *C.interface{}, which is no Go: the whole
  // output would not parse.
  golang::token::FileSet fset;
  goast::Arena scratch;
  if (base::Error err = golang::parser::ParseFile(fset, scratch, "", text, 0).err) {
    return {"", Errorf("cannot generate binding function `%s`: its parameter or result types have no cgo form: %v",
                       d.Name, err)};
  }
  return {std::move(text), base::Error()};
}

// Prepares one clang flag for a #cgo line, where blanks separate the arguments. A plain flag
// passes unchanged, "-I/my dir" becomes '-I/my dir' with the quotes, and no value means that the
// flag cannot be written there.
std::optional<std::string> cgoDirectiveArgument(std::string_view flag) {
  // A control character could end the comment line, and Go source has to be valid UTF-8.
  if (hasControlCharacter(flag) || !base::ValidString(flag)) return std::nullopt;
  if (flag.find_first_of(" '\"\\") == std::string_view::npos) return std::string(flag);
  std::string quoted = "'";
  for (char c : flag) {
    // Inside the quotes these two need a backslash: a quote would end the argument early, and a
    // backslash would be taken as an escape.
    if (c == '\\' || c == '\'') quoted += '\\';
    quoted += c;
  }
  quoted += '\'';
  return quoted;
}

// The name is written between "<" and ">" on a comment line, so a ">" in it would end the name
// early and a line end would end the comment.
bool isIncludableHeaderName(std::string_view name) {
  return !name.empty() && !hasControlCharacter(name) && base::ValidString(name) &&
         name.find('>') == std::string_view::npos;
}

// Assembles the two parts of the binding: bindHeader with the cgo directives, the includes and the
// import of "C", and bindCode with the warnings and wrappers. One function that cannot be wrapped
// does not stop the others.
Binding generateBinding(program::Program& p, const std::vector<std::string>& clangFlags) {
  std::vector<program::DefinitionFunction> definitions = p.GetOutsideCalledFunctions();
  // Without outside calls both parts stay empty, so no import of "C" is produced.
  if (definitions.empty()) return {};
  // Sorted by name, so that the wrappers' order does not depend on the order in which the
  // functions were collected.
  std::sort(definitions.begin(), definitions.end(),
            [](const program::DefinitionFunction& a, const program::DefinitionFunction& b) { return a.Name < b.Name; });

  Binding binding;
  // What the preamble cannot hold is named here, in front of the wrappers.
  std::string refused;

  // Sets drop repeated flags and give a fixed order. By byte value "-L" sorts before "-l", so the
  // search folders come ahead of the libraries.
  std::set<std::string> compilerFlags;
  std::set<std::string> linkerFlags;
  for (const std::string& flag : clangFlags) {
    const bool compiler = flag.starts_with("-I");
    const bool linker = flag.starts_with("-L") || flag.starts_with("-l");
    // Other flags, such as -D or -std, are left out without a warning.
    if (!compiler && !linker) continue;
    std::optional<std::string> argument = cgoDirectiveArgument(flag);
    if (!argument) {
      refused += warningLine(p, Errorf("cannot pass the clang flag %q to cgo: it cannot stand in a comment line", flag));
      continue;
    }
    (compiler ? compilerFlags : linkerFlags).insert(*argument);
  }
  auto directive = [&](std::string_view head, const std::set<std::string>& flags) {
    // No flags, no directive line. Otherwise each flag is followed by a blank, as in "// #cgo
    // CFLAGS : -I/a -I/b ".
    if (flags.empty()) return;
    binding.bindHeader += head;
    for (const std::string& flag : flags) binding.bindHeader += flag + " ";
    binding.bindHeader += "\n";
  };
  directive("// #cgo CFLAGS : ", compilerFlags);
  directive("// #cgo LDFLAGS : ", linkerFlags);

  std::set<std::string> headers;
  for (const program::DefinitionFunction& d : definitions) {
    headers.insert(d.IncludeFile);
    // Both the recorded header and its base include are added; when they are equal the set keeps
    // one.
    headers.insert(p.PreprocessorFile.GetBaseInclude(d.IncludeFile));
  }
  for (const std::string& header : headers) {
    // Skips empty names and any path that contains "bits", such as bits/types.h, an internal C
    // library header that is not meant to be included directly.
    if (header.empty() || header.find("bits") != std::string::npos) continue;
    if (!isIncludableHeaderName(header)) {
      refused += warningLine(p, Errorf("cannot include the header %q in the cgo preamble", header));
      continue;
    }
    binding.bindHeader += Sprintf("// #include <%s>\n", header);
  }
  // cgo reads its preamble from the comment directly above this import, so no blank line or other
  // text may come between them. The refusals therefore go into bindCode.
  binding.bindHeader += "import \"C\"\n\n";

  binding.bindCode = refused;
  for (const program::DefinitionFunction& d : definitions) {
    auto [code, err] = getBindFunction(p, d);
    if (err) {
      // The place of the wrapper is taken by a comment that gives the reason.
      binding.bindCode += warningLine(p, err);
      continue;
    }
    // Drops the first line, the package clause, since the wrapper joins a file that has its own.
    // The cut keeps the line end, which separates the wrapper from the text before it.
    const size_t lineEnd = code.find('\n');
    if (lineEnd != std::string::npos) binding.bindCode += code.substr(lineEnd);
    binding.bindCode += "\n";
  }
  return binding;
}

}  // namespace zolv::transpiler
