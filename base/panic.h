// Go panics as C++ exceptions, and checked access that faults like Go's runtime.
//
// A panic carries a text (`panic("expr is nil")`) or an error value
// (`panic(err)`). Recovery happens only at the few places that Go code recovers;
// everywhere else a `Panic` unwinds to the top of the program.
//
// Data that comes from input is never read with operator[]: `At`, `Slice` and
// `Deref` raise a `Panic` with the text Go's runtime prints for the same fault,
// instead of undefined behaviour.
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/error.h"

namespace base {

using PanicValue = std::variant<std::string, Error>;

// The `%v` text of a panic value: the text itself, or the error's message.
std::string PanicText(const PanicValue& value);

class Panic : public std::exception {
 public:
  explicit Panic(std::string text) : value_(std::move(text)), text_(PanicText(value_)) {}
  explicit Panic(Error err) : value_(std::move(err)), text_(PanicText(value_)) {}
  explicit Panic(PanicValue value) : value_(std::move(value)), text_(PanicText(value_)) {}

  const PanicValue& Value() const { return value_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  PanicValue value_;
  std::string text_;
};

// Runs `f` and returns the value of a `Panic` that escapes it, or nothing when
// `f` returns normally. Any other std::exception (a library throw) is taken as
// a runtime fault and returned as an `Error` holding its what() text; running
// out of memory is not recovered.
template <class F>
std::optional<PanicValue> Recover(F&& f) {
  try {
    std::forward<F>(f)();
    return std::nullopt;
  } catch (const Panic& p) {
    return p.Value();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    std::string text = e.what();
    if (text.empty()) text = "unknown exception";
    return PanicValue(Error(std::move(text)));
  }
}

// Go's runtime fault texts.
[[noreturn]] void PanicIndexOutOfRange(int64_t index, int64_t length);
[[noreturn]] void PanicSliceOutOfRange(int64_t lo, int64_t hi, int64_t length);
[[noreturn]] void PanicNilDereference();

// container[i], or a panic "runtime error: index out of range [5] with length 3".
template <class Container, class Index>
decltype(auto) At(Container& container, Index i) {
  static_assert(std::is_integral_v<Index>);
  const auto length = static_cast<int64_t>(std::size(container));
  if constexpr (std::is_signed_v<Index>) {
    if (i < 0) PanicIndexOutOfRange(static_cast<int64_t>(i), length);
  }
  if (static_cast<uint64_t>(i) >= static_cast<uint64_t>(length)) {
    PanicIndexOutOfRange(static_cast<int64_t>(i), length);
  }
  return container[static_cast<size_t>(i)];
}

// text[lo:hi], or a panic with Go's "slice bounds out of range" text.
std::string_view Slice(std::string_view text, int64_t lo, int64_t hi);
// text[lo:].
std::string_view SliceFrom(std::string_view text, int64_t lo);

// *p, or a panic "runtime error: invalid memory address or nil pointer
// dereference". Works for raw and smart pointers and for std::optional.
template <class Pointer>
decltype(auto) Deref(Pointer&& p) {
  if (!p) PanicNilDereference();
  return *std::forward<Pointer>(p);
}

}  // namespace base
