// Small text and value utilities of the translator: number parsing that
// panics, panic helpers, and predicates on names and C type texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/panic.h"

namespace zolv::util {

// Decimal text to a signed 64-bit number: an optional "+" or "-", then ASCII
// digits only, no blanks, within range. Anything else raises a text panic
// "bad integer: strconv.ParseInt: parsing \"0x5\": invalid syntax" (or
// "...: value out of range").
int64_t Atoi(std::string_view s);

// On an error, raises a text panic `message + ": " + err.Text()`.
void PanicOnError(const base::Error& err, std::string_view message);

// Raises a text panic with exactly `message` when `check` holds nothing: a
// null raw or smart pointer, an empty std::optional or std::function. Go
// lets an interface holding a typed nil pointer pass; C++ has no such
// value, so every null counts as absent here.
template <class T>
void PanicIfNil(const T& check, std::string_view message) {
  bool absent;
  if constexpr (requires { check.has_value(); }) {
    absent = !check.has_value();
  } else {
    static_assert(requires { check == nullptr; }, "PanicIfNil needs a pointer-like or optional value");
    absent = check == nullptr;
  }
  if (absent) throw base::Panic(std::string(message));
}

// The word with its first byte upper-cased when that is an ASCII lower-case
// letter; everything else, including non-ASCII bytes, stays as it is.
std::string Ucfirst(std::string_view word);

// Whether the text begins with an ASCII letter or "_".
bool IsAValidFunctionName(std::string_view s);

// An exported Go identifier made from a Go type text, for naming generated
// helpers: "[]byte" gives "ByteSlice", "[][]int32" "Int32SliceSlice",
// "[]*int" "IntSlice", anything with "interface{}" "Interface", "_Bool"
// "Bool", "func(int32) int32" "Func_int32__int32". Every byte that cannot
// appear in an identifier becomes "_", so "[]" alone gives "__".
std::string GetExportedName(std::string_view field);

// Whether a C type text is a function type: after removing every "(*)", a
// "(" is left. True for "int (*)(int)" and "int (int)", false for "int (*)".
bool IsFunction(std::string_view s);

// Whether `item` equals one of `items`.
bool InStrings(std::string_view item, const std::vector<std::string>& items);

// Whether the word is one of the 25 Go keywords or "_" or "init". Predeclared
// names such as nil, true, len and string are not keywords.
bool IsGoKeyword(std::string_view w);

// Whether the word names a package generated code may import: os, fmt, math,
// ioutil, unsafe, testing.
bool IsGoPackage(std::string_view w);

// Whether a C type text has "[" anywhere: "char *[3]" and "int (*)[3]" alike.
bool IsLastArray(std::string_view s);

// Go's strings.ReplaceAll for a non-empty `from`: every non-overlapping
// occurrence, left to right, replaced by `to`.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

// The text with every blank (" ") removed; other white space stays.
std::string WithoutBlanks(std::string_view s);

// The Go name of a C function: "_" becomes "__", which Go accepts as a
// function name; every other name stays.
std::string ConvertFunctionNameFromCtoGo(std::string_view name);

}  // namespace zolv::util
