// The node model of clang's dump: one record type per dump word.
//
// Every record derives from Node, carries its Kind and implements the four
// node operations (AddChild, NodeAddress, Children, Position). Tree building,
// positions and the translation switch on kind() and downcast with As<T>.
// The records themselves are in records.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "golang/fmt/record.h"
#include "zolv/ast/position.h"

namespace zolv::ast {

// A node's identity: the hexadecimal address clang prints.
using Address = uint64_t;

// One value per record type, in the order of records.h, then ZolvErrorNode.
enum class Kind : uint8_t {
#define ZOLV_F(name, kind)
#define ZOLV_AST_RECORD(Name, ...) Name,
#define ZOLV_AST_SPECIAL(Name, ...) Name,
#include "zolv/ast/records.def"
#undef ZOLV_AST_SPECIAL
#undef ZOLV_AST_RECORD
#undef ZOLV_F
  ZolvErrorNode,
};

// The number of record kinds (ZolvErrorNode not counted): 130.
inline constexpr int kRecordKindCount = static_cast<int>(Kind::ZolvErrorNode);

// The dump word of a kind ("BinaryOperator"); "ZolvErrorNode" for the error node.
std::string_view KindName(Kind kind);

class Node : public ::golang::fmt::Record {
 public:
  // Pointers to Node render as the Go interface ast.Node.
  static constexpr std::string_view kGoTypeName = "ast.Node";

  ::zolv::ast::Kind kind() const { return kind_; }

  // Appends `child`; null is an empty entry (a null statement, a failed line).
  virtual void AddChild(Node* child) = 0;
  // The record's Addr (0 for ArrayFiller).
  virtual ::zolv::ast::Address NodeAddress() const = 0;
  // The child list itself, not a copy: replacing an entry changes the record.
  virtual std::vector<Node*>& Children() = 0;
  // A copy of the record's Pos; the zero Position for kinds without one.
  virtual ::zolv::ast::Position Position() const = 0;

 protected:
  explicit Node(::zolv::ast::Kind kind) : kind_(kind) {}

 private:
  ::zolv::ast::Kind kind_;
};

// The type name warnings print: "*ast.BinaryOperator", or "ast.ZolvErrorNode"
// for the error node, which is handled by value.
std::string TypeName(const Node& node);

// `node` as a T, or null when it is null or of another kind.
template <class T>
T* As(Node* node) {
  return node != nullptr && node->kind() == T::kKind ? static_cast<T*>(node) : nullptr;
}
template <class T>
const T* As(const Node* node) {
  return node != nullptr && node->kind() == T::kKind ? static_cast<const T*>(node) : nullptr;
}

// `node` as a T, as Go's type assertion `node.(*ast.T)`: a node of another
// kind raises a Panic with Go's interface-conversion text.
[[noreturn]] void PanicOtherKind(const Node& node, Kind want);
template <class T>
T& Cast(Node& node) {
  if (node.kind() != T::kKind) PanicOtherKind(node, T::kKind);
  return static_cast<T&>(node);
}

// Frees a record unless it is the shared error node.
struct NodeDeleter {
  void operator()(Node* node) const;
};
// An owned record, or the shared ZolvErrorNode (never freed).
using NodePtr = std::unique_ptr<Node, NodeDeleter>;

// The error node that Parse returns beside every error. It has no fields; its
// four operations panic with "Not acceptable to use for that node". One
// immutable instance serves every caller.
class ZolvErrorNode final : public Node {
 public:
  static constexpr ::zolv::ast::Kind kKind = ::zolv::ast::Kind::ZolvErrorNode;
  static constexpr std::string_view kGoTypeName = "ast.ZolvErrorNode";
  static ZolvErrorNode& Instance();

  void AddChild(Node* child) override;
  ::zolv::ast::Address NodeAddress() const override;
  std::vector<Node*>& Children() override;
  ::zolv::ast::Position Position() const override;

  std::string_view GoType() const override { return "ast.ZolvErrorNode"; }
  void VisitFields(::golang::fmt::FieldVisitor&) const override {}
  void VisitTextFields(::golang::fmt::TextFieldVisitor&) override {}

 private:
  ZolvErrorNode() : Node(kKind) {}
};

// Owns every record of one tree. Records are freed all at once when the arena
// goes, never one by one, so a deep tree is destroyed without recursion.
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  Arena(Arena&&) = default;
  Arena& operator=(Arena&&) = default;

  // Takes over a record from Parse; returns it (null stays null; the shared
  // error node is returned but not owned).
  Node* Adopt(NodePtr node) {
    Node* raw = node.get();
    if (raw != nullptr && raw->kind() != Kind::ZolvErrorNode) owned_.push_back(std::move(node));
    else node.release();
    return raw;
  }

  // Takes over records from Parse, none of them the shared error node.
  // Cheap when the arena is still empty: the list itself is taken.
  void AdoptAll(std::vector<NodePtr>&& records) {
    if (owned_.empty()) {
      owned_ = std::move(records);
    } else {
      owned_.insert(owned_.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    }
    records.clear();
  }

  // Creates a record owned by the arena, for records built by the translation.
  template <class T, class... Args>
  T* New(Args&&... args) {
    auto* raw = new T(std::forward<Args>(args)...);
    owned_.emplace_back(raw);
    return raw;
  }

  size_t Size() const { return owned_.size(); }

 private:
  std::vector<NodePtr> owned_;
};

}  // namespace zolv::ast
