// Records: C++ classes that stand for Go structs, for printing and for walks
// over their fields by name.
//
// A record lists its fields once, in declared order, and both walks come
// from that list, so they cannot disagree:
//
//   struct Position : golang::fmt::Record {
//     std::string File;
//     int64_t Line = 0;
//     std::string StringValue;
//     GOLANG_FMT_RECORD("ast.Position", File, Line, StringValue)
//   };
//
// When the C++ member names are not the Go field names, define the list as a
// static member template and name it with GOLANG_FMT_RECORD_FIELDS:
//
//   template <class Self, class Field>
//   static void Fields(Self& self, Field&& field) {
//     field("CallExpr", self.call);
//   }
//   GOLANG_FMT_RECORD_FIELDS("ast.CXXMemberCallExpr")
//
// The read walk gives every field as a printable Value; the write walk gives
// only the record's own text fields (std::string members) as writable
// references. A nested record (a Position member, an embedded record held by
// pointer) appears in the read walk as a record value and never in the write
// walk.
//
// Go type names: a record class declares kGoTypeName (the macros do). A
// pointer to a concrete record class prints as "*" and that name; a pointer
// to an abstract class stands for a Go interface and takes the abstract
// class's own kGoTypeName ("ast.Node"). GoTypeName<T> can be specialised for
// anything else.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "golang/fmt/value.h"

namespace golang::fmt {

class FieldVisitor {  // read walk: every field, as a printable value
 public:
  virtual void Field(std::string_view name, const Value& value) = 0;
};

class TextFieldVisitor {  // write walk: the record's own text fields only
 public:
  virtual void Text(std::string_view name, std::string& text) = 0;
};

class Record {
 public:
  virtual ~Record() = default;
  virtual std::string_view GoType() const = 0;          // "ast.IntegerLiteral"
  virtual void VisitFields(FieldVisitor&) const = 0;    // declared order
  virtual void VisitTextFields(TextFieldVisitor&) = 0;  // declared order
  // Go's String() of the record, if it has one; %v, %s and %q use it, for the
  // record and for pointers to it, at any depth.
  virtual std::optional<std::string> Stringer() const { return std::nullopt; }
};

// --- Go type names of C++ types ---

// The Go name of the static type T, as `static constexpr std::string_view
// value`: "string", "int", "[]ast.Node", "*ast.Ident", "ast.Position".
// Specialise it for a type of another module.
template <class T, class Enable = void>
struct GoTypeName;

namespace internal {

template <const std::string_view& Prefix, const std::string_view& Name>
struct JoinedName {
  static constexpr auto buffer = [] {
    std::array<char, Prefix.size() + Name.size()> b{};
    for (size_t i = 0; i < Prefix.size(); ++i) b[i] = Prefix[i];
    for (size_t i = 0; i < Name.size(); ++i) b[Prefix.size() + i] = Name[i];
    return b;
  }();
  static constexpr std::string_view value{buffer.data(), buffer.size()};
};

inline constexpr std::string_view kPointerPrefix = "*";
inline constexpr std::string_view kSlicePrefix = "[]";

template <class T>
struct Named {
  static constexpr std::string_view value = T::kGoTypeName;
};

// An abstract class stands for a Go interface and is named as it is; a
// pointer to a concrete record is "*" and the record's name.
template <class T>
using PointerName = std::conditional_t<std::is_abstract_v<T>, Named<T>,
                                       JoinedName<kPointerPrefix, GoTypeName<T>::value>>;

}  // namespace internal

template <class T>
struct GoTypeName<T, std::enable_if_t<requires { T::kGoTypeName; } && !std::is_pointer_v<T>>> {
  static constexpr std::string_view value = T::kGoTypeName;
};
template <class T>
struct GoTypeName<T*> : internal::PointerName<std::remove_cv_t<T>> {};
template <class T, class D>
struct GoTypeName<std::unique_ptr<T, D>> : GoTypeName<T*> {};
template <class T>
struct GoTypeName<std::shared_ptr<T>> : GoTypeName<T*> {};
template <class T, class A>
struct GoTypeName<std::vector<T, A>> : internal::JoinedName<internal::kSlicePrefix, GoTypeName<T>::value> {};
template <>
struct GoTypeName<std::string> {
  static constexpr std::string_view value = "string";
};
template <>
struct GoTypeName<std::string_view> {
  static constexpr std::string_view value = "string";
};
template <>
struct GoTypeName<bool> {
  static constexpr std::string_view value = "bool";
};
template <class T>
struct GoTypeName<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr std::string_view value = "float64";
};
template <class T>
struct GoTypeName<T, std::enable_if_t<PlainInteger<T>>> {
  static constexpr std::string_view value = std::is_signed_v<T> ? "int" : "uint64";
};
template <>
struct GoTypeName<base::Error> {
  static constexpr std::string_view value = "error";
};
template <>
struct GoTypeName<Value> {
  static constexpr std::string_view value = "interface {}";
};

// --- Values of records, pointers and lists ---

inline Value ToValue(const Record& record) { return Value::RecordValue(record); }

template <class T>
  requires std::derived_from<T, Record>
Value ToValue(const T* p) {
  return Value::Pointer(p, std::string(GoTypeName<T*>::value));
}
template <class T, class D>
  requires std::derived_from<T, Record>
Value ToValue(const std::unique_ptr<T, D>& p) {
  return Value::Pointer(p.get(), std::string(GoTypeName<T*>::value));
}
template <class T>
  requires std::derived_from<T, Record>
Value ToValue(const std::shared_ptr<T>& p) {
  return Value::Pointer(p.get(), std::string(GoTypeName<T*>::value));
}

// A slice; an empty vector is an empty, not a nil, slice.
template <class T, class A>
Value ToValue(const std::vector<T, A>& list) {
  std::vector<Value> elements;
  elements.reserve(list.size());
  for (const auto& e : list) elements.push_back(ToValue(e));
  return Value::List(std::string(GoTypeName<T>::value), std::move(elements));
}

// --- The field list behind both walks ---

namespace internal {

// "File, Line, StringValue" -> {"File", "Line", "StringValue"}.
std::vector<std::string_view> SplitFieldNames(std::string_view names);

template <class Field>
void ReadField(FieldVisitor& visitor, std::string_view name, const Field& field) {
  visitor.Field(name, ToValue(field));
}

template <class Field>
void WriteField(TextFieldVisitor& visitor, std::string_view name, Field& field) {
  if constexpr (std::is_same_v<std::remove_cv_t<Field>, std::string>) visitor.Text(name, field);
}

template <class... Fields>
void ReadFields(FieldVisitor& visitor, const std::vector<std::string_view>& names, const Fields&... fields) {
  size_t i = 0;
  (ReadField(visitor, names[i++], fields), ...);
}

template <class... Fields>
void WriteFields(TextFieldVisitor& visitor, const std::vector<std::string_view>& names, Fields&... fields) {
  size_t i = 0;
  (WriteField(visitor, names[i++], fields), ...);
}

}  // namespace internal

}  // namespace golang::fmt

// Declares GoType(), kGoTypeName and both walks of a record whose member
// names are its Go field names, listed in declared order.
#define GOLANG_FMT_RECORD(go_type, ...)                                                                 \
  static constexpr std::string_view kGoTypeName = go_type;                                             \
  std::string_view GoType() const override { return kGoTypeName; }                                    \
  void VisitFields(::golang::fmt::FieldVisitor& visitor) const override {                              \
    static const auto names = ::golang::fmt::internal::SplitFieldNames(#__VA_ARGS__);                  \
    ::golang::fmt::internal::ReadFields(visitor, names, __VA_ARGS__);                                  \
  }                                                                                                    \
  void VisitTextFields(::golang::fmt::TextFieldVisitor& visitor) override {                            \
    static const auto names = ::golang::fmt::internal::SplitFieldNames(#__VA_ARGS__);                  \
    ::golang::fmt::internal::WriteFields(visitor, names, __VA_ARGS__);                                 \
  }

// Declares GoType(), kGoTypeName and both walks from the record's static
// member template Fields(self, field), which calls field("Name", self.member)
// for each field in declared order.
#define GOLANG_FMT_RECORD_FIELDS(go_type)                                                              \
  static constexpr std::string_view kGoTypeName = go_type;                                             \
  std::string_view GoType() const override { return kGoTypeName; }                                    \
  void VisitFields(::golang::fmt::FieldVisitor& visitor) const override {                              \
    Fields(*this, [&visitor](std::string_view name, const auto& field) {                               \
      ::golang::fmt::internal::ReadField(visitor, name, field);                                        \
    });                                                                                                \
  }                                                                                                    \
  void VisitTextFields(::golang::fmt::TextFieldVisitor& visitor) override {                            \
    Fields(*this, [&visitor](std::string_view name, auto& field) {                                     \
      ::golang::fmt::internal::WriteField(visitor, name, field);                                       \
    });                                                                                                \
  }
