/*
 * Frame destructors append lines to a per-thread list while an exception unwinds, and the code
 * that catches it drains the list into warning text; nesting depth is counted separately, in the
 * Program.
 */
#include "zolv/transpiler/frame.h"

#include <exception>
#include <utility>

#include "base/panic.h"
#include "base/text.h"

namespace zolv::transpiler {

namespace {

thread_local std::vector<std::string> trail;

}  // namespace

Frame::Frame(std::string_view name, const ast::Node* node)
    : name_(name), node_(node), uncaught_(std::uncaught_exceptions()) {}

Frame::~Frame() {
  // Compared with the count at entry, not with zero: a Frame opened during another unwinding
  // starts at 1 and records at 2, not on a normal exit.
  if (std::uncaught_exceptions() <= uncaught_) return;
  // Nothing may escape a destructor that runs while unwinding.
  try {
    trail.push_back(FrameLine(name_, node_));
  } catch (...) {
  }
}

std::string FrameLine(std::string_view name, const ast::Node* node) {
  std::string line = "\t" + std::string(name) + " (";
  if (node == nullptr) return line + "<nil>)";
  line += ast::TypeName(*node) + ") ";
  try {
    line += std::string(base::TrimSpace(node->Position().GetSimpleLocation()));
  } catch (const std::exception&) {
    // A node without a usable position (the shared error node) keeps its
    // line without a location.
  }
  return line;
}

std::vector<std::string> TakeTrail() {
  std::vector<std::string> taken = std::move(trail);
  // A moved-from vector's content is unspecified; this guarantees it is empty.
  trail.clear();
  return taken;
}

void ClearTrail() { trail.clear(); }

NestingGuard::NestingGuard(program::Program& p) : p_(p) {
  // Thrown before the increment, because a constructor that throws gets no destructor call to undo
  // it.
  if (p.ExpressionDepth >= kMaxExpressionDepth) throw base::Panic(std::string("expression nested too deeply"));
  ++p.ExpressionDepth;
}

std::string StackText(std::string_view catcherName, const ast::Node* catcherNode) {
  std::string text = "translator stack:";
  for (const std::string& line : TakeTrail()) text += "\n" + line;
  // The catcher's own Frame has not unwound, so the trail lacks its line.
  text += "\n" + FrameLine(catcherName, catcherNode);
  return text;
}

}  // namespace zolv::transpiler
