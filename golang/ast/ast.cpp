/*
 * Implements what the syntax tree's nodes share: kind names, the panic for a failed conversion,
 * arena memory, source positions and traversal. NodePos and NodeEnd switch on a node's kind and
 * either compute the answer from its own fields or move on to the child at that edge. Walk and
 * ZeroPositions know no node types; they get the fields from PickField and ForEachField, so a new
 * kind needs its cases here and its fields there. These functions loop instead of recursing, so
 * the depth of a tree does not use up the call stack.
 */
#include "golang/ast/ast.h"

#include <array>
#include <unordered_set>

#include "base/panic.h"
#include "golang/ast/fields.h"

namespace golang::ast {

namespace {

// Indexed by the numeric value of Kind, so the order must match the enumeration and File must stay
// its last member. A missing name would compile and leave empty text at the end. The second
// "CallExpr" is the slot of EmptyCall, which therefore reads like an ordinary call in messages.
constexpr std::array<std::string_view, static_cast<size_t>(Kind::File) + 1> kKindNames = {
    "BadExpr",      "Ident",      "Ellipsis",      "BasicLit",     "FuncLit",        "CompositeLit",   "ParenExpr",
    "SelectorExpr", "IndexExpr",  "IndexListExpr", "SliceExpr",    "TypeAssertExpr", "CallExpr",       "StarExpr",
    "UnaryExpr",    "BinaryExpr", "KeyValueExpr",  "ArrayType",    "StructType",     "FuncType",       "InterfaceType",
    "MapType",      "ChanType",   "CallExpr",      "BadStmt",      "DeclStmt",       "EmptyStmt",      "LabeledStmt",
    "ExprStmt",     "SendStmt",   "IncDecStmt",    "AssignStmt",   "GoStmt",         "DeferStmt",      "ReturnStmt",
    "BranchStmt",   "BlockStmt",  "IfStmt",        "CaseClause",   "SwitchStmt",     "TypeSwitchStmt", "CommClause",
    "SelectStmt",   "ForStmt",    "RangeStmt",     "ImportSpec",   "ValueSpec",      "TypeSpec",       "BadDecl",
    "GenDecl",      "FuncDecl",   "Comment",       "CommentGroup", "Field",          "FieldList",      "File",
};

// The empty call: a CallExpr with a kind of its own.
struct EmptyCallNode : CallExpr {
  // The separate kind matters for positions: NodeEnd gives NoPos for this node, but 1 for an
  // ordinary call without positions.
  EmptyCallNode() : CallExpr(Kind::EmptyCall) {}
};

// Bytes per arena block; a larger request gets a block of exactly its own size.
constexpr size_t kBlockSize = 64 * 1024;

}  // namespace

// The view refers to a string literal and stays valid for the whole run.
std::string_view KindName(Kind kind) { return base::At(kKindNames, static_cast<size_t>(kind)); }

namespace internal {

// Builds the names once, on the first call, because the returned views need strings that outlive
// the call. Example: Ident gives "*ast.Ident".
std::string_view PointerTypeName(Kind kind) {
  static const std::array<std::string, kKindNames.size()> names = [] {
    std::array<std::string, kKindNames.size()> n;
    for (size_t i = 0; i < n.size(); ++i) n[i] = "*ast." + std::string(kKindNames[i]);
    return n;
  }();
  return base::At(names, static_cast<size_t>(kind));
}

// Ends by throwing and does not return. The text depends on whether there is a node and whether
// the target is a pointer type, recognized by its leading "*". A null node gives, for example,
// "interface conversion: interface is nil, not *ast.Ident".
void PanicConversion(std::string_view from_interface, const Node* node, std::string_view to) {
  std::string text = "interface conversion: ";
  if (node == nullptr) {
    text += "interface is nil, not ";
    text += to;
  } else if (!to.empty() && to[0] == '*') {
    // Example: "interface conversion: ast.Expr is *ast.CallExpr, not *ast.Ident".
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
    // Example: "interface conversion: *ast.Ident is not ast.Stmt: missing method stmtNode". A
    // target other than Expr, Stmt or Decl is reported with specNode.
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

// Nodes live in raw char blocks, and freeing those runs no node destructor, so each recorded node
// is destroyed by hand, the newest first. The blocks are members and are released only after this
// body.
Arena::~Arena() {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) (*it)->~Node();
}

// Hands out memory from the front of the newest block: next_ is its first free byte and left_ the
// number of bytes after it. The result is uninitialized, and the caller has to construct the node
// in it.
void* Arena::Allocate(size_t size, size_t align) {
  size_t pad = reinterpret_cast<uintptr_t>(next_) % align;
  // Example: an address 4 past a multiple of 8, with align 8, needs 8 - 4 = 4 bytes of padding.
  if (pad != 0) pad = align - pad;
  if (next_ == nullptr || pad + size > left_) {
    // What is left of the old block is given up. A request of 100000 bytes exceeds 65536 and gets
    // its own block, which it fills completely.
    const size_t block = size > kBlockSize ? size : kBlockSize;
    // Growing blocks_ moves only the owning pointers, not the blocks, so nodes handed out earlier
    // keep their addresses.
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(block));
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
  // One node for the whole process, outside any arena. Callers share the same pointer, so they
  // must not free it, and a change to it would show everywhere.
  static EmptyCallNode node;
  return &node;
}

// ---- Positions -----------------------------------------------------------

namespace {

// Offsets from a position as go/ast computes them, NoPos included: the end
// of a call without positions is 1, which the printer's layout depends on.
token::Pos Plus(token::Pos p, size_t n) { return p + static_cast<int>(n); }

}  // namespace

// Finds where a node starts by following the leftmost child until a node stores the position
// itself. For a + b the path is BinaryExpr, its X, then the NamePos of a. Inside the switch,
// "continue" starts the next round of the loop with the new node.
token::Pos NodePos(const Node* node) {
  // A loop rather than recursion: a long chain such as a + b + ... + z is a
  // deep tree.
  for (;;) {
    // Also ends the search when a case below moved on to a child that is absent, so most cases
    // pass the child on unchecked.
    if (IsNil(node)) return token::NoPos;
    switch (node->kind) {
      case Kind::Comment:
        return static_cast<const Comment*>(node)->Slash;
      case Kind::CommentGroup:
        // front() on an empty vector is undefined, so the lists that may be empty are checked
        // first.
        if (static_cast<const CommentGroup*>(node)->List.empty()) return token::NoPos;
        node = static_cast<const CommentGroup*>(node)->List.front();
        continue;
      case Kind::Field: {
        auto* n = static_cast<const Field*>(node);
        // "x, y int" starts at x; an embedded field or an unnamed parameter has only its type.
        if (!n->Names.empty()) {
          node = n->Names.front();
          continue;
        }
        node = n->Type;
        continue;
      }
      case Kind::FieldList: {
        auto* n = static_cast<const FieldList*>(node);
        // A single unnamed result is written without parentheses, so the list then starts at its
        // first field.
        if (token::IsValid(n->Opening)) return n->Opening;
        if (n->List.empty()) return token::NoPos;
        node = n->List.front();
        continue;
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
        node = static_cast<const FuncLit*>(node)->Type;
        continue;
      case Kind::CompositeLit: {
        auto* n = static_cast<const CompositeLit*>(node);
        // The type may be left out inside another literal, as for the inner braces of [][]int{{1,
        // 2}}.
        if (n->Type == nullptr) return n->Lbrace;
        node = n->Type;
        continue;
      }
      case Kind::ParenExpr:
        return static_cast<const ParenExpr*>(node)->Lparen;
      case Kind::SelectorExpr:
        node = static_cast<const SelectorExpr*>(node)->X;
        continue;
      case Kind::IndexExpr:
        node = static_cast<const IndexExpr*>(node)->X;
        continue;
      case Kind::IndexListExpr:
        node = static_cast<const IndexListExpr*>(node)->X;
        continue;
      case Kind::SliceExpr:
        node = static_cast<const SliceExpr*>(node)->X;
        continue;
      case Kind::TypeAssertExpr:
        node = static_cast<const TypeAssertExpr*>(node)->X;
        continue;
      case Kind::CallExpr:
        node = static_cast<const CallExpr*>(node)->Fun;
        continue;
      case Kind::StarExpr:
        return static_cast<const StarExpr*>(node)->Star;
      case Kind::UnaryExpr:
        return static_cast<const UnaryExpr*>(node)->OpPos;
      case Kind::BinaryExpr:
        node = static_cast<const BinaryExpr*>(node)->X;
        continue;
      case Kind::KeyValueExpr:
        node = static_cast<const KeyValueExpr*>(node)->Key;
        continue;
      case Kind::ArrayType:
        return static_cast<const ArrayType*>(node)->Lbrack;
      case Kind::StructType: {
        auto* n = static_cast<const StructType*>(node);
        if (token::IsValid(n->Struct)) return n->Struct;
        node = n->Fields;
        continue;
      }
      case Kind::FuncType: {
        auto* n = static_cast<const FuncType*>(node);
        // A method in an interface has no func keyword, so its type starts at the parameters.
        // Without parameters to fall back on, Func is returned even when it is NoPos.
        if (token::IsValid(n->Func) || n->Params == nullptr) return n->Func;
        node = n->Params;
        continue;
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
        node = static_cast<const DeclStmt*>(node)->Decl;
        continue;
      case Kind::EmptyStmt:
        return static_cast<const EmptyStmt*>(node)->Semicolon;
      case Kind::LabeledStmt:
        node = static_cast<const LabeledStmt*>(node)->Label;
        continue;
      case Kind::ExprStmt:
        node = static_cast<const ExprStmt*>(node)->X;
        continue;
      case Kind::SendStmt:
        node = static_cast<const SendStmt*>(node)->Chan;
        continue;
      case Kind::IncDecStmt:
        node = static_cast<const IncDecStmt*>(node)->X;
        continue;
      case Kind::AssignStmt:
        if (static_cast<const AssignStmt*>(node)->Lhs.empty()) return token::NoPos;
        node = static_cast<const AssignStmt*>(node)->Lhs.front();
        continue;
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
        // A renamed import starts at its new name, others at the path. The cast gives both
        // branches of the conditional one common type.
        node = n->Name ? static_cast<const Node*>(n->Name) : n->Path;
        continue;
      }
      case Kind::ValueSpec:
        if (static_cast<const ValueSpec*>(node)->Names.empty()) return token::NoPos;
        node = static_cast<const ValueSpec*>(node)->Names.front();
        continue;
      case Kind::TypeSpec:
        node = static_cast<const TypeSpec*>(node)->Name;
        continue;
      case Kind::BadDecl:
        return static_cast<const BadDecl*>(node)->From;
      case Kind::GenDecl:
        return static_cast<const GenDecl*>(node)->TokPos;
      case Kind::FuncDecl:
        // A function declaration starts at the func keyword, which its type holds, and not at the
        // receiver or the name.
        node = static_cast<const FuncDecl*>(node)->Type;
        continue;
      case Kind::File:
        return static_cast<const File*>(node)->Package;
    }
    // Reached only for a kind that no case handles, since each case returns or continues.
    return token::NoPos;
  }
}

// Gives the position just after a node's last character, following the rightmost child. An
// identifier foo at 10 ends at 13. Optional parts are tried from right to left, so the first one
// present decides.
token::Pos NodeEnd(const Node* node) {
  for (;;) {
    if (IsNil(node)) return token::NoPos;
    switch (node->kind) {
      case Kind::Comment: {
        auto* n = static_cast<const Comment*>(node);
        return Plus(n->Slash, n->Text.size());
      }
      case Kind::CommentGroup:
        if (static_cast<const CommentGroup*>(node)->List.empty()) return token::NoPos;
        node = static_cast<const CommentGroup*>(node)->List.back();
        continue;
      case Kind::Field: {
        auto* n = static_cast<const Field*>(node);
        // Tag, type, names: the reverse of their order in the source.
        if (n->Tag) {
          node = n->Tag;
          continue;
        }
        if (n->Type) {
          node = n->Type;
          continue;
        }
        if (n->Names.empty()) return token::NoPos;
        node = n->Names.back();
        continue;
      }
      case Kind::FieldList: {
        auto* n = static_cast<const FieldList*>(node);
        // Steps over the closing bracket, which is one byte: a bracket at 20 gives 21.
        if (token::IsValid(n->Closing)) return n->Closing + 1;
        if (n->List.empty()) return token::NoPos;
        node = n->List.back();
        continue;
      }
      case Kind::BadExpr:
        return static_cast<const BadExpr*>(node)->To;
      case Kind::Ident: {
        auto* n = static_cast<const Ident*>(node);
        return Plus(n->NamePos, n->Name.size());
      }
      case Kind::Ellipsis: {
        auto* n = static_cast<const Ellipsis*>(node);
        // A bare "..." is three bytes long.
        if (n->Elt == nullptr) return Plus(n->EllipsisPos, 3);
        node = n->Elt;
        continue;
      }
      case Kind::BasicLit: {
        auto* n = static_cast<const BasicLit*>(node);
        return Plus(n->ValuePos, n->Value.size());
      }
      case Kind::FuncLit:
        node = static_cast<const FuncLit*>(node)->Body;
        continue;
      case Kind::CompositeLit:
        // Added without a validity check, so a literal without positions ends at 1. FieldList and
        // BlockStmt differ: they test their closing position and fall back on their contents.
        return Plus(static_cast<const CompositeLit*>(node)->Rbrace, 1);
      case Kind::ParenExpr:
        return Plus(static_cast<const ParenExpr*>(node)->Rparen, 1);
      case Kind::SelectorExpr:
        node = static_cast<const SelectorExpr*>(node)->Sel;
        continue;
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
        node = static_cast<const StarExpr*>(node)->X;
        continue;
      case Kind::UnaryExpr:
        node = static_cast<const UnaryExpr*>(node)->X;
        continue;
      case Kind::BinaryExpr:
        node = static_cast<const BinaryExpr*>(node)->Y;
        continue;
      case Kind::KeyValueExpr:
        node = static_cast<const KeyValueExpr*>(node)->Value;
        continue;
      case Kind::ArrayType:
        node = static_cast<const ArrayType*>(node)->Elt;
        continue;
      case Kind::StructType:
        node = static_cast<const StructType*>(node)->Fields;
        continue;
      case Kind::FuncType: {
        auto* n = static_cast<const FuncType*>(node);
        // Without results the signature ends with its parameters.
        node = n->Results ? n->Results : n->Params;
        continue;
      }
      case Kind::InterfaceType:
        node = static_cast<const InterfaceType*>(node)->Methods;
        continue;
      case Kind::MapType:
        node = static_cast<const MapType*>(node)->Value;
        continue;
      case Kind::ChanType:
        node = static_cast<const ChanType*>(node)->Value;
        continue;
      case Kind::EmptyCall:
        return token::NoPos;
      case Kind::BadStmt:
        return static_cast<const BadStmt*>(node)->To;
      case Kind::DeclStmt:
        node = static_cast<const DeclStmt*>(node)->Decl;
        continue;
      case Kind::EmptyStmt: {
        auto* n = static_cast<const EmptyStmt*>(node);
        // An implicit semicolon takes up no source text, so the statement ends where it starts.
        return n->Implicit ? n->Semicolon : Plus(n->Semicolon, 1);
      }
      case Kind::LabeledStmt:
        node = static_cast<const LabeledStmt*>(node)->Stmt;
        continue;
      case Kind::ExprStmt:
        node = static_cast<const ExprStmt*>(node)->X;
        continue;
      case Kind::SendStmt:
        node = static_cast<const SendStmt*>(node)->Value;
        continue;
      case Kind::IncDecStmt:
        // Both ++ and -- are two bytes.
        return Plus(static_cast<const IncDecStmt*>(node)->TokPos, 2);
      case Kind::AssignStmt:
        if (static_cast<const AssignStmt*>(node)->Rhs.empty()) return token::NoPos;
        node = static_cast<const AssignStmt*>(node)->Rhs.back();
        continue;
      case Kind::GoStmt:
        node = static_cast<const GoStmt*>(node)->Call;
        continue;
      case Kind::DeferStmt:
        node = static_cast<const DeferStmt*>(node)->Call;
        continue;
      case Kind::ReturnStmt: {
        auto* n = static_cast<const ReturnStmt*>(node);
        // The length of the word "return".
        if (n->Results.empty()) return Plus(n->Return, 6);
        node = n->Results.back();
        continue;
      }
      case Kind::BranchStmt: {
        auto* n = static_cast<const BranchStmt*>(node);
        // The keyword's spelling gives the length: "break" at 40 ends at 45.
        if (n->Label == nullptr) return Plus(n->TokPos, token::String(n->Tok).size());
        node = n->Label;
        continue;
      }
      case Kind::BlockStmt: {
        auto* n = static_cast<const BlockStmt*>(node);
        // Without a closing brace the last statement decides, and for an empty block the position
        // after the opening brace.
        if (token::IsValid(n->Rbrace)) return n->Rbrace + 1;
        if (n->List.empty()) return Plus(n->Lbrace, 1);
        node = n->List.back();
        continue;
      }
      case Kind::IfStmt: {
        auto* n = static_cast<const IfStmt*>(node);
        // An else branch follows the body and so ends the statement; it may itself be another if,
        // which the next round resolves.
        node = n->Else ? static_cast<const Node*>(n->Else) : n->Body;
        continue;
      }
      case Kind::CaseClause: {
        auto* n = static_cast<const CaseClause*>(node);
        // A clause without statements ends after its colon.
        if (n->Body.empty()) return Plus(n->Colon, 1);
        node = n->Body.back();
        continue;
      }
      case Kind::SwitchStmt:
        node = static_cast<const SwitchStmt*>(node)->Body;
        continue;
      case Kind::TypeSwitchStmt:
        node = static_cast<const TypeSwitchStmt*>(node)->Body;
        continue;
      case Kind::CommClause: {
        auto* n = static_cast<const CommClause*>(node);
        if (n->Body.empty()) return Plus(n->Colon, 1);
        node = n->Body.back();
        continue;
      }
      case Kind::SelectStmt:
        node = static_cast<const SelectStmt*>(node)->Body;
        continue;
      case Kind::ForStmt:
        node = static_cast<const ForStmt*>(node)->Body;
        continue;
      case Kind::RangeStmt:
        node = static_cast<const RangeStmt*>(node)->Body;
        continue;
      case Kind::ImportSpec: {
        auto* n = static_cast<const ImportSpec*>(node);
        // A stored end position takes precedence over the end of the path.
        if (token::IsValid(n->EndPos)) return n->EndPos;
        node = n->Path;
        continue;
      }
      case Kind::ValueSpec: {
        auto* n = static_cast<const ValueSpec*>(node);
        // "var x, y int = 1, 2" ends after the 2, "var x, y int" after the type.
        if (!n->Values.empty()) {
          node = n->Values.back();
          continue;
        }
        if (n->Type) {
          node = n->Type;
          continue;
        }
        if (n->Names.empty()) return token::NoPos;
        node = n->Names.back();
        continue;
      }
      case Kind::TypeSpec:
        node = static_cast<const TypeSpec*>(node)->Type;
        continue;
      case Kind::BadDecl:
        return static_cast<const BadDecl*>(node)->To;
      case Kind::GenDecl: {
        auto* n = static_cast<const GenDecl*>(node);
        if (token::IsValid(n->Rparen)) return n->Rparen + 1;
        if (n->Specs.empty()) return token::NoPos;
        // A Go declaration without parentheses holds a single spec, so the first is also the last.
        node = n->Specs.front();
        continue;
      }
      case Kind::FuncDecl: {
        auto* n = static_cast<const FuncDecl*>(node);
        // A function declared without a body ends with its signature.
        node = n->Body ? static_cast<const Node*>(n->Body) : n->Type;
        continue;
      }
      case Kind::File: {
        auto* n = static_cast<const File*>(node);
        // A file without declarations ends after the package name.
        node = n->Decls.empty() ? static_cast<const Node*>(n->Name) : n->Decls.back();
        continue;
      }
    }
    return token::NoPos;
  }
}

// ---- Walking -------------------------------------------------------------

namespace {

// Lets a plain function act as a visitor. True returns the visitor itself, so the children go to
// the same function; false returns null and skips them.
class FunctionVisitor : public Visitor {
 public:
  explicit FunctionVisitor(const std::function<bool(Node*)>& fn) : fn_(fn) {}
  Visitor* Visit(Node* node) override {
    if (fn_(node)) return this;
    return nullptr;
  }

 private:
  // Only a reference, so the function must outlive the visitor. Inspect meets this, as its walk is
  // over before it returns.
  const std::function<bool(Node*)>& fn_;
};

// Sets the positions of every node reached through any field.
struct PositionZeroer {
  // Nodes already queued. A node shared by several parents is handled once, and a cycle cannot
  // keep the work going.
  std::unordered_set<Node*> seen;
  std::vector<Node*> pending;

  // The only callback that changes a node. Child and List queue the nodes they are given, whatever
  // the trailing flag says.
  void Pos(std::string_view, token::Pos& p) { p = token::NoPos; }
  template <class T>
  void Child(std::string_view, T*& slot, bool) {
    Add(slot);
  }
  template <class T>
  void List(std::string_view, std::vector<T*>& list, bool) {
    for (T* n : list) Add(n);
  }
  // ForEachField reports these kinds of field too; they hold no position, so nothing happens.
  void Text(std::string_view, std::string&) {}
  void Tok(std::string_view, token::Token&) {}
  void Bool(std::string_view, bool&) {}
  void Dir(std::string_view, int&) {}
  void Absent(std::string_view, std::string_view) {}

  void Add(Node* n) {
    // insert reports true only for a node not seen before, which keeps duplicates out of the list.
    if (!IsNil(n) && seen.insert(n).second) pending.push_back(n);
  }
};

}  // namespace

// Visits a node, then its children with the visitor that the visit returned, then calls that
// visitor with null to mark the end. For a node with two leaf children, and a visitor that returns
// itself, the calls are node, first, null, second, null, null.
void Walk(Visitor& v, Node* node) {
  if (node == nullptr) return;
  Visitor* w = v.Visit(node);
  // A null visitor skips the children and the closing call as well.
  if (w == nullptr) return;
  // An explicit stack instead of recursion, for deep trees (a + b + ... + z).
  // Each frame walks one node's children with its visitor, reading each
  // field only when the walk reaches it, as a recursive walk would.
  struct Frame {
    Node* node;
    Visitor* visitor;
    // The place to resume: the current field and, within a list, the next element. Both are
    // advanced before a child is visited, so the frame continues behind that child.
    int field = 0;
    size_t element = 0;
    size_t length = 0;  // of the list being walked, taken when it is reached
  };
  std::vector<Frame> stack;
  stack.push_back(Frame{node, w});
  while (!stack.empty()) {
    Frame& f = stack.back();
    Node* child = nullptr;
    while (child == nullptr) {
      internal::PickedField p = internal::PickField(*f.node, f.field, f.element);
      if (p.what == internal::PickedField::kEnd) break;
      // Passes over fields that hold no nodes and node fields that are not part of a walk.
      if (!p.walked || (p.what != internal::PickedField::kChild && p.what != internal::PickedField::kList)) {
        ++f.field;
        continue;
      }
      if (p.what == internal::PickedField::kChild) {
        // An absent child is null, which keeps the inner loop running on to the next field.
        child = p.node;
        ++f.field;
        continue;
      }
      // The length is fixed when the list is reached, so elements appended by a visitor meanwhile
      // are not visited.
      if (f.element == 0) f.length = p.list_size;
      // The second test covers a list that a visitor has shortened. If three elements become one
      // after the first visit, element 1 is no longer below the size and the walk moves on.
      if (f.element >= f.length || f.element >= p.list_size) {
        ++f.field;
        f.element = 0;
        continue;
      }
      child = p.node;
      ++f.element;
    }
    if (child == nullptr) {
      // Copied before the pop, which destroys the frame that f refers to.
      Visitor* done = f.visitor;
      stack.pop_back();
      done->Visit(nullptr);
      continue;
    }
    // The push may move the stack's memory and leave f dangling, so f is not used after this line
    // and is fetched again in the next round.
    if (Visitor* cw = f.visitor->Visit(child)) stack.push_back(Frame{child, cw});
  }
}

// After the children of a node for which fn returned true, fn is called once more with null; that
// result is ignored.
void Inspect(Node* node, const std::function<bool(Node*)>& fn) {
  FunctionVisitor v(fn);
  Walk(v, node);
}

void ZeroPositions(Node* node) {
  // An explicit work list: generated trees can be deep.
  PositionZeroer zeroer;
  // Going through Add records the root as seen, so a link back to it is not followed again. A null
  // root is dropped here and the loop does not run.
  zeroer.Add(node);
  while (!zeroer.pending.empty()) {
    Node* n = zeroer.pending.back();
    // Removed before its fields are read, because the callbacks push onto the same list. The order
    // of the work does not matter, as each node is cleared on its own.
    zeroer.pending.pop_back();
    internal::ForEachField(*n, zeroer);
  }
}

}  // namespace golang::ast
