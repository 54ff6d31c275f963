// astcheck: reads clang dumps with the zolv reader and reports, per dump
// word, how many lines there were and how many could not be read; with
// -tree, what tree building makes of them; with -bench, how fast it is.
//
//   astcheck [-direct] [-tree] [-j N] FILE...
//   astcheck -bench N [-j N] FILE.c
//
// A FILE ending in ".c" is dumped with clang (preprocessed as zolv does,
// or directly with -direct); any other FILE is read as a dump. -j sets the
// processor count of tree building (default: the CPUs of the affinity
// mask). Exit status: 1 when a line of a known word could not be read or,
// with -tree, when a tree is empty; 2 for a usage error, an unreadable file
// or a failed clang run; else 0.
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "base/file.h"
#include "golang/strconv/strconv.h"
#include "tools/astcheck/clang_dump.h"
#include "tools/astcheck/tree_report.h"
#include "zolv/ast/parse.h"
#include "zolv/tree_building.h"

namespace {

struct WordStats {
  int64_t lines = 0;
  int64_t read = 0;
  std::vector<std::string> failures;  // the first three, with their errors
};

struct Report {
  std::map<std::string, WordStats> known;
  std::map<std::string, int64_t> unknown;
  int64_t lines = 0;
  int64_t unreadable = 0;
};

// The node text of a dump line, as tree building sees it: prefix removed,
// the null marker read as "NullStmt". Empty for a line that is skipped.
std::string NodeText(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && (line[n] == '|' || line[n] == '\\' || line[n] == '-' || line[n] == ' ' ||
                             line[n] == '`')) {
    ++n;
  }
  std::string_view rest = line.substr(n);
  if (rest == "...") return {};
  std::string text;
  size_t null_marker = rest.find("<<<NULL>>>");
  if (null_marker == std::string_view::npos) {
    text.assign(rest);
  } else {
    text.append(rest.substr(0, null_marker)).append("NullStmt").append(rest.substr(null_marker + 10));
  }
  return text;
}

void CheckDump(std::string_view dump, Report& report) {
  while (!dump.empty()) {
    size_t end = dump.find('\n');
    std::string_view line = dump.substr(0, end);
    dump.remove_prefix(end == std::string_view::npos ? dump.size() : end + 1);
    std::string text = NodeText(line);
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    ++report.lines;
    std::string word = text.substr(0, text.find(' '));
    if (text.starts_with("array filler") || text.starts_with("array_filler")) word = "ArrayFiller";
    zolv::ast::ParseResult result = zolv::ast::Parse(text);
    if (word != "ArrayFiller" && !zolv::ast::IsKnownWord(word)) {
      ++report.unknown[word];
      continue;
    }
    WordStats& stats = report.known[word];
    ++stats.lines;
    if (!result.err) {
      ++stats.read;
      continue;
    }
    ++report.unreadable;
    if (stats.failures.size() < 3) {
      std::string failure = text;
      failure.append("\n      ").append(result.err.Text());
      stats.failures.push_back(std::move(failure));
    }
  }
}

void Print(const Report& report) {
  std::cout << "word                                lines       read unreadable\n";
  for (const auto& [word, stats] : report.known) {
    std::printf("%-30s %10lld %10lld %10lld\n", word.c_str(), static_cast<long long>(stats.lines),
                static_cast<long long>(stats.read), static_cast<long long>(stats.lines - stats.read));
  }
  for (const auto& [word, stats] : report.known) {
    for (const std::string& failure : stats.failures) std::cout << "unreadable " << word << ": " << failure << "\n";
  }
  int64_t unknown_lines = 0;
  for (const auto& [word, count] : report.unknown) {
    unknown_lines += count;
    std::string note;
    if (zolv::IsBookkeepingWord(word)) {
      note = " (skipped by tree building)";
    } else if (zolv::ast::IsUnknownAttributeOrTypeWord(word)) {
      note = " (left out by tree building)";
    }
    std::cout << "unknown word " << word << ": " << count << note << "\n";
  }
  std::cout << "summary: " << report.lines << " lines, " << report.known.size() << " known words, "
            << report.unreadable << " unreadable lines of known words, " << report.unknown.size()
            << " unknown words in " << unknown_lines << " lines\n";
}

int Usage() {
  std::cerr << "usage: astcheck [-direct] [-tree] [-j N] FILE...\n"
               "       astcheck -bench N [-j N] FILE.c\n";
  return 2;
}

// A positive count after a flag, or 0.
int PositiveCount(int argc, char** argv, int& i) {
  if (i + 1 >= argc) return 0;
  auto [value, err] = golang::strconv::Atoi(argv[++i]);
  if (err || value <= 0 || value > 1 << 20) return 0;
  return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
  bool direct = false;
  bool tree = false;
  int bench_runs = 0;
  int processors = zolv::NumCPU();
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-direct") {
      direct = true;
    } else if (arg == "-tree") {
      tree = true;
    } else if (arg == "-j") {
      if ((processors = PositiveCount(argc, argv, i)) == 0) return Usage();
    } else if (arg == "-bench") {
      if ((bench_runs = PositiveCount(argc, argv, i)) == 0) return Usage();
    } else if (arg.starts_with("-")) {
      return Usage();
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) return Usage();
  if (bench_runs > 0) {
    if (files.size() != 1 || !files[0].ends_with(".c") || direct || tree) return Usage();
    return astcheck::RunBenchmark(std::cout, files[0], bench_runs, processors);
  }

  auto [version, version_err] = astcheck::ClangVersion();
  if (version_err) {
    std::cerr << "astcheck: " << version_err.Text() << "\n";
    return 2;
  }
  std::cout << version << "\n";

  Report report;
  bool empty_tree = false;
  for (const std::string& file : files) {
    std::string dump;
    zolv::preprocessor::FilePP filePP;
    bool with_source = false;
    if (file.ends_with(".c") && tree && !direct) {
      astcheck::FilePPDump made = astcheck::DumpThroughFilePP(file);
      if (made.err) {
        std::cerr << "astcheck: " << file << ": " << made.err.Text() << "\n";
        return 2;
      }
      dump = std::move(made.text);
      filePP = std::move(made.filePP);
      with_source = true;
    } else if (file.ends_with(".c")) {
      astcheck::Dump made = astcheck::DumpCFile(file, direct);
      if (made.err) {
        std::cerr << "astcheck: " << file << ": " << made.err.Text() << "\n";
        return 2;
      }
      dump = std::move(made.text);
    } else {
      auto [text, err] = base::ReadFile(file);
      if (err) {
        std::cerr << "astcheck: " << err.Text() << "\n";
        return 2;
      }
      dump = std::move(text);
    }
    if (!tree) {
      CheckDump(dump, report);
      continue;
    }
    Report own;
    CheckDump(dump, own);
    report.unreadable += own.unreadable;
    std::vector<std::string_view> lines = zolv::SplitLines(dump);
    zolv::TreeResult result = with_source
                                  ? zolv::FromLinesToTree(false, lines, filePP, {.processors = processors})
                                  : zolv::FromLinesToTreeWithoutSource(false, lines, {.processors = processors});
    std::cout << file << ": " << own.lines << " lines, " << own.unreadable << " unreadable lines of known words\n";
    if (!astcheck::PrintTreeReport(std::cout, result, with_source)) empty_tree = true;
  }
  if (!tree) Print(report);
  return report.unreadable > 0 || empty_tree ? 1 : 0;
}
