// The Go runtime of C's variadic arguments, appended to an output file that
// uses them. A variadic C function becomes a Go function with a final
// `...interface{}` parameter; its body walks the arguments through these
// names:
//
//   c := create_va_list(args)   // *va_list over the arguments
//   va_start(c, last)           // back to the first argument
//   x := va_arg(c)              // the next argument; a Go int comes back as int32
//   va_copy(d, c)               // d goes on from where c stands
//   va_end(c)                   // nothing to release
#pragma once

#include <string_view>

namespace zolv::transpiler {

inline constexpr std::string_view kVaList = "va_list";
inline constexpr std::string_view kCreateVaList = "create_va_list";
inline constexpr std::string_view kVaStart = "va_start";
inline constexpr std::string_view kVaEnd = "va_end";
inline constexpr std::string_view kVaArg = "va_arg";
inline constexpr std::string_view kVaCopy = "va_copy";

// The declarations of the names above as Go source, beginning and ending
// with two line ends. gofmt -s leaves it as it is.
inline constexpr std::string_view kVaListRuntime = R"(

// va_list is ZOLV implementation of va_list from "stdarg.h"
type va_list struct {
	position int
	Slice    []interface{}
}

func create_va_list(list []interface{}) *va_list {
	return &va_list{
		position: 0,
		Slice:    list,
	}
}

func va_start(v *va_list, count interface{}) {
	v.position = 0
}

func va_end(v *va_list) {
	// do nothing
}

func va_copy(dst, src *va_list) {
	*dst = *src
}

func va_arg(v *va_list) interface{} {
	defer func() {
		v.position++
	}()
	switch value := v.Slice[v.position].(type) {
	case int:
		return int32(value)
	default:
		return value
	}
}

)";

}  // namespace zolv::transpiler
