// The 130 node records of clang's dump, one per dump word.
//
// Records are plain structs whose public fields carry the names of the dump's
// parts (Addr, Pos, Type, Type2, IsLvalue, ChildNodes ...). Their members and
// both field walks (VisitFields: every field; VisitTextFields: the record's own
// text fields, writable) come from one list per kind in records.def, in the
// declared order that rendering (%#v), GetTypeIfExist and keyword marking see.
//
// Every record starts with an empty child list; tree building fills it. The
// translation may create records itself, through an Arena, and set fields
// directly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zolv/ast/node.h"

namespace zolv::ast {

// The Go type of a kind without the pointer: "ast.BinaryOperator".
std::string_view GoTypeOf(::zolv::ast::Kind kind);

// What every record shares: its kind, its Go type and the four operations on
// its own Addr, Pos and ChildNodes. Kinds without Addr give address 0, kinds
// without Pos the zero Position.
template <class Self, ::zolv::ast::Kind K>
class RecordBase : public Node {
 public:
  static constexpr ::zolv::ast::Kind kKind = K;

  std::string_view GoType() const override { return GoTypeOf(K); }
  void AddChild(Node* child) override { self().ChildNodes.push_back(child); }
  ::zolv::ast::Address NodeAddress() const override {
    if constexpr (requires(const Self& s) { s.Addr; }) {
      return self().Addr;
    } else {
      return 0;
    }
  }
  std::vector<Node*>& Children() override { return self().ChildNodes; }
  ::zolv::ast::Position Position() const override {
    if constexpr (requires(const Self& s) { s.Pos; }) {
      return self().Pos;
    } else {
      return {};
    }
  }

 protected:
  RecordBase() : Node(K) {}

 private:
  Self& self() { return static_cast<Self&>(*this); }
  const Self& self() const { return static_cast<const Self&>(*this); }
};

#define ZOLV_AST_MEMBER_ADDR(name) ::zolv::ast::Address name = 0;
#define ZOLV_AST_MEMBER_POS(name) ::zolv::ast::Position name;
#define ZOLV_AST_MEMBER_CHILDREN(name) std::vector<::zolv::ast::Node*> name;
#define ZOLV_AST_MEMBER_TEXT(name) std::string name;
#define ZOLV_AST_MEMBER_FLAG(name) bool name = false;
#define ZOLV_AST_MEMBER_INT(name) int64_t name = 0;
#define ZOLV_AST_MEMBER_FLOAT(name) double name = 0;
#define ZOLV_AST_MEMBER_ADDRESS(name) ::zolv::ast::Address name = 0;
#define ZOLV_AST_MEMBER_POSITION(name) ::zolv::ast::Position name;

#define ZOLV_F(name, kind) ZOLV_AST_MEMBER_##kind(name)
#define ZOLV_AST_RECORD(Name, ...)                                              \
  struct Name final : ::zolv::ast::RecordBase<Name, ::zolv::ast::Kind::Name> { \
    static constexpr std::string_view kGoTypeName = "ast." #Name;               \
    __VA_ARGS__                                                                 \
    void VisitFields(::golang::fmt::FieldVisitor& visitor) const override;      \
    void VisitTextFields(::golang::fmt::TextFieldVisitor& visitor) override;    \
  };
#define ZOLV_AST_SPECIAL(Name, ...) struct Name;
#include "zolv/ast/records.def"
#undef ZOLV_AST_SPECIAL
#undef ZOLV_AST_RECORD
#undef ZOLV_F

#undef ZOLV_AST_MEMBER_ADDR
#undef ZOLV_AST_MEMBER_POS
#undef ZOLV_AST_MEMBER_CHILDREN
#undef ZOLV_AST_MEMBER_TEXT
#undef ZOLV_AST_MEMBER_FLAG
#undef ZOLV_AST_MEMBER_INT
#undef ZOLV_AST_MEMBER_FLOAT
#undef ZOLV_AST_MEMBER_ADDRESS
#undef ZOLV_AST_MEMBER_POSITION

// A C++ member call: a CallExpr read from the same line, held and owned. The
// four operations act on the held record. Its one field is the held record;
// it has no text field of its own.
struct CXXMemberCallExpr final : Node {
  static constexpr ::zolv::ast::Kind kKind = ::zolv::ast::Kind::CXXMemberCallExpr;
  static constexpr std::string_view kGoTypeName = "ast.CXXMemberCallExpr";

  CXXMemberCallExpr() : CXXMemberCallExpr(std::make_unique<::zolv::ast::CallExpr>()) {}
  explicit CXXMemberCallExpr(std::unique_ptr<::zolv::ast::CallExpr> held)
      : Node(kKind), CallExpr(std::move(held)) {}

  std::unique_ptr<::zolv::ast::CallExpr> CallExpr;

  std::string_view GoType() const override { return GoTypeOf(kKind); }
  void AddChild(Node* child) override;
  ::zolv::ast::Address NodeAddress() const override;
  std::vector<Node*>& Children() override;
  ::zolv::ast::Position Position() const override;
  void VisitFields(::golang::fmt::FieldVisitor& visitor) const override;
  void VisitTextFields(::golang::fmt::TextFieldVisitor& visitor) override;
};

// A C++ class, struct or union: a RecordDecl read from the same line, held and
// owned, like CXXMemberCallExpr.
struct CXXRecordDecl final : Node {
  static constexpr ::zolv::ast::Kind kKind = ::zolv::ast::Kind::CXXRecordDecl;
  static constexpr std::string_view kGoTypeName = "ast.CXXRecordDecl";

  CXXRecordDecl() : CXXRecordDecl(std::make_unique<::zolv::ast::RecordDecl>()) {}
  explicit CXXRecordDecl(std::unique_ptr<::zolv::ast::RecordDecl> held)
      : Node(kKind), RecordDecl(std::move(held)) {}

  std::unique_ptr<::zolv::ast::RecordDecl> RecordDecl;

  std::string_view GoType() const override { return GoTypeOf(kKind); }
  void AddChild(Node* child) override;
  ::zolv::ast::Address NodeAddress() const override;
  std::vector<Node*>& Children() override;
  ::zolv::ast::Position Position() const override;
  void VisitFields(::golang::fmt::FieldVisitor& visitor) const override;
  void VisitTextFields(::golang::fmt::TextFieldVisitor& visitor) override;
};

// An initializer list's filler. It has no address and no position, only its
// children: the record of a one-line "array_filler: …" form, or the lines
// below an own-line "array filler".
struct ArrayFiller final : RecordBase<ArrayFiller, ::zolv::ast::Kind::ArrayFiller> {
  static constexpr std::string_view kGoTypeName = "ast.ArrayFiller";
  std::vector<::zolv::ast::Node*> ChildNodes;

  // Owns the inner record of the one-line form (not a field).
  NodePtr inner;

  void VisitFields(::golang::fmt::FieldVisitor& visitor) const override;
  void VisitTextFields(::golang::fmt::TextFieldVisitor& visitor) override;
};

// The cast kinds the translation compares against.
inline constexpr std::string_view CStyleCastExprToVoid = "ToVoid";
inline constexpr std::string_view CStyleCastExprNullToPointer = "NullToPointer";

// The markers of array-filler lines, tested in this order.
inline constexpr std::string_view kArrayFillerMarkers[] = {"array filler", "array_filler"};

}  // namespace zolv::ast
