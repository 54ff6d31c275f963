// The usage texts and flag listings of the command line, as the tests expect
// them, for a program named `program`.
#pragma once

#include <string>

namespace zolv::expected {

// The tabs line the descriptions up at column 16 with tab stops of eight: "  transpile" is 11 wide
// and needs one tab, "  ast" is 5 wide and needs two.
inline std::string GeneralUsage(const std::string& program) {
  return "Usage: " + program +
         " [<command>] [<flags>] file1.c ...\n\n"
         "Commands:\n"
         "  transpile\ttranspile an input C source file or files to Go\n"
         "  ast\t\tprint AST before translated Go code\n"
         "  debug\t\tadd debug information in C source\n"
         "  version\tprint version of zolv\n"
         "  unused\tshow and action for unused functions\n\n";
}

// Flags stand in byte order. A one-letter flag without a value keeps its description on its own
// line after a tab; the others put it on the next line after four spaces and a tab.
inline const std::string kAstList =
    "  -clang-flag value\n"
    "    \tPass arguments to clang. You may provide multiple -clang-flag items.\n"
    "  -cpp\n"
    "    \ttranspile CPP code\n"
    "  -h\tprint help information\n";
// Built from kAstList, which must stay defined above it to be initialised first. Wrapping works
// because -V sorts before all flags of that list and -p after them.
inline const std::string kDebugList =
    "  -V\tprint progress as comments\n" + kAstList +
    "  -p string\n"
    "    \tprefix of output C filename with addition debug information (default \"debug.\")\n";
inline const std::string kUnusedList = "  -h\tprint help information\n";
// Spelled out in full, since -cpuprofile falls between -cpp and -h and kAstList cannot be inserted
// whole.
inline const std::string kTranspileList =
    "  -V\tprint progress as comments\n"
    "  -clang-flag value\n"
    "    \tPass arguments to clang. You may provide multiple -clang-flag items.\n"
    "  -cpp\n"
    "    \ttranspile CPP code\n"
    "  -cpuprofile string\n"
    "    \twrite cpu profile to this file\n"
    "  -h\tprint help information\n"
    "  -o string\n"
    "    \toutput Go generated code to the specified file\n"
    "  -p string\n"
    "    \tset the name of the generated package (default \"main\")\n"
    "  -s\ttranspile with structs(types, unions...) from all source headers\n";

// The synopsis line is followed directly by the flag list, with no blank line between them.
inline std::string AstUsage(const std::string& program) {
  return "Usage: " + program + " ast [-cpp] [-clang-flag values] file.c\n" + kAstList;
}
inline std::string DebugUsage(const std::string& program) {
  return "Usage: " + program + " debug [-cpp] [-clang-flag values] file.c\n" + kDebugList;
}
inline std::string TranspileUsage(const std::string& program) {
  return "Usage: " + program +
         " transpile [-V] [-o file.go] [-cpp] [-p package] [-clang-flag values] [-cpuprofile cpu.out] "
         "file1.c ...\n" +
         kTranspileList;
}

}  // namespace zolv::expected
