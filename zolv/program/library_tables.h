// What the translator knows of the C library, as fixed data:
//   - builtInFunctionDefinitions: per header, the C declarations of library
//     functions and the Go function each call becomes;
//   - DefinitionType: C type names -> Go type texts;
//   - DefinitionVariable: C library variables and constants -> Go names.
// The Go snippets that stand in for some functions live in cstd.h; the
// predefined records are registered by NewProgram (initialization_structs.cpp).
//
// Qualified Go names in these tables carry full import paths: the support
// package's names begin with SupportPackagePath() and ".", the
// terminal-control and system-call packages' with the configured paths of
// zolv/version/settings.h. Consumers pass a value through
// Program::ImportType, which imports the package and gives the short form
// ("noarch.Stdout", "unix.TIOCGWINSZ").
//
// Everything here is built on first use and never changes afterwards.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zolv::program {

// The import path of the support package `noarch`: the module path followed
// by "/noarch".
const std::string& SupportPackagePath();

// The rows of one C header. A row is a C declaration, " -> " and a target:
//   - a qualified Go function ("math.Acos", "noarch.Fgetc", "math/rand.Seed",
//     or the system-call package's path followed by ".Exit");
//   - "_": the call is dropped;
//   - the mapping form "$0 = noarch.Fread(&1, $2, $3, $4)": a result mark,
//     " = ", a qualified Go function and a list of argument marks ("$" or "&"
//     and one digit, the number of a C argument counted from 1).
// Rows are stored exactly as written, blanks included: the signature parser
// reads the name from them. "noarch." prefixes are completed when loaded.
struct HeaderRows {
  std::string header;
  std::vector<std::string> rows;
};

// The 15 headers with their 177 rows, in table order. "math.h" repeats three
// rows, and "stdlib.h" holds two rows for free, the later ("_") winning.
const std::vector<HeaderRows>& builtInFunctionDefinitions();

// The headers in the order they are loaded and searched: table order with
// "stdlib.h" moved last, so that its exit row wins over the one of
// "unistd.h" whenever the input includes both. (The system-call package's
// Exit would skip the deferred atexit handlers, and it takes a Go int.)
const std::vector<const HeaderRows*>& headersInLoadOrder();

// C type text -> Go type text, 51 entries. Five keys are support-package
// type names themselves, mapped to the Go type they stand for, so that a
// type already translated can be taken further (sizes, conversions). "void"
// maps to the empty text.
const std::map<std::string, std::string>& DefinitionType();

// C library variable or constant -> qualified Go name, 32 entries: the
// standard streams, the character-class bits, terminal-control constants and
// TIOCGWINSZ.
const std::map<std::string, std::string>& DefinitionVariable();

}  // namespace zolv::program
