#include "golang/ast/ast.h"

#include <array>
#include <unordered_set>

#include "base/panic.h"
#include "golang/ast/fields.h"

namespace golang::ast {

namespace {

constexpr std::array<std::string_view, static_cast<size_t>(Kind::File) + 1> kKindNames = {
    "BadExpr",      "Ident",         "Ellipsis",     "BasicLit",       "FuncLit",     "CompositeLit",
    "ParenExpr",    "SelectorExpr",  "IndexExpr",    "IndexListExpr",  "SliceExpr",   "TypeAssertExpr",
    "CallExpr",     "StarExpr",      "UnaryExpr",    "BinaryExpr",     "KeyValueExpr", "ArrayType",
    "StructType",   "FuncType",      "InterfaceType", "MapType",       "ChanType",    "CallExpr",
    "BadStmt",      "DeclStmt",      "EmptyStmt",    "LabeledStmt",    "ExprStmt",    "SendStmt",
    "IncDecStmt",   "AssignStmt",    "GoStmt",       "DeferStmt",      "ReturnStmt",  "BranchStmt",
    "BlockStmt",    "IfStmt",        "CaseClause",   "SwitchStmt",     "TypeSwitchStmt", "CommClause",
    "SelectStmt",   "ForStmt",       "RangeStmt",    "ImportSpec",     "ValueSpec",   "TypeSpec",
    "BadDecl",      "GenDecl",       "FuncDecl",     "Comment",        "CommentGroup", "Field",
    "FieldList",    "File",
};

// The empty call: a CallExpr with a kind of its own.
struct EmptyCallNode : CallExpr {
  EmptyCallNode() : CallExpr(Kind::EmptyCall) {}
};

constexpr size_t kBlockSize = 64 * 1024;

}  // namespace

std::string_view KindName(Kind kind) { return base::At(kKindNames, static_cast<size_t>(kind)); }

namespace internal {

std::string_view PointerTypeName(Kind kind) {
  static const std::array<std::string, kKindNames.size()> names = [] {
    std::array<std::string, kKindNames.size()> n;
    for (size_t i = 0; i < n.size(); ++i) n[i] = "*ast." + std::string(kKindNames[i]);
    return n;
  }();
  return base::At(names, static_cast<size_t>(kind));
}

void PanicConversion(std::string_view from_interface, const Node* node, std::string_view to) {
  std::string text = "interface conversion: ";
  if (node == nullptr) {
    text += "interface is nil, not ";
    text += to;
  } else if (!to.empty() && to[0] == '*') {
    text += from_interface;
    text += " is ";
    text += PointerTypeName(node->kind);
    text += ", not ";
    text += to;
  } else {
    // A conversion to an interface the node's kind does not implement: Go
    // names the interface's unexported marker method.
    std::string_view method = to == "ast.Expr"   ? "exprNode"
                              : to == "ast.Stmt" ? "stmtNode"
                              : to == "ast.Decl" ? "declNode"
                                                 : "specNode";
    text += PointerTypeName(node->kind);
    text += " is not ";
    text += to;
    text += ": missing method ";
    text += method;
  }
  throw base::Panic(std::move(text));
}

}  // namespace internal

// ---- Arena ---------------------------------------------------------------

Arena::Arena() = default;

Arena::~Arena() {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) (*it)->~Node();
}

void* Arena::Allocate(size_t size, size_t align) {
  size_t pad = reinterpret_cast<uintptr_t>(next_) % align;
  if (pad != 0) pad = align - pad;
  if (next_ == nullptr || pad + size > left_) {
    const size_t block = size > kBlockSize ? size : kBlockSize;
    blocks_.push_back(std::make_unique<char[]>(block));
    next_ = blocks_.back().get();
    left_ = block;
    pad = 0;  // new[] memory is aligned for every node type
  }
  char* p = next_ + pad;
  next_ = p + size;
  left_ -= pad + size;
  return p;
}

// ---- The empty call ------------------------------------------------------

CallExpr* EmptyCall() {
  static EmptyCallNode node;
  return &node;
}

// ---- Positions -----------------------------------------------------------

namespace {

token::Pos Plus(token::Pos p, size_t n) { return p == token::NoPos ? token::NoPos : p + static_cast<int>(n); }

template <class T>
token::Pos FirstPos(const std::vector<T*>& list) {
  return list.empty() ? token::NoPos : NodePos(list.front());
}
template <class T>
token::Pos LastEnd(const std::vector<T*>& list) {
  return list.empty() ? token::NoPos : NodeEnd(list.back());
}

}  // namespace

token::Pos NodePos(const Node* node) {
  if (IsNil(node)) return token::NoPos;
  switch (node->kind) {
    case Kind::Comment:
      return static_cast<const Comment*>(node)->Slash;
    case Kind::CommentGroup:
      return FirstPos(static_cast<const CommentGroup*>(node)->List);
    case Kind::Field: {
      auto* n = static_cast<const Field*>(node);
      if (!n->Names.empty()) return NodePos(n->Names.front());
      return NodePos(n->Type);
    }
    case Kind::FieldList: {
      auto* n = static_cast<const FieldList*>(node);
      if (token::IsValid(n->Opening)) return n->Opening;
      return FirstPos(n->List);
    }
    case Kind::BadExpr:
      return static_cast<const BadExpr*>(node)->From;
    case Kind::Ident:
      return static_cast<const Ident*>(node)->NamePos;
    case Kind::Ellipsis:
      return static_cast<const Ellipsis*>(node)->EllipsisPos;
    case Kind::BasicLit:
      return static_cast<const BasicLit*>(node)->ValuePos;
    case Kind::FuncLit:
      return NodePos(static_cast<const FuncLit*>(node)->Type);
    case Kind::CompositeLit: {
      auto* n = static_cast<const CompositeLit*>(node);
      return n->Type ? NodePos(n->Type) : n->Lbrace;
    }
    case Kind::ParenExpr:
      return static_cast<const ParenExpr*>(node)->Lparen;
    case Kind::SelectorExpr:
      return NodePos(static_cast<const SelectorExpr*>(node)->X);
    case Kind::IndexExpr:
      return NodePos(static_cast<const IndexExpr*>(node)->X);
    case Kind::IndexListExpr:
      return NodePos(static_cast<const IndexListExpr*>(node)->X);
    case Kind::SliceExpr:
      return NodePos(static_cast<const SliceExpr*>(node)->X);
    case Kind::TypeAssertExpr:
      return NodePos(static_cast<const TypeAssertExpr*>(node)->X);
    case Kind::CallExpr:
      return NodePos(static_cast<const CallExpr*>(node)->Fun);
    case Kind::StarExpr:
      return static_cast<const StarExpr*>(node)->Star;
    case Kind::UnaryExpr:
      return static_cast<const UnaryExpr*>(node)->OpPos;
    case Kind::BinaryExpr:
      return NodePos(static_cast<const BinaryExpr*>(node)->X);
    case Kind::KeyValueExpr:
      return NodePos(static_cast<const KeyValueExpr*>(node)->Key);
    case Kind::ArrayType:
      return static_cast<const ArrayType*>(node)->Lbrack;
    case Kind::StructType: {
      auto* n = static_cast<const StructType*>(node);
      if (token::IsValid(n->Struct)) return n->Struct;
      return NodePos(n->Fields);
    }
    case Kind::FuncType: {
      auto* n = static_cast<const FuncType*>(node);
      if (token::IsValid(n->Func) || n->Params == nullptr) return n->Func;
      return NodePos(n->Params);
    }
    case Kind::InterfaceType:
      return static_cast<const InterfaceType*>(node)->Interface;
    case Kind::MapType:
      return static_cast<const MapType*>(node)->Map;
    case Kind::ChanType:
      return static_cast<const ChanType*>(node)->Begin;
    case Kind::EmptyCall:
      return token::NoPos;
    case Kind::BadStmt:
      return static_cast<const BadStmt*>(node)->From;
    case Kind::DeclStmt:
      return NodePos(static_cast<const DeclStmt*>(node)->Decl);
    case Kind::EmptyStmt:
      return static_cast<const EmptyStmt*>(node)->Semicolon;
    case Kind::LabeledStmt:
      return NodePos(static_cast<const LabeledStmt*>(node)->Label);
    case Kind::ExprStmt:
      return NodePos(static_cast<const ExprStmt*>(node)->X);
    case Kind::SendStmt:
      return NodePos(static_cast<const SendStmt*>(node)->Chan);
    case Kind::IncDecStmt:
      return NodePos(static_cast<const IncDecStmt*>(node)->X);
    case Kind::AssignStmt:
      return FirstPos(static_cast<const AssignStmt*>(node)->Lhs);
    case Kind::GoStmt:
      return static_cast<const GoStmt*>(node)->Go;
    case Kind::DeferStmt:
      return static_cast<const DeferStmt*>(node)->Defer;
    case Kind::ReturnStmt:
      return static_cast<const ReturnStmt*>(node)->Return;
    case Kind::BranchStmt:
      return static_cast<const BranchStmt*>(node)->TokPos;
    case Kind::BlockStmt:
      return static_cast<const BlockStmt*>(node)->Lbrace;
    case Kind::IfStmt:
      return static_cast<const IfStmt*>(node)->If;
    case Kind::CaseClause:
      return static_cast<const CaseClause*>(node)->Case;
    case Kind::SwitchStmt:
      return static_cast<const SwitchStmt*>(node)->Switch;
    case Kind::TypeSwitchStmt:
      return static_cast<const TypeSwitchStmt*>(node)->Switch;
    case Kind::CommClause:
      return static_cast<const CommClause*>(node)->Case;
    case Kind::SelectStmt:
      return static_cast<const SelectStmt*>(node)->Select;
    case Kind::ForStmt:
      return static_cast<const ForStmt*>(node)->For;
    case Kind::RangeStmt:
      return static_cast<const RangeStmt*>(node)->For;
    case Kind::ImportSpec: {
      auto* n = static_cast<const ImportSpec*>(node);
      return n->Name ? NodePos(n->Name) : NodePos(n->Path);
    }
    case Kind::ValueSpec:
      return FirstPos(static_cast<const ValueSpec*>(node)->Names);
    case Kind::TypeSpec:
      return NodePos(static_cast<const TypeSpec*>(node)->Name);
    case Kind::BadDecl:
      return static_cast<const BadDecl*>(node)->From;
    case Kind::GenDecl:
      return static_cast<const GenDecl*>(node)->TokPos;
    case Kind::FuncDecl:
      return NodePos(static_cast<const FuncDecl*>(node)->Type);
    case Kind::File:
      return static_cast<const File*>(node)->Package;
  }
  return token::NoPos;
}

token::Pos NodeEnd(const Node* node) {
  if (IsNil(node)) return token::NoPos;
  switch (node->kind) {
    case Kind::Comment: {
      auto* n = static_cast<const Comment*>(node);
      return Plus(n->Slash, n->Text.size());
    }
    case Kind::CommentGroup:
      return LastEnd(static_cast<const CommentGroup*>(node)->List);
    case Kind::Field: {
      auto* n = static_cast<const Field*>(node);
      if (n->Tag) return NodeEnd(n->Tag);
      if (n->Type) return NodeEnd(n->Type);
      return LastEnd(n->Names);
    }
    case Kind::FieldList: {
      auto* n = static_cast<const FieldList*>(node);
      if (token::IsValid(n->Closing)) return n->Closing + 1;
      return LastEnd(n->List);
    }
    case Kind::BadExpr:
      return static_cast<const BadExpr*>(node)->To;
    case Kind::Ident: {
      auto* n = static_cast<const Ident*>(node);
      return Plus(n->NamePos, n->Name.size());
    }
    case Kind::Ellipsis: {
      auto* n = static_cast<const Ellipsis*>(node);
      return n->Elt ? NodeEnd(n->Elt) : Plus(n->EllipsisPos, 3);
    }
    case Kind::BasicLit: {
      auto* n = static_cast<const BasicLit*>(node);
      return Plus(n->ValuePos, n->Value.size());
    }
    case Kind::FuncLit:
      return NodeEnd(static_cast<const FuncLit*>(node)->Body);
    case Kind::CompositeLit:
      return Plus(static_cast<const CompositeLit*>(node)->Rbrace, 1);
    case Kind::ParenExpr:
      return Plus(static_cast<const ParenExpr*>(node)->Rparen, 1);
    case Kind::SelectorExpr:
      return NodeEnd(static_cast<const SelectorExpr*>(node)->Sel);
    case Kind::IndexExpr:
      return Plus(static_cast<const IndexExpr*>(node)->Rbrack, 1);
    case Kind::IndexListExpr:
      return Plus(static_cast<const IndexListExpr*>(node)->Rbrack, 1);
    case Kind::SliceExpr:
      return Plus(static_cast<const SliceExpr*>(node)->Rbrack, 1);
    case Kind::TypeAssertExpr:
      return Plus(static_cast<const TypeAssertExpr*>(node)->Rparen, 1);
    case Kind::CallExpr:
      return Plus(static_cast<const CallExpr*>(node)->Rparen, 1);
    case Kind::StarExpr:
      return NodeEnd(static_cast<const StarExpr*>(node)->X);
    case Kind::UnaryExpr:
      return NodeEnd(static_cast<const UnaryExpr*>(node)->X);
    case Kind::BinaryExpr:
      return NodeEnd(static_cast<const BinaryExpr*>(node)->Y);
    case Kind::KeyValueExpr:
      return NodeEnd(static_cast<const KeyValueExpr*>(node)->Value);
    case Kind::ArrayType:
      return NodeEnd(static_cast<const ArrayType*>(node)->Elt);
    case Kind::StructType:
      return NodeEnd(static_cast<const StructType*>(node)->Fields);
    case Kind::FuncType: {
      auto* n = static_cast<const FuncType*>(node);
      return n->Results ? NodeEnd(n->Results) : NodeEnd(n->Params);
    }
    case Kind::InterfaceType:
      return NodeEnd(static_cast<const InterfaceType*>(node)->Methods);
    case Kind::MapType:
      return NodeEnd(static_cast<const MapType*>(node)->Value);
    case Kind::ChanType:
      return NodeEnd(static_cast<const ChanType*>(node)->Value);
    case Kind::EmptyCall:
      return token::NoPos;
    case Kind::BadStmt:
      return static_cast<const BadStmt*>(node)->To;
    case Kind::DeclStmt:
      return NodeEnd(static_cast<const DeclStmt*>(node)->Decl);
    case Kind::EmptyStmt: {
      auto* n = static_cast<const EmptyStmt*>(node);
      return n->Implicit ? n->Semicolon : Plus(n->Semicolon, 1);
    }
    case Kind::LabeledStmt:
      return NodeEnd(static_cast<const LabeledStmt*>(node)->Stmt);
    case Kind::ExprStmt:
      return NodeEnd(static_cast<const ExprStmt*>(node)->X);
    case Kind::SendStmt:
      return NodeEnd(static_cast<const SendStmt*>(node)->Value);
    case Kind::IncDecStmt:
      return Plus(static_cast<const IncDecStmt*>(node)->TokPos, 2);
    case Kind::AssignStmt:
      return LastEnd(static_cast<const AssignStmt*>(node)->Rhs);
    case Kind::GoStmt:
      return NodeEnd(static_cast<const GoStmt*>(node)->Call);
    case Kind::DeferStmt:
      return NodeEnd(static_cast<const DeferStmt*>(node)->Call);
    case Kind::ReturnStmt: {
      auto* n = static_cast<const ReturnStmt*>(node);
      return n->Results.empty() ? Plus(n->Return, 6) : LastEnd(n->Results);
    }
    case Kind::BranchStmt: {
      auto* n = static_cast<const BranchStmt*>(node);
      return n->Label ? NodeEnd(n->Label) : Plus(n->TokPos, token::String(n->Tok).size());
    }
    case Kind::BlockStmt: {
      auto* n = static_cast<const BlockStmt*>(node);
      if (token::IsValid(n->Rbrace)) return n->Rbrace + 1;
      if (!n->List.empty()) return LastEnd(n->List);
      return Plus(n->Lbrace, 1);
    }
    case Kind::IfStmt: {
      auto* n = static_cast<const IfStmt*>(node);
      return n->Else ? NodeEnd(n->Else) : NodeEnd(n->Body);
    }
    case Kind::CaseClause: {
      auto* n = static_cast<const CaseClause*>(node);
      return n->Body.empty() ? Plus(n->Colon, 1) : LastEnd(n->Body);
    }
    case Kind::SwitchStmt:
      return NodeEnd(static_cast<const SwitchStmt*>(node)->Body);
    case Kind::TypeSwitchStmt:
      return NodeEnd(static_cast<const TypeSwitchStmt*>(node)->Body);
    case Kind::CommClause: {
      auto* n = static_cast<const CommClause*>(node);
      return n->Body.empty() ? Plus(n->Colon, 1) : LastEnd(n->Body);
    }
    case Kind::SelectStmt:
      return NodeEnd(static_cast<const SelectStmt*>(node)->Body);
    case Kind::ForStmt:
      return NodeEnd(static_cast<const ForStmt*>(node)->Body);
    case Kind::RangeStmt:
      return NodeEnd(static_cast<const RangeStmt*>(node)->Body);
    case Kind::ImportSpec: {
      auto* n = static_cast<const ImportSpec*>(node);
      return token::IsValid(n->EndPos) ? n->EndPos : NodeEnd(n->Path);
    }
    case Kind::ValueSpec: {
      auto* n = static_cast<const ValueSpec*>(node);
      if (!n->Values.empty()) return LastEnd(n->Values);
      if (n->Type) return NodeEnd(n->Type);
      return LastEnd(n->Names);
    }
    case Kind::TypeSpec:
      return NodeEnd(static_cast<const TypeSpec*>(node)->Type);
    case Kind::BadDecl:
      return static_cast<const BadDecl*>(node)->To;
    case Kind::GenDecl: {
      auto* n = static_cast<const GenDecl*>(node);
      if (token::IsValid(n->Rparen)) return n->Rparen + 1;
      return n->Specs.empty() ? token::NoPos : NodeEnd(n->Specs.front());
    }
    case Kind::FuncDecl: {
      auto* n = static_cast<const FuncDecl*>(node);
      return n->Body ? NodeEnd(n->Body) : NodeEnd(n->Type);
    }
    case Kind::File: {
      auto* n = static_cast<const File*>(node);
      return n->Decls.empty() ? NodeEnd(n->Name) : LastEnd(n->Decls);
    }
  }
  return token::NoPos;
}

// ---- Walking -------------------------------------------------------------

namespace {

// Walks the walked child fields of a node with one visitor.
struct ChildWalker {
  Visitor& v;

  void Pos(std::string_view, token::Pos&) {}
  template <class T>
  void Child(std::string_view, T*& slot, bool walked) {
    if (walked && slot != nullptr) Walk(v, slot);
  }
  template <class T>
  void List(std::string_view, std::vector<T*>& list, bool walked) {
    if (!walked) return;
    // Like Go's range over a slice: the length is taken once, the entries
    // are read as the walk reaches them.
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
      if (list[i] != nullptr) Walk(v, list[i]);
    }
  }
  void Text(std::string_view, std::string&) {}
  void Tok(std::string_view, token::Token&) {}
  void Bool(std::string_view, bool&) {}
  void Dir(std::string_view, int&) {}
  void Absent(std::string_view, std::string_view) {}
};

class FunctionVisitor : public Visitor {
 public:
  explicit FunctionVisitor(const std::function<bool(Node*)>& fn) : fn_(fn) {}
  Visitor* Visit(Node* node) override {
    if (fn_(node)) return this;
    return nullptr;
  }

 private:
  const std::function<bool(Node*)>& fn_;
};

// Sets the positions of every node reached through any field.
struct PositionZeroer {
  std::unordered_set<Node*> seen;
  std::vector<Node*> pending;

  void Pos(std::string_view, token::Pos& p) { p = token::NoPos; }
  template <class T>
  void Child(std::string_view, T*& slot, bool) {
    Add(slot);
  }
  template <class T>
  void List(std::string_view, std::vector<T*>& list, bool) {
    for (T* n : list) Add(n);
  }
  void Text(std::string_view, std::string&) {}
  void Tok(std::string_view, token::Token&) {}
  void Bool(std::string_view, bool&) {}
  void Dir(std::string_view, int&) {}
  void Absent(std::string_view, std::string_view) {}

  void Add(Node* n) {
    if (!IsNil(n) && seen.insert(n).second) pending.push_back(n);
  }
};

}  // namespace

void Walk(Visitor& v, Node* node) {
  if (node == nullptr) return;
  Visitor* w = v.Visit(node);
  if (w == nullptr) return;
  ChildWalker children{*w};
  internal::ForEachField(*node, children);
  w->Visit(nullptr);
}

void Inspect(Node* node, const std::function<bool(Node*)>& fn) {
  FunctionVisitor v(fn);
  Walk(v, node);
}

void ZeroPositions(Node* node) {
  // An explicit work list: generated trees can be deep.
  PositionZeroer zeroer;
  zeroer.Add(node);
  while (!zeroer.pending.empty()) {
    Node* n = zeroer.pending.back();
    zeroer.pending.pop_back();
    internal::ForEachField(*n, zeroer);
  }
}

}  // namespace golang::ast
