// Kind names, the field walks of every record, and the operations of the
// error node and the two wrappers.
//
// This file is the one place that turns record fields into printable values
// of golang/fmt.
#include "zolv/ast/records.h"

#include <array>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "golang/fmt/record.h"
#include "golang/fmt/value.h"

namespace zolv::ast {
namespace {

// Expands records.def four times, so one field list yields the kind names, the Go type names and
// both field walks of each record. Names are looked up by the numeric value of Kind, so the order
// of records.def has to match the enumerators, with ZolvErrorNode last. The read walk hands each
// field to a VisitField overload chosen by its C++ type, while the write walk exposes only
// strings. The error node refuses the four node operations, and the two wrappers pass them to the
// record they hold.
constexpr std::array<std::string_view, kRecordKindCount + 1> kKindNames = {
#define ZOLV_F(name, kind)
#define ZOLV_AST_RECORD(Name, ...) #Name,
#define ZOLV_AST_SPECIAL(Name, ...) #Name,
#include "zolv/ast/records.def"
#undef ZOLV_AST_SPECIAL
#undef ZOLV_AST_RECORD
#undef ZOLV_F
    "ZolvErrorNode",
};

constexpr std::array<std::string_view, kRecordKindCount + 1> kGoTypes = {
#define ZOLV_F(name, kind)
#define ZOLV_AST_RECORD(Name, ...) "ast." #Name,
#define ZOLV_AST_SPECIAL(Name, ...) "ast." #Name,
#include "zolv/ast/records.def"
#undef ZOLV_AST_SPECIAL
#undef ZOLV_AST_RECORD
#undef ZOLV_F
    "ast.ZolvErrorNode",
};

// One overload per field type of records.def.
void VisitField(::golang::fmt::FieldVisitor& v, std::string_view name, const std::string& x) {
  v.Field(name, ::golang::fmt::ToValue(x));
}
void VisitField(::golang::fmt::FieldVisitor& v, std::string_view name, bool x) {
  v.Field(name, ::golang::fmt::ToValue(x));
}
void VisitField(::golang::fmt::FieldVisitor& v, std::string_view name, int64_t x) {
  v.Field(name, ::golang::fmt::ToValue(x));
}
void VisitField(::golang::fmt::FieldVisitor& v, std::string_view name, double x) {
  v.Field(name, ::golang::fmt::ToValue(x));
}
// An address prints as clang writes it, "0x" and hexadecimal digits, under
// %v as under %#v (as if ast.Address had a String method), so the texts that
// reach the output find every address and write it as its dump line
// (DumpAddresses). %d still gives the number.
void VisitField(::golang::fmt::FieldVisitor& v, std::string_view name, Address x) {
  const std::string hex = ::golang::fmt::Sprintf("%#v", ::golang::fmt::Value::Uint(x, "ast.Address"));
  v.Field(name, ::golang::fmt::Value::Uint(x, "ast.Address").WithString(hex));
}
void VisitField(::golang::fmt::FieldVisitor& v, std::string_view name, const Position& x) {
  v.Field(name, ::golang::fmt::ToValue(static_cast<const ::golang::fmt::Record&>(x)));
}
// Child lists render as []ast.Node{…}, with the entries of the interface type.
void VisitField(::golang::fmt::FieldVisitor& v, std::string_view name, const std::vector<Node*>& x) {
  v.Field(name, ::golang::fmt::ToValue(x));
}
// The held record of a wrapper: a *ast.CallExpr or *ast.RecordDecl.
template <class Held>
void VisitField(::golang::fmt::FieldVisitor& v, std::string_view name, const std::unique_ptr<Held>& x) {
  v.Field(name, ::golang::fmt::ToValue(x));
}

// Being noreturn lets the error node's operations with a result call this without a return
// statement.
[[noreturn]] void NotAcceptable() { throw base::Panic(std::string("Not acceptable to use for that node")); }

}  // namespace

std::string_view KindName(Kind kind) { return base::At(kKindNames, static_cast<size_t>(kind)); }

std::string_view GoTypeOf(Kind kind) { return base::At(kGoTypes, static_cast<size_t>(kind)); }

std::string TypeName(const Node& node) {
  // The error node is named without a star, "ast.ZolvErrorNode", while a call expression gives
  // "*ast.CallExpr".
  if (node.kind() == Kind::ZolvErrorNode) return std::string(GoTypeOf(Kind::ZolvErrorNode));
  return "*" + std::string(GoTypeOf(node.kind()));
}

void PanicOtherKind(const Node& node, Kind want) {
  // For a BinaryOperator where a CallExpr was wanted, the text reads "interface conversion:
  // ast.Node is *ast.BinaryOperator, not *ast.CallExpr".
  throw base::Panic("interface conversion: ast.Node is " + TypeName(node) + ", not *" + std::string(GoTypeOf(want)));
}

void NodeDeleter::operator()(Node* node) const {
  // The error node is a function-local static, not a heap object, so deleting it would be
  // undefined behaviour. Null is tested first because kind() reads the node.
  if (node != nullptr && node->kind() != Kind::ZolvErrorNode) delete node;
}

ZolvErrorNode& ZolvErrorNode::Instance() {
  static ZolvErrorNode instance;
  return instance;
}
// All four operations throw, so code that may hold the error node has to check its kind before
// using them.
void ZolvErrorNode::AddChild(Node*) { NotAcceptable(); }
Address ZolvErrorNode::NodeAddress() const { NotAcceptable(); }
std::vector<Node*>& ZolvErrorNode::Children() { NotAcceptable(); }
Position ZolvErrorNode::Position() const { NotAcceptable(); }

// Inside the struct, CallExpr names the owning pointer, not the type. Children added to the
// wrapper land in the held record, and Children() returns that same list by reference.
void CXXMemberCallExpr::AddChild(Node* child) { base::Deref(CallExpr).AddChild(child); }
Address CXXMemberCallExpr::NodeAddress() const { return base::Deref(CallExpr).NodeAddress(); }
std::vector<Node*>& CXXMemberCallExpr::Children() { return base::Deref(CallExpr).Children(); }
Position CXXMemberCallExpr::Position() const { return base::Deref(CallExpr).Position(); }

void CXXRecordDecl::AddChild(Node* child) { base::Deref(RecordDecl).AddChild(child); }
Address CXXRecordDecl::NodeAddress() const { return base::Deref(RecordDecl).NodeAddress(); }
std::vector<Node*>& CXXRecordDecl::Children() { return base::Deref(RecordDecl).Children(); }
Position CXXRecordDecl::Position() const { return base::Deref(RecordDecl).Position(); }

// The field walks, generated from records.def: the read walk lists every
// field, the write walk only the record's own text fields.
#define ZOLV_AST_TEXT_ADDR(name)
// The empty macros are required: ZOLV_F pastes the kind onto the prefix, and a kind without a
// macro would leave an undeclared name in the body.
#define ZOLV_AST_TEXT_POS(name)
#define ZOLV_AST_TEXT_CHILDREN(name)
// A TEXT field called Type becomes visitor.Text("Type", Type), which passes the member itself so
// that the visitor can write to it.
#define ZOLV_AST_TEXT_TEXT(name) visitor.Text(#name, name);
#define ZOLV_AST_TEXT_FLAG(name)
#define ZOLV_AST_TEXT_INT(name)
#define ZOLV_AST_TEXT_FLOAT(name)
#define ZOLV_AST_TEXT_ADDRESS(name)
#define ZOLV_AST_TEXT_POSITION(name)
#define ZOLV_AST_TEXT_EMBEDDED_CALL_EXPR(name)
#define ZOLV_AST_TEXT_EMBEDDED_RECORD_DECL(name)

#define ZOLV_F(name, kind) VisitField(visitor, #name, name);
#define ZOLV_AST_RECORD(Name, ...) \
  void Name::VisitFields(::golang::fmt::FieldVisitor& visitor) const { __VA_ARGS__ }
#define ZOLV_AST_SPECIAL ZOLV_AST_RECORD
#include "zolv/ast/records.def"
#undef ZOLV_AST_SPECIAL
#undef ZOLV_AST_RECORD
#undef ZOLV_F

#define ZOLV_F(name, kind) ZOLV_AST_TEXT_##kind(name)
// A record without TEXT fields gets an empty body, hence maybe_unused on the parameter.
#define ZOLV_AST_RECORD(Name, ...)                                                     \
  void Name::VisitTextFields([[maybe_unused]] ::golang::fmt::TextFieldVisitor& visitor) { \
    __VA_ARGS__                                                                        \
  }
#define ZOLV_AST_SPECIAL ZOLV_AST_RECORD
#include "zolv/ast/records.def"
#undef ZOLV_AST_SPECIAL
#undef ZOLV_AST_RECORD
#undef ZOLV_F

// Position's walks are written by hand, so a new field must be added here to be visited.
void Position::VisitFields(::golang::fmt::FieldVisitor& visitor) const {
  VisitField(visitor, "File", File);
  VisitField(visitor, "Line", Line);
  VisitField(visitor, "LineEnd", LineEnd);
  VisitField(visitor, "Column", Column);
  VisitField(visitor, "ColumnEnd", ColumnEnd);
  VisitField(visitor, "StringValue", StringValue);
}

// A record's own text walk does not reach these strings, since POS and POSITION expand to nothing
// there; the position has to be walked separately.
void Position::VisitTextFields(::golang::fmt::TextFieldVisitor& visitor) {
  visitor.Text("File", File);
  visitor.Text("StringValue", StringValue);
}

}  // namespace zolv::ast
