// The translator frame trail: which translators an internal failure passed
// through, for the warning of the place that catches it.
//
// Every translator opens a Frame first, with its own name and its C node:
//
//   DeclResult transpileFunctionDecl(ast::FunctionDecl& n, program::Program& p) {
//     Frame frame("transpileFunctionDecl", &n);
//     ...
//
// A Frame does nothing on a normal return. When an exception unwinds through
// it, it appends its line to a trail kept per thread:
//
//   <tab>transpileFunctionDecl (*ast.FunctionDecl) /p/decls.c:12
//
// (the name, the node's type as %T prints it, the node's location without
// the blanks around it). So when a recovery point catches, the trail holds
// exactly the frames between the failure and the catch, innermost first.
// Every recovery point takes the trail (TakeTrail or StackText), which also
// clears it, and writes the stack text into its warning:
//
//   translator stack:
//   <tab>transpileFunctionDecl (*ast.FunctionDecl) /p/decls.c:12
//   <tab>transpileToNode (*ast.FunctionDecl) /p/decls.c:12
//
// the last line being the catching translator's own. The text depends only
// on the input, so golden tests can hold it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zolv/ast/node.h"
#include "zolv/program/program.h"

namespace zolv::transpiler {

class Frame {
 public:
  // `name` must outlive the frame (a string literal).
  Frame(std::string_view name, const ast::Node* node);
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

 private:
  std::string_view name_;
  const ast::Node* node_;
  int uncaught_;
};

// The trail line of a translator at a node: a tab, the name, " (", the
// node's %T, ") " and its location trimmed. A null node shows as "<nil>"
// without a location.
std::string FrameLine(std::string_view name, const ast::Node* node);

// The lines appended since the trail was last taken, innermost first; the
// trail is empty afterwards.
std::vector<std::string> TakeTrail();

// Forgets the trail, for a recovery point that starts: lines left by an
// exception that some other code caught and dropped must not show in the
// next warning.
void ClearTrail();

// "translator stack:" and the taken trail, one line each, then the catching
// translator's own FrameLine.
std::string StackText(std::string_view catcherName, const ast::Node* catcherNode);

// The expression translation recurses through transpileToExpr,
// atomicOperation and the operator translators, a few frames per level of
// C nesting, and the C++ stack does not grow. Each of them also opens a
// NestingGuard, which counts the depth in p.ExpressionDepth: past
// kMaxExpressionDepth it raises base::Panic("expression nested too deeply"),
// so the declaration dispatcher drops only that declaration, with its
// warning. Measured in the sanitizer build, whose frames are the largest:
// the costliest chain (compound assignments used as values, x += x += ...)
// takes 3.9 KB of stack per count and overflows the main thread's 8 MiB
// near 2,100; 1,000 keeps half the stack free (one count is a third of a
// nested compound assignment, half a nested sum). A translator on this path
// keeps its frame small: the work after an operand's translation goes into
// functions of its own ([[gnu::noinline]]), which the sanitizer would
// otherwise add to every level.
inline constexpr int kMaxExpressionDepth = 1000;

class NestingGuard {
 public:
  explicit NestingGuard(program::Program& p);
  ~NestingGuard() { --p_.ExpressionDepth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  program::Program& p_;
};

}  // namespace zolv::transpiler
