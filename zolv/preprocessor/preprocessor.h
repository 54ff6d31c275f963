// The preprocessed input of one translation.
//
// The translator never reads a C file itself. `NewFilePP` has clang
// preprocess all inputs in one run, keeping comments, and asks it for the
// include lists; the resulting `FilePP` holds
//   - the preprocessed text that the syntax-tree dump is made from
//     (`GetSource`), cut at clang's line markers into runs;
//   - the comments of the user's own files (`GetComments`);
//   - the include list with base headers (`GetIncludeFiles`, `IsUserSource`,
//     `GetBaseInclude`), see include_list.h;
//   - source lines by file and position (`GetSnippet`).
//
// A `FilePP` is an immutable value that is cheap to copy: copies share one
// storage. It may be read from several threads.
//
// File names are kept as raw bytes, the way clang's syntax-tree dump prints
// them; the escapes of clang's line markers ("\303\251", "\\", "\"") are
// undone when a marker is read and written again in `GetSource`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "zolv/preprocessor/include_list.h"

namespace zolv::preprocessor {

// One comment line of a user file. (An aggregate: the member named like the
// class forbids a constructor.)
struct Comment {
  std::string File;     // the file's name as the markers give it, unescaped
  int Line = 0;         // the source line on which the comment begins
  std::string Comment;  // one line of comment text, always beginning with "//"
};

// One line-marker run: a marker line of clang's output and the text lines
// after it up to the next marker.
struct entity {
  // The line number the marker gives to the first text line; 0 is stored as 1.
  int64_t positionInSource = 0;
  // The marker's file name, unescaped.
  std::string include;
  // The marker line after the name's closing quote: clang's flags with their
  // blanks (" 1 3 4"), or empty.
  std::string other;
  // The marker line, then the text lines: source lines positionInSource,
  // positionInSource + 1, ... They point into the preprocessed output, which
  // the owner of the runs keeps alive.
  std::vector<std::string_view> lines;
  // The input under which the run appears: 0 before the first file that the
  // union file enters, then 1, 2, ... ("<built-in>" is the first).
  int input = 0;
};

namespace detail {
struct Storage;
}

class FilePP {
 public:
  // An empty value: no text, no runs, no includes.
  FilePP();

  // The preprocessed text: every kept run as a marker line "# N \"NAME\""
  // followed by its text lines, joined with "\n", no line end at the end.
  const std::string& GetSource() const;
  // The comments of user files, in the order of the runs and of the text.
  const std::vector<Comment>& GetComments() const;
  // The full include list, in clang's "-M" order, repeats included.
  const std::vector<IncludeHeader>& GetIncludeFiles() const;

  // Whether `in` names the same file as a user-source entry of the include
  // list. Relative names are taken against the folder clang ran in.
  bool IsUserSource(std::string_view in) const;
  // The base header of the first include entry naming the same file as
  // `in`; `in` itself when there is none.
  std::string GetBaseInclude(std::string_view in) const;

  // The text of line `lineEnd` (or `line` when `lineEnd` is 0) of `file`,
  // cut to the columns [col, colEnd], which count bytes from 1 and include
  // both ends. col 0 with colEnd 0 is the whole line; colEnd 0 alone is the
  // rest of the line from col; an end past the line is the line's end. The
  // name is compared byte for byte with the runs' names. Fails with
  // "snippet is not found" or "empty snippet", wrapped with the request.
  base::Result<std::string> GetSnippet(std::string_view file, int line, int lineEnd, int col,
                                       int colEnd) const;

  // The kept runs, in the order of clang's output.
  const std::vector<entity>& Entities() const;

 private:
  friend class filePPBuilder;
  explicit FilePP(std::shared_ptr<const detail::Storage> data);
  std::shared_ptr<const detail::Storage> data_;
};

struct CompilerCommand {
  std::string compiler;
  std::vector<std::string> compilerFlag;
};

// The program and first arguments of every clang run, and of the dump run:
// ("clang", {"-O0"}), or ("clang++", {"-std=c++98"}) for C++.
CompilerCommand Compiler(bool isCPP);

// Preprocesses `inputFiles` and builds their include list. The inputs are
// replaced by their absolute paths in the caller's list. Every error is
// wrapped "preprocess error : "; the value built so far comes back beside it.
base::Result<FilePP> NewFilePP(std::vector<std::string>& inputFiles,
                               const std::vector<std::string>& clangFlags, bool cppCode);

// ---------------------------------------------------------------------------
// The steps of NewFilePP, each callable on its own.

// The preprocessing run: a temporary folder "zolv-union*" holding
// "unionFileName.c", one #include line per input (absolute path), and
// `compilerFlag`, "-E", "-C", `clangFlags`, "-D_GNU_SOURCE", the union file.
// Returns clang's standard output. The folder is gone when this returns.
base::Result<std::string> getPreprocessSources(const std::vector<std::string>& inputFiles,
                                               const std::vector<std::string>& clangFlags,
                                               bool cppCode);

// Cuts clang's -E output into runs. A marker is a whole line
// `# DIGITS "NAME"` with optional blank-and-digit flags, outside any block
// comment. The runs point into `output`.
base::Result<std::vector<entity>> cutRuns(std::string_view output);

// Reads one marker line into a run (positionInSource, include, other).
base::Result<entity> parseIncludePreprocessorLine(std::string_view line);

// Whether two runs are the same: name, position, flags and every line.
bool isSame(const entity& a, const entity& b);

// Builds the value from the texts of the four clang runs: the -E output, the
// parsed user and full lists, the hierarchy lines (empty when that run
// failed) and the folder clang ran in.
base::Result<FilePP> buildFilePP(std::string output, const std::vector<std::string>& userList,
                                 const std::vector<std::string>& fullList,
                                 const std::vector<std::string>& hierarchy, std::string workDir);

// A file name as clang writes it in a marker: "\\", "\"", "\t", "\n", and
// every other byte outside printable ASCII as a backslash and three octal
// digits.
std::string escapeMarkerName(std::string_view name);
// The reverse of escapeMarkerName.
std::string unescapeMarkerName(std::string_view name);

}  // namespace zolv::preprocessor
