#include "zolv/unused.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "base/panic.h"
#include "golang/parser/parser.h"
#include "golang/token/token.h"

namespace zolv {

namespace ast = golang::ast;
namespace parser = golang::parser;

ast::Visitor* CallSearcher::Visit(ast::Node* node) {
  if (const auto* call = ast::As<ast::CallExpr>(node)) {
    if (const auto* callee = ast::As<ast::Ident>(call->Fun)) {
      if (std::find(GoFuncs.begin(), GoFuncs.end(), callee->Name) == GoFuncs.end()) used.push_back(callee->Name);
    }
  }
  return this;
}

namespace {

// Function name -> the names its declaration calls, in visiting order.
using CallMap = std::map<std::string, std::vector<std::string>>;

CallMap callMapOf(ast::File& file) {
  CallMap calls;
  for (ast::Decl* decl : file.Decls) {
    auto* function = ast::As<ast::FuncDecl>(decl);
    if (function == nullptr) continue;
    CallSearcher searcher;
    ast::Walk(searcher, function);
    calls[base::Deref(function->Name).Name] = std::move(searcher.used);
  }
  return calls;
}

// The names reached from "main": pass after pass, every name of the working
// list is reached and the calls of those that are declared make the next
// list. The passes are bounded by ten per declared function, far more than
// the longest chain of distinct declared names needs; none run for a file
// without functions, so there nothing is reached, not even main.
std::set<std::string> reachedFromMain(const CallMap& calls) {
  std::set<std::string> reached;
  std::vector<std::string> working = {"main"};
  const size_t passes = 10 * calls.size();
  // A pass over an empty list changes nothing, so the loop may stop there.
  for (size_t pass = 0; pass < passes && !working.empty(); ++pass) {
    // Sorted, each name once, none already reached: this also ends
    // recursion and cycles.
    std::sort(working.begin(), working.end());
    working.erase(std::unique(working.begin(), working.end()), working.end());
    std::erase_if(working, [&](const std::string& name) { return reached.contains(name); });

    std::vector<std::string> next;
    for (const std::string& name : working) {
      reached.insert(name);
      if (auto entry = calls.find(name); entry != calls.end()) {
        next.insert(next.end(), entry->second.begin(), entry->second.end());
      }
    }
    working = std::move(next);
  }
  return reached;
}

}  // namespace

void unused(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  for (const std::string& path : files) {
    golang::token::FileSet fset;
    ast::Arena arena;
    parser::ParseResult parsed = parser::ParseFile(fset, arena, path, std::nullopt, parser::ParseComments);
    if (parsed.err) {
      err << parsed.err.Text() << std::flush;
      return;
    }

    const CallMap calls = callMapOf(base::Deref(parsed.file));
    const std::set<std::string> reached = reachedFromMain(calls);

    std::set<std::string> names;
    for (const auto& [name, called] : calls) {
      names.insert(name);
      names.insert(called.begin(), called.end());
    }
    for (const std::string& name : names) {
      if (!reached.contains(name)) out << name << '\n';
    }
    out << std::flush;
  }
}

}  // namespace zolv
