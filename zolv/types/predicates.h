// Small questions about type texts: is this C type a pointer, an array, an
// integer, a floating-point type, signed; is this Go type predeclared; what
// does one step of indexing give, and how many elements does an array hold.
//
// None of these normalises its input: each looks at the text exactly as
// passed ("const int" is not an integer here), so the caller chooses whether
// to pass the normal form of CleanCType.
//
// Some follow typedefs through TypedefType of the Program. A walk keeps the
// names it has followed; a name met a second time (a cycle, which C input
// never makes) ends the walk with false.
//
// Argument orders differ between operations and are part of the interface:
// IsCArray, IsCPointer and IsPointer take (text, program or null), the
// integer, float and sign questions (program, text), GetAmountArraySize
// (text, program).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"
#include "golang/ast/ast.h"
#include "zolv/program/program.h"

namespace zolv::types {

// The C integer type texts. Character types, "short int", "long int" and
// the "signed" forms are not among them.
inline constexpr std::array<std::string_view, 14> cIntegerType = {
    "int",    "long long",    "long long int",      "long long unsigned int", "long unsigned int", "long",
    "short",  "unsigned int", "unsigned long long", "unsigned long",          "unsigned short",    "unsigned short int",
    "size_t", "ptrdiff_t",
};

// The C floating-point type texts.
inline constexpr std::array<std::string_view, 3> cFloatType = {"double", "float", "long double"};

// Go's predeclared type names.
inline constexpr std::array<std::string_view, 19> goBaseTypes = {
    "string", "bool",   "int8", "uint8", "byte",    "int16",   "uint16",  "int32",     "rune",       "uint32",
    "int64",  "uint64", "int",  "uint",  "uintptr", "float32", "float64", "complex64", "complex128",
};

// "]" anywhere in s; otherwise, with a program whose TypedefType has s, the
// answer for the typedef's base text; otherwise false. "" is false.
bool IsCArray(std::string_view s, const program::Program* p);
// The same with "*": true for "int (*)(int)" and "char *[3]".
bool IsCPointer(std::string_view s, const program::Program* p);
// IsCPointer or else IsCArray.
bool IsPointer(std::string_view s, const program::Program* p);

// cType is one of cIntegerType, directly or through its typedef chain.
// "_Bool" counts, through the typedef to "int" every Program starts with.
bool IsCInteger(program::Program& p, std::string_view cType);
// cType is one of cFloatType, directly or through its typedef chain.
bool IsCFloat(program::Program& p, std::string_view cType);
// True when cType does not contain "unsigned"; otherwise the answer for its
// typedef base, false without one. So a typedef is followed only when its
// own name holds "unsigned": "size_t", "char" and any record count as
// signed.
bool IsSigned(program::Program& p, std::string_view cType);

// The FILE pointer, which the output holds as a Go pointer (*noarch.File),
// not as a slice: "FILE *" or "struct _IO_FILE *", exactly as written.
bool IsFilePointer(std::string_view cType);

// The end of the typedef chain of a type text: TypedefType followed while
// the text has an entry; a chain that comes back to a name already followed
// stops there. A text without a typedef comes back as it is.
std::string TypedefChainEnd(const program::Program& p, std::string_view cType);

// s contains "unsigned " (the word and a blank).
bool IsCUnsignedType(std::string_view s);
// cType contains one of "[", "]" and "*".
bool IsDereferenceType(std::string_view cType);
// ctype is one of goBaseTypes.
bool IsGoBaseType(std::string_view ctype);
// Whether a Go type text, as ResolveType gives one, reads as a Go type
// expression ("[]int32", "*noarch.File", "func(int32)()", "* va_list"). The
// texts of C types Go has no form of ("_Complex float", "unsigned
// __int128", a vector type) do not; nor does "".
bool IsGoTypeText(std::string_view goType);

// n is a parenthesised basic literal whose text is "0", of any literal kind:
// (0) is, 0 and (0.0) are not.
bool IsNullExpr(const golang::ast::Expr* n);

// The C type of a binary operation: "bool" for ==, !=, >, >=, < and <=,
// otherwise leftType. p and rightType are not looked at.
std::string ResolveTypeForBinaryOperator(program::Program& p, std::string_view operation, std::string_view leftType,
                                         std::string_view rightType);

// The type that one step of indexing or dereferencing gives; the first of
// these patterns found anywhere in the text (leftmost match) decides:
//   1. ([\w\* ]+)\s*\[\d+\]((\[\d+\])+)  group 1 then group 2:
//      "int [2][3]" gives "int [3]";
//   2. ([\w\* ]+)\s*\[\d+\]              group 1 trimmed: "char * [3]" gives
//      "char *" ("int (*) [4]" matches only the blank before "[4]" and
//      gives "");
//   3. ([\w ]+)\s*(\*+)                  group 1 and one star less, trimmed:
//      "char **" gives "char *".
// Otherwise the error "error in GetDereferenceType : TEXT".
base::Result<std::string> GetDereferenceType(std::string_view cType);

// The element type and first dimension of an array text.
struct ArrayTypeAndSize {
  std::string text;
  int64_t size = -1;  // -1: not an array with a size
};
// Every "(" and ")" is removed first; then ([\w\* ]*)\[(\d+)\]((\[\d+\])*)
// is searched for. Found: group 1 and group 3 with blanks trimmed, and
// group 2 as a number ("int [2][3]" gives "int [3]" and 2, "int (*) [4]"
// gives "int *" and 4). Not found: the text without parentheses and -1
// ("int (*)(int)" gives "int *int"). A dimension beyond int64 panics
// "bad integer: ...".
ArrayTypeAndSize GetArrayTypeAndSize(std::string_view s);

// The number in the first "[N]" of an array type. Errors: "is not array:
// `TEXT`" when IsCArray says no, "cannot found size of array in type : TEXT"
// when no bracket holds a number, or strconv's own error for a number out of
// range (with the saturated value, as strconv.Atoi gives it).
base::Result<int64_t> GetAmountArraySize(std::string_view cType, program::Program& p);

}  // namespace zolv::types
