#include "zolv/util/type_text.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "base/panic.h"
#include "base/text.h"
#include "zolv/util/util.h"

namespace zolv::util {
namespace {

bool IsAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentifierByte(char c) { return IsAsciiLetterOrDigit(c) || c == '_'; }

std::string Trim(std::string_view s) { return std::string(base::TrimSpace(s)); }

// ---- CleanCType ------------------------------------------------------------

constexpr std::array<std::string_view, 5> kQualifiers = {"const", "volatile", "__restrict", "restrict", "_Nullable"};

std::string RemoveQualifier(std::string text, std::string_view w) {
  if (text == w) return "";
  const std::string word(w);
  // A blank on both sides leaves one blank, so the neighbours never glue
  // together ("const volatile int *" must not become "constint *").
  text = ReplaceAll(text, " " + word + " ", " ");
  text = ReplaceAll(text, " " + word + "*", "*");
  text = ReplaceAll(text, "*" + word + " ", "*");
  text = ReplaceAll(text, "*" + word + "*", "* *");
  if (text.starts_with(word + " ")) text.erase(0, w.size());
  if (text.ends_with(" " + word)) text.erase(text.size() - w.size());
  if (text.starts_with(word + "*")) text.erase(0, w.size());
  if (text.ends_with("*" + word)) text.erase(text.size() - w.size());
  return Trim(text);
}

std::string CleanCTypeOnce(std::string_view s) {
  std::string text = ReplaceAll(s, "* *", "**");
  text = ReplaceAll(text, "*", " *");
  text = ReplaceAll(text, "( *)", "(*)");
  std::erase_if(text, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });

  for (std::string_view w : kQualifiers) text = RemoveQualifier(std::move(text), w);

  text = ReplaceAll(text, "* *", "**");
  text = ReplaceAll(text, "[", " [");
  text = ReplaceAll(text, "] [", "][");
  text = ReplaceAll(text, "  ", " ");
  return Trim(text);
}

// ---- GenerateCorrectType ---------------------------------------------------

constexpr std::array<std::string_view, 4> kRecordKinds = {"struct", "union", "enum", "class"};

// One clang description of an unnamed record, with its qualifiers.
struct UnnamedRecord {
  size_t begin = 0;  // first byte of the qualifiers, or the "("
  size_t end = 0;    // just after the closing ")"
  std::string kind;  // the kind word inside, may be empty
  std::string_view file, line, column;
};

// The length of a run of ASCII digits at `at`.
size_t DigitRun(std::string_view s, size_t at) {
  size_t n = 0;
  while (at + n < s.size() && IsAsciiDigit(s[at + n])) ++n;
  return n;
}

// Reads a description whose "(" stands at `open`.
std::optional<UnnamedRecord> ReadUnnamedRecord(std::string_view text, size_t open) {
  UnnamedRecord rec;
  std::string_view rest = text.substr(open + 1);
  if (rest.starts_with("unnamed")) {
    rest.remove_prefix(7);
  } else if (rest.starts_with("anonymous")) {
    rest.remove_prefix(9);
  } else {
    return std::nullopt;
  }
  for (std::string_view kind : kRecordKinds) {
    if (rest.size() > kind.size() && rest[0] == ' ' && rest.substr(1).starts_with(kind) &&
        rest.substr(1 + kind.size()).starts_with(" at ")) {
      rec.kind = kind;
      rest.remove_prefix(1 + kind.size());
      break;
    }
  }
  if (!rest.starts_with(" at ")) return std::nullopt;
  rest.remove_prefix(4);
  const size_t file_start = text.size() - rest.size();

  // The file name may hold ")" and ":", so the location ends at the first
  // ":LINE:COLUMN)".
  for (size_t colon = text.find(':', file_start); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
    const size_t line_len = DigitRun(text, colon + 1);
    if (line_len == 0) continue;
    const size_t colon2 = colon + 1 + line_len;
    if (colon2 >= text.size() || text[colon2] != ':') continue;
    const size_t column_len = DigitRun(text, colon2 + 1);
    if (column_len == 0) continue;
    const size_t close = colon2 + 1 + column_len;
    if (close >= text.size() || text[close] != ')') continue;
    rec.file = text.substr(file_start, colon - file_start);
    rec.line = text.substr(colon + 1, line_len);
    rec.column = text.substr(colon2 + 1, column_len);
    rec.end = close + 1;
    break;
  }
  if (rec.end == 0) return std::nullopt;

  // "O::" and "ns::O::" in front name the enclosing scopes: part of it.
  rec.begin = open;
  while (rec.begin >= 3 && text[rec.begin - 1] == ':' && text[rec.begin - 2] == ':' &&
         IsIdentifierByte(text[rec.begin - 3])) {
    size_t start = rec.begin - 3;
    while (start > 0 && IsIdentifierByte(text[start - 1])) --start;
    rec.begin = start;
  }
  return rec;
}

// The tag keyword right before `at`, separated from it by one blank: the
// "union" of "union O::(anonymous at ...)".
std::string TagKeywordBefore(std::string_view text, size_t at) {
  if (at == 0 || text[at - 1] != ' ') return "";
  const std::string_view before = text.substr(0, at - 1);
  for (std::string_view kind : kRecordKinds) {
    if (!before.ends_with(kind)) continue;
    const size_t start = before.size() - kind.size();
    if (start == 0 || !IsIdentifierByte(before[start - 1])) return std::string(kind);
  }
  return "";
}

// "_" + kind + "_at_" + file + "_" + line + "_" + column, as an identifier.
std::string UnnamedRecordName(const UnnamedRecord& rec, std::string_view kind) {
  std::string file(rec.file);
  if (const char* gopath = std::getenv("GOPATH"); gopath != nullptr && *gopath != '\0') {
    file = ReplaceAll(file, gopath, "GOPATH");
  }
  std::string raw = "_";
  raw += kind;
  raw += "_at_";
  raw += file;
  raw += "_";
  raw += rec.line;
  raw += "_";
  raw += rec.column;

  std::string name;
  for (char c : raw) {
    if (!IsIdentifierByte(c)) c = '_';
    if (c == '_' && !name.empty() && name.back() == '_') continue;
    name += c;
  }
  return name;
}

// ---- ParseFunction ---------------------------------------------------------

// Go's strings.Split-like cut of an argument list "(a, b (c, d))" at the
// commas outside inner parentheses, each piece trimmed.
std::vector<std::string> SplitArguments(std::string_view list) {
  std::vector<std::string> out;
  const std::string_view inner = base::Slice(list, 1, static_cast<int64_t>(list.size()) - 1);
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '(') {
      ++depth;
    } else if (inner[i] == ')') {
      --depth;
    } else if (inner[i] == ',' && depth == 0) {
      out.push_back(Trim(inner.substr(start, i - start)));
      start = i + 1;
    }
  }
  out.push_back(Trim(inner.substr(start)));
  return out;
}

// The "(" that matches the ")" at s[close], scanning down to position
// `lowest`; nullopt when the scan runs out.
std::optional<size_t> MatchingOpen(std::string_view s, size_t close, size_t lowest) {
  int depth = 1;
  for (size_t i = close; i-- > lowest;) {
    if (s[i] == ')') ++depth;
    if (s[i] == '(') --depth;
    if (depth == 0) return i;
  }
  return std::nullopt;
}

// "(*x)" as a prefix: parentheses as blanks, the first "*" gone.
std::string PrefixOfDeclarator(std::string_view block) {
  std::string out(block);
  for (char& c : out) {
    if (c == '(' || c == ')') c = ' ';
  }
  if (size_t star = out.find('*'); star != std::string::npos) out.erase(star, 1);
  return out;
}

}  // namespace

CleanCTypeTrace CleanCTypeTraced(std::string_view s) {
  std::string current(s);
  for (int pass = 1;; ++pass) {
    std::string next = CleanCTypeOnce(current);
    if (next == current || pass == kCleanCTypePassLimit) return {std::move(next), pass};
    current = std::move(next);
  }
}

std::string CleanCType(std::string_view s) { return CleanCTypeTraced(s).text; }

std::string GenerateCorrectType(std::string_view name) {
  std::string out;
  size_t copied = 0;
  bool found = false;
  for (size_t open = name.find('('); open != std::string_view::npos; open = name.find('(', open + 1)) {
    if (open < copied) continue;
    std::optional<UnnamedRecord> rec = ReadUnnamedRecord(name, open);
    if (!rec || rec->begin < copied) continue;
    found = true;
    std::string kind = rec->kind.empty() ? TagKeywordBefore(name, rec->begin) : rec->kind;
    out.append(name, copied, rec->begin - copied);
    out += UnnamedRecordName(*rec, kind);
    copied = rec->end;
    open = rec->end - 1;
  }
  if (!found) {
    if (name.find("anonymous") != std::string_view::npos) return std::string(name);
    return CleanCType(name);
  }
  out.append(name, copied);
  for (char& c : out) {
    if (c == ':') c = 'D';
  }
  return CleanCType(out);
}

ParsedFunction ParseFunction(std::string_view input) {
  ParsedFunction out;
  const std::string s = Trim(ReplaceAll(input, "__attribute__((noreturn))", ""));
  auto fail = [&](const std::string& reason) {
    out.err = base::Error("cannot parse function '" + s + "' : " + reason);
    return out;
  };

  if (!IsFunction(s)) return fail("is not function : " + s);
  if (s.back() != ')') return fail("function type |" + s + "| haven't last symbol ')'");

  // The argument list: the "(" matching the last ")", never at position 0.
  const std::optional<size_t> open = MatchingOpen(s, s.size() - 1, 1);
  if (!open) return fail("don't found '(' in type : " + s);
  const size_t pos = *open;

  std::string ret;
  if (IsAsciiLetterOrDigit(s[pos - 1])) {
    // A named function: the name runs from the last blank before the list.
    const size_t blank = s.rfind(' ', pos - 1);
    if (blank == std::string::npos) {
      out.funcname = s.substr(0, pos);
    } else {
      out.funcname = s.substr(blank + 1, pos - blank - 1);
      ret = Trim(std::string_view(s).substr(0, blank));
    }
  } else {
    ret = Trim(std::string_view(s).substr(0, pos));
  }

  out.f = SplitArguments(Trim(std::string_view(s).substr(pos)));

  // The return part may itself end in a parenthesised declarator.
  if (ret.empty() || ret.back() != ')') {
    out.r = {ret};
  } else {
    const size_t m = MatchingOpen(ret, ret.size() - 1, 0).value_or(0);
    const std::string_view head = std::string_view(ret).substr(0, m);
    std::string block = ret.substr(m);
    const size_t opens = static_cast<size_t>(std::count(block.begin(), block.end(), '('));
    const size_t star = block.find("(*)");
    if (block == "(*)") {
      out.r = {std::string(head)};
    } else if (star == std::string::npos && opens == 1) {
      out.prefix = PrefixOfDeclarator(block);
      out.r = {std::string(head)};
    } else if (star == std::string::npos && opens > 1) {
      // "(*name(args))": a function returning a function pointer.
      const std::string_view inner = base::Slice(block, 1, static_cast<int64_t>(block.size()) - 1);
      const size_t u = inner.find('(');
      if (u == std::string_view::npos) return fail("cannot found '(' in block");
      std::string prefix(inner.substr(0, u));
      const size_t prefix_star = prefix.find('*');
      if (prefix_star == std::string::npos) return fail("undefined situation");
      prefix.erase(prefix_star, 1);
      out.prefix = std::move(prefix);
      out.r = {std::string(head) + std::string(inner.substr(u))};
    } else if (star != std::string::npos && star + 3 < block.size() - 1 && block[star + 3] == '(') {
      // "(*(*)(args))" and the like: a pointer to a function returning one.
      block.erase(star, 3);
      const std::string_view inner = base::Slice(block, 1, static_cast<int64_t>(block.size()) - 1);
      const size_t u = inner.find('(');
      if (u == std::string_view::npos) return fail("cannot found '(' in block");
      std::string w = Trim(inner.substr(0, u));
      if (!w.empty() && IsAsciiLetterOrDigit(w.back())) {
        w = ReplaceAll(w, "*", " * ");
        size_t cut = w.size();
        while (cut > 0 && IsAsciiLetterOrDigit(w[cut - 1])) --cut;
        if (cut > 0) {
          out.prefix = w.substr(0, cut - 1);
          out.funcname = w.substr(cut - 1);
        }
      } else {
        out.prefix = std::string(inner.substr(0, u));
      }
      out.r = {std::string(head) + std::string(inner.substr(u))};
    } else {
      out.prefix = PrefixOfDeclarator(block);
      out.r = {std::string(head)};
    }
  }

  out.prefix = Trim(out.prefix);
  out.funcname = Trim(out.funcname);
  for (std::string& arg : out.f) arg = Trim(arg);
  for (std::string& type : out.r) type = Trim(type);
  return out;
}

}  // namespace zolv::util
