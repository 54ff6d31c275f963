// Error values and results, in the style of Go's `error` and multiple results.
//
// An `Error` holds a message text; the empty text is success (Go's nil), so an
// error with an empty message cannot exist. Functions that only fail return
// `Error`; functions with a value return `Result<T>`, read as
//
//   auto [text, err] = base::ReadFile(path);
//   if (err) return base::Wrap("cannot read input : ", err);
//
// Functions with several results return their own struct whose last member is
// the error.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace base {

class [[nodiscard]] Error {
 public:
  // Success.
  Error() = default;
  // An error with the given message; an empty message is success.
  explicit Error(std::string text) : text_(std::move(text)) {}

  // True for an error, false for success.
  explicit operator bool() const { return !text_.empty(); }
  // The message; "" for success.
  const std::string& Text() const { return text_; }

  bool operator==(const Error&) const = default;

 private:
  std::string text_;
};

// Success stays success; an error becomes `context` followed by its message.
// The context carries its own separator: Wrap("preprocess error : ", err).
inline Error Wrap(std::string_view context, const Error& inner) {
  if (!inner) return Error();
  std::string text(context);
  text += inner.Text();
  return Error(std::move(text));
}

// Marks an error that is dropped on purpose, where Go code ignores a result.
inline void IgnoreError(const Error&) {}

template <class T>
struct [[nodiscard]] Result {
  T value{};
  Error err;
};

}  // namespace base
