// Building the node tree from the lines of clang's syntax-tree dump.
//
// FromLinesToTree converts every line with ast::Parse, on several threads,
// nests the records by the depth of their tree-drawing prefix, completes
// their positions over the whole dump and re-reads the floating-point
// literals from the preprocessed text. Nothing stops on a bad line: each
// problem becomes an error whose text is a C block comment.
//
// The steps are exported one by one for tests and for tools/astcheck.
// Nothing here recurses on the depth of the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "zolv/ast/floating_repair.h"
#include "zolv/ast/position.h"
#include "zolv/ast/records.h"
#include "zolv/preprocessor/preprocessor.h"

namespace zolv {

// The number of CPUs this process may run on (its affinity mask), as Go's
// runtime.NumCPU counts them; at least 1.
int NumCPU();

struct TreeOptions {
  // The processor count the line conversion plans for; 0 or less: NumCPU().
  int processors = 0;
};

// One run of dump lines, [begin, end), converted by one task.
struct LineRun {
  size_t begin = 0;
  size_t end = 0;
  bool operator==(const LineRun&) const = default;
};

// The runs of `lines` lines for `processors` processors, in line order. A
// step halves its run (n / 2 lines first, the rest second), even an empty
// one; each half gets the step's budget less 2, and a half whose budget is 0
// or less, or which has fewer lines than its budget, is a run; the first
// step's budget is `processors`. With many lines: 2 processors give 2 runs,
// 4 give 4, 8 give 16, 15 give 256.
std::vector<LineRun> SplitRuns(size_t lines, int processors);

// What a converted line contributes to its parent.
enum class EntryKind : uint8_t {
  kNode,           // its record (left out when of a comment or ignored attribute kind)
  kNullStatement,  // an empty entry without children (NullStmt, <<<NULL>>>)
  kUnreadable,     // an empty entry; the lines below it are dropped
  kSkipped,        // a line of clang's bookkeeping (IsBookkeepingWord): no entry,
                   // no error, the lines below dropped
  kLeftOut,        // an unknown attribute or type word: no entry, the lines below
                   // dropped, the error kept
};

// One converted dump line.
struct treeNode {
  int64_t indent = 0;          // nesting depth: prefix bytes / 2
  ast::Node* node = nullptr;   // the record for kNode, else null
  EntryKind kind = EntryKind::kNode;
  int64_t line = 0;            // index of the dump line, from 0
  std::string_view text;       // the node text (prefix removed)
  ast::ScannedLocations locations;  // ScanLocations(text)
};

// The converted lines of one or more runs. `text` and `locations` of the
// entries point into the caller's lines or into `texts`.
struct ConvertedLines {
  std::span<treeNode> nodes;       // one per line that is not skipped, in line order
  std::vector<base::Error> errs;   // Parse's errors, in line order
  std::vector<ast::NodePtr> records;  // owns the records of `nodes`
  std::vector<std::unique_ptr<std::string>> texts;  // node texts that were rewritten

  // The memory of `nodes`: room for one entry per line, written by the
  // runs in place (so no run's entries are copied when the runs are joined).
  struct FreeStorage {
    void operator()(treeNode* storage) const { ::operator delete(storage); }
  };
  std::unique_ptr<treeNode, FreeStorage> storage;
};

// Converts a run of lines whose first line has the index `first_line`:
//   1. an empty or white-space line gives no entry;
//   2. the first "<<<NULL>>>" becomes "NullStmt";
//   3. the leading |, \, -, blank and ` bytes are removed; depth = their number / 2;
//   4. the node text "..." gives no entry;
//   5. a node text whose first word is a bookkeeping word is kSkipped,
//      without Parse;
//   6. Parse reads the text: a record is kNode, no record kNullStatement; on
//      an error the error is kept and the entry is kLeftOut when the word is
//      an unknown attribute or type word, else kUnreadable.
ConvertedLines convertLinesToNodes(std::span<const std::string_view> lines, size_t first_line = 0);

// The same result, computed over the runs of SplitRuns on a pool of
// min(processors, runs) threads (the calling thread is one of them). No lock
// is held while lines are converted.
ConvertedLines convertLinesToNodesParallel(std::span<const std::string_view> lines, int processors);

// Whether a dump line whose first word is `word` is clang 14 bookkeeping
// that carries nothing the translation reads, left out of the tree with the
// lines below it and without an error: "value:" (a constant's computed
// value); under a C++ record its DefinitionData with the DefaultConstructor,
// CopyConstructor, MoveConstructor, CopyAssignment, MoveAssignment and
// Destructor lines below it; a constructor's CXXCtorInitializer lines (the
// constructor itself is a node); a method's "Overrides:" line; a reopened
// namespace's "original" line; and the name-lookup declarations
// UsingDirectiveDecl, UsingDecl, UsingShadowDecl, NamespaceAliasDecl with its
// Namespace line.
bool IsBookkeepingWord(std::string_view word);

// Whether records of `kind` are left out of the tree with their subtrees:
// the eleven documentation-comment kinds and AlignedAttr, AllocAlignAttr,
// AnnotateAttr, DeprecatedAttr, MaxFieldAlignmentAttr, PackedAttr.
bool IsLeftOutKind(ast::Kind kind);

// What nesting kept as empty entries and what it left out, for reports.
struct NestingSummary {
  struct LeftOut {
    int64_t subtrees = 0;
    int64_t lines = 0;  // the subtrees' lines, their heads included
  };
  int64_t null_statements = 0;  // empty entries in the tree for null statements
  int64_t unreadable = 0;       // empty entries in the tree for unreadable lines
  int64_t skipped_values = 0;   // "value: " lines anywhere
  // Subtrees left out below kept entries, by the word of their head (a
  // comment or attribute kind, or an unknown attribute or type word).
  std::map<std::string, LeftOut, std::less<>> left_out;
  // Subtrees of clang's bookkeeping left out below kept entries, by the word
  // of their head: the bookkeeping words but "value:", and the word followed
  // by " implicit" for what clang adds to a C++ record ("CXXRecordDecl
  // implicit").
  std::map<std::string, LeftOut, std::less<>> bookkeeping;
};

struct NestedNodes {
  std::vector<ast::Node*> nodes;  // the top-level entries; null for an empty entry
  std::vector<base::Error> errs;  // lines without a parent, in line order
  NestingSummary summary;
};

// Nests converted lines by their depth, in one pass with a stack of open
// entries. Records of the kinds of IsLeftOutKind are left out with their
// subtrees, and so are the declarations clang adds to a C++ record by
// itself: the implicit CXXRecordDecl of the record's own name that is not a
// definition (for name lookup), and the implicit CXXConstructorDecl,
// CXXDestructorDecl and CXXMethodDecl records (the special members the code
// uses without writing them). An entry's parent is the nearest open entry above it that is
// shallower; a line more than one level deeper than the line above it thus
// attaches to the nearest shallower entry. Below an entry that is left out,
// skipped, unreadable or empty, everything is dropped. A line without any
// shallower open entry and deeper than 0 is dropped with its subtree and
// reported. Records are added with AddChild; empty entries keep their places.
NestedNodes buildTree(std::span<const treeNode> nodes);

// Completes the records' positions: one running location over every entry
// in order, whether or not nesting keeps it (clang prints each location
// relative to the one before it).
void completePositions(std::span<const treeNode> nodes);

// A tree of records and the arena that owns them.
struct Tree {
  ast::Arena arena;
  std::vector<ast::Node*> nodes;  // the top-level entries, normally one TranslationUnitDecl
};

struct TreeResult {
  Tree tree;
  std::vector<base::Error> errs;
  NestingSummary summary;
};

// The command's entry point. With `verbose` it writes "Converting to
// nodes..." and "Building tree..." lines to standard output. The errors, each
// "/* AST Error :\n%v\n*/", are: the conversion errors in line order, the
// lines without a parent, then one "could not read exact floating literal:
// %s" per literal whose snippet `filePP` cannot give. When the tree is empty
// or its first entry is empty (an unreadable root line), the tree comes back
// empty with the errors so far and nothing is repaired. Only the first
// top-level entry is repaired.
TreeResult FromLinesToTree(bool verbose, std::span<const std::string_view> lines, const ast::SnippetSource& filePP,
                           const TreeOptions& options = {});
TreeResult FromLinesToTree(bool verbose, std::span<const std::string_view> lines,
                           const preprocessor::FilePP& filePP, const TreeOptions& options = {});
// Without a source to read literals from (a dump read on its own): the
// literals keep their dump values.
TreeResult FromLinesToTreeWithoutSource(bool verbose, std::span<const std::string_view> lines,
                                        const TreeOptions& options = {});

// The snippets of a FilePP (a copy shares the FilePP's storage).
class FilePPSnippets final : public ast::SnippetSource {
 public:
  explicit FilePPSnippets(preprocessor::FilePP filePP) : filePP_(std::move(filePP)) {}
  base::Result<std::string> GetSnippet(std::string_view file, int line, int lineEnd, int col,
                                       int colEnd) const override {
    return filePP_.GetSnippet(file, line, lineEnd, col, colEnd);
  }

 private:
  preprocessor::FilePP filePP_;
};

// The lines of a dump text, split at every line feed, as views into `text`
// (a final line feed leaves an empty last line, which conversion skips).
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace zolv
