// Sizes of C types in bytes: the value of every `sizeof` in the output, the
// size of a union's memory and the element sizes of pointer arithmetic.
//
// These are the sizes of the C model on a 64-bit target, not of the Go
// values that represent them. "long" is 8 here while its Go type is int32,
// a pointer is 8 while its Go type is a slice (24 bytes) or interface{} (16),
// and records follow the simple layout below rather than Go's alignment.
// The C sizes are what the C program's own arithmetic expects; code that
// measures Go memory (a union's buffer, byte distances between slice
// elements) must ask Go for unsafe.Sizeof of the Go type instead.
//
// The rules, first that applies, on the text after CleanCType and after
// removing the words "unsigned " and "signed " where they begin the text or
// follow a blank:
//    1. "FILE *", "FILE", "struct _IO_FILE *": 8;
//    2. "enum " in front: 4 (the size of "int");
//    3. a typedef: the size of its base (the panics of
//       Program::GetBaseTypeOfTypedef pass through);
//    4. an enum typedef: 4;
//    5. after GenerateCorrectType, a record of Structs under the text, under
//       "struct " and the text, or under the text without "struct ": the
//       record layout, or the union layout for a record of union kind;
//    6. after GenerateCorrectType again, a record of Unions under the text or
//       "union " and the text: the union layout;
//    7. any "(" (functions, and pointers to functions or arrays): 1;
//    8. ends with "*": 8;
//    9. the C table: char, void, bool 1; short 2; int, float, long int 4;
//       long, double, long long, long long int 8; long double 16;
//   10. a DefinitionType entry that names another type: that type's size;
//   11. the Go table: int8, uint8, byte 1; int16, uint16 2; int32, uint32,
//       rune, float32 4; int, uint, int64, uint64, float64, uintptr,
//       complex64 8; complex128 16;
//   12. ResolveType succeeds with a name of the Go table: that size (this
//       may add imports);
//   13. an array with a size n >= 1: n times the element's size ("error in
//       sizeof baseSize for `%v`" when the element fails);
//   14. otherwise 0, without an error.
// Record layout: the fields by place (FieldNames), leaving out the members
// of anonymous records (IndirectFieldPlaces), which share the implicit
// field's storage. A pointer or array field, and a nested record, starts at
// a multiple of 8; other fields are packed; the total is rounded up to a
// multiple of 8. Union layout: the largest field, rounded up to 8.
// Nothing is cached.
//
// A guard stack holds the texts being sized on this thread. A text already
// on it fails with "sizeof stack loop : [A B]"; every call pops its own
// entry on every way out, panics included.
//
// Every error gives 0 and is wrapped "cannot determine sizeof : |%s|. err =
// %v", with the text as normalised so far (the text as passed for the guard's
// failure), once per level.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "zolv/program/program.h"

namespace zolv::types {

base::Result<int64_t> SizeOf(program::Program& p, std::string_view cType);

// The guard stack of this thread, innermost last; empty between top-level
// calls. For tests.
const std::vector<std::string>& SizeofStack();

}  // namespace zolv::types
