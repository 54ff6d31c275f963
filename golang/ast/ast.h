// The Go syntax tree: one struct per node kind of Go 1.19's go/ast, with the
// same names, fields and field order.
//
// Nodes live in an `Arena`, which owns every node of a run; pointers between
// nodes are plain and nothing is freed on its own. A node may sit in several
// slots at once and slots change in place; identity is pointer equality.
//
//   ast::Arena arena;
//   auto* x = arena.New<ast::Ident>();
//   x->Name = "x";
//   auto* cmp = arena.New<ast::BinaryExpr>();
//   cmp->X = x; cmp->Op = token::NEQ; cmp->Y = x;   // shared on purpose
//
// Fields follow go/ast: positions (`token::Pos`, NoPos when absent), child
// slots (a pointer, null where Go allows nil), lists (vectors of pointers;
// an empty vector stands for Go's nil list), texts (`std::string`, any
// bytes) and tokens and flags. An identifier's name may hold any text, so
// callers may put whole expressions into one. There is no object
// resolution: Go's `Ident.Obj`, `File.Scope` and `File.Unresolved` are
// always absent (they show as nil in printed values).
//
// Base structs `Expr`, `Stmt`, `Decl` and `Spec` type the slots as Go's
// interfaces do. Every node carries its `Kind`; test and convert with
// `Is<T>`, `As<T>` and `Cast<T>`.
//
// The empty call: a translator result that is "a call expression pointing to
// nothing" is Go's nil *ast.CallExpr held in an interface, which is not equal
// to nil. `EmptyCall()` is that value here: one shared node of kind
// `Kind::EmptyCall`. `IsNil` is true for it and for null; `As<CallExpr>`
// gives null for it; it prints as Go prints a nil *ast.CallExpr; `Walk`
// visits it as a leaf. Never change it.
//
// Walking: `Walk(visitor, node)` and `Inspect(node, fn)` visit in go/ast
// field order. `ZeroPositions` and `DebugDump` complete the set.
//
// Value printing: every node is a golang::fmt::Record describing its fields
// in go/ast order, so Sprintf prints nodes as Go does ("%#v" of an Ident is
// `&ast.Ident{NamePos:0, Name:"x", Obj:(*ast.Object)(nil)}`, "%T" of a
// BinaryExpr `*ast.BinaryExpr`, "%v" of an Ident its name). Tokens print as
// their number under %#v and their spelling under %v; an empty list is Go's
// nil list; nested nodes print in golang/fmt's stable `#N` form.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "golang/fmt/record.h"
#include "golang/token/token.h"

namespace golang::ast {

enum class Kind : uint8_t {
  // Expressions and types.
  BadExpr,
  Ident,
  Ellipsis,
  BasicLit,
  FuncLit,
  CompositeLit,
  ParenExpr,
  SelectorExpr,
  IndexExpr,
  IndexListExpr,
  SliceExpr,
  TypeAssertExpr,
  CallExpr,
  StarExpr,
  UnaryExpr,
  BinaryExpr,
  KeyValueExpr,
  ArrayType,
  StructType,
  FuncType,
  InterfaceType,
  MapType,
  ChanType,
  EmptyCall,  // the marker returned by EmptyCall()
  // Statements.
  BadStmt,
  DeclStmt,
  EmptyStmt,
  LabeledStmt,
  ExprStmt,
  SendStmt,
  IncDecStmt,
  AssignStmt,
  GoStmt,
  DeferStmt,
  ReturnStmt,
  BranchStmt,
  BlockStmt,
  IfStmt,
  CaseClause,
  SwitchStmt,
  TypeSwitchStmt,
  CommClause,
  SelectStmt,
  ForStmt,
  RangeStmt,
  // Specs (import, value and type specs).
  ImportSpec,
  ValueSpec,
  TypeSpec,
  // Declarations.
  BadDecl,
  GenDecl,
  FuncDecl,
  // Others.
  Comment,
  CommentGroup,
  Field,
  FieldList,
  File,
};

// "Ident", "CallExpr", ...; "CallExpr" for the empty call.
std::string_view KindName(Kind kind);

// Base of every node. Nodes are made by Arena::New, or on the stack in tests.
class Node : public fmt::Record {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const Kind kind;

  // The field description for golang::fmt.
  std::string_view GoType() const override;  // "ast.Ident"; "ast.CallExpr" for the empty call
  void VisitFields(fmt::FieldVisitor& visitor) const override;
  void VisitTextFields(fmt::TextFieldVisitor& visitor) override;
  std::optional<std::string> Stringer() const override;  // an Ident's name

 protected:
  explicit Node(Kind k) : kind(k) {}
};

struct Expr : Node {
  static bool Contains(Kind k) { return k <= Kind::EmptyCall; }

 protected:
  using Node::Node;
};
struct Stmt : Node {
  static bool Contains(Kind k) { return k >= Kind::BadStmt && k <= Kind::RangeStmt; }

 protected:
  using Node::Node;
};
struct Spec : Node {
  static bool Contains(Kind k) { return k >= Kind::ImportSpec && k <= Kind::TypeSpec; }

 protected:
  using Node::Node;
};
struct Decl : Node {
  static bool Contains(Kind k) { return k >= Kind::BadDecl && k <= Kind::FuncDecl; }

 protected:
  using Node::Node;
};

// Declares the kind constant and the default constructor of a node struct.
#define GOLANG_AST_NODE(Name, Base)                             \
  static constexpr ast::Kind kKind = ast::Kind::Name;           \
  static constexpr std::string_view kGoTypeName = "ast." #Name; \
  Name() : ast::Base(ast::Kind::Name) {}

// ---- Comments ------------------------------------------------------------

// A `//` or `/* */` comment; Text holds it whole, markers included, without
// carriage returns.
struct Comment : Node {
  GOLANG_AST_NODE(Comment, Node)
  token::Pos Slash = token::NoPos;
  std::string Text;
};

// Comments with no other token or blank line between them.
struct CommentGroup : Node {
  GOLANG_AST_NODE(CommentGroup, Node)
  std::vector<ast::Comment*> List;
};

// ---- Fields --------------------------------------------------------------

struct BasicLit;
struct Ident;

// A struct field, interface element, parameter or result.
struct Field : Node {
  GOLANG_AST_NODE(Field, Node)
  CommentGroup* Doc = nullptr;
  std::vector<ast::Ident*> Names;  // empty: embedded or unnamed
  Expr* Type = nullptr;
  BasicLit* Tag = nullptr;
  CommentGroup* Comment = nullptr;
};

// A list of fields in parentheses, brackets or braces (positions NoPos when
// there are none, as for a single unparenthesised result).
struct FieldList : Node {
  GOLANG_AST_NODE(FieldList, Node)
  token::Pos Opening = token::NoPos;
  std::vector<ast::Field*> List;
  token::Pos Closing = token::NoPos;
};

// ---- Expressions ---------------------------------------------------------

// Stands for an expression with syntax errors.
struct BadExpr : Expr {
  GOLANG_AST_NODE(BadExpr, Expr)
  token::Pos From = token::NoPos;
  token::Pos To = token::NoPos;
};

struct Ident : Expr {
  GOLANG_AST_NODE(Ident, Expr)
  token::Pos NamePos = token::NoPos;
  std::string Name;
};

// `...T` in a parameter list, or `...` as an array length. The position is
// Go's field `Ellipsis` (C++ forbids a member named like its struct).
struct Ellipsis : Expr {
  GOLANG_AST_NODE(Ellipsis, Expr)
  token::Pos EllipsisPos = token::NoPos;
  Expr* Elt = nullptr;  // may be null
};

// A literal: Kind is INT, FLOAT, IMAG, CHAR or STRING, Value its source
// text (raw strings without carriage returns).
struct BasicLit : Expr {
  GOLANG_AST_NODE(BasicLit, Expr)
  token::Pos ValuePos = token::NoPos;
  token::Token Kind = token::ILLEGAL;
  std::string Value;
};

struct FuncType;
struct BlockStmt;

struct FuncLit : Expr {
  GOLANG_AST_NODE(FuncLit, Expr)
  FuncType* Type = nullptr;
  BlockStmt* Body = nullptr;
};

struct CompositeLit : Expr {
  GOLANG_AST_NODE(CompositeLit, Expr)
  Expr* Type = nullptr;  // null for an elided element type
  token::Pos Lbrace = token::NoPos;
  std::vector<Expr*> Elts;
  token::Pos Rbrace = token::NoPos;
  bool Incomplete = false;
};

struct ParenExpr : Expr {
  GOLANG_AST_NODE(ParenExpr, Expr)
  token::Pos Lparen = token::NoPos;
  Expr* X = nullptr;
  token::Pos Rparen = token::NoPos;
};

struct SelectorExpr : Expr {
  GOLANG_AST_NODE(SelectorExpr, Expr)
  Expr* X = nullptr;
  ast::Ident* Sel = nullptr;
};

// x[i], or an instantiation with one type argument.
struct IndexExpr : Expr {
  GOLANG_AST_NODE(IndexExpr, Expr)
  Expr* X = nullptr;
  token::Pos Lbrack = token::NoPos;
  Expr* Index = nullptr;
  token::Pos Rbrack = token::NoPos;
};

// An instantiation with several type arguments: f[int, string].
struct IndexListExpr : Expr {
  GOLANG_AST_NODE(IndexListExpr, Expr)
  Expr* X = nullptr;
  token::Pos Lbrack = token::NoPos;
  std::vector<Expr*> Indices;
  token::Pos Rbrack = token::NoPos;
};

struct SliceExpr : Expr {
  GOLANG_AST_NODE(SliceExpr, Expr)
  Expr* X = nullptr;
  token::Pos Lbrack = token::NoPos;
  Expr* Low = nullptr;
  Expr* High = nullptr;
  Expr* Max = nullptr;
  bool Slice3 = false;
  token::Pos Rbrack = token::NoPos;
};

// x.(T); Type is null for x.(type).
struct TypeAssertExpr : Expr {
  GOLANG_AST_NODE(TypeAssertExpr, Expr)
  Expr* X = nullptr;
  token::Pos Lparen = token::NoPos;
  Expr* Type = nullptr;
  token::Pos Rparen = token::NoPos;
};

struct CallExpr : Expr {
  GOLANG_AST_NODE(CallExpr, Expr)
  Expr* Fun = nullptr;
  token::Pos Lparen = token::NoPos;
  std::vector<Expr*> Args;
  token::Pos Ellipsis = token::NoPos;  // position of "..." if any
  token::Pos Rparen = token::NoPos;

 protected:
  explicit CallExpr(ast::Kind k) : Expr(k) {}  // for the empty call
};

// *X: a pointer type or an indirection.
struct StarExpr : Expr {
  GOLANG_AST_NODE(StarExpr, Expr)
  token::Pos Star = token::NoPos;
  Expr* X = nullptr;
};

struct UnaryExpr : Expr {
  GOLANG_AST_NODE(UnaryExpr, Expr)
  token::Pos OpPos = token::NoPos;
  token::Token Op = token::ILLEGAL;
  Expr* X = nullptr;
};

struct BinaryExpr : Expr {
  GOLANG_AST_NODE(BinaryExpr, Expr)
  Expr* X = nullptr;
  token::Pos OpPos = token::NoPos;
  token::Token Op = token::ILLEGAL;
  Expr* Y = nullptr;
};

// key: value in a composite literal.
struct KeyValueExpr : Expr {
  GOLANG_AST_NODE(KeyValueExpr, Expr)
  Expr* Key = nullptr;
  token::Pos Colon = token::NoPos;
  Expr* Value = nullptr;
};

// ---- Types ---------------------------------------------------------------

// [Len]Elt; Len is null for a slice type and an Ellipsis for [...]Elt.
struct ArrayType : Expr {
  GOLANG_AST_NODE(ArrayType, Expr)
  token::Pos Lbrack = token::NoPos;
  Expr* Len = nullptr;
  Expr* Elt = nullptr;
};

struct StructType : Expr {
  GOLANG_AST_NODE(StructType, Expr)
  token::Pos Struct = token::NoPos;
  FieldList* Fields = nullptr;
  bool Incomplete = false;
};

// A function signature. Func is NoPos for interface methods.
struct FuncType : Expr {
  GOLANG_AST_NODE(FuncType, Expr)
  token::Pos Func = token::NoPos;
  FieldList* TypeParams = nullptr;
  FieldList* Params = nullptr;
  FieldList* Results = nullptr;
};

struct InterfaceType : Expr {
  GOLANG_AST_NODE(InterfaceType, Expr)
  token::Pos Interface = token::NoPos;
  FieldList* Methods = nullptr;
  bool Incomplete = false;
};

struct MapType : Expr {
  GOLANG_AST_NODE(MapType, Expr)
  token::Pos Map = token::NoPos;
  Expr* Key = nullptr;
  Expr* Value = nullptr;
};

// Go's ast.ChanDir values; a bidirectional channel has both bits.
inline constexpr int SEND = 1;
inline constexpr int RECV = 2;

struct ChanType : Expr {
  GOLANG_AST_NODE(ChanType, Expr)
  token::Pos Begin = token::NoPos;
  token::Pos Arrow = token::NoPos;  // NoPos for `chan T`
  int Dir = SEND | RECV;            // Go's ast.ChanDir
  Expr* Value = nullptr;
};

// ---- Statements ----------------------------------------------------------

struct BadStmt : Stmt {
  GOLANG_AST_NODE(BadStmt, Stmt)
  token::Pos From = token::NoPos;
  token::Pos To = token::NoPos;
};

struct DeclStmt : Stmt {
  GOLANG_AST_NODE(DeclStmt, Stmt)
  ast::Decl* Decl = nullptr;  // a GenDecl of const, type or var
};

// An explicit or implied semicolon; Implicit when it was a line end.
struct EmptyStmt : Stmt {
  GOLANG_AST_NODE(EmptyStmt, Stmt)
  token::Pos Semicolon = token::NoPos;
  bool Implicit = false;
};

struct LabeledStmt : Stmt {
  GOLANG_AST_NODE(LabeledStmt, Stmt)
  ast::Ident* Label = nullptr;
  token::Pos Colon = token::NoPos;
  ast::Stmt* Stmt = nullptr;
};

struct ExprStmt : Stmt {
  GOLANG_AST_NODE(ExprStmt, Stmt)
  Expr* X = nullptr;
};

struct SendStmt : Stmt {
  GOLANG_AST_NODE(SendStmt, Stmt)
  Expr* Chan = nullptr;
  token::Pos Arrow = token::NoPos;
  Expr* Value = nullptr;
};

struct IncDecStmt : Stmt {
  GOLANG_AST_NODE(IncDecStmt, Stmt)
  Expr* X = nullptr;
  token::Pos TokPos = token::NoPos;
  token::Token Tok = token::ILLEGAL;  // INC or DEC
};

// An assignment or short variable declaration (Tok DEFINE).
struct AssignStmt : Stmt {
  GOLANG_AST_NODE(AssignStmt, Stmt)
  std::vector<Expr*> Lhs;
  token::Pos TokPos = token::NoPos;
  token::Token Tok = token::ILLEGAL;
  std::vector<Expr*> Rhs;
};

struct GoStmt : Stmt {
  GOLANG_AST_NODE(GoStmt, Stmt)
  token::Pos Go = token::NoPos;
  ast::CallExpr* Call = nullptr;
};

struct DeferStmt : Stmt {
  GOLANG_AST_NODE(DeferStmt, Stmt)
  token::Pos Defer = token::NoPos;
  ast::CallExpr* Call = nullptr;
};

struct ReturnStmt : Stmt {
  GOLANG_AST_NODE(ReturnStmt, Stmt)
  token::Pos Return = token::NoPos;
  std::vector<Expr*> Results;
};

// break, continue, goto or fallthrough.
struct BranchStmt : Stmt {
  GOLANG_AST_NODE(BranchStmt, Stmt)
  token::Pos TokPos = token::NoPos;
  token::Token Tok = token::ILLEGAL;
  ast::Ident* Label = nullptr;
};

struct BlockStmt : Stmt {
  GOLANG_AST_NODE(BlockStmt, Stmt)
  token::Pos Lbrace = token::NoPos;
  std::vector<ast::Stmt*> List;
  token::Pos Rbrace = token::NoPos;
};

struct IfStmt : Stmt {
  GOLANG_AST_NODE(IfStmt, Stmt)
  token::Pos If = token::NoPos;
  ast::Stmt* Init = nullptr;
  Expr* Cond = nullptr;
  BlockStmt* Body = nullptr;
  ast::Stmt* Else = nullptr;  // a BlockStmt or an IfStmt
};

// A case of an expression or type switch; an empty List means default.
struct CaseClause : Stmt {
  GOLANG_AST_NODE(CaseClause, Stmt)
  token::Pos Case = token::NoPos;
  std::vector<Expr*> List;
  token::Pos Colon = token::NoPos;
  std::vector<ast::Stmt*> Body;
};

struct SwitchStmt : Stmt {
  GOLANG_AST_NODE(SwitchStmt, Stmt)
  token::Pos Switch = token::NoPos;
  ast::Stmt* Init = nullptr;
  Expr* Tag = nullptr;
  BlockStmt* Body = nullptr;  // CaseClauses only
};

struct TypeSwitchStmt : Stmt {
  GOLANG_AST_NODE(TypeSwitchStmt, Stmt)
  token::Pos Switch = token::NoPos;
  ast::Stmt* Init = nullptr;
  ast::Stmt* Assign = nullptr;  // x := y.(type) or y.(type)
  BlockStmt* Body = nullptr;
};

// A case of a select; a null Comm means default.
struct CommClause : Stmt {
  GOLANG_AST_NODE(CommClause, Stmt)
  token::Pos Case = token::NoPos;
  ast::Stmt* Comm = nullptr;
  token::Pos Colon = token::NoPos;
  std::vector<ast::Stmt*> Body;
};

struct SelectStmt : Stmt {
  GOLANG_AST_NODE(SelectStmt, Stmt)
  token::Pos Select = token::NoPos;
  BlockStmt* Body = nullptr;  // CommClauses only
};

struct ForStmt : Stmt {
  GOLANG_AST_NODE(ForStmt, Stmt)
  token::Pos For = token::NoPos;
  ast::Stmt* Init = nullptr;
  Expr* Cond = nullptr;
  ast::Stmt* Post = nullptr;
  BlockStmt* Body = nullptr;
};

// for Key, Value Tok range X Body; Tok is ILLEGAL when Key is null.
struct RangeStmt : Stmt {
  GOLANG_AST_NODE(RangeStmt, Stmt)
  token::Pos For = token::NoPos;
  Expr* Key = nullptr;
  Expr* Value = nullptr;
  token::Pos TokPos = token::NoPos;
  token::Token Tok = token::ILLEGAL;
  Expr* X = nullptr;
  BlockStmt* Body = nullptr;
};

// ---- Specs and declarations ----------------------------------------------

struct ImportSpec : Spec {
  GOLANG_AST_NODE(ImportSpec, Spec)
  CommentGroup* Doc = nullptr;
  ast::Ident* Name = nullptr;  // local name, "." or "_"; may be null
  BasicLit* Path = nullptr;
  CommentGroup* Comment = nullptr;
  token::Pos EndPos = token::NoPos;  // overrides Path's end when set
};

// A const or var spec.
struct ValueSpec : Spec {
  GOLANG_AST_NODE(ValueSpec, Spec)
  CommentGroup* Doc = nullptr;
  std::vector<ast::Ident*> Names;
  Expr* Type = nullptr;
  std::vector<Expr*> Values;
  CommentGroup* Comment = nullptr;
};

// type Name[TypeParams] Type, or an alias when Assign is set.
struct TypeSpec : Spec {
  GOLANG_AST_NODE(TypeSpec, Spec)
  CommentGroup* Doc = nullptr;
  ast::Ident* Name = nullptr;
  FieldList* TypeParams = nullptr;
  token::Pos Assign = token::NoPos;
  Expr* Type = nullptr;
  CommentGroup* Comment = nullptr;
};

struct BadDecl : Decl {
  GOLANG_AST_NODE(BadDecl, Decl)
  token::Pos From = token::NoPos;
  token::Pos To = token::NoPos;
};

// An import, const, type or var declaration; Lparen and Rparen are set for
// a group.
struct GenDecl : Decl {
  GOLANG_AST_NODE(GenDecl, Decl)
  CommentGroup* Doc = nullptr;
  token::Pos TokPos = token::NoPos;
  token::Token Tok = token::ILLEGAL;
  token::Pos Lparen = token::NoPos;
  std::vector<Spec*> Specs;
  token::Pos Rparen = token::NoPos;
};

struct FuncDecl : Decl {
  GOLANG_AST_NODE(FuncDecl, Decl)
  CommentGroup* Doc = nullptr;
  FieldList* Recv = nullptr;  // null for functions
  ast::Ident* Name = nullptr;
  FuncType* Type = nullptr;
  BlockStmt* Body = nullptr;  // null for a declaration without body
};

// A source file. Imports lists the ImportSpecs of Decls; Comments every
// comment group in source order (Doc and Comment fields point into it).
struct File : Node {
  GOLANG_AST_NODE(File, Node)
  CommentGroup* Doc = nullptr;
  token::Pos Package = token::NoPos;
  ast::Ident* Name = nullptr;
  std::vector<ast::Decl*> Decls;
  std::vector<ImportSpec*> Imports;
  std::vector<CommentGroup*> Comments;
};

#undef GOLANG_AST_NODE

// ---- Arena ---------------------------------------------------------------

// Owns the nodes of a run. Nodes are allocated in large blocks and
// destroyed with the arena, never one by one. Not thread-safe: the tree
// belongs to one thread.
class Arena {
 public:
  Arena();
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  template <class T>
  T* New() {
    static_assert(std::is_base_of_v<Node, T>);
    T* node = new (Allocate(sizeof(T), alignof(T))) T();
    Own(node);
    return node;
  }

  size_t NodeCount() const { return nodes_.size(); }

 private:
  void* Allocate(size_t size, size_t align);
  void Own(Node* node) { nodes_.push_back(node); }

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  size_t left_ = 0;
  std::vector<Node*> nodes_;
};

// ---- The empty call ------------------------------------------------------

// The shared empty-call marker (see the file comment).
CallExpr* EmptyCall();

// True for null and for the empty call.
inline bool IsNil(const Node* node) { return node == nullptr || node->kind == Kind::EmptyCall; }

// ---- Kind tests ----------------------------------------------------------

namespace internal {
template <class T>
bool HasKind(Kind k) {
  if constexpr (std::is_same_v<T, Node>) {
    return true;
  } else if constexpr (std::is_same_v<T, Expr> || std::is_same_v<T, Stmt> || std::is_same_v<T, Spec> ||
                       std::is_same_v<T, Decl>) {
    return T::Contains(k);
  } else {
    return k == T::kKind;
  }
}
// "*ast.Ident" for a kind; "*ast.CallExpr" for the empty call.
std::string_view PointerTypeName(Kind kind);
// Go's name of the static type of a slot: "ast.Expr", "*ast.Ident".
template <class T>
std::string_view GoTypeName() {
  if constexpr (std::is_same_v<T, Node>) {
    return "ast.Node";
  } else if constexpr (std::is_same_v<T, Expr>) {
    return "ast.Expr";
  } else if constexpr (std::is_same_v<T, Stmt>) {
    return "ast.Stmt";
  } else if constexpr (std::is_same_v<T, Spec>) {
    return "ast.Spec";
  } else if constexpr (std::is_same_v<T, Decl>) {
    return "ast.Decl";
  } else {
    return PointerTypeName(T::kKind);
  }
}
[[noreturn]] void PanicConversion(std::string_view from_interface, const Node* node, std::string_view to);
}  // namespace internal

// Whether `node` is a T (a kind, or one of Expr, Stmt, Spec, Decl). False
// for null; the empty call is no CallExpr here (it is nil).
template <class T>
bool Is(const Node* node) {
  return node != nullptr && node->kind != Kind::EmptyCall && internal::HasKind<T>(node->kind);
}

// `node` as a T, or null when it is null, of another kind, or the empty call.
template <class T, class From>
T* As(From* node) {
  return Is<T>(node) ? static_cast<T*>(node) : nullptr;
}
template <class T, class From>
const T* As(const From* node) {
  return Is<T>(node) ? static_cast<const T*>(node) : nullptr;
}

// `node` as a T, like Go's type assertion x.(*ast.T): raises base::Panic
// with Go's text ("interface conversion: ast.Expr is *ast.Ident, not
// *ast.CallExpr"; "interface conversion: interface is nil, not ..." for
// null). The empty call converts to CallExpr as a null pointer, as a nil
// *ast.CallExpr would.
template <class T, class From>
T* Cast(From* node) {
  static_assert(std::is_same_v<std::remove_const_t<From>, Node> || std::is_same_v<std::remove_const_t<From>, Expr> ||
                    std::is_same_v<std::remove_const_t<From>, Stmt> ||
                    std::is_same_v<std::remove_const_t<From>, Spec> || std::is_same_v<std::remove_const_t<From>, Decl>,
                "Cast converts from a node interface");
  if constexpr (std::is_same_v<T, CallExpr>) {
    if (node != nullptr && node->kind == Kind::EmptyCall) return nullptr;
  }
  if (!Is<T>(node)) {
    internal::PanicConversion(internal::GoTypeName<std::remove_const_t<From>>(), node, internal::GoTypeName<T>());
  }
  return static_cast<T*>(node);
}

// ---- Value printing ------------------------------------------------------

// A node pointer as golang::fmt prints it, with the static type of the
// pointer (an interface such as ast.Expr, or *ast.Ident). The empty call is
// a nil *ast.CallExpr. Chosen over golang::fmt's own overload for records.
template <class T>
  requires std::derived_from<T, fmt::Record> && std::derived_from<T, Node>
fmt::Value ToValue(const T* node) {
  if (node != nullptr && node->kind == Kind::EmptyCall) return fmt::Value::Pointer(nullptr, "*ast.CallExpr");
  return fmt::Value::Pointer(node, std::string(internal::GoTypeName<T>()));
}

// ---- Positions -----------------------------------------------------------

// The position of the node's first character, and the position just after
// its last character, computed exactly as go/ast's Pos() and End() do, also
// for nodes without positions (the End of such a call is NoPos + 1). NoPos
// for null and the empty call.
token::Pos NodePos(const Node* node);
token::Pos NodeEnd(const Node* node);

// ---- Walking -------------------------------------------------------------

class Visitor {
 public:
  virtual ~Visitor() = default;
  // Called for each node, and with null after a node's children. Returning
  // a visitor w walks the node's children with w; null skips them.
  virtual Visitor* Visit(Node* node) = 0;
};

// Calls v.Visit(node); when it returns a visitor w, walks the children in
// go/ast field order with w and then calls w.Visit(nullptr). Children are
// read after the visit, so a visitor that rewrites the node in place has
// the new children walked. Null slots are skipped; a shared node is walked
// at each of its places. Doc and Comment groups are children; File.Comments
// and File.Imports are not walked (their nodes are reached through the
// declarations). The empty call is a leaf. Walk(v, nullptr) does nothing.
void Walk(Visitor& v, Node* node);

// Walk with a function: fn(node) returns whether to walk the children, and
// fn(nullptr) is called after them.
void Inspect(Node* node, const std::function<bool(Node*)>& fn);

// Sets every position field of the subtree to NoPos, comments included.
// Shared nodes are handled once; the empty call is left alone.
void ZeroPositions(Node* node);

// ---- Debugging dump ------------------------------------------------------

// Writes the subtree in the layout of Go's ast.Fprint, leaving out absent
// nodes and empty lists:
//
//      0  *ast.Ident {
//      1  .  NamePos: a.go:1:9
//      2  .  Name: "p"
//      3  }
//
// Lines are numbered from 0 in six columns, then two blanks and ".  " per
// depth; positions print through `fset` ("-" for none), texts as Go's %q,
// tokens as their spelling, flags as true/false, a list as
// `Args: []ast.Expr (len = 1) {` with numbered entries, and a node met again
// as `*(obj @ N)`, N being the line where it was first dumped. A null node
// or the empty call prints as "nil".
void DebugDump(std::ostream& out, const token::FileSet& fset, const Node* node);
// The dump as a text.
std::string DebugDumpString(const token::FileSet& fset, const Node* node);
// The 64-bit FNV-1a digest of the dump text, computed while dumping, for
// comparing large trees.
uint64_t DebugDumpDigest(const token::FileSet& fset, const Node* node);

}  // namespace golang::ast

// golang::fmt names of the node interfaces, for lists such as []ast.Expr.
namespace golang::fmt {
template <>
struct GoTypeName<ast::Node*> {
  static constexpr std::string_view value = "ast.Node";
};
template <>
struct GoTypeName<ast::Expr*> {
  static constexpr std::string_view value = "ast.Expr";
};
template <>
struct GoTypeName<ast::Stmt*> {
  static constexpr std::string_view value = "ast.Stmt";
};
template <>
struct GoTypeName<ast::Spec*> {
  static constexpr std::string_view value = "ast.Spec";
};
template <>
struct GoTypeName<ast::Decl*> {
  static constexpr std::string_view value = "ast.Decl";
};
}  // namespace golang::fmt
