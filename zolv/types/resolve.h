// C type texts to Go type texts.
//
// Types travel through the translator as texts:
//   - a C type text is what clang's dump prints ("unsigned long long",
//     "const char *", "int (*)(int)", "char *[3]"), or the same form built
//     by the translation; its normal form is what util::CleanCType makes of
//     it;
//   - a Go type text is Go syntax ("int32", "[]byte", "*noarch.File",
//     "interface{}", "func(int32 , []byte)(int32)"), turned into a node only
//     at the last step, by util::typeToExpr.
// Every C pointer level and array dimension becomes one "[]": the
// translation models pointers and arrays as slices. The one exception is a
// pointer to the support package's file type, "*noarch.File".
//
// Answers depend on the Program's registries at the time of the call
// (TypedefType, EnumTypedefName, the declared types, the records), so one
// text may resolve differently before and after its declaration is
// translated. The only change made to the Program is the import list, through
// ImportType.
//
// Which texts are normalised:
//   ResolveType         the ":" test on the text as passed, then CleanCType
//   GetBaseType         trimmed, then CleanCType
//   SeparateFunction    the text goes to ParseFunction unchanged; only the
//                       prefix it gives back is cleaned
//   IsTypedefFunction   the text as passed, then GetBaseType of it
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "zolv/program/program.h"

namespace zolv::types {

// The C type text the translation gives to a null pointer constant; CastExpr
// turns a value of this type into nil.
inline constexpr std::string_view NullPointer = "NullPointerType *";
// The C type text of an expression cast to void.
inline constexpr std::string_view ToVoid = "ToVoid";

// The Go type text of a C type text. The first rule that applies decides:
//    1. ":" in the text as passed (an unnamed record clang describes by its
//       location; pass it through GenerateCorrectType first): "interface{}"
//       and "probably an incorrect type translation 0";
//    2. empty after CleanCType: "interface{}" and "... translation 1";
//    3. "struct __locale_data", then "__locale_data", become "int" (and the
//       rules go on);
//    4. "__locale_struct" anywhere: "int";
//    5. "__sFILEX" becomes "int" (and the rules go on);
//    6. "va_list" anywhere: "* va_list";
//    7. a DefinitionType entry: ImportType of its value ("FILE" gives
//       "noarch.File" and imports the support package);
//    8. the text less its last two bytes names a typedef of a function type:
//       that name ("fn_t *" gives "fn_t");
//    9. a typedef name: itself; one the output declares no alias of
//       (Program::TypedefsWithoutAlias) the Go name of its "zolv_" twin
//       record, else the type it stands for, resolved;
//   10. a function type: resolveFunction;
//   11. ends with "]": "[]" and the element before the last "[" ("cannot
//       found [ in type : %v" without one, "cannot []: %v" when the element
//       fails; the result is then "");
//   12. "(*)" becomes "*" and the text is resolved again;
//   13. an enum typedef: the type of "int";
//   14. a declared type (Program::IsTypeAlreadyDefined): the name without
//       "struct ", then "union ", then "class ", through ImportType;
//   15. ends with "*": the target's type after "*" when it holds
//       "noarch.File", else after "[]"; a failing target gives the same text
//       with "cannot resolve star `*` for %v : %v";
//   16. "struct ", "class " or "union " in front, or a known record: the
//       Go name of its "zolv_" twin when the C library has one ("struct tm"
//       gives "noarch.Tm"), else the name without its keyword;
//   17. "enum " in front: the rest;
//   18. "anonymous union" anywhere: "interface{}" and "... translation 3";
//   19. otherwise the normalised text with "I couldn't find an appropriate
//       Go type for the C type '%s'.".
// The result is always trimmed and usable beside an error, except for the
// empty results of rules 11 and 10. Every error is wrapped
// "cannot resolve type '%s' : %v" with the text as passed, once per level of
// the recursion of rules 11, 12, 13 and 15.
base::Result<std::string> ResolveType(program::Program& p, std::string_view cType);

// The Go type of a C array type with every dimension a Go array, as a
// record field holds it (an inner slice would be nil in a zero record):
// "int[2][3]" gives "[2][3]int32", "char[4]" "[4]byte". The element's
// ResolveType error is returned beside the text. A type that is no array
// with a size gives ResolveType's answer.
base::Result<std::string> GoArrayType(program::Program& p, std::string_view cType);

// A function type's Go text: the prefix with every "*" written "[]", then
// "func(" ARGS ")(" RESULTS ")", each list joined by " , "; "void" gives an
// empty entry, so "int (void)" is "func()(int32)". A failure gives "" and
// "resolveFunction error for `%s` : %v".
base::Result<std::string> resolveFunction(program::Program& p, std::string_view cType);

// A function type taken apart into Go types. After a failure the lists are
// incomplete; only the error counts.
struct SeparatedFunction {
  std::string prefix;
  std::vector<std::string> args;     // one entry per non-empty argument text
  std::vector<std::string> results;  // one entry per result text, empty ones included
  base::Error err;
};
// ParseFunction, then ResolveType of each argument and result. Errors: the
// signature parser's, "error in field %s. err = %v" and "error in return
// field %s. err = %v" (the text the failed resolution gave, and its error),
// each wrapped "cannot separate function '%s' : %v".
SeparatedFunction SeparateFunction(program::Program& p, std::string_view cType);

// The type without its pointer and array parts, in normal form:
// "const struct s **" gives "struct s", "char *[3]" "char", and a "(*)"
// becomes "*", so "int (*)(int)" gives "int *(int)".
std::string GetBaseType(std::string_view s);

// Whether the typedef of s, or else of GetBaseType(s), stands for a function
// type.
bool IsTypedefFunction(program::Program& p, std::string_view s);

}  // namespace zolv::types
