/*
 * Appends an underscore to whole-word occurrences of the table's words in a syntax tree's text
 * fields, so that break becomes break_, after replacing the value of the GOPATH variable with the
 * word GOPATH. avoidGoKeywords walks the trees and hands each node it visits to a FieldMarker,
 * which calls markGoKeywords on the fields it accepts. Text is edited in place, and isLetter
 * decides where a word ends by a lookup in kWordBytes.
 */
#include "zolv/keywords.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zolv {

const std::array<std::string_view, 71> goKeywords = {
    "break",   "default", "func",      "interface", "select",     "case",    "defer",      "go",
    "map",     "chan",    "else",      "goto",      "package",    "switch",  "fallthrough", "if",
    "range",   "type",    "continue",  "for",       "import",     "return",  "var",        "init",
    "_",       "fmt",     "os",        "math",      "testing",    "unsafe",  "ioutil",     "string",
    "bool",    "true",    "false",     "int8",      "uint8",      "byte",    "int16",      "uint16",
    "int32",   "rune",    "uint32",    "int64",     "uint64",     "uint",    "uintptr",    "float32",
    "float64", "complex64", "complex128", "len",    "append",     "cap",     "delete",     "copy",
    "make",    "new",     "panic",     "recover",   "real",       "complex", "imag",       "print",
    "println", "error",   "Type",      "Type1",     "IntegerType", "FloatType", "ComplexType",
};

namespace {

// The limit is per word and per text. Occurrences inside longer words count towards it too.
constexpr int kMaxOccurrences = 100;

constexpr std::array<bool, 256> kWordBytes = [] {
  std::array<bool, 256> table{};
  for (char c : letters) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

void ReplaceGopath(std::string& text, std::string_view gopath) {
  // An empty gopath must stop here: it would match at every position without moving `from`, and
  // the loop below would never end.
  if (gopath.empty() || text.find(gopath) == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(gopath); at != std::string::npos; at = text.find(gopath, from)) {
    out.append(text, from, at - from);
    out += "GOPATH";
    from = at + gopath.size();
  }
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

void MarkWords(std::string& text) {
  for (std::string_view word : goKeywords) {
    size_t from = 0;
    for (int examined = 0; examined < kMaxOccurrences; ++examined) {
      size_t at = text.find(word, from);
      if (at == std::string::npos) break;
      size_t end = at + word.size();
      // In "go good" the first go is whole, while the second is followed by a word byte and stays
      // as it is.
      bool whole = (at == 0 || !isLetter(static_cast<unsigned char>(text[at - 1]))) &&
                   (end == text.size() || !isLetter(static_cast<unsigned char>(text[end])));
      // The next search starts at the inserted underscore. That is itself a word byte, so neither
      // break nor the table's own "_" matches as a whole word in break_.
      from = end;
      if (whole) text.insert(end, 1, '_');
    }
  }
}

// Whether some maximal run of word bytes in `text` is a table word. Only then
// can marking change the text: the words consist of word bytes, so a whole
// occurrence is exactly such a run.
bool HasTableWord(std::string_view text) {
  // The words by length: most runs of word bytes are longer than any word.
  static constexpr size_t kLongest = 11;
  static const std::array<std::vector<std::string_view>, kLongest + 1> by_length = [] {
    std::array<std::vector<std::string_view>, kLongest + 1> table;
    // at() throws if a word longer than kLongest is added to the table, so the two must change
    // together.
    for (std::string_view word : goKeywords) table.at(word.size()).push_back(word);
    return table;
  }();
  size_t i = 0;
  while (i < text.size()) {
    if (!isLetter(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && isLetter(static_cast<unsigned char>(text[end]))) ++end;
    if (end - i <= kLongest) {
      std::string_view run = text.substr(i, end - i);
      for (std::string_view word : by_length[run.size()]) {
        if (word == run) return true;
      }
    }
    i = end;
  }
  return false;
}

class FieldMarker final : public ::golang::fmt::TextFieldVisitor {
 public:
  explicit FieldMarker(std::string_view gopath) : gopath_(gopath) {}
  void Text(std::string_view name, std::string& text) override {
    if (name.find("Value") == std::string_view::npos) markGoKeywords(text, gopath_);
  }

 private:
  // Borrowed: the string behind it must outlive the marker.
  std::string_view gopath_;
};

}  // namespace

bool isLetter(unsigned char b) {
  // Upper case counts as its lower-case letter here, but the search for table words stays
  // case-sensitive.
  if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
  return kWordBytes[b];
}

void markGoKeywordsLiterally(std::string& text, std::string_view gopath) {
  ReplaceGopath(text, gopath);
  MarkWords(text);
}

void markGoKeywords(std::string& text, std::string_view gopath) {
  // Paths go first, since an underscore inserted inside one would keep it from being found.
  ReplaceGopath(text, gopath);
  if (HasTableWord(text)) MarkWords(text);
}

void avoidGoKeywords(std::span<ast::Node* const> tree) {
  const char* env = std::getenv("GOPATH");
  // An unset variable becomes an empty string, which turns path replacement off.
  const std::string gopath = env == nullptr ? "" : env;
  FieldMarker marker(gopath);

  // Post-order without recursion: a node's fields are marked once all of its
  // children are done.
  struct Frame {
    ast::Node* node;
    size_t next_child;
  };
  std::vector<Frame> stack;
  auto enter = [&](ast::Node* node) {
    // A string literal is skipped together with everything below it.
    if (node == nullptr || node->kind() == ast::Kind::StringLiteral) return;
    stack.push_back({node, 0});
  };
  for (ast::Node* top : tree) {
    enter(top);
    while (!stack.empty()) {
      Frame& frame = stack.back();
      std::vector<ast::Node*>& children = frame.node->Children();
      if (frame.next_child < children.size()) {
        // The index advances before the child is entered, so the parent resumes at the next
        // sibling.
        ast::Node* child = children[frame.next_child++];
        enter(child);  // may reallocate the stack: `frame` is not used after it
        continue;
      }
      frame.node->VisitTextFields(marker);
      stack.pop_back();
    }
  }
}

}  // namespace zolv
