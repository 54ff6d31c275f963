/*
 * Builds the runtime fault texts and throws them as Panic. Slice and SliceFrom are the checked
 * string accesses that end here when their bounds fail.
 */
#include "base/panic.h"

namespace base {

std::string PanicText(const PanicValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return std::get<Error>(value).Text();
}

void PanicIndexOutOfRange(int64_t index, int64_t length) {
  std::string text = "runtime error: index out of range [" + std::to_string(index) + "]";
  if (index >= 0) text += " with length " + std::to_string(length);
  throw Panic(std::move(text));
}

void PanicSliceOutOfRange(int64_t lo, int64_t hi, int64_t length) {
  std::string text = "runtime error: slice bounds out of range ";
  // The upper bound is judged first: bounds 5 and 7 on a text of length 3 report [:7] with length
  // 3, and the lower bound goes unmentioned.
  if (hi < 0) {
    text += "[:" + std::to_string(hi) + "]";
  } else if (hi > length) {
    text += "[:" + std::to_string(hi) + "] with length " + std::to_string(length);
  } else if (lo < 0) {
    text += "[" + std::to_string(lo) + ":]";
  } else {
    text += "[" + std::to_string(lo) + ":" + std::to_string(hi) + "]";
  }
  throw Panic(std::move(text));
}

void PanicNilDereference() {
  throw Panic(std::string("runtime error: invalid memory address or nil pointer dereference"));
}

std::string_view Slice(std::string_view text, int64_t lo, int64_t hi) {
  const auto length = static_cast<int64_t>(text.size());
  // The call does not return, so substr below sees 0 <= lo <= hi <= length and the casts to size_t
  // cannot wrap.
  if (hi < 0 || hi > length || lo < 0 || lo > hi) PanicSliceOutOfRange(lo, hi, length);
  return text.substr(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
}

std::string_view SliceFrom(std::string_view text, int64_t lo) {
  return Slice(text, lo, static_cast<int64_t>(text.size()));
}

}  // namespace base
