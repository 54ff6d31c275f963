// gocheck: a developer tool for the Go parser.
//
//   gocheck parse FILE...           "ok" or the parse error, one line per file;
//                                   exit status 1 when any file failed
//   gocheck dump [-digest] FILE...  the debugging dump of each file, or one line
//                                   "DIGEST FILE" with the dump's 64-bit FNV-1a
//                                   digest in hexadecimal
//   gocheck bench DIR               reads every .go file under DIR outside
//                                   testdata folders, then parses them all with
//                                   comments and prints the figures
//   gocheck print [-gofmt|-fprint] [-comments] [-digest] [-positions] FILE...
//                                   each file printed by golang/printer:
//                                   parsed (with comments only with
//                                   -comments), its comment list dropped so
//                                   that comments print as node comments,
//                                   every position set to none, printed with
//                                   the gofmt preset (default) or the Fprint
//                                   preset; -digest writes "DIGEST FILE"
//                                   lines (FNV-1a of the text) instead;
//                                   -positions keeps positions and the
//                                   comment list
//   gocheck bench -print DIR        reads the files as bench does, then
//                                   parses each, drops its positions and
//                                   prints it with both presets
//
// Files are parsed with comments. tests/gooracle answers the same questions
// with Go's own parser.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "golang/ast/ast.h"
#include "golang/parser/parser.h"
#include "golang/printer/printer.h"
#include "golang/token/token.h"

namespace {

using golang::parser::ParseComments;
using golang::parser::ParseFile;

int Usage() {
  std::cerr << "usage: gocheck parse FILE... | dump [-digest] FILE... | bench DIR\n"
               "       gocheck print [-gofmt|-fprint] [-comments] [-digest] [-positions] FILE...\n"
               "       gocheck bench -print DIR\n";
  return 2;
}

int Parse(const std::vector<std::string>& files) {
  int status = 0;
  for (const std::string& name : files) {
    golang::token::FileSet fset;
    golang::ast::Arena arena;
    auto r = ParseFile(fset, arena, name, std::nullopt, ParseComments);
    if (r.err) {
      status = 1;
      std::cout << r.err.Text() << '\n';
    } else {
      std::cout << "ok\n";
    }
  }
  return status;
}

int Dump(std::vector<std::string> files) {
  const bool digest = !files.empty() && files.front() == "-digest";
  if (digest) files.erase(files.begin());
  int status = 0;
  for (const std::string& name : files) {
    golang::token::FileSet fset;
    golang::ast::Arena arena;
    auto r = ParseFile(fset, arena, name, std::nullopt, ParseComments);
    if (r.err) {
      status = 1;
      std::cout << r.err.Text() << '\n';
    } else if (digest) {
      char hex[17];
      std::snprintf(hex, sizeof hex, "%016" PRIx64, golang::ast::DebugDumpDigest(fset, r.file));
      std::cout << hex << ' ' << name << '\n';
    } else {
      golang::ast::DebugDump(std::cout, fset, r.file);
    }
  }
  return status;
}

int Bench(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = fs::canonical(dir, ec);  // Debian's Go src is a symbolic link
  if (ec) {
    std::cerr << "gocheck: " << dir << ": " << ec.message() << '\n';
    return 1;
  }
  struct Source {
    std::string name;
    std::string text;
  };
  std::vector<Source> sources;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_directory() && it->path().filename() == "testdata") {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || it->path().extension() != ".go") continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    sources.push_back({it->path().string(), text.str()});
  }
  std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.name < b.name; });
  uint64_t bytes = 0;
  for (const Source& s : sources) bytes += s.text.size();

  int failed = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const Source& s : sources) {
    golang::token::FileSet fset;
    golang::ast::Arena arena;
    auto r = ParseFile(fset, arena, s.name, s.text, ParseComments);
    if (r.err) ++failed;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("files %zu\nbytes %" PRIu64 "\nseconds %.3f\nfiles/s %.0f\nMB/s %.1f\n", sources.size(), bytes, seconds,
              static_cast<double>(sources.size()) / seconds, static_cast<double>(bytes) / 1e6 / seconds);
  if (failed != 0) std::printf("failed %d\n", failed);
  return failed != 0 ? 1 : 0;
}

// ---- print ----------------------------------------------------------------

uint64_t Fnv1a(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

struct PrintOptions {
  bool gofmt = true;
  bool comments = false;
  bool positions = false;
};

// Parses and prints one file as the oracle's print mode does: the text, or
// the parse or print error.
base::Result<std::string> PrintOne(const std::string& name, std::optional<std::string_view> source,
                                   const PrintOptions& opt) {
  golang::token::FileSet fset;
  golang::ast::Arena arena;
  const unsigned mode = opt.comments || opt.positions ? static_cast<unsigned>(ParseComments) : 0u;
  auto r = ParseFile(fset, arena, name, source, mode);
  if (r.err) return {std::string(), r.err};
  if (!opt.positions) {
    r.file->Comments.clear();
    golang::ast::ZeroPositions(r.file);
  }
  const auto config = opt.gofmt ? golang::printer::Config::Gofmt() : golang::printer::Config::Fprint();
  return golang::printer::Print(config, &fset, r.file);
}

int PrintFiles(std::vector<std::string> args) {
  PrintOptions opt;
  bool digest = false;
  while (!args.empty() && !args.front().empty() && args.front()[0] == '-') {
    const std::string flag = args.front();
    if (flag == "-gofmt") {
      opt.gofmt = true;
    } else if (flag == "-fprint") {
      opt.gofmt = false;
    } else if (flag == "-comments") {
      opt.comments = true;
    } else if (flag == "-digest") {
      digest = true;
    } else if (flag == "-positions") {
      opt.positions = true;
    } else {
      std::cerr << "gocheck print: unknown flag " << flag << '\n';
      return 2;
    }
    args.erase(args.begin());
  }
  if (args.empty()) return Usage();
  int status = 0;
  for (const std::string& name : args) {
    auto [text, err] = PrintOne(name, std::nullopt, opt);
    if (err) {
      std::cerr << err.Text() << '\n';
      status = 1;
      continue;
    }
    if (digest) {
      char hex[17];
      std::snprintf(hex, sizeof hex, "%016" PRIx64, Fnv1a(text));
      std::cout << hex << ' ' << name << '\n' << std::flush;  // whole lines when run in parallel
    } else {
      std::cout << text;
    }
  }
  return status;
}

int BenchPrint(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = fs::canonical(dir, ec);
  if (ec) {
    std::cerr << "gocheck: " << dir << ": " << ec.message() << '\n';
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> sources;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_directory() && it->path().filename() == "testdata") {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || it->path().extension() != ".go") continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    sources.emplace_back(it->path().string(), text.str());
  }
  std::sort(sources.begin(), sources.end());
  uint64_t bytes = 0;
  for (const auto& s : sources) bytes += s.second.size();

  using Clock = std::chrono::steady_clock;
  Clock::duration parsing{}, printing{};
  uint64_t printed = 0;
  int failed = 0;
  const auto gofmt = golang::printer::Config::Gofmt();
  const auto fprint = golang::printer::Config::Fprint();
  for (const auto& [name, text] : sources) {
    golang::token::FileSet fset;
    golang::ast::Arena arena;
    const auto t0 = Clock::now();
    auto r = ParseFile(fset, arena, name, text, ParseComments);
    const auto t1 = Clock::now();
    parsing += t1 - t0;
    if (r.err) {
      ++failed;
      continue;
    }
    r.file->Comments.clear();
    golang::ast::ZeroPositions(r.file);
    const auto t2 = Clock::now();
    auto a = golang::printer::Print(gofmt, &fset, r.file);
    auto b = golang::printer::Print(fprint, &fset, r.file);
    printing += Clock::now() - t2;
    if (a.err || b.err) ++failed;
    printed += a.value.size() + b.value.size();
  }
  const double parse_s = std::chrono::duration<double>(parsing).count();
  const double print_s = std::chrono::duration<double>(printing).count();
  const double n = static_cast<double>(sources.size());
  const double mb = static_cast<double>(bytes) / 1e6;
  std::printf("files %zu\nbytes %" PRIu64 "\n", sources.size(), bytes);
  std::printf("parse: %.3f s, %.0f files/s, %.1f MB/s\n", parse_s, n / parse_s, mb / parse_s);
  std::printf("print (both presets): %.3f s, %.0f files/s, %.1f MB/s of source\n", print_s, n / print_s,
              mb / print_s);
  std::printf("parse and print: %.3f s\n", parse_s + print_s);
  std::printf("printed bytes %" PRIu64 "\n", printed);
  if (failed != 0) std::printf("failed %d\n", failed);
  return failed != 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "parse") return Parse(args);
  if (command == "dump") return Dump(args);
  if (command == "bench" && args.size() == 1) return Bench(args.front());
  if (command == "print") return PrintFiles(args);
  if (command == "bench" && args.size() == 2 && args.front() == "-print") return BenchPrint(args.back());
  return Usage();
}
