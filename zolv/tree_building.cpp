#include "zolv/tree_building.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>

#include "base/text.h"
#include "zolv/ast/parse.h"

namespace zolv {

namespace {

constexpr std::string_view kNullMarker = "<<<NULL>>>";
constexpr std::string_view kValueWord = "value:";

// The characters with which the dump draws its tree; the length of their leading run gives a
// line's depth.
bool IsPrefixByte(char c) { return c == '|' || c == '\\' || c == '-' || c == ' ' || c == '`'; }

// The dump word of a node text.
std::string_view FirstWord(std::string_view text) { return text.substr(0, text.find(' ')); }

base::Error WrapAstError(std::string_view text) {
  std::string wrapped = "/* AST Error :\n";
  wrapped += text;
  wrapped += "\n*/";
  return base::Error(std::move(wrapped));
}

void Progress(bool verbose, std::string_view line) {
  if (!verbose) return;
  std::cout << line << '\n' << std::flush;
}

// Appends `from` to `to`, moving the elements.
template <class T>
void MoveAppend(std::vector<T>& to, std::vector<T>& from) {
  if (to.empty()) {
    to = std::move(from);
    return;
  }
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// Halves the run and takes 2 off the budget at each level, until the budget is used up or a half
// has fewer lines than the budget left. With 100 lines, budget 4 gives 4 runs and budget 8 gives
// 16. An odd line goes to the second half.
void SplitStep(size_t begin, size_t count, int budget, std::vector<LineRun>& runs) {
  const size_t first = count / 2;
  const LineRun halves[2] = {{begin, begin + first}, {begin + first, begin + count}};
  const int half_budget = budget - 2;
  for (const LineRun& half : halves) {
    const size_t lines = half.end - half.begin;
    // The sign is tested first because a negative budget cast to size_t would become a huge
    // number.
    if (half_budget <= 0 || lines < static_cast<size_t>(half_budget)) {
      runs.push_back(half);
    } else {
      // At most log2(lines) levels deep, since every level halves the run.
      SplitStep(half.begin, lines, half_budget, runs);
    }
  }
}

}  // namespace

// Counts the CPUs the calling thread may run on, not those installed. EINVAL means the mask was
// too small, so it is doubled and tried again; any other failure gives 1.
int NumCPU() {
  // A mask larger than cpu_set_t on machines with more CPUs than it holds.
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 20); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (set == nullptr) return 1;
    const size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    const int result = sched_getaffinity(0, size, set);
    const int count = result == 0 ? CPU_COUNT_S(size, set) : 0;
    // Saved before CPU_FREE, which may change errno.
    const int error = errno;
    CPU_FREE(set);
    if (result == 0) return std::max(1, count);
    if (error != EINVAL) return 1;
  }
  return 1;
}

// The runs are contiguous, ascending and cover all lines, which the joining in
// convertLinesToNodesParallel relies on. Runs can be empty: zero lines give two empty ones.
std::vector<LineRun> SplitRuns(size_t lines, int processors) {
  std::vector<LineRun> runs;
  SplitStep(0, lines, processors, runs);
  return runs;
}

namespace {

static_assert(std::is_trivially_copyable_v<treeNode> && std::is_trivially_destructible_v<treeNode>,
              "entries are placed in raw storage and moved with memmove");

// Room for `count` entries, not initialised: each run touches its own part
// first, on its own thread.
std::unique_ptr<treeNode, ConvertedLines::FreeStorage> EntryStorage(size_t count) {
  return std::unique_ptr<treeNode, ConvertedLines::FreeStorage>(
      static_cast<treeNode*>(::operator new(std::max<size_t>(count, 1) * sizeof(treeNode))));
}

// What a run gives besides its entries.
struct RunOutput {
  size_t count = 0;  // entries written
  std::vector<base::Error> errs;
  std::vector<ast::NodePtr> records;
  // Each string sits in its own heap object, so views into it stay valid when this vector grows or
  // is moved; a short string held by value would take its characters along.
  std::vector<std::unique_ptr<std::string>> texts;
};

// Converts `lines` (the first has the index `first_line`) into entries at
// `out`, which has room for one per line.
RunOutput ConvertRun(std::span<const std::string_view> lines, size_t first_line, treeNode* out) {
  RunOutput run;
  run.records.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view text = lines[i];
    if (base::TrimSpace(text).empty()) continue;
    if (size_t marker = text.find(kNullMarker); marker != std::string_view::npos) {
      auto rewritten = std::make_unique<std::string>(text);
      rewritten->replace(marker, kNullMarker.size(), "NullStmt");
      text = *rewritten;
      run.texts.push_back(std::move(rewritten));
    }
    size_t prefix = 0;
    while (prefix < text.size() && IsPrefixByte(text[prefix])) ++prefix;
    text.remove_prefix(prefix);
    if (text == "...") continue;

    treeNode& entry = *new (out + run.count++) treeNode;
    entry.indent = static_cast<int64_t>(prefix / 2);
    entry.line = static_cast<int64_t>(first_line + i);
    entry.text = text;
    entry.locations = ast::ScanLocations(text);
    const std::string_view word = FirstWord(text);
    if (IsBookkeepingWord(word)) {
      entry.kind = EntryKind::kSkipped;
      continue;
    }
    ast::ParseResult parsed = ast::Parse(text);
    if (parsed.err) {
      entry.kind = ast::IsUnknownAttributeOrTypeWord(word) ? EntryKind::kLeftOut : EntryKind::kUnreadable;
      run.errs.push_back(std::move(parsed.err));
      parsed.node.reset();  // the shared error node is not kept
    } else if (parsed.node == nullptr) {
      entry.kind = EntryKind::kNullStatement;
    } else {
      entry.kind = EntryKind::kNode;
      entry.node = parsed.node.get();
      run.records.push_back(std::move(parsed.node));
    }
  }
  return run;
}

}  // namespace

// Does the work as a single run on the calling thread; its entries lie together from the start of
// the storage, so there are no gaps to close.
ConvertedLines convertLinesToNodes(std::span<const std::string_view> lines, size_t first_line) {
  ConvertedLines out;
  out.storage = EntryStorage(lines.size());
  RunOutput run = ConvertRun(lines, first_line, out.storage.get());
  out.nodes = std::span<treeNode>(out.storage.get(), run.count);
  out.errs = std::move(run.errs);
  out.records = std::move(run.records);
  out.texts = std::move(run.texts);
  return out;
}

ConvertedLines convertLinesToNodesParallel(std::span<const std::string_view> lines, int processors) {
  if (processors <= 0) processors = NumCPU();
  const std::vector<LineRun> runs = SplitRuns(lines.size(), processors);
  // Every run writes only its own part of the storage (from the index of its
  // first line) and its own output; they are joined in run order, which is
  // line order.
  ConvertedLines all;
  all.storage = EntryStorage(lines.size());
  treeNode* const storage = all.storage.get();
  std::vector<RunOutput> outputs(runs.size());
  // Threads claim runs by taking the next index, so a thread that finishes early goes on with
  // another run and no run is converted twice.
  std::atomic<size_t> next{0};
  std::mutex failure_mutex;
  std::exception_ptr failure;
  auto work = [&] {
    for (size_t i = next.fetch_add(1); i < runs.size(); i = next.fetch_add(1)) {
      try {
        const LineRun& run = runs[i];
        // A run writes at most one entry per line, starting at its own first line's slot, so runs
        // never overlap and need no lock.
        outputs[i] = ConvertRun(lines.subspan(run.begin, run.end - run.begin), run.begin, storage + run.begin);
      } catch (...) {  // out of memory: handed to the caller after the join
        std::lock_guard lock(failure_mutex);
        // The first failure is kept and later ones are dropped. An exception leaving a thread's
        // function would end the process.
        if (!failure) failure = std::current_exception();
      }
    }
  };
  const size_t threads = std::min(static_cast<size_t>(processors), runs.size());
  std::vector<std::thread> pool;
  pool.reserve(threads);
  // Starts at 1 because the calling thread does a share itself, and can finish all runs alone if
  // no thread starts.
  for (size_t t = 1; t < threads; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads; the others take the runs
    }
  }
  work();
  for (std::thread& thread : pool) thread.join();
  // Only after the joins, since the threads use this function's locals by reference.
  if (failure) std::rethrow_exception(failure);

  // Close the gaps that skipped lines left; usually only the final empty
  // line leaves one, at the end.
  size_t entries = 0;
  size_t records = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (entries != runs[i].begin && outputs[i].count > 0) {
      std::memmove(static_cast<void*>(storage + entries), storage + runs[i].begin, outputs[i].count * sizeof(treeNode));
    }
    entries += outputs[i].count;
    records += outputs[i].records.size();
  }
  all.nodes = std::span<treeNode>(storage, entries);
  all.records.reserve(records);
  for (RunOutput& output : outputs) {
    MoveAppend(all.errs, output.errs);
    MoveAppend(all.records, output.records);
    MoveAppend(all.texts, output.texts);
  }
  return all;
}

bool IsBookkeepingWord(std::string_view word) {
  static constexpr std::string_view kWords[] = {
      kValueWord,
      // A C++ record's definition data and the lines below it.
      "DefinitionData", "DefaultConstructor", "CopyConstructor", "MoveConstructor", "CopyAssignment",
      "MoveAssignment", "Destructor",
      // A constructor's member and base initialisers, the methods a method
      // overrides, the first declaration of a reopened namespace.
      "CXXCtorInitializer", "Overrides:", "original",
      // Name lookup, which clang has already done.
      "UsingDirectiveDecl", "UsingDecl", "UsingShadowDecl", "NamespaceAliasDecl", "Namespace",
  };
  return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

namespace {

// Whether `node`, a child of `parent`, is a declaration clang adds to a C++
// record by itself: the record's own name inside it (for name lookup, not a
// definition), or a constructor, destructor or assignment that the code
// uses but does not write.
bool IsImplicitMember(const ast::Node& node, const ast::Node& parent) {
  const auto* record = ast::As<ast::CXXRecordDecl>(&parent);
  if (record == nullptr || record->RecordDecl == nullptr) return false;
  switch (node.kind()) {
    case ast::Kind::CXXRecordDecl: {
      const ast::RecordDecl* self = ast::As<ast::CXXRecordDecl>(&node)->RecordDecl.get();
      return self != nullptr && self->IsImplicit && !self->IsDefinition && self->Name == record->RecordDecl->Name;
    }
    case ast::Kind::CXXConstructorDecl:
      return ast::As<ast::CXXConstructorDecl>(&node)->IsImplicit;
    case ast::Kind::CXXDestructorDecl:
      return ast::As<ast::CXXDestructorDecl>(&node)->IsImplicit;
    case ast::Kind::CXXMethodDecl:
      return ast::As<ast::CXXMethodDecl>(&node)->IsImplicit;
    default:
      return false;
  }
}

}  // namespace

// Kinds that parse well but that buildTree leaves out together with everything below them. A kind
// not listed here is kept.
bool IsLeftOutKind(ast::Kind kind) {
  using ast::Kind;
  switch (kind) {
    case Kind::FullComment:
    case Kind::ParagraphComment:
    case Kind::TextComment:
    case Kind::BlockCommandComment:
    case Kind::InlineCommandComment:
    case Kind::ParamCommandComment:
    case Kind::HTMLStartTagComment:
    case Kind::HTMLEndTagComment:
    case Kind::VerbatimBlockComment:
    case Kind::VerbatimBlockLineComment:
    case Kind::VerbatimLineComment:
    case Kind::AlignedAttr:
    case Kind::AllocAlignAttr:
    case Kind::AnnotateAttr:
    case Kind::DeprecatedAttr:
    case Kind::MaxFieldAlignmentAttr:
    case Kind::PackedAttr:
    case Kind::ZolvErrorNode:
      return true;
    default:
      return false;
  }
}

NestedNodes buildTree(std::span<const treeNode> nodes) {
  struct Open {
    int64_t indent;
    ast::Node* node;                      // null: nothing below it is kept
    NestingSummary::LeftOut* left_out;  // the subtree being left out, if any
  };
  NestedNodes out;
  NestingSummary& summary = out.summary;
  std::vector<Open> open;
  for (const treeNode& entry : nodes) {
    const bool value_line = entry.kind == EntryKind::kSkipped && entry.text.starts_with(kValueWord);
    if (value_line) ++summary.skipped_values;
    while (!open.empty() && open.back().indent >= entry.indent) open.pop_back();
    const bool top_level = open.empty();
    if (top_level && entry.indent > 0) {
      std::string text = "dump line " + std::to_string(entry.line + 1) + " at depth " +
                         std::to_string(entry.indent) + " has no parent line: `";
      text += entry.text;
      text += '`';
      out.errs.emplace_back(std::move(text));
      open.push_back({entry.indent, nullptr, nullptr});
      continue;
    }
    if (!top_level && open.back().node == nullptr) {
      // Inside a dropped subtree.
      if (open.back().left_out != nullptr) ++open.back().left_out->lines;
      open.push_back({entry.indent, nullptr, open.back().left_out});
      continue;
    }
    // What the entry gives its parent; its own children are kept only below a record.
    bool gives_entry = false;
    ast::Node* child = nullptr;
    NestingSummary::LeftOut* left_out = nullptr;
    switch (entry.kind) {
      case EntryKind::kNode:
        if (IsLeftOutKind(entry.node->kind())) {
          left_out = &summary.left_out[std::string(ast::KindName(entry.node->kind()))];
        } else if (!top_level && IsImplicitMember(*entry.node, *open.back().node)) {
          left_out = &summary.bookkeeping[std::string(FirstWord(entry.text)) + " implicit"];
        } else {
          gives_entry = true;
          child = entry.node;
        }
        break;
      case EntryKind::kNullStatement:
        gives_entry = true;
        ++summary.null_statements;
        break;
      case EntryKind::kUnreadable:
        gives_entry = true;
        ++summary.unreadable;
        break;
      case EntryKind::kSkipped:
        if (!value_line) left_out = &summary.bookkeeping[std::string(FirstWord(entry.text))];
        break;
      case EntryKind::kLeftOut:
        left_out = &summary.left_out[std::string(FirstWord(entry.text))];
        break;
    }
    if (left_out != nullptr) {
      ++left_out->subtrees;
      ++left_out->lines;
    }
    if (gives_entry) {
      if (top_level) {
        out.nodes.push_back(child);
      } else {
        open.back().node->AddChild(child);
      }
    }
    open.push_back({entry.indent, child, left_out});
  }
  return out;
}

// Clang leaves out the parts of a location that repeat the one printed before, so a single
// resolver must see all entries in line order, including those that the tree drops.
void completePositions(std::span<const treeNode> nodes) {
  ast::PositionResolver resolver;
  for (const treeNode& entry : nodes) resolver.Line(entry.locations, entry.node);
}

namespace {

TreeResult BuildTree(bool verbose, std::span<const std::string_view> lines, const ast::SnippetSource* filePP,
                     const TreeOptions& options) {
  TreeResult result;
  Progress(verbose, "Converting to nodes...");
  ConvertedLines converted = convertLinesToNodesParallel(lines, options.processors);
  result.errs.reserve(converted.errs.size());
  // Errors come in the order parsing, nesting, literals; within parsing they follow the lines.
  for (const base::Error& err : converted.errs) result.errs.push_back(WrapAstError(err.Text()));

  Progress(verbose, "Building tree...");
  completePositions(converted.nodes);
  NestedNodes nested = buildTree(converted.nodes);
  for (const base::Error& err : nested.errs) result.errs.push_back(WrapAstError(err.Text()));
  result.summary = std::move(nested.summary);
  // Takes all parsed nodes, left-out ones included. The tree's node lists are plain pointers, so
  // the arena must live as long as they are used.
  result.tree.arena.AdoptAll(std::move(converted.records));
  // An empty first entry is an unreadable root line: no tree to translate.
  if (nested.nodes.empty() || nested.nodes.front() == nullptr) {
    // Also releases the nodes just adopted; the collected errors are still returned.
    result.tree = Tree();
    return result;  // the summary stays: it tells why
  }
  result.tree.nodes = std::move(nested.nodes);

  // Covers the first top-level node only. A failure adds an error and the tree is still returned.
  if (filePP != nullptr) {
    for (const ast::FloatingLiteralError& failure :
         ast::RepairFloatingLiteralsFromSource(result.tree.nodes.front(), *filePP)) {
      result.errs.push_back(WrapAstError("could not read exact floating literal: " + failure.Err.Text()));
    }
  }
  return result;
}

}  // namespace

TreeResult FromLinesToTree(bool verbose, std::span<const std::string_view> lines, const ast::SnippetSource& filePP,
                           const TreeOptions& options) {
  return BuildTree(verbose, lines, &filePP, options);
}

TreeResult FromLinesToTree(bool verbose, std::span<const std::string_view> lines,
                           const preprocessor::FilePP& filePP, const TreeOptions& options) {
  // Lives only for this call, so BuildTree may use the pointer but must not store it.
  FilePPSnippets snippets(filePP);
  return BuildTree(verbose, lines, &snippets, options);
}

TreeResult FromLinesToTreeWithoutSource(bool verbose, std::span<const std::string_view> lines,
                                        const TreeOptions& options) {
  return BuildTree(verbose, lines, nullptr, options);
}

// The lines are views into `text`, which must outlive them. "a\nb\n" gives "a", "b" and a final
// empty line, and empty text gives one empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  for (;;) {
    size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace zolv
