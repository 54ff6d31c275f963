/*
 * Prints two text accounts of tree building: what one finished result holds, and how long building
 * takes beside clang. PrintTreeReport combines its own walk of the nodes, the counters in the
 * result's summary and the error texts, which ErrorWord sorts into groups. RunBenchmark dumps a
 * file, splits the text once and passes the same lines to TimeReading for each processor count.
 * Repeated timings are reduced to medians, and no state is kept between calls.
 */
#include "tools/astcheck/tree_report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "tools/astcheck/clang_dump.h"
#include "zolv/ast/parse.h"
#include "zolv/ast/tree.h"
#include "zolv/keywords.h"

namespace astcheck {

namespace {

// ErrorWord finds this text inside a message, and PrintTreeReport derives its "not found" count
// from that match, so it must stay equal to the wording of the reported error.
constexpr std::string_view kFloatingError = "could not read exact floating literal: ";
constexpr size_t kErrorsShown = 3;

// The nodes of the tree and its greatest depth (the root at 0), without recursion.
std::pair<int64_t, int64_t> CountNodes(const std::vector<zolv::ast::Node*>& top) {
  int64_t nodes = 0;
  int64_t deepest = 0;
  std::vector<std::pair<zolv::ast::Node*, int64_t>> stack;
  for (zolv::ast::Node* node : top) {
    if (node != nullptr) stack.emplace_back(node, 0);
  }
  while (!stack.empty()) {
    // Copied, not referenced: pop_back destroys the stack's entry before the values are used.
    auto [node, depth] = stack.back();
    stack.pop_back();
    ++nodes;
    deepest = std::max(deepest, depth);
    for (zolv::ast::Node* child : node->Children()) {
      if (child != nullptr) stack.emplace_back(child, depth + 1);
    }
  }
  return {nodes, deepest};
}

// Sorts its own copy, so the caller's order survives. An even count averages the middle two: {10,
// 1, 4, 2} gives 3.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct ReadingTimes {
  double reading = 0;
  double keywords = 0;
};

ReadingTimes TimeReading(const std::vector<std::string_view>& lines, const zolv::preprocessor::FilePP& filePP,
                         int runs, int processors) {
  std::vector<double> reading;
  std::vector<double> keywords;
  for (int run = 0; run < runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    // Every run builds a new tree, so avoidGoKeywords below gets one it has not yet been through.
    zolv::TreeResult result = zolv::FromLinesToTree(false, lines, filePP, {.processors = processors});
    reading.push_back(SecondsSince(start));
    start = std::chrono::steady_clock::now();
    zolv::avoidGoKeywords(result.tree.nodes);
    keywords.push_back(SecondsSince(start));
  }  // the tree goes outside the timings
  return {Median(reading), Median(keywords)};
}

}  // namespace

// The two fixed phrases are tested before the backtick search. The second contains a backtick
// itself, so the general path would return the quoted line's first word instead of "no parent".
std::string ErrorWord(const std::string& text) {
  if (text.find(kFloatingError) != std::string::npos) return "floating literal";
  if (text.find(" has no parent line: `") != std::string::npos) return "no parent";
  size_t open = text.find('`');
  if (open == std::string::npos) return "?";
  // The word ends at a space or the closing backtick, whichever comes first: in "bad `Foo 0x1`"
  // open is 4 and end is 8, which leaves the 3 characters "Foo".
  size_t end = text.find_first_of(" `", open + 1);
  std::string word = text.substr(open + 1, end == std::string::npos ? std::string::npos : end - open - 1);
  // Both spellings share one name so that they are counted together.
  if (word == "array_filler:" || word == "array") return "ArrayFiller";
  return word;
}

bool PrintTreeReport(std::ostream& out, const zolv::TreeResult& result, bool repaired) {
  const auto& top = result.tree.nodes;
  if (top.empty()) {
    out << "tree: empty\n";
  } else {
    out << "tree: " << top.size() << " top-level entries, the first a "
        << zolv::ast::KindName(top.front()->kind()) << "\n";
  }
  auto [nodes, deepest] = CountNodes(top);
  const zolv::NestingSummary& summary = result.summary;
  out << "nodes in the tree: " << nodes << "\n";
  // Taken from the summary because CountNodes skips null pointers without counting them.
  out << "empty entries: " << summary.null_statements << " null statements, " << summary.unreadable
      << " unreadable lines\n";
  out << "greatest depth: " << deepest << "\n";

  // Left-out subtrees in three groups: documentation comments, the ignored
  // attribute kinds, unknown attribute and type words.
  const char* const group_names[] = {"documentation comments", "attributes", "unknown attribute and type words"};
  std::string groups[3];
  for (const auto& [word, counts] : summary.left_out) {
    // The suffix is tested first, so a word ending in "Comment" lands in group 0 even if
    // IsKnownWord would accept it.
    int group = word.ends_with("Comment") ? 0 : zolv::ast::IsKnownWord(word) ? 1 : 2;
    if (!groups[group].empty()) groups[group] += ", ";
    groups[group] += word + " " + std::to_string(counts.subtrees) + " (" + std::to_string(counts.lines) + " lines)";
  }
  for (int group = 0; group < 3; ++group) {
    out << "left out, " << group_names[group] << ": " << (groups[group].empty() ? "none" : groups[group]) << "\n";
  }
  std::string bookkeeping;
  for (const auto& [word, counts] : summary.bookkeeping) {
    if (!bookkeeping.empty()) bookkeeping += ", ";
    bookkeeping += word + " " + std::to_string(counts.subtrees) + " (" + std::to_string(counts.lines) + " lines)";
  }
  out << "left out, clang bookkeeping: " << (bookkeeping.empty() ? "none" : bookkeeping) << "\n";
  out << "skipped value: lines: " << summary.skipped_values << "\n";

  // Sorted by word, so the printed list does not depend on the order of the errors; capitals
  // precede small letters, as in "VarDecl 1, floating literal 2".
  std::map<std::string, int64_t> by_word;
  int64_t not_found = 0;
  for (const base::Error& err : result.errs) {
    std::string word = ErrorWord(err.Text());
    ++by_word[word];
    if (word == "floating literal") ++not_found;
  }
  std::string words;
  for (const auto& [word, count] : by_word) {
    if (!words.empty()) words += ", ";
    words += word + " " + std::to_string(count);
  }
  out << "AST errors: " << result.errs.size() << (words.empty() ? "" : " (" + words + ")") << "\n";
  for (size_t i = 0; i < result.errs.size() && i < kErrorsShown; ++i) {
    std::string text = result.errs[i].Text();
    // Keeps each shown error on one output line.
    std::replace(text.begin(), text.end(), '\n', ' ');
    out << "  " << text << "\n";
  }

  if (!repaired) {
    out << "floating literals: not run (no preprocessed source)\n";
  } else if (!top.empty()) {
    // Made signed to match not_found in the subtraction: 10 literals with 2 errors print as 8
    // repaired.
    int64_t literals = static_cast<int64_t>(
        zolv::ast::GetAllNodesOfType(top.front(), zolv::ast::Kind::FloatingLiteral).size());
    out << "floating literals: " << literals - not_found << " repaired, " << not_found << " not found\n";
  } else {
    out << "floating literals: none (empty tree)\n";
  }
  return !top.empty();
}

int RunBenchmark(std::ostream& out, const std::string& file, int runs, int processors) {
  FilePPDump dump = DumpThroughFilePP(file, runs);
  if (dump.err) {
    out << "astcheck: " << file << ": " << dump.err.Text() << "\n";
    return 2;
  }
  const double clang = Median(dump.clang_seconds);
  // These are views, so dump must stay alive and unchanged while they are in use.
  std::vector<std::string_view> lines = zolv::SplitLines(dump.text);
  if (!lines.empty() && lines.back().empty()) lines.pop_back();  // after the final line feed
  char text[256];
  out << "lines: " << lines.size() << "\n";
  std::snprintf(text, sizeof text, "clang dump: %.3f s (median of %d)\n", clang, runs);
  out << text;
  ReadingTimes keywords_times;
  // The requested count goes first, so keywords_times is always filled by the first pass. With one
  // processor requested, the break below stops the same measurement from running twice.
  for (int p : {processors, 1}) {
    ReadingTimes times = TimeReading(lines, dump.filePP, runs, p);
    if (p == processors) keywords_times = times;
    // With 100000 lines read in 0.05 s and clang at 0.2 s, this shows 2000000 lines/s and 0.250 of
    // clang's time.
    std::snprintf(text, sizeof text, "reading at -j %d: %.3f s (median of %d), %.0f lines/s, %.3f of clang's time%s\n",
                  p, times.reading, runs, static_cast<double>(lines.size()) / times.reading, times.reading / clang,
                  p == processors ? "" : " (for information)");
    out << text;
    if (processors == 1) break;
  }
  std::snprintf(text, sizeof text, "avoidGoKeywords: %.3f s (median of %d, at -j %d's tree)\n",
                keywords_times.keywords, runs, processors);
  out << text;
  return 0;
}

}  // namespace astcheck
