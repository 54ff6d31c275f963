// C type texts as clang prints them ("const char *", "int (*)(int)",
// "struct (unnamed struct at a.c:3:5)"): bringing them to one form, naming
// unnamed records, and taking function signatures apart.
//
// All three are pure text functions over bytes; only GenerateCorrectType
// reads the environment (GOPATH, at every call).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace zolv::util {

// The normal form of a C type text:
// - the qualifiers const, volatile, __restrict, restrict and _Nullable are
//   removed where a blank, a "*" or an end of the text stands on both
//   sides ("const char *const *" gives "char **"); one right after "(" or
//   "," stays ("int (const char *)" keeps it);
// - every "*" has a blank before it, "* *" is joined to "**" and "( *)"
//   written "(*)";
// - a blank stands before each "[" and none between "]" and "[" ("int[3]"
//   gives "int [3]", "char *[3]" gives "char * [3]");
// - tabs and line ends are removed, blank runs shortened, the ends trimmed.
// The steps repeat until a pass leaves the text as it was (or, as a guard,
// for at most kCleanCTypePassLimit passes, returning the last text).
// Some texts keep two blanks: "int  *" comes back unchanged.
std::string CleanCType(std::string_view s);

inline constexpr int kCleanCTypePassLimit = 64;

// CleanCType, also telling how many passes it ran (1 when the first pass
// already left the text unchanged). For tests of the pass guard.
struct CleanCTypeTrace {
  std::string text;
  int passes = 0;
};
CleanCTypeTrace CleanCTypeTraced(std::string_view s);

// CleanCType for a text that may describe an unnamed record. Each such
// description - "(unnamed" or "(anonymous", an optional kind word (struct,
// union, enum, class), " at FILE:LINE:COLUMN)", with any "name::"
// qualifiers right before it - becomes the Go-friendly name
//   "_" + kind + "_at_" + FILE + "_" + LINE + "_" + COLUMN
// in which every byte outside [A-Za-z0-9_] is written "_" and runs of "_"
// are one. The kind is the word inside the description, else the tag
// keyword standing before it ("union O::(anonymous at a.c:2:34)" gives
// "union _union_at_a_c_2_34"), else empty. A non-empty GOPATH value in FILE
// is written "GOPATH". Any ":" left becomes "D", then the text is cleaned.
//
// Sugared and canonical forms give one name:
//   struct (unnamed struct at a.c:5:3)  and  struct O::(unnamed at a.c:5:3)
// both give "struct _struct_at_a_c_5_3".
//
// A text without any description comes back cleaned when it has no
// "anonymous", and unchanged when it has ("struct anonymous_t"). Applying
// the function twice gives the same as once.
std::string GenerateCorrectType(std::string_view name);

// A C function type or signature taken apart. `r` holds one entry on
// success; for a function returning a function pointer the declarator's
// name lands in `prefix`.
struct ParsedFunction {
  std::string prefix;
  std::string funcname;
  std::vector<std::string> f;  // argument types, trimmed: "()" gives one "", "(void)" gives "void"
  std::vector<std::string> r;  // the return type
  base::Error err;
};

// Takes apart a C function type or signature after removing every
// "__attribute__((noreturn))":
//   "int (int, float)"             f = int, float; r = int
//   "char* strcpy(const char*, char*)"  funcname strcpy; r = char*
//   "void *memcpy(void *, const void *, size_t)"  funcname *memcpy; r = void
//   "int (*x)(int)"                prefix x; f = int; r = int
//   "void (*signal(int sig, void (*func)(int)))(int)"
//                                  prefix signal; f = int;
//                                  r = void (int sig, void (*func)(int))
//   "int foo_(int)"                no name (an "_" before "(" ends no name);
//                                  r = int foo_
// A name counts only when an ASCII letter or digit stands right before the
// argument list. Errors, each wrapped "cannot parse function '%s' : %v":
// "is not function : %s", "function type |%s| haven't last symbol ')'",
// "don't found '(' in type : %s", "cannot found '(' in block" and
// "undefined situation". With an error the other results hold what was
// found so far, untrimmed.
ParsedFunction ParseFunction(std::string_view s);

}  // namespace zolv::util
