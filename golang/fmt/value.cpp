/*
 * Builds the printable values: a factory fills in the kind, the Go type name and the data member
 * that this kind uses, and leaves the rest at their defaults. Records and pointers are kept as
 * bare addresses, so a record must outlive its value. The field list that a record macro turns
 * into text is split here too, so that names and members pair up by position.
 */
#include "golang/fmt/value.h"

#include <utility>
#include <variant>

#include "golang/fmt/record.h"

namespace golang::fmt {

Value Value::Nil(std::string interface_type) {
  Value v;
  v.type_ = std::move(interface_type);
  return v;
}

Value Value::Text(std::string_view text) {
  Value v;
  v.kind_ = Kind::kText;
  v.type_ = "string";
  v.text_ = std::string(text);
  return v;
}

Value Value::Int(int64_t i, std::string type) {
  Value v;
  v.kind_ = Kind::kInt;
  v.type_ = std::move(type);
  v.int_ = i;
  return v;
}

Value Value::Uint(uint64_t u, std::string type) {
  Value v;
  v.kind_ = Kind::kUint;
  v.type_ = std::move(type);
  v.uint_ = u;
  return v;
}

Value Value::Bool(bool b) {
  Value v;
  v.kind_ = Kind::kBool;
  v.type_ = "bool";
  v.bool_ = b;
  return v;
}

Value Value::Float(double f) {
  Value v;
  v.kind_ = Kind::kFloat;
  v.type_ = "float64";
  v.float_ = f;
  return v;
}

Value Value::Error(const base::Error& err) {
  if (!err) return Nil("error");
  Value v;
  v.kind_ = Kind::kError;
  v.type_ = "*errors.errorString";
  v.text_ = err.Text();
  return v;
}

Value Value::List(std::string element_type, std::vector<Value> elements, bool nil) {
  Value v;
  v.kind_ = Kind::kList;
  v.type_ = std::move(element_type);
  v.elements_ = std::move(elements);
  // Tested on the member, since the parameter has been moved from. One element is enough to clear
  // the flag.
  v.nil_list_ = nil && v.elements_.empty();
  return v;
}

Value Value::RecordValue(const Record& record) {
  Value v;
  v.kind_ = Kind::kRecord;
  v.type_ = std::string(record.GoType());
  v.record_ = &record;
  return v;
}

Value Value::Pointer(const Record* target, std::string static_type) {
  // A leading '*' marks a concrete pointer. Null held as "*ast.Ident" stays a typed nil pointer,
  // while null held as "ast.Node" becomes a nil interface.
  const bool interface_type = static_type.empty() || static_type[0] != '*';
  if (!target && interface_type) return Nil(std::move(static_type));
  Value v;
  v.kind_ = Kind::kPointer;
  v.type_ = std::move(static_type);
  v.record_ = target;
  return v;
}

Value Value::WithString(std::string text) && {
  string_form_ = std::move(text);
  return std::move(*this);
}

Value ToValue(const base::PanicValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return Value::Text(*text);
  return Value::Error(std::get<base::Error>(value));
}

namespace internal {

std::vector<std::string_view> SplitFieldNames(std::string_view names) {
  std::vector<std::string_view> out;
  while (!names.empty()) {
    const size_t comma = names.find(',');
    // Without a comma the count is npos and the rest is taken. The pieces are views, so the text
    // behind names must outlive them.
    std::string_view name = names.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    out.push_back(name);
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  return out;
}

}  // namespace internal

}  // namespace golang::fmt
