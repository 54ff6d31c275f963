#include "zolv/transpiler/unions.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <optional>
#include <string>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "golang/parser/parser.h"
#include "golang/printer/printer.h"
#include "golang/token/token.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

using golang::fmt::Errorf;

namespace {

// The data the declarations are written from; printed with %#v in errors.
struct field : golang::fmt::Record {
  std::string Name;       // the accessor's name
  std::string TypeField;  // the member's Go type as source text
  GOLANG_FMT_RECORD("transpiler.field", Name, TypeField)
};

struct unionData : golang::fmt::Record {
  std::string Name;
  int64_t Size = 0;
  std::vector<field> Fields;
  GOLANG_FMT_RECORD("transpiler.union", Name, Size, Fields)
};

// The Go size in bytes of a type text as the translator writes member types,
// when the text alone tells it; none for named types.
std::optional<int64_t> goSizeOf(std::string_view t) {
  static const std::vector<std::pair<std::string_view, int64_t>> kBasic = {
      {"bool", 1},    {"int8", 1},    {"uint8", 1},   {"byte", 1},     {"int16", 2},     {"uint16", 2},
      {"int32", 4},   {"rune", 4},    {"uint32", 4},  {"float32", 4},  {"int64", 8},     {"uint64", 8},
      {"int", 8},     {"uint", 8},    {"uintptr", 8}, {"float64", 8},  {"complex64", 8}, {"complex128", 16},
      {"string", 16}, {"interface{}", 16}, {"unsafe.Pointer", 8}};
  for (const auto& [name, size] : kBasic) {
    if (t == name) return size;
  }
  if (t.starts_with("[]")) return 24;
  if (t.starts_with("*") || t.starts_with("func(") || t.starts_with("map[") || t.starts_with("chan ")) return 8;
  if (t.starts_with("[")) {
    const size_t close = t.find(']');
    int64_t count = 0;
    if (close == std::string_view::npos) return std::nullopt;
    auto [end, ec] = std::from_chars(t.data() + 1, t.data() + close, count);
    if (ec != std::errc() || end != t.data() + close || count < 0) return std::nullopt;
    std::optional<int64_t> element = goSizeOf(t.substr(close + 1));
    if (!element || (*element != 0 && count > INT64_MAX / *element)) return std::nullopt;
    return count * *element;
  }
  return std::nullopt;
}

// The union as Go source: a file whose first declaration is the import,
// which the caller drops.
std::string unionSource(const unionData& u) {
  const std::string n = u.Name;
  const std::string s = std::to_string(u.Size);
  std::string text = "package main\n\nimport (\n\t\"reflect\"\n\t\"unsafe\"\n)\n\n";
  text += "type " + n + " struct {\n\tmemory unsafe.Pointer\n}\n\n";
  text += "func (unionVar *" + n + ") copy() " + n + " {\n";
  text += "\tvar buffer [" + s + "]byte\n";
  text += "\tif unionVar.memory != nil {\n";
  text += "\t\tfor i := range buffer {\n";
  text += "\t\t\tbuffer[i] = (*[" + s + "]byte)(unionVar.memory)[i]\n";
  text += "\t\t}\n\t}\n";
  text += "\tvar newUnion " + n + "\n";
  text += "\tnewUnion.memory = unsafe.Pointer(&buffer)\n";
  text += "\treturn newUnion\n}\n";
  for (const field& f : u.Fields) {
    text += "\nfunc (unionVar *" + n + ") " + f.Name + "() *" + f.TypeField + " {\n";
    text += "\tif unionVar.memory == nil {\n";
    text += "\t\tvar buffer [" + s + "]byte\n";
    text += "\t\tunionVar.memory = unsafe.Pointer(&buffer)\n";
    text += "\t}\n";
    text += "\treturn (*" + f.TypeField + ")(unionVar.memory)\n}\n";
  }
  return text;
}

DeclResult generateUnion(golang::ast::Arena& arena, unionData& u, const std::vector<golang::ast::Field*>& fields) {
  for (golang::ast::Field* f : fields) {
    field member;
    member.Name = base::Deref(base::At(base::Deref(f).Names, 0)).Name;
    golang::ast::Expr* type = f->Type;
    auto [printed, err] = golang::printer::Print(golang::printer::Config::Gofmt(), nullptr, type);
    if (err) return {{}, Errorf("cannot parse type '%s' : %v", type, err)};
    if (printed.empty()) {
      golang::token::FileSet fset;
      golang::ast::DebugDump(std::cout, fset, type);
      printed = "interface{}";
    }
    member.TypeField = printed;
    // The block must hold every member's Go value, which can be larger than
    // its C value; rounding to 8 keeps the block aligned for any member.
    if (std::optional<int64_t> goSize = goSizeOf(printed); goSize && *goSize > u.Size) {
      u.Size = (*goSize + 7) / 8 * 8;
    }
    u.Fields.push_back(std::move(member));
  }

  const std::string source = unionSource(u);
  golang::token::FileSet fset;
  golang::parser::ParseResult parsed = golang::parser::ParseFile(fset, arena, "", source, 0);
  if (parsed.err) return {{}, Errorf("cannot parse source \"%s\" : %v", source, parsed.err)};
  // A name or type text that is more than one name or type would bring
  // declarations of its own.
  if (parsed.file->Decls.size() != u.Fields.size() + 3) {
    return {{}, Errorf("cannot parse source \"%s\" : %d declarations instead of %d", source,
                       parsed.file->Decls.size(), u.Fields.size() + 3)};
  }

  std::vector<golang::ast::Decl*> decls;
  // Everything but the import, which the caller makes itself.
  for (size_t i = 1; i < parsed.file->Decls.size(); ++i) {
    golang::ast::ZeroPositions(parsed.file->Decls[i]);
    decls.push_back(parsed.file->Decls[i]);
  }
  // Without positions the printer would lay out a parsed interface{} or
  // struct{} over two lines; the member type goes back in as its text, as
  // the translator writes types everywhere.
  for (size_t i = 0; i < u.Fields.size(); ++i) {
    auto* accessor = golang::ast::Cast<golang::ast::FuncDecl>(base::At(decls, i + 2));
    golang::ast::Field* result = base::At(base::Deref(accessor->Type->Results).List, 0);
    golang::ast::Cast<golang::ast::StarExpr>(result->Type)->X = util::RawIdent(arena, u.Fields[i].TypeField);
    auto* ret = golang::ast::Cast<golang::ast::ReturnStmt>(base::Deref(accessor->Body).List.back());
    auto* conversion = golang::ast::Cast<golang::ast::CallExpr>(base::At(ret->Results, 0));
    auto* paren = golang::ast::Cast<golang::ast::ParenExpr>(conversion->Fun);
    golang::ast::Cast<golang::ast::StarExpr>(paren->X)->X = util::RawIdent(arena, u.Fields[i].TypeField);
  }
  return {decls, {}};
}

}  // namespace

DeclResult transpileUnion(golang::ast::Arena& arena, std::string_view name, int64_t size,
                          const std::vector<golang::ast::Field*>& fields) {
  Frame frame("transpileUnion", nullptr);
  unionData u;
  u.Name = std::string(name);
  u.Size = size;
  auto [decls, err] = generateUnion(arena, u, fields);
  if (!err) return {decls, {}};
  std::string text = Errorf("cannot transpileUnion : err = %v", Errorf("%v. Details of union: %#v", err, u)).Text();
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.replace(at, 1, "||");
  return {{}, base::Error(text)};
}

bool isUnionMemberExpr(ast::MemberExpr& n, program::Program& p) {
  Frame frame("isUnionMemberExpr", &n);
  if (n.ChildNodes.empty()) return false;
  // Only the C type is wanted; the Go expression and any error are dropped.
  ExprResult operand = transpileToExpr(n.ChildNodes[0], p, false);
  return p.IsUnion(operand.exprType);
}

}  // namespace zolv::transpiler
