// The values that golang::fmt prints, modelled on what Go's fmt sees through
// reflection: a kind, a Go type name and the data.
//
// Arguments of Sprintf and the fields of records become a `Value` through
// the `ToValue` overloads (here, and in record.h for records, pointers to
// records and lists). A type of another module gets printed by giving it a
// `ToValue` overload in its own namespace, found by argument-dependent lookup:
//
//   golang::fmt::Value ToValue(Token t) {
//     return golang::fmt::Value::Int(static_cast<int>(t), "token.Token").WithString(TokenText(t));
//   }
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/panic.h"

namespace golang::fmt {

class Record;

class Value {
 public:
  enum class Kind {
    kNil,      // an interface holding nothing; its type is the interface's name
    kText,     // string
    kInt,      // a signed integer type
    kUint,     // an unsigned integer type
    kBool,     // bool
    kFloat,    // float64
    kError,    // a non-nil error made by errors.New: *errors.errorString
    kList,     // a slice
    kRecord,   // a struct value
    kPointer,  // a pointer to a struct (possibly nil), or an interface holding one
  };

  // The empty interface{} holding nothing: nil.
  Value() = default;

  // An interface holding nothing; `interface_type` names it for %#v inside
  // records and lists: "error" gives error(nil), "ast.Node" ast.Node(nil).
  static Value Nil(std::string interface_type = "interface {}");
  static Value Text(std::string_view text);
  static Value Int(int64_t v, std::string type = "int");
  static Value Uint(uint64_t v, std::string type = "uint64");
  static Value Bool(bool v);
  static Value Float(double v);
  // An error value; a success is a nil error.
  static Value Error(const base::Error& err);
  // A slice of `element_type`; a nil slice prints as []T(nil) under %#v.
  static Value List(std::string element_type, std::vector<Value> elements, bool nil = false);
  // A record by value; the record must outlive the printing.
  static Value RecordValue(const Record& record);
  // A pointer to a record. `static_type` is the type the pointer is held as:
  // "*ast.Ident" for a concrete pointer, or an interface name such as
  // "ast.Node" (a nil interface then becomes Nil(static_type)).
  static Value Pointer(const Record* target, std::string static_type);

  // Attaches Go's String() text, used by %v, %s and %q at any depth (not by
  // %#v and %d): a token prints "==" but %#v gives its number.
  Value WithString(std::string text) &&;

  Kind kind() const { return kind_; }
  // The Go type name given at construction (integer types, the static type of
  // a pointer, the interface of a nil, the element type of a list).
  const std::string& type() const { return type_; }
  // Text, or the message of an error.
  const std::string& text() const { return text_; }
  int64_t int_value() const { return int_; }
  uint64_t uint_value() const { return uint_; }
  bool bool_value() const { return bool_; }
  double float_value() const { return float_; }
  const std::vector<Value>& elements() const { return elements_; }
  bool nil_list() const { return nil_list_; }
  // The record of kRecord and kPointer; nullptr for a nil pointer.
  const Record* record() const { return record_; }
  const std::optional<std::string>& string_form() const { return string_form_; }

 private:
  Kind kind_ = Kind::kNil;
  std::string type_ = "interface {}";
  std::string text_;
  int64_t int_ = 0;
  uint64_t uint_ = 0;
  bool bool_ = false;
  double float_ = 0;
  std::vector<Value> elements_;
  bool nil_list_ = false;
  const Record* record_ = nullptr;
  std::optional<std::string> string_form_;
};

// A byte: uint8, printed as a number by %v and %d, 0x7 by %#v, a character
// by %c and %q. A plain char is not taken for one (ToValue(char) is deleted).
inline Value Byte(uint8_t b) { return Value::Uint(b, "uint8"); }
// A rune: int32. Out-of-range values print as U+FFFD under %c and %q.
inline Value Rune(int64_t r) { return Value::Int(r, "int32"); }
// Integers of a named Go type: Uint(addr, "ast.Address").
inline Value Int(int64_t v, std::string type) { return Value::Int(v, std::move(type)); }
inline Value Uint(uint64_t v, std::string type) { return Value::Uint(v, std::move(type)); }
// A pointer to a record held as `static_type` (see Value::Pointer).
inline Value Pointer(const Record* target, std::string static_type) {
  return Value::Pointer(target, std::move(static_type));
}

template <class T>
concept CharacterType = std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                        std::is_same_v<T, unsigned char> || std::is_same_v<T, char8_t> ||
                        std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t> || std::is_same_v<T, wchar_t>;

template <class T>
concept PlainInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !CharacterType<T>;

inline Value ToValue(const Value& v) { return v; }
inline Value ToValue(std::string_view text) { return Value::Text(text); }
inline Value ToValue(const std::string& text) { return Value::Text(text); }
inline Value ToValue(const char* text) { return Value::Text(text ? std::string_view(text) : std::string_view()); }
inline Value ToValue(bool v) { return Value::Bool(v); }
// Signed integers are Go's int, unsigned ones uint64; use Byte, Rune or
// Value::Int/Uint for other types.
template <PlainInteger T>
Value ToValue(T v) {
  if constexpr (std::is_signed_v<T>) {
    return Value::Int(static_cast<int64_t>(v));
  } else {
    return Value::Uint(static_cast<uint64_t>(v));
  }
}
template <CharacterType T>
Value ToValue(T) = delete;  // say Byte(c), Rune(c) or std::string(1, c)
inline Value ToValue(double v) { return Value::Float(v); }
inline Value ToValue(float v) { return Value::Float(v); }
inline Value ToValue(const base::Error& err) { return Value::Error(err); }
inline Value ToValue(std::nullptr_t) { return Value(); }
// A panic's value: its text (a string) or its error.
Value ToValue(const base::PanicValue& value);

}  // namespace golang::fmt
