// The error texts of Go's *strconv.NumError, shared by the parsers.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"
#include "golang/strconv/strconv.h"

namespace golang::strconv::internal {

inline constexpr std::string_view kInvalidSyntax = "invalid syntax";
inline constexpr std::string_view kOutOfRange = "value out of range";

// "strconv.<function>: parsing <Quote(input)>: <reason>".
inline base::Error NumError(std::string_view function, std::string_view input, std::string_view reason) {
  std::string text = "strconv.";
  text += function;
  text += ": parsing ";
  text += Quote(input);
  text += ": ";
  text += reason;
  return base::Error(std::move(text));
}

}  // namespace golang::strconv::internal
