// The function table of a Program: library rows, snippets and the input's
// own functions.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/panic.h"
#include "base/text.h"
#include "golang/fmt/fmt.h"
#include "zolv/program/cstd.h"
#include "zolv/program/library_tables.h"
#include "zolv/program/program.h"
#include "zolv/util/regex_cache.h"
#include "zolv/util/type_text.h"
#include "zolv/util/util.h"

namespace zolv::program {

namespace fmt = golang::fmt;

namespace {

// The marks of the mapping form: "&" makes the following digits negative,
// "$" positive; each digit is one number. "&1, $2" gives -1, 2.
std::vector<int> parseMarks(std::string_view marks) {
  std::vector<int> numbers;
  // The sign holds until the next mark, and digits are never joined: "&1,2" gives -1, -2, and
  // "$12" gives 1, 2.
  int sign = 1;
  for (char c : marks) {
    if (c == '&') {
      sign = -1;
    } else if (c == '$') {
      sign = 1;
    } else if (c >= '0' && c <= '9') {
      numbers.push_back((c - '0') * sign);
    }
  }
  return numbers;
}

// Name, return type and argument types of a table row's declaration or a
// snippet's signature. A text the signature parser rejects is a broken
// table and panics with the parser's error.
DefinitionFunction definitionOfSignature(std::string_view signature) {
  zolv::util::ParsedFunction parsed = zolv::util::ParseFunction(signature);
  if (parsed.err) throw base::Panic(parsed.err);
  DefinitionFunction definition;
  definition.Name = std::move(parsed.funcname);
  definition.ReturnType = base::At(parsed.r, 0);
  definition.ArgumentTypes = std::move(parsed.f);
  return definition;
}

// The record of one table row.
DefinitionFunction definitionOfRow(std::string_view row) {
  const size_t arrow = row.find("->");
  if (arrow == std::string_view::npos) {
    throw base::Panic(fmt::Errorf("function table row without \"->\": %s", row));
  }
  DefinitionFunction definition = definitionOfSignature(row.substr(0, arrow));

  std::string_view target = base::TrimSpace(row.substr(arrow + 2));
  // Skips any leading mix of blanks, dashes and ">". When nothing else remains the target becomes
  // empty, which means that the C name is kept.
  const size_t start = target.find_first_not_of(" ->");
  target.remove_prefix(start == std::string_view::npos ? target.size() : start);

  // For "$1 = pkg.F(&1, $2)" the groups are "$1", "pkg.F" and "&1, $2", giving return mapping 1,
  // substitution "pkg.F" and parameters -1, 2. A plain target does not match and leaves both
  // mappings absent.
  const std::vector<std::string> mapping =
      zolv::util::GetRegex("^(.*?) = (.*)\\((.*)\\)$").FindStringSubmatch(target);
  if (!mapping.empty()) {
    definition.ReturnParameters = parseMarks(mapping[1]);
    definition.Substitution = mapping[2];
    definition.Parameters = parseMarks(mapping[3]);
  } else {
    definition.Substitution = std::string(target);
  }
  if (definition.Substitution.starts_with("noarch.")) {
    // Only the six letters of "noarch" are cut. The dot stays and joins the package path to the
    // function name.
    definition.Substitution = SupportPackagePath() + definition.Substitution.substr(6);
  }
  return definition;
}

}  // namespace

void Program::loadFunctionDefinitions() {
  if (builtInFunctionDefinitionsHaveBeenLoaded) return;
  functionDefinitions.clear();
  // Must be set before the loops: AddFunctionDefinition calls this method again, and the flag
  // stops that call from recursing without end.
  builtInFunctionDefinitionsHaveBeenLoaded = true;

  for (const HeaderRows* header : headersInLoadOrder()) {
    // Only rows of headers the input includes are loaded, so the preprocessor result has to be in
    // place before the first lookup or addition. A later load does nothing.
    if (!IncludeHeaderIsExists(header->header)) continue;
    for (const std::string& row : header->rows) AddFunctionDefinition(definitionOfRow(row));
  }

  // Snippets are known whatever the input includes, and win over rows.
  for (const stdFunction& snippet : std()) {
    DefinitionFunction definition = definitionOfSignature(snippet.cFunc);
    definition.IsCstdFunction = true;
    definition.pntCstd = &snippet;
    AddFunctionDefinition(std::move(definition));
  }
}

// Gives a copy of the record. Changes to it do not reach the table; use SetCalled and SetHaveBody
// for that.
std::optional<DefinitionFunction> Program::GetFunctionDefinition(std::string_view name) {
  loadFunctionDefinitions();
  const auto it = functionDefinitions.find(std::string(name));
  if (it == functionDefinitions.end()) return std::nullopt;
  return it->second;
}

void Program::AddFunctionDefinition(DefinitionFunction definition) {
  // Loading comes first, because it clears the table and would otherwise wipe out or override a
  // record from the input.
  loadFunctionDefinitions();
  definition.ReturnType = std::string(base::TrimSpace(definition.ReturnType));
  std::string name = definition.Name;
  // A record of the same name is replaced whole, including its IsCalled and HaveBody marks. This
  // is how snippets win over rows and input declarations over both.
  functionDefinitions[std::move(name)] = std::move(definition);
}

// Does not load the table, and a name that is not in it is ignored, so the function must be known
// before its call is marked.
void Program::SetCalled(std::string_view name) {
  const auto it = functionDefinitions.find(std::string(name));
  if (it != functionDefinitions.end()) it->second.IsCalled = true;
}

void Program::SetHaveBody(std::string_view name) {
  const auto it = functionDefinitions.find(std::string(name));
  if (it != functionDefinitions.end()) it->second.HaveBody = true;
}

// Searches the rows of every header, included or not, without touching the loaded table. The
// wanted type is the return type followed by the argument list, such as "int (int)"; blanks do not
// matter in the comparison.
base::Result<std::string> Program::GetIncludeFileNameByFunctionSignature(std::string_view name,
                                                                         std::string_view cType) const {
  const std::string wantedName = util::WithoutBlanks(name);
  const std::string wantedType = util::WithoutBlanks(cType);
  for (const HeaderRows* header : headersInLoadOrder()) {
    for (const std::string& row : header->rows) {
      // A quick filter that also lets longer names and argument texts through; the exact
      // comparison comes below.
      if (row.find(name) == std::string::npos) continue;
      const std::string_view declaration = std::string_view(row).substr(0, row.find(" -> "));

      // The "(" that opens the argument list: the one that balances the
      // last ")", searched backwards; the start of the text when none does.
      size_t open = 0;
      int depth = 1;
      // The depth of 1 already counts the closing parenthesis at the end, so the scan starts one
      // byte before it. In "int f(int (*)(int))" the inner pairs cancel out and depth reaches 0 at
      // the parenthesis after "f". The index is signed so that it can pass below zero and end the
      // loop.
      for (int64_t i = static_cast<int64_t>(declaration.size()) - 2; i >= 0; i--) {
        const char c = declaration[static_cast<size_t>(i)];
        if (c == ')') depth++;
        if (c == '(') depth--;
        if (depth == 0) {
          open = static_cast<size_t>(i);
          break;
        }
      }
      const std::string_view head = base::TrimSpace(declaration.substr(0, open));
      const std::string_view arguments = base::TrimSpace(declaration.substr(open));
      const size_t blank = head.rfind(' ');
      // A row without a blank before its name has no return type to compare. The error ends the
      // whole search, not just this row.
      if (blank == std::string_view::npos) {
        return {"", fmt::Errorf("cannot found space ` ` in %v", head)};
      }
      const std::string_view rowName = head.substr(blank + 1);
      const std::string_view returnType = head.substr(0, blank);
      if (util::WithoutBlanks(rowName) == wantedName &&
          util::WithoutBlanks(std::string(returnType) + std::string(arguments)) == wantedType) {
        return {header->header, base::Error()};
      }
    }
  }
  // No match is not an error: the caller gets an empty header name and has to test for it.
  return {"", base::Error()};
}

std::vector<DefinitionFunction> Program::GetOutsideCalledFunctions() const {
  std::vector<DefinitionFunction> outside;
  for (const auto& [name, definition] : functionDefinitions) {
    // Records without a source file, such as library rows and snippets, are left out even when
    // called.
    if (definition.IncludeFile.empty() || !definition.IsCalled) continue;
    // A called function is outside when no body was met, or when its body came from a file that is
    // not the user's, such as an inline function in a system header.
    if (!definition.HaveBody ||
        (!definition.IsCstdFunction && !PreprocessorFile.IsUserSource(definition.IncludeFile))) {
      outside.push_back(definition);
    }
  }
  return outside;
}

}  // namespace zolv::program
