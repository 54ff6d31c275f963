// The snippet list and the text of the called snippets.
#include "zolv/program/cstd.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/panic.h"
#include "base/text.h"
#include "golang/fmt/fmt.h"
#include "zolv/program/program.h"
#include "zolv/util/util.h"

namespace zolv::program {

namespace fmt = golang::fmt;

namespace {

// Go's strings.Split: the texts between the separators, an empty text
// giving one empty piece.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    // An empty separator would match at the same place forever, so callers must pass a non-empty
    // one.
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) break;
    pieces.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  // The rest after the last separator is kept even when empty, so "a b " split at blanks gives
  // "a", "b" and "".
  pieces.emplace_back(text.substr(start));
  return pieces;
}

// The text after `marker` when the marker stands after the line's first
// byte; nothing otherwise.
std::optional<std::string_view> afterMarker(std::string_view line, std::string_view marker) {
  const size_t at = line.find(marker);
  if (at == std::string_view::npos || at == 0) return std::nullopt;
  return line.substr(at + marker.size());
}

// Runs of blanks give empty pieces, which are dropped here, so an empty dependency list adds no
// words.
void appendWords(std::string_view text, std::vector<std::string>& words) {
  for (const std::string& word : split(text, " ")) {
    const std::string_view trimmed = base::TrimSpace(word);
    if (!trimmed.empty()) words.emplace_back(trimmed);
  }
}

// All lines of the piece are searched, Go code included. A repeated signature line replaces the
// earlier one, while repeated dependency lines add up.
stdFunction parseBlock(const std::string& piece) {
  stdFunction snippet;
  snippet.functionBody = piece;
  // These flags record that a header line was seen, not that it held words: a snippet without
  // dependencies still needs both "dep" lines.
  bool haveName = false;
  bool havePackages = false;
  bool haveFunctions = false;
  const std::vector<std::string> lines = split(piece, "\n");
  for (const std::string& line : lines) {
    if (auto rest = afterMarker(line, "c function :")) {
      if (rest->empty()) {
        std::vector<fmt::Value> list;
        for (const std::string& l : lines) list.push_back(fmt::ToValue(l));
        throw base::Panic(fmt::Errorf("no function name : %v", fmt::Value::List("string", list)));
      }
      snippet.cFunc = std::string(base::TrimSpace(*rest));
      haveName = true;
    }
    if (auto rest = afterMarker(line, "dep pkg    :")) {
      appendWords(*rest, snippet.dependPackages);
      havePackages = true;
    }
    if (auto rest = afterMarker(line, "dep func   :")) {
      appendWords(*rest, snippet.dependFuncStd);
      haveFunctions = true;
    }
  }
  if (!haveName || !havePackages || !haveFunctions) throw base::Panic(piece);
  return snippet;
}

}  // namespace

std::vector<stdFunction> parseStdFunctions(std::string_view text) {
  std::vector<std::string> pieces = split(text, "//---");
  // The count is taken before copies are appended. Both "__inline_" and "__builtin_" contain "__"
  // themselves, so a loop up to the growing size would never end.
  const size_t blocks = pieces.size();
  for (size_t i = 0; i < blocks; i++) {
    if (pieces[i].find("__") == std::string::npos) continue;
    // The replacement covers signature, dependency list and body alike, so a variant calls
    // dependencies of its own kind: "__assert_fail" becomes "__inline_assert_fail" everywhere in
    // the copy.
    std::string inlineVariant = util::ReplaceAll(pieces[i], "__", "__inline_");
    std::string builtinVariant = util::ReplaceAll(pieces[i], "__", "__builtin_");
    pieces.push_back(std::move(inlineVariant));
    pieces.push_back(std::move(builtinVariant));
  }

  std::vector<stdFunction> snippets;
  for (const std::string& piece : pieces) {
    // Text that begins with the separator gives an empty first piece, which is no broken block.
    if (base::TrimSpace(piece).empty()) continue;
    snippets.push_back(parseBlock(piece));
  }
  return snippets;
}

const std::vector<stdFunction>& std() {
  // Built at first use rather than at start-up: a broken block panics, and
  // that must happen where it can be reported.
  static const std::vector<stdFunction> snippets = parseStdFunctions(cstdLibraryText());
  return snippets;
}

// Works on the table as it stands and does not load it, so calls must be marked beforehand. It
// also records imports, so read the import list only afterwards.
std::string Program::GetCstdFunction() {
  const std::vector<stdFunction>& snippets = std();
  auto placeOf = [&](const DefinitionFunction& definition) -> std::optional<size_t> {
    if (!definition.IsCstdFunction || definition.pntCstd == nullptr) return std::nullopt;
    // The record points into the snippet vector, so the pointer difference is the snippet's index.
    // A negative difference would become a huge unsigned number, which the one comparison below
    // also rejects.
    const auto place = static_cast<size_t>(definition.pntCstd - snippets.data());
    if (place >= snippets.size()) return std::nullopt;
    return place;
  };

  // The called snippets, then what they depend on, until nothing is added.
  std::set<size_t> emitted;
  // Snippets whose dependencies are still to be followed. An index is queued only when newly
  // inserted into the set, so shared or circular dependencies end.
  std::vector<size_t> pending;
  for (const auto& [name, definition] : functionDefinitions) {
    if (!definition.IsCalled) continue;
    if (auto place = placeOf(definition); place && emitted.insert(*place).second) pending.push_back(*place);
  }
  while (!pending.empty()) {
    const size_t place = pending.back();
    pending.pop_back();
    for (const std::string& dependency : snippets[place].dependFuncStd) {
      const auto it = functionDefinitions.find(dependency);
      if (it == functionDefinitions.end()) continue;
      // The mark is set on the table record itself, even when the dependency is not a snippet and
      // adds no text here.
      it->second.IsCalled = true;
      if (auto inner = placeOf(it->second); inner && emitted.insert(*inner).second) pending.push_back(*inner);
    }
  }

  std::string text;
  // The set runs in ascending index order, so the output follows the snippet list, not the order
  // in which calls were found.
  for (size_t place : emitted) {
    AddImports(snippets[place].dependPackages);
    text += snippets[place].functionBody;
  }
  return text;
}

}  // namespace zolv::program
