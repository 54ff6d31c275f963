// Include lists and base headers, asked of clang.
//
// Three clang runs on the input files themselves tell which files are the
// user's and which headers were included:
//   "-MM"        the user list: the inputs and the headers outside system folders;
//   "-M"         the full list: every file, in the order clang read them;
//   "-MM" "-H"   the include hierarchy, one dot per level of depth.
// The full list becomes the `IncludeHeader` entries of a `FilePP`; the
// hierarchy gives every header that is not the user's its base header: the
// outermost header through which user code reached it.
//
// File names are compared as paths, never as texts: clang calls one header
// "types.h" in the dependency lists and "./types.h" in the hierarchy, and a
// system header such as ".../bits/types.h" must never match a user's
// "types.h". See `pathKey`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace zolv::preprocessor {

// One file of the full include list.
struct IncludeHeader {
  // The path as clang's dependency list gives it.
  std::string HeaderName;
  // The outermost header through which user code reached this file without
  // passing another user file; the file itself for user files and for files
  // the hierarchy does not place.
  std::string BaseHeaderName;
  // Whether the user list ("-MM") holds the same file.
  bool IsUserSource = false;
};

// The key under which a file name is compared: the cleaned absolute path, a
// relative name taken against `workDir` (the folder clang ran in). No symlink
// is followed.
std::string pathKey(std::string_view workDir, std::string_view name);

// One clang run for an include list. First every entry of `inputFiles` is
// replaced by its absolute path, in the caller's list, also when the run then
// fails. The arguments are the compiler's first ones, `flag`, "-c", the inputs
// and `clangFlags`. The result is standard output for the dependency lists
// ("-MM", "-M"); with "-H" in `flag` it is standard error, where clang writes
// the hierarchy. Driver warnings go to standard error and never touch a
// dependency list.
base::Result<std::string> getIncludeList(std::vector<std::string>& inputFiles,
                                         const std::vector<std::string>& clangFlags,
                                         const std::vector<std::string>& flag, bool cppCode);

// The user list: "-MM", parsed.
base::Result<std::vector<std::string>> GetIncludeListWithUserSource(
    std::vector<std::string>& inputFiles, const std::vector<std::string>& clangFlags, bool cppCode);
// The full list: "-M", parsed.
base::Result<std::vector<std::string>> GetIncludeFullList(
    std::vector<std::string>& inputFiles, const std::vector<std::string>& clangFlags, bool cppCode);
// The hierarchy: "-MM" "-H", cut into lines, not parsed.
base::Result<std::vector<std::string>> GetIeraphyIncludeList(
    std::vector<std::string>& inputFiles, const std::vector<std::string>& clangFlags, bool cppCode);

// Reads make-style dependency lists ("main.o: /p/main.c /p/h.h \" and
// indented continuation lines), one block per line holding ":". Make escapes
// are undone: "\ " is a blank, "\#" is "#", "$$" is "$". On a failing block
// the names found so far come back beside the error.
base::Result<std::vector<std::string>> parseIncludeList(std::string_view text);

// One entry per name of the full list, in its order and with its repeats;
// `IsUserSource` when the user list holds the same path. `BaseHeaderName`
// stays empty.
std::vector<IncludeHeader> generateIncludeList(const std::vector<std::string>& userList,
                                               const std::vector<std::string>& fullList,
                                               std::string_view workDir);

// The base-header walk over the hierarchy lines. Expects every
// `BaseHeaderName` to equal its `HeaderName`; sets it, for each entry that is
// not a user source, to the outermost header above it that user code included
// directly (the walk up stops at a user file).
void walkBaseHeaders(std::vector<IncludeHeader>& includes,
                     const std::vector<std::string>& hierarchy, std::string_view workDir);

// Go's %v of a list of texts: "[a b]".
std::string formatList(const std::vector<std::string>& items);

}  // namespace zolv::preprocessor
