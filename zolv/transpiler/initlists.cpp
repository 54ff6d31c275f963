// Brace initialisers as Go composite literals.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/utf8.h"
#include "golang/fmt/fmt.h"
#include "golang/strconv/strconv.h"
#include "golang/token/token.h"
#include "zolv/ast/tree.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/records.h"
#include "zolv/transpiler/variables.h"
#include "zolv/types/cast.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

// The named result of the function literal that builds a union's value.
constexpr std::string_view kUnionValue = "zolvUnionValue";

// One element of a list, translated.
struct Element {
  ast::Node* node = nullptr;  // the C child; null for one added as padding
  goast::Expr* expr = nullptr;
  std::string type;     // its C type
  bool failed = false;  // its translation failed: a zero value takes its place
};

// The list's elements through the operand translator, in order, the array
// filler left out; their statements go to `r`. A failed element (or one
// without a value) records its warning at the child and is marked.
std::vector<Element> translateElements(ast::InitListExpr& e, program::Program& p, ExprResult& r) {
  std::vector<Element> elements;
  for (ast::Node* child : e.ChildNodes) {
    if (child == nullptr || child->kind() == ast::Kind::ArrayFiller) continue;
    ExprResult element = atomicOperation(child, p);
    std::tie(r.preStmts, r.postStmts) =
        combinePreAndPostStmts(std::move(r.preStmts), std::move(r.postStmts), element.preStmts, element.postStmts);
    if (!element.err && isNil(element.expr)) element.err = base::Error("element has no value");
    std::string* ownType = ast::GetTypeIfExist(child);
    if (element.err) {
      p.AddWarning(element.err, child);
      elements.push_back({child, nullptr, ownType != nullptr ? util::GenerateCorrectType(*ownType) : "", true});
      continue;
    }
    elements.push_back({child, element.expr, element.exprType, false});
  }
  return elements;
}

// The array type a list fills: Type1, or the array its typedef stands for
// (typedef int vec[3]); "" for a list of another type.
std::string arrayTypeOf(program::Program& p, const ast::InitListExpr& e) {
  for (const std::string& text : {e.Type1, util::GenerateCorrectType(e.Type2), types::TypedefChainEnd(p, e.Type1)}) {
    if (!text.empty() && types::IsCArray(text, nullptr)) return text;
  }
  return "";
}

// The record a list of the C type `type` initialises: through its typedef
// chain first (a record's bare name is a typedef of it too), then by the
// text itself; null for a type that is no record.
std::shared_ptr<program::Struct> recordOf(program::Program& p, const std::string& type) {
  if (types::IsCPointer(type, &p)) return nullptr;
  if (auto record = p.GetStruct(types::TypedefChainEnd(p, type))) return record;
  return p.GetStruct(type);
}

// The C type of a record member; "" when the registry holds none (a
// nested record's own entry).
std::string memberType(const program::Struct& record, const std::string& name) {
  auto field = record.Fields.find(name);
  if (field == record.Fields.end()) return "";
  const std::string* type = std::get_if<std::string>(&field->second);
  return type != nullptr ? *type : "";
}

// The array text of a member's C type: the type itself, or the array its
// typedef stands for; "" when it is no array with a size.
std::string arrayMemberType(program::Program& p, const std::string& type) {
  for (const std::string& text : {type, types::TypedefChainEnd(p, type)}) {
    if (types::GetArrayTypeAndSize(text).size > 0) return text;
  }
  return "";
}

// The element's value, or the zero value of `zeroType` for a failed one.
goast::Expr* valueOf(const Element& element, std::string_view zeroType, program::Program& p) {
  if (!element.failed) return element.expr;
  return zeroValue(zeroType.empty() ? element.type : zeroType, p).expr;
}

// The bytes of a Go string literal, or none.
std::optional<std::string> unquotedString(const goast::Expr* expr) {
  auto* lit = goast::As<goast::BasicLit>(expr);
  if (lit == nullptr || lit->Kind != token::STRING) return std::nullopt;
  auto [text, err] = golang::strconv::Unquote(lit->Value);
  if (err) return std::nullopt;
  return text;
}

// The string literal argument of a C string's slice form, `[]byte("...")`
// or `[]rune("...")` (`conversion`); null for anything else.
const goast::BasicLit* stringOfSliceForm(const goast::Expr* expr, std::string_view conversion) {
  auto* call = goast::As<goast::CallExpr>(expr);
  if (call == nullptr || call->Args.size() != 1) return nullptr;
  auto* fun = goast::As<goast::Ident>(call->Fun);
  auto* lit = goast::As<goast::BasicLit>(call->Args.front());
  if (fun == nullptr || fun->Name != conversion || lit == nullptr || lit->Kind != token::STRING) return nullptr;
  return lit;
}

// A value at a place of the C array type `cType` inside a record (a field,
// a union member, a row of one), whose Go type there is the array of every
// dimension that records declare (types::GoArrayType):
//   a list, G{...}                 the array type, [M]T{...} or [M][K]T{...},
//                                  its rows fitted the same way;
//   a string, []byte("...")        the string's array form, filling [M]byte;
//   a wide one, []rune("...")      [M]T{'a', ...} of its runes;
//   anything else (a zero value)   [M]T{}.
goast::Expr* fitToArray(goast::Expr* value, const std::string& cType, ast::InitListExpr& list,
                        program::Program& p) {
  goast::Arena& arena = p.Arena();
  auto [goArray, typeErr] = types::GoArrayType(p, cType);
  p.AddWarning(typeErr, nullptr);
  const std::string rowType = types::GetArrayTypeAndSize(cType).text;

  if (auto* composite = goast::As<goast::CompositeLit>(value); composite != nullptr && goast::Is<goast::Ident>(composite->Type)) {
    composite->Type = util::RawIdent(arena, goArray);
    if (types::GetArrayTypeAndSize(rowType).size > 0) {
      for (goast::Expr*& row : composite->Elts) row = fitToArray(row, rowType, list, p);
    }
    return composite;
  }
  if (const goast::BasicLit* bytes = stringOfSliceForm(value, "[]byte")) {
    if (std::optional<std::string> text = unquotedString(bytes)) {
      auto* literal = p.BuiltNodes().New<ast::StringLiteral>();
      literal->Pos = list.Pos;
      literal->Type = cType;
      literal->Value = *text;
      ExprResult array = transpileStringLiteral(*literal, p, true);
      p.AddWarning(array.err, &list);
      if (array.expr != nullptr) return array.expr;
    } else {
      p.AddWarning(Errorf("cannot unquote the string %s", bytes->Value), &list);
    }
    return value;
  }
  if (const goast::BasicLit* wide = stringOfSliceForm(value, "[]rune")) {
    auto* composite = arena.New<goast::CompositeLit>();
    composite->Type = util::RawIdent(arena, goArray);
    const int64_t size = types::GetArrayTypeAndSize(cType).size;
    const std::string text = unquotedString(wide).value_or("");
    for (size_t at = 0; at < text.size() && static_cast<int64_t>(composite->Elts.size()) < size;) {
      auto [rune, width] = base::DecodeRune(std::string_view(text).substr(at));
      composite->Elts.push_back(util::NewBasicLit(arena, token::CHAR, golang::strconv::QuoteRune(rune)));
      at += static_cast<size_t>(width);
    }
    return composite;
  }
  return util::RawIdent(arena, goArray + "{}");
}

// A record's list: G{FIELD: V, ...}, the elements matched with the record's
// fields in order, leaving out the members of anonymous records (their
// implicit field takes the element) and unnamed bit-fields (clang gives
// them none). A field without an element keeps Go's zero value.
goast::Expr* recordLiteral(ast::InitListExpr& e, const program::Struct& record, const std::string& goType,
                           std::vector<Element>& elements, program::Program& p) {
  goast::Arena& arena = p.Arena();
  std::vector<std::string> fields;
  for (size_t place = 0; place < record.FieldNames.size(); ++place) {
    if (record.IndirectFieldPlaces.contains(place) || record.UnnamedBitFieldPlaces.contains(place)) continue;
    fields.push_back(record.FieldNames[place]);
  }
  auto* composite = arena.New<goast::CompositeLit>();
  composite->Type = util::RawIdent(arena, goType);
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i >= fields.size()) {
      p.AddWarning(Errorf("record `%s` has no field for element %d", e.Type1, i), elements[i].node);
      break;
    }
    const std::string type = memberType(record, fields[i]);
    goast::Expr* value = valueOf(elements[i], type, p);
    if (std::string array = arrayMemberType(p, type); !array.empty()) value = fitToArray(value, array, e, p);
    auto* keyed = arena.New<goast::KeyValueExpr>();
    keyed->Key = util::NewIdent(arena, goFieldName(fields[i]));
    keyed->Value = value;
    composite->Elts.push_back(keyed);
  }
  return composite;
}

// A union's list, the one member clang names set through its accessor:
//   func() (zolvUnionValue U) { *zolvUnionValue.M() = V; return }()
// An empty list is U{}.
goast::Expr* unionValue(ast::InitListExpr& e, const program::Struct& record, const std::string& goType,
                        std::vector<Element>& elements, program::Program& p) {
  goast::Arena& arena = p.Arena();
  if (elements.empty()) return util::RawIdent(arena, goType + "{}");
  const std::string type = e.UnionMember.empty() ? "" : memberType(record, e.UnionMember);
  if (type.empty()) {
    p.AddWarning(Errorf("cannot find the member `%s` that initialises union `%s`", e.UnionMember, e.Type1), &e);
    return util::RawIdent(arena, goType + "{}");
  }
  const Element& element = elements.front();
  goast::Expr* value = valueOf(element, type, p);
  if (!element.failed) {
    auto [converted, err] = types::CastExpr(p, value, element.type, type);
    p.AddWarning(err, &e);
    if (converted != nullptr) value = converted;
  }
  if (std::string array = arrayMemberType(p, type); !array.empty()) value = fitToArray(value, array, e, p);

  auto* accessor = arena.New<goast::CallExpr>();
  accessor->Fun = util::NewSelectorExpr(arena, util::RawIdent(arena, kUnionValue), goFieldName(e.UnionMember));
  auto* result = arena.New<goast::Field>();
  result->Names = {util::RawIdent(arena, kUnionValue)};
  result->Type = util::RawIdent(arena, goType);
  auto* funcType = util::NewFuncType(arena, arena.New<goast::FieldList>(), "", false);
  funcType->Results->List = {result};
  auto* literal = arena.New<goast::FuncLit>();
  literal->Type = funcType;
  literal->Body = util::NewBlockStmt(
      arena, {util::NewAssignStmt(arena, util::NewStarExpr(arena, accessor), token::ASSIGN, value),
              util::NewReturnStmt(arena)});
  auto* call = arena.New<goast::CallExpr>();
  call->Fun = literal;
  return call;
}

}  // namespace

ExprResult transpileInitListExpr(ast::InitListExpr& e, program::Program& p) {
  Frame frame("transpileInitListExpr", &e);
  e.Type1 = util::GenerateCorrectType(e.Type1);
  e.Type2 = util::GenerateCorrectType(e.Type2);
  ExprResult r;
  std::vector<Element> elements = translateElements(e, p, r);

  auto [goType, typeErr] = types::ResolveType(p, e.Type1);
  if (typeErr) return ExprResult::Failed(Errorf("cannot transpileInitListExpr. err = %v", typeErr));
  goast::Arena& arena = p.Arena();
  r.exprType = e.Type1;

  const std::string array = arrayTypeOf(p, e);
  std::shared_ptr<program::Struct> record = array.empty() ? recordOf(p, e.Type1) : nullptr;
  if (record != nullptr && (record->Type == program::TypeOfStruct::UnionType || p.IsUnion(e.Type1))) {
    r.expr = unionValue(e, *record, goType, elements, p);
    return r;
  }
  if (record != nullptr) {
    r.expr = recordLiteral(e, *record, goType, elements, p);
    return r;
  }
  if (array.empty()) {
    // A scalar in braces (int n = {5}, char *s = {"abc"}) is its element.
    if (elements.empty()) return zeroValue(e.Type1, p).WithStmts(std::move(r.preStmts), std::move(r.postStmts));
    r.expr = valueOf(elements.front(), e.Type1, p);
    if (!elements.front().failed && !elements.front().type.empty()) r.exprType = elements.front().type;
    return r;
  }
  // A char array given one string in braces (char s[] = {"abc"}) is the
  // string's value.
  if (elements.size() == 1 && !elements.front().failed && elements.front().node->kind() == ast::Kind::StringLiteral) {
    r.expr = elements.front().expr;
    r.exprType = elements.front().type;
    return r;
  }

  auto [elementType, length] = types::GetArrayTypeAndSize(array);
  auto* composite = arena.New<goast::CompositeLit>();
  composite->Type = util::RawIdent(arena, goType);
  for (const Element& element : elements) composite->Elts.push_back(valueOf(element, elementType, p));
  if (length > 0) {
    while (static_cast<int64_t>(composite->Elts.size()) < length) {
      composite->Elts.push_back(zeroValue(elementType, p).expr);
    }
    r.exprType = elementType + "[]";
  }
  r.expr = composite;
  return r;
}

}  // namespace zolv::transpiler
