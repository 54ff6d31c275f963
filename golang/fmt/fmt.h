// Go's fmt.Sprintf and fmt.Errorf for the verbs the project's messages use:
//
//   %v  the value; %+v adds field names to records; %#v is Go syntax
//       (%+#v is %#v)
//   %T  the Go type           %q  a quoted string, or a quoted character
//   %d  an integer            %s  a string, an error's message, a Stringer
//   %c  a character           %%  a percent sign
//
// No widths, precisions or other verbs. Misuse prints as Go does:
// %!d(string=x), %!d(MISSING), %!(EXTRA int=5), %!z(int=5), %!(NOVERB).
//
// Verbs apply element by element to records and lists: %d of a pointer to a
// record {Addr:1 Name:"x"} prints &{1 %!d(string=x)}.
//
// Pointers: a pointer at the top prints its record (&{...}, &ast.X{...}).
// Below the top, where Go prints a machine address, a non-nil pointer prints
// #N under %v and %d and (*ast.X)(#N) under %#v: N numbers the distinct
// records in order of first appearance within one call, from 1, so shared
// records show as the same number. Nested pointers are never followed, so
// cyclic trees print in finite time.
//
// Errors: the message under %v and %s; %#v gives &errors.errorString{s:"..."}
// at any depth and %T *errors.errorString; a success is a nil error.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "base/error.h"
#include "golang/fmt/record.h"
#include "golang/fmt/value.h"

namespace golang::fmt {

std::string SprintfValues(std::string_view format, std::span<const Value> args);

template <class... Args>
std::string Sprintf(std::string_view format, const Args&... args) {
  const std::array<Value, sizeof...(Args)> values{ToValue(args)...};
  return SprintfValues(format, values);
}

// An error with the formatted message; an empty message is a success, as
// everywhere in base.
template <class... Args>
base::Error Errorf(std::string_view format, const Args&... args) {
  return base::Error(Sprintf(format, args...));
}

}  // namespace golang::fmt
