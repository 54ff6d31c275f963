/*
 * Turns clang's dump of the inputs into instrumented copies of the C sources. The dump lines
 * become a tree, a fresh walk over each function body collects insertion records, and the records
 * are grouped by file name. The steps of a walk share the remembered variables, the records made
 * so far and two flags that suppress insertions after calls. Copy names are checked against the
 * sources first; only then is each file read, its records inserted from last to first, and the
 * result written.
 */
#include "zolv/debug.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "base/file.h"
#include "base/path.h"
#include "golang/fmt/fmt.h"
#include "zolv/tree_building.h"

namespace zolv {

using golang::fmt::Errorf;
using golang::fmt::Sprintf;

namespace {

void progressLine(bool verbose, Console& console, std::string_view text) {
  if (verbose) console.out << text << '\n' << std::flush;
}

void progressText(bool verbose, Console& console, std::string_view text) {
  if (verbose) console.out << text << std::flush;
}

// The child at `index`, or null when the list is shorter.
ast::Node* childAt(ast::Node& node, size_t index) {
  const std::vector<ast::Node*>& children = node.Children();
  return index < children.size() ? children[index] : nullptr;
}

// The DeclRefExpr below an ImplicitCastExpr, or null for any other shape.
const ast::DeclRefExpr* castOfName(ast::Node* node) {
  ast::ImplicitCastExpr* cast = ast::As<ast::ImplicitCastExpr>(node);
  return cast != nullptr ? ast::As<ast::DeclRefExpr>(childAt(*cast, 0)) : nullptr;
}

// One step of the walk: a node to visit, or what a node does once its
// children are done.
struct Step {
  enum class Kind { Visit, ForgetVariables, LeaveBinaryOperator, LeaveForHeader, AfterCall };
  Kind kind = Kind::Visit;
  ast::Node* node = nullptr;
  size_t count = 0;   // ForgetVariables: the number of variables to keep
  bool flag = false;  // LeaveForHeader: the value to restore
};

// Whether the two paths name one file: the same cleaned text, or the same
// device and inode when both exist.
bool sameFile(const std::string& a, const std::string& b) {
  // The text is compared first because a copy not yet written has no inode; the inode test then
  // catches links, where two different paths lead to one file.
  if (base::Clean(a) == base::Clean(b)) return true;
  struct stat infoA, infoB;
  return ::stat(a.c_str(), &infoA) == 0 && ::stat(b.c_str(), &infoB) == 0 && infoA.st_dev == infoB.st_dev &&
         infoA.st_ino == infoB.st_ino;
}

// Every file the run read as the user's: the inputs, the user-source
// entries of the include list and the files to be instrumented.
std::vector<std::string> sourceFiles(const ProgramArgs& args, const preprocessor::FilePP& filePP,
                                     const DebugInsertions& insertions) {
  std::vector<std::string> files = args.inputFiles;
  for (const preprocessor::IncludeHeader& header : filePP.GetIncludeFiles()) {
    if (header.IsUserSource) files.push_back(header.HeaderName);
  }
  for (const auto& [file, records] : insertions) files.push_back(file);
  return files;
}

}  // namespace

// A repeat keeps its first place in the list: after x, y, x of one type the list is x, y, and
// newAllowablePosition treats y as the more recent. The same name with another type becomes a
// second entry.
void inj::addVarDecl(argument variable) {
  for (const argument& known : varDecls) {
    if (known.varName == variable.varName && known.cType == variable.cType) return;
  }
  varDecls.push_back(std::move(variable));
}

// Runs from the newest entry to the oldest and skips one when a later entry has its name, with or
// without a leading "*". With p, *p, x remembered, x and *p are placed and p is skipped. The
// remembered entries stay, so later positions can use them again.
void inj::newAllowablePosition(const ast::Position& pos) {
  for (size_t i = varDecls.size(); i-- > 0;) {
    const std::string& name = varDecls[i].varName;
    bool shadowed = false;
    for (size_t later = i + 1; later < varDecls.size() && !shadowed; ++later) {
      const std::string& other = varDecls[later].varName;
      shadowed = other == name || other == "*" + name || name == "*" + other;
    }
    if (shadowed) continue;
    auto placed = std::make_unique<argument>(varDecls[i]);
    placed->pos = pos;
    poss.push_back(std::move(placed));
  }
}

// Works through a last-in, first-out stack: what a node does after its children is pushed before
// them, so it is popped once they and everything below them are done. A block with two children
// leaves ForgetVariables, second child, first child, with the first child on top.
void inj::walk(ast::Node* root) {
  std::vector<Step> stack{{Step::Kind::Visit, root}};
  // Children are pushed last first, so they are visited in order.
  auto visitChildren = [&stack](ast::Node& node, size_t from) {
    const std::vector<ast::Node*>& children = node.Children();
    for (size_t i = children.size(); i > from; --i) stack.push_back({Step::Kind::Visit, children[i - 1]});
  };

  while (!stack.empty()) {
    const Step step = stack.back();
    stack.pop_back();
    switch (step.kind) {
      case Step::Kind::ForgetVariables:
        // The minimum keeps resize from growing the list with empty arguments; it only cuts off
        // entries added since the count was taken.
        varDecls.resize(std::min(varDecls.size(), step.count));
        continue;
      case Step::Kind::LeaveBinaryOperator:
        insideBinaryOperator = false;
        continue;
      case Step::Kind::LeaveForHeader:
        insideForHeader = step.flag;
        continue;
      case Step::Kind::AfterCall: {
        // In `x = f(1) + 2;` a statement placed after the call would split the expression.
        if (insideBinaryOperator || insideForHeader) continue;
        const ast::Position& call = ast::Cast<ast::CallExpr>(*step.node).Pos;
        ast::Position after;
        after.File = call.File;
        // For `f(x);` indented by two spaces the call ends at column 6, so the position is column
        // 7, the semicolon, and text inserted after that byte starts behind the statement. When
        // LineEnd is 0, the call's own line is taken.
        after.Line = call.LineEnd != 0 ? call.LineEnd : call.Line;
        after.Column = call.ColumnEnd + 1;
        newAllowablePosition(after);
        poss.push_back(std::make_unique<compount>("After CallExpr", after));
        continue;
      }
      case Step::Kind::Visit:
        break;
    }

    ast::Node* node = step.node;
    if (node == nullptr) continue;
    switch (node->kind()) {
      case ast::Kind::CompoundStmt: {
        const ast::Position pos = node->Position();
        poss.push_back(std::make_unique<compount>("CompoundStmt", pos));
        // Only variables remembered before the block are placed here, because its children are
        // visited later. The count saved next has the same extent, so what the children add is
        // dropped at the block's end.
        newAllowablePosition(pos);
        stack.push_back({Step::Kind::ForgetVariables, nullptr, varDecls.size()});
        visitChildren(*node, 0);
        break;
      }
      case ast::Kind::ForStmt: {
        // The places before the body are the loop's header: text inserted
        // after a call there would land inside the parentheses, or between
        // them and the body, which would detach the body from the loop.
        stack.push_back({Step::Kind::ForgetVariables, nullptr, varDecls.size()});
        const std::vector<ast::Node*>& children = node->Children();
        // The last child is the body and the rest is the header. With five children, header is 4:
        // the pushes leave children 0 to 3 on top, then LeaveForHeader, then the body, then
        // ForgetVariables.
        const size_t header = children.empty() ? 0 : children.size() - 1;
        for (size_t i = children.size(); i > header; --i) stack.push_back({Step::Kind::Visit, children[i - 1]});
        // The old value must be read before insideForHeader is set below; otherwise this step
        // would restore true and calls in the body would add nothing.
        stack.push_back({Step::Kind::LeaveForHeader, nullptr, 0, insideForHeader});
        for (size_t i = header; i > 0; --i) stack.push_back({Step::Kind::Visit, children[i - 1]});
        insideForHeader = true;
        break;
      }
      case ast::Kind::IfStmt:
        visitChildren(*node, 3);
        break;
      case ast::Kind::WhileStmt:
        visitChildren(*node, 2);
        break;
      case ast::Kind::DeclStmt:
        visitChildren(*node, 0);
        break;
      case ast::Kind::BinaryOperator:
        insideBinaryOperator = true;
        stack.push_back({Step::Kind::LeaveBinaryOperator});
        visitChildren(*node, 0);
        break;
      case ast::Kind::ImplicitCastExpr:
        if (ast::Node* first = childAt(*node, 0)) stack.push_back({Step::Kind::Visit, first});
        break;
      case ast::Kind::CallExpr:
        // The arguments are visited before this step runs, so in `f(x)` x is already remembered
        // when the variables are placed after the call. Starting at child 1 leaves out the called
        // function, which would otherwise be remembered as a variable.
        stack.push_back({Step::Kind::AfterCall, node});
        visitChildren(*node, 1);
        break;
      case ast::Kind::VarDecl: {
        const auto& decl = ast::Cast<ast::VarDecl>(*node);
        if (!decl.ChildNodes.empty()) addVarDecl(argument({}, "VarDecl", decl.Name, decl.Type));
        break;
      }
      case ast::Kind::DeclRefExpr: {
        const auto& ref = ast::Cast<ast::DeclRefExpr>(*node);
        addVarDecl(argument({}, "BinEQ_Decl", ref.Name, ref.Type));
        break;
      }
      case ast::Kind::MemberExpr: {
        // The base is not visited by itself: for `p->x` only "p->x" is remembered, not p. A chain
        // such as `a.b.c`, whose base is neither a name nor a cast of a name, adds nothing.
        auto& member = ast::Cast<ast::MemberExpr>(*node);
        ast::Node* first = childAt(member, 0);
        if (const auto* ref = ast::As<ast::DeclRefExpr>(first)) {
          addVarDecl(argument({}, "BinEQ_MemDecl", ref->Name + "." + member.Name, member.Type));
        } else if (const ast::DeclRefExpr* name = castOfName(first)) {
          if (member.IsPointer) {
            addVarDecl(argument({}, "BinEQ_MemImpDeclP", name->Name + "->" + member.Name, member.Type));
          } else {
            addVarDecl(argument({}, "BinEQ_MemImpDecl", name->Name + "." + member.Name, member.Type));
          }
        }
        break;
      }
      case ast::Kind::UnaryOperator: {
        auto& unary = ast::Cast<ast::UnaryOperator>(*node);
        if (unary.Operator != "*") break;
        if (const ast::DeclRefExpr* name = castOfName(childAt(unary, 0))) {
          addVarDecl(argument({}, "UID", "*" + name->Name, unary.Type));
        }
        break;
      }
      default:
        break;
    }
  }
}

base::Result<DebugInsertions> collectDebugInsertions(std::span<ast::Node* const> topNodes,
                                                     const preprocessor::FilePP& filePP, bool verbose,
                                                     Console& console) {
  DebugInsertions insertions;
  for (size_t index = 0; index < topNodes.size(); ++index) {
    ast::TranslationUnitDecl* unit = ast::As<ast::TranslationUnitDecl>(topNodes[index]);
    if (unit == nullptr) {
      return {{}, Errorf("first node %d is not TranslationUnitDecl: %d", index, topNodes[index])};
    }
    for (ast::Node* child : unit->ChildNodes) {
      ast::FunctionDecl* function = ast::As<ast::FunctionDecl>(child);
      if (function == nullptr || function->ChildNodes.empty()) continue;
      // A function whose last child is no CompoundStmt, such as a prototype ending in a parameter,
      // is skipped.
      ast::CompoundStmt* body = ast::As<ast::CompoundStmt>(function->ChildNodes.back());
      if (body == nullptr || !filePP.IsUserSource(body->Pos.File)) continue;

      std::vector<std::unique_ptr<Positioner>>& records = insertions[body->Pos.File];
      progressText(verbose, console, Sprintf("find function : %s\n", function->Name));
      // This entry, the parameters and then the walk's own "CompoundStmt" entry share the body's
      // position; the stable sort later keeps this order, so the trace shows the function before
      // its parameters.
      records.push_back(std::make_unique<compount>("func " + function->Name, body->Pos));
      for (size_t k = 0; k < function->ChildNodes.size(); ++k) {
        if (const auto* parameter = ast::As<ast::ParmVarDecl>(function->ChildNodes[k])) {
          records.push_back(
              std::make_unique<argument>(body->Pos, std::to_string(k), parameter->Name, parameter->Type));
        }
      }

      // A new walker per function starts with no remembered variables, so names from one function
      // never reach another.
      inj walker;
      walker.walk(body);
      for (std::unique_ptr<Positioner>& record : walker.getPositioner()) {
        // A record may name another file than the body's (a block that
        // comes from an included file).
        const std::string file = record->Position().File;
        insertions[file].push_back(std::move(record));
      }
    }
  }
  return {std::move(insertions), base::Error()};
}

std::string instrumentedText(std::string_view content, std::vector<std::unique_ptr<Positioner>>& records,
                             const preprocessor::FilePP& filePP) {
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    const ast::Position pa = a->Position(), pb = b->Position();
    return pa.Line != pb.Line ? pa.Line < pb.Line : pa.Column < pb.Column;
  });

  std::vector<std::string> lines;
  // Content ending in a line end yields an empty last element: "a\nb\n" becomes a, b and an empty
  // string. Joining with line ends between the elements below then restores the exact text.
  for (size_t start = 0;;) {
    const size_t end = content.find('\n', start);
    lines.emplace_back(content.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }

  // From the end backwards: an insertion never moves a position still to
  // come, and records at one position end up in list order.
  for (size_t i = records.size(); i-- > 0;) base::IgnoreError(records[i]->Inject(lines, filePP));

  // The prelude is put in front only after the insertions, because the positions count lines of
  // the unchanged file. The line numbers in the trace are therefore the source's, not the copy's.
  std::string text = debugCode();
  text += '\n';
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

std::string debugFileName(std::string_view file, std::string_view prefix) {
  const size_t slash = file.rfind('/');
  const size_t at = slash == std::string_view::npos ? 0 : slash + 1;
  std::string name(file.substr(0, at));
  name += prefix;
  name += file.substr(at);
  return name;
}

base::Error generateDebugCCode(const ProgramArgs& args, std::span<const std::string_view> dumpLines,
                               const preprocessor::FilePP& filePP, Console& console) {
  progressLine(args.verbose, console, "Convert ast lines to ast tree");
  TreeResult tree = FromLinesToTree(args.verbose, dumpLines, filePP);
  // Errors from building the tree are only reported; the run goes on with whatever was built and
  // stops here only if there are no nodes.
  for (size_t i = 0; i < tree.errs.size(); ++i) console.err << Sprintf("AST error #%d:\n%v\n", i, tree.errs[i]);
  if (tree.tree.nodes.empty()) return base::Error("tree is empty");

  progressLine(args.verbose, console, "Walking by tree...");
  auto [insertions, err] = collectDebugInsertions(tree.tree.nodes, filePP, args.verbose, console);
  if (err) return err;
  progressText(args.verbose, console, Sprintf("found %d files with functions\n", insertions.size()));

  // Refuse before anything is written: a copy under a name that names a
  // source file would destroy that source.
  const std::vector<std::string> sources = sourceFiles(args, filePP, insertions);
  // The sources include the files to be copied, so an empty prefix is refused: the copy's name
  // equals the file's own.
  for (const auto& [file, records] : insertions) {
    const std::string copy = debugFileName(file, args.debugPrefix);
    for (const std::string& source : sources) {
      if (sameFile(copy, source)) {
        return Errorf("the debug copy `%s` of `%s` would replace the source file `%s`; choose another prefix with -p",
                      copy, file, source);
      }
    }
  }

  for (auto& [file, records] : insertions) {
    auto [content, readErr] = base::ReadFile(file);
    if (readErr) return readErr;
    progressLine(args.verbose, console, "inject debug information in file:  " + file);
    const std::string text = instrumentedText(content, records, filePP);
    const std::string copy = debugFileName(file, args.debugPrefix);
    progressLine(args.verbose, console, "Write file with debug information in file:  " + copy);
    if (base::Error writeErr = base::WriteFile(copy, text, 0644)) return writeErr;
  }
  return base::Error();
}

}  // namespace zolv
