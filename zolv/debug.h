// The debug command: instrumented copies of the user's C sources.
//
// For every function definition in a user source, the walk over its body
// (`inj`) decides where calls go: a block-entry call at the body's "{" (named
// "func NAME") followed by one value printer per parameter, a block-entry
// call at every block, and value printers for the variables the code around
// has just used, at the start of each block and after each call statement.
// The records are gathered per source file; each file that got any is then
// copied with the records inserted (debug_injections.h) under the run's
// prefix: "src/a.c" becomes "src/debug.a.c" by default.
//
// A copy never replaces a source file of the run: a prefix that would make a
// copy's name name a source file (an empty prefix, "./", a folder that leads
// back) ends the command before anything is written.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "zolv/ast/records.h"
#include "zolv/debug_injections.h"
#include "zolv/preprocessor/preprocessor.h"
#include "zolv/program_args.h"

namespace zolv {

// The walk over one function body.
class inj {
 public:
  // Adds the records of `node` and of the children the walk visits:
  //   CompoundStmt      a "CompoundStmt" block entry, then the remembered
  //                     variables at its position; variables remembered
  //                     inside are forgotten at its end
  //   ForStmt           every place; variables remembered inside are
  //                     forgotten at its end; calls in its header (the
  //                     places before the body) add nothing at their end
  //   IfStmt            children from index 3 on
  //   WhileStmt         children from index 2 on
  //   DeclStmt          every child
  //   BinaryOperator    every child, with insideBinaryOperator set, and
  //                     cleared (not restored) afterwards
  //   ImplicitCastExpr  its first child
  //   CallExpr          the arguments; then, unless insideBinaryOperator is
  //                     set, the remembered variables and an "After
  //                     CallExpr" block entry right after the call
  //   VarDecl           remembered when it has an initial value
  //   DeclRefExpr       remembered
  //   MemberExpr        s.x, p->x (through a cast of a name) remembered
  //   UnaryOperator     *p (a dereferenced name) remembered
  // Nothing else is visited. The walk keeps its own stack, so a deep
  // expression does not exhaust the thread's.
  void walk(ast::Node* node);

  // Remembers `variable` unless one with the same varName and cType is
  // remembered already.
  void addVarDecl(argument variable);

  // Places a copy of the remembered variables at `pos`, the most recent
  // first; a name is placed once, by its most recent entry, and of a name
  // and the same name with "*" in front only the more recent one.
  void newAllowablePosition(const ast::Position& pos);

  // The records, in the order the walk made them.
  std::vector<std::unique_ptr<Positioner>>& getPositioner() { return poss; }

  std::vector<std::unique_ptr<Positioner>> poss;
  std::vector<argument> varDecls;
  bool insideBinaryOperator = false;

 private:
  bool insideForHeader = false;
};

// The insertion records per source file, by file name.
using DebugInsertions = std::map<std::string, std::vector<std::unique_ptr<Positioner>>, std::less<>>;

// The records of every function definition in a user source among the
// children of the top nodes, each file's records in collection order.
// Fails with "first node %d is not TranslationUnitDecl: %d" for a top node
// of another kind. With verbose, writes "find function : NAME" per function.
base::Result<DebugInsertions> collectDebugInsertions(std::span<ast::Node* const> topNodes,
                                                     const preprocessor::FilePP& filePP, bool verbose,
                                                     Console& console);

// The instrumented text of a file: `records` sorted stably by line and
// column, inserted into `content` from the last to the first (refused ones
// insert nothing), after the prelude and a line end.
std::string instrumentedText(std::string_view content, std::vector<std::unique_ptr<Positioner>>& records,
                             const preprocessor::FilePP& filePP);

// The name of the copy: `prefix` in front of the last path element of
// `file` ("src/a.c" -> "src/debug.a.c", "a.c" -> "debug.a.c").
std::string debugFileName(std::string_view file, std::string_view prefix);

// The debug command on clang's dump of the inputs: builds the tree, collects
// the records and writes the copies, in order of file name. Errors: "tree is
// empty"; the walk's error; a refused copy name ("the debug copy `%s` of
// `%s` would replace the source file `%s`; choose another prefix with -p");
// a read or write failure, unchanged (copies written before stay).
base::Error generateDebugCCode(const ProgramArgs& args, std::span<const std::string_view> dumpLines,
                               const preprocessor::FilePP& filePP, Console& console);

}  // namespace zolv
