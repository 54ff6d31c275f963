// The field description of the nodes for golang::fmt: the same field list
// as walking and dumping, turned into printable values.
#include "golang/ast/ast.h"
#include "golang/ast/fields.h"

namespace golang::ast {

namespace {

// Gives the walk one method per sort of field and turns what it is handed into a printable value
// under the same name. Fields come as mutable references, yet the methods only read them.
class ValueFields {
 public:
  explicit ValueFields(fmt::FieldVisitor& out) : out_(out) {}

  void Pos(std::string_view name, token::Pos& p) { out_.Field(name, fmt::Value::Int(p, "token.Pos")); }
  template <class T>
  void Child(std::string_view name, T*& slot, bool) {
    out_.Field(name, ToValue(static_cast<const T*>(slot)));
  }
  template <class T>
  void List(std::string_view name, std::vector<T*>& list, bool) {
    std::vector<fmt::Value> elements;
    elements.reserve(list.size());
    // Null elements are kept, so the printed list has as many entries as the vector.
    for (T* n : list) elements.push_back(ToValue(static_cast<const T*>(n)));
    // An empty list stands for Go's nil slice.
    out_.Field(name, fmt::Value::List(std::string(internal::GoTypeName<T>()), std::move(elements), list.empty()));
  }
  void Text(std::string_view name, std::string& text) { out_.Field(name, fmt::Value::Text(text)); }
  void Tok(std::string_view name, token::Token& tok) {
    out_.Field(name, fmt::Value::Int(tok, "token.Token").WithString(std::string(token::String(tok))));
  }
  void Bool(std::string_view name, bool& flag) { out_.Field(name, fmt::Value::Bool(flag)); }
  void Dir(std::string_view name, int& dir) { out_.Field(name, fmt::Value::Int(dir, "ast.ChanDir")); }
  void Absent(std::string_view name, std::string_view go_type) {
    // The Go type's spelling picks the form of a field with no storage here: "[]T" becomes a nil
    // list with element type "T", and other types become a nil pointer of that type.
    if (go_type.substr(0, 2) == "[]") {
      out_.Field(name, fmt::Value::List(std::string(go_type.substr(2)), {}, true));
    } else {
      out_.Field(name, fmt::Value::Pointer(nullptr, std::string(go_type)));
    }
  }

 private:
  fmt::FieldVisitor& out_;
};

// Forwards only the strings, by reference, so the visitor can rewrite them in place. The empty
// methods must stay, since the walk used for ValueFields drives this class too.
class TextFields {
 public:
  explicit TextFields(fmt::TextFieldVisitor& out) : out_(out) {}

  void Pos(std::string_view, token::Pos&) {}
  template <class T>
  void Child(std::string_view, T*&, bool) {}
  template <class T>
  void List(std::string_view, std::vector<T*>&, bool) {}
  void Text(std::string_view name, std::string& text) { out_.Text(name, text); }
  void Tok(std::string_view, token::Token&) {}
  void Bool(std::string_view, bool&) {}
  void Dir(std::string_view, int&) {}
  void Absent(std::string_view, std::string_view) {}

 private:
  fmt::TextFieldVisitor& out_;
};

}  // namespace

// Cuts the first character off the pointer type's name, so "*T" gives "T".
std::string_view Node::GoType() const { return internal::PointerTypeName(kind).substr(1); }

void Node::VisitFields(fmt::FieldVisitor& visitor) const {
  ValueFields fields(visitor);
  // The walk takes a mutable node; the cast is sound only while ValueFields writes to no field.
  internal::ForEachField(const_cast<Node&>(*this), fields);
}

void Node::VisitTextFields(fmt::TextFieldVisitor& visitor) {
  if (kind == Kind::EmptyCall) return;  // the shared marker stays as it is
  TextFields fields(visitor);
  internal::ForEachField(*this, fields);
}

std::optional<std::string> Node::Stringer() const {
  // The kind check is what makes the downcast valid.
  if (kind == Kind::Ident) return static_cast<const Ident*>(this)->Name;
  return std::nullopt;
}

}  // namespace golang::ast
