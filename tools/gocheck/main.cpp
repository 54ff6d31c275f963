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
#include "golang/token/token.h"

namespace {

using golang::parser::ParseComments;
using golang::parser::ParseFile;

int Usage() {
  std::cerr << "usage: gocheck parse FILE... | dump [-digest] FILE... | bench DIR\n";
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

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "parse") return Parse(args);
  if (command == "dump") return Dump(args);
  if (command == "bench" && args.size() == 1) return Bench(args.front());
  return Usage();
}
