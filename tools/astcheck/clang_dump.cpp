/*
 * Runs clang as a child process to turn a C file into the text of its syntax tree. The two dump
 * functions differ in who preprocesses: DumpCFile has clang do it through a small including file,
 * DumpThroughFilePP uses zolv's own preprocessor and also times the dump. Both write the
 * preprocessed text to a temporary pp.c and dump that with the same flags. Errors travel in the
 * returned struct, and each step stops the work at its first error.
 */
#include "tools/astcheck/clang_dump.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "base/file.h"
#include "base/path.h"
#include "base/process.h"
#include "base/tempdir.h"

namespace astcheck {

namespace {

// -fsyntax-only stops clang before code generation, and the color flag keeps escape sequences out
// of text that is parsed later.
const std::vector<std::string> kDumpFlags = {"-O0", "-Xclang", "-ast-dump", "-fsyntax-only",
                                             "-fno-color-diagnostics"};

base::Result<std::string> RunClang(std::vector<std::string> args) {
  args.insert(args.begin(), "clang");
  base::ProcessResult run = base::Run(args, base::StderrMode::Capture);
  // An error counts only when nothing was written to standard output, because clang still dumps a
  // tree for source that has errors. Callers can therefore get a dump with no error although clang
  // complained.
  if (run.err && run.stdout_text.empty()) {
    std::string text = "clang failed: " + run.err.Text();
    if (!run.stderr_text.empty()) text += "\n" + run.stderr_text;
    return {"", base::Error(text)};
  }
  return {std::move(run.stdout_text), base::Error()};
}

}  // namespace

// Works line by line and ends each with a line feed, so a last line without one gains it. No line
// is dropped or joined, which keeps line numbers the same as in the input.
std::string StripLineMarkerFlags(std::string_view preprocessed) {
  std::string out;
  out.reserve(preprocessed.size());
  while (!preprocessed.empty()) {
    size_t end = preprocessed.find('\n');
    std::string_view line = preprocessed.substr(0, end);
    preprocessed.remove_prefix(end == std::string_view::npos ? preprocessed.size() : end + 1);
    // "# N "FILE" FLAGS": keep everything up to the closing quote.
    if (line.size() > 2 && line[0] == '#' && line[1] == ' ' && line[2] >= '0' && line[2] <= '9') {
      size_t open = line.find('"');
      if (open != std::string_view::npos) {
        // A backslash skips the character after it, so an escaped quote inside the file name does
        // not end it. If no closing quote is found, close reaches or passes the end and the line
        // stays whole.
        size_t close = open + 1;
        while (close < line.size() && line[close] != '"') close += line[close] == '\\' ? 2 : 1;
        if (close < line.size()) line = line.substr(0, close + 1);
      }
    }
    out += line;
    out += '\n';
  }
  return out;
}

Dump DumpCFile(const std::string& path, bool direct) {
  Dump dump;
  auto [absolute, abs_err] = base::Abs(path);
  if (abs_err) {
    dump.err = abs_err;
    return dump;
  }
  if (!base::FileExists(absolute)) {
    // The message names the path as the caller gave it, not the absolute form.
    dump.err = base::Error("open " + path + ": no such file or directory");
    return dump;
  }
  if (direct) {
    std::vector<std::string> args = kDumpFlags;
    args.push_back(absolute);
    auto [text, err] = RunClang(args);
    dump.text = std::move(text);
    dump.err = err;
    return dump;
  }
  auto [union_dir, union_err] = base::TempDir::Make("zolv-union");
  if (union_err) {
    dump.err = union_err;
    return dump;
  }
  // The including file lies in a temporary folder, so a relative path in it would not resolve to
  // the caller's file.
  const std::string union_file = union_dir.Path() + "/unionFileName.c";
  if (base::Error err = base::WriteFile(union_file, "#include \"" + absolute + "\"\n")) {
    dump.err = err;
    return dump;
  }
  // -C keeps comments in the preprocessed text, and _GNU_SOURCE makes the system headers declare
  // their GNU extensions.
  auto [preprocessed, pp_err] = RunClang({"-O0", "-E", "-C", "-D_GNU_SOURCE", union_file});
  if (pp_err) {
    dump.err = pp_err;
    return dump;
  }
  dump.preprocessed = StripLineMarkerFlags(preprocessed);
  auto [pp_dir, pp_dir_err] = base::TempDir::Make("zolv-pp");
  if (pp_dir_err) {
    dump.err = pp_dir_err;
    return dump;
  }
  const std::string pp_file = pp_dir.Path() + "/pp.c";
  if (base::Error err = base::WriteFile(pp_file, dump.preprocessed)) {
    dump.err = err;
    return dump;
  }
  std::vector<std::string> args = kDumpFlags;
  args.push_back(pp_file);
  auto [text, err] = RunClang(args);
  dump.text = std::move(text);
  dump.err = err;
  return dump;
}

FilePPDump DumpThroughFilePP(const std::string& path, int runs) {
  FilePPDump dump;
  if (!base::FileExists(path)) {
    dump.err = base::Error("open " + path + ": no such file or directory");
    return dump;
  }
  std::vector<std::string> inputs = {path};
  auto [filePP, pp_err] = zolv::preprocessor::NewFilePP(inputs, {}, false);
  if (pp_err) {
    dump.err = pp_err;
    return dump;
  }
  dump.filePP = std::move(filePP);
  auto [pp_dir, pp_dir_err] = base::TempDir::Make("zolv-pp");
  if (pp_dir_err) {
    dump.err = pp_dir_err;
    return dump;
  }
  const std::string pp_file = pp_dir.Path() + "/pp.c";
  if (base::Error err = base::WriteFile(pp_file, dump.filePP.GetSource())) {
    dump.err = err;
    return dump;
  }
  std::vector<std::string> args = kDumpFlags;
  args.push_back(pp_file);
  // A count of zero or less still gives one run, so a result without an error always comes from a
  // real dump.
  for (int run = 0; run < std::max(runs, 1); ++run) {
    auto start = std::chrono::steady_clock::now();
    auto [text, err] = RunClang(args);
    // Recorded before the error check, so a failed run has its time in the list too.
    dump.clang_seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (err) {
      dump.err = err;
      return dump;
    }
    dump.text = std::move(text);
  }
  return dump;
}

base::Result<std::string> ClangVersion() {
  base::ProcessResult run = base::Run({"clang", "--version"}, base::StderrMode::Capture);
  // Stricter than RunClang: an error fails here even if there was output.
  if (run.err) return {"", base::Error("clang --version: " + run.err.Text())};
  std::string_view text = run.stdout_text;
  // Without a line feed, find gives npos and the whole text is returned.
  return {std::string(text.substr(0, text.find('\n'))), base::Error()};
}

}  // namespace astcheck
