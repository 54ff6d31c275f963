/*
 * Answers questions about C and Go types from their texts alone, by substring search, table lookup
 * and regular expressions. The array, pointer, integer, float and sign questions share one walk,
 * which puts a test to the text and then to its typedef bases; TypedefChainEnd follows the same
 * map but returns where it stops. The functions that take a type apart depend on the first match,
 * so the order of their patterns matters. Only the Go type check runs a parser, and only when a
 * quick scan cannot accept the text. The Program is read and never changed.
 */
#include "zolv/types/predicates.h"

#include <algorithm>
#include <functional>
#include <set>

#include "base/text.h"
#include "golang/fmt/fmt.h"
#include "golang/parser/parser.h"
#include "golang/strconv/strconv.h"
#include "golang/token/token.h"
#include "zolv/util/regex_cache.h"
#include "zolv/util/util.h"

namespace zolv::types {

namespace {

// The whole text must equal an entry; a part of it or a different spacing does not count.
template <size_t N>
bool inTable(const std::array<std::string_view, N>& table, std::string_view s) {
  return std::find(table.begin(), table.end(), s) != table.end();
}

// Asks `holds` of s and then of each typedef base down its chain, while the
// answer is no and the text has a typedef. A name met twice ends with false.
bool alongTypedefs(std::string_view s, const program::Program* p, const std::function<bool(std::string_view)>& holds) {
  // For A -> B -> A the test is asked of A, B and A again; the second insert of A then fails and
  // ends the walk. Without this set a cycle would loop forever.
  std::set<std::string, std::less<>> followed;
  std::string current(s);
  while (true) {
    if (holds(current)) return true;
    // Without a Program only the text itself is asked.
    if (p == nullptr) return false;
    auto it = p->TypedefType.find(current);
    if (it == p->TypedefType.end()) return false;
    if (!followed.insert(current).second) return false;
    current = it->second;
  }
}

}  // namespace

bool IsCArray(std::string_view s, const program::Program* p) {
  return alongTypedefs(s, p, [](std::string_view t) { return t.find(']') != std::string_view::npos; });
}

bool IsCPointer(std::string_view s, const program::Program* p) {
  return alongTypedefs(s, p, [](std::string_view t) { return t.find('*') != std::string_view::npos; });
}

bool IsPointer(std::string_view s, const program::Program* p) { return IsCPointer(s, p) || IsCArray(s, p); }

bool IsCInteger(program::Program& p, std::string_view cType) {
  return alongTypedefs(cType, &p, [](std::string_view t) { return inTable(cIntegerType, t); });
}

bool IsCFloat(program::Program& p, std::string_view cType) {
  return alongTypedefs(cType, &p, [](std::string_view t) { return inTable(cFloatType, t); });
}

// A text without "unsigned" answers yes at once, so its typedef is never looked up.
bool IsSigned(program::Program& p, std::string_view cType) {
  return alongTypedefs(cType, &p, [](std::string_view t) { return t.find("unsigned") == std::string_view::npos; });
}

bool IsFilePointer(std::string_view cType) { return cType == "FILE *" || cType == "struct _IO_FILE *"; }

std::string TypedefChainEnd(const program::Program& p, std::string_view cType) {
  std::string end(cType);
  std::set<std::string> followed;
  // A name is inserted only once it is known to have an entry, and a failed insert stops the loop.
  // For A -> B -> A, starting at A, the result is A.
  for (auto entry = p.TypedefType.find(end); entry != p.TypedefType.end() && followed.insert(end).second;
       entry = p.TypedefType.find(end)) {
    end = entry->second;
  }
  return end;
}

bool IsCUnsignedType(std::string_view s) { return s.find("unsigned ") != std::string_view::npos; }

bool IsDereferenceType(std::string_view cType) { return cType.find_first_of("[]*") != std::string_view::npos; }

bool IsGoBaseType(std::string_view ctype) { return inTable(goBaseTypes, ctype); }

namespace {

bool isNameByte(char c, bool first) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (!first && c >= '0' && c <= '9');
}

// A name, or a qualified one (noarch.File).
bool isQualifiedName(std::string_view text) {
  // True at the start of each part between dots. A dot met in that state is tested as a name byte
  // and refused, so ".a" and "a..b" fail.
  bool first = true;
  for (char c : text) {
    if (c == '.' && !first) {
      first = true;
      continue;
    }
    if (!isNameByte(c, first)) return false;
    first = false;
  }
  // Still being at the start of a part means the text ended in a dot, as "a." does.
  return !text.empty() && !first;
}

}  // namespace

bool IsGoTypeText(std::string_view goType) {
  // Most texts are a name behind slice and pointer marks: no parse needed.
  std::string_view rest = goType;
  while (rest.starts_with("[]") || rest.starts_with("*")) rest.remove_prefix(rest.starts_with("*") ? 1 : 2);
  // "[]*noarch.File" is down to "noarch.File" here. "* va_list" still has its leading blank, so it
  // goes on to the parser.
  if (isQualifiedName(rest)) return true;
  if (base::TrimSpace(goType).empty()) return false;
  // The syntax tree lives in this local arena and is gone on return, so nothing but the answer may
  // leave the function.
  golang::token::FileSet files;
  golang::ast::Arena arena;
  const std::string source = "package p\n\nvar _ " + std::string(goType) + "\n";
  // Comments are kept so that the last check can refuse a text such as "int // x", which would
  // otherwise parse as plain int.
  golang::parser::ParseResult parsed =
      golang::parser::ParseFile(files, arena, "", source, golang::parser::ParseComments);
  // A text such as "int; var y int" parses without error but gives two declarations.
  if (parsed.err || parsed.file->Decls.size() != 1) return false;
  // Exactly `var _ T`: the text may not close the declaration and go on.
  auto* decl = golang::ast::As<golang::ast::GenDecl>(parsed.file->Decls.front());
  if (decl == nullptr || decl->Specs.size() != 1) return false;
  auto* spec = golang::ast::As<golang::ast::ValueSpec>(decl->Specs.front());
  // "int = 3" is refused for its value, and "= 3" for having no type.
  return spec != nullptr && spec->Type != nullptr && spec->Values.empty() && parsed.file->Comments.empty();
}

// One pair of parentheses is looked through, so ((0)) gives false.
bool IsNullExpr(const golang::ast::Expr* n) {
  const auto* paren = golang::ast::As<golang::ast::ParenExpr>(n);
  if (paren == nullptr) return false;
  const auto* literal = golang::ast::As<golang::ast::BasicLit>(paren->X);
  return literal != nullptr && literal->Value == "0";
}

std::string ResolveTypeForBinaryOperator(program::Program&, std::string_view operation, std::string_view leftType,
                                         std::string_view) {
  for (std::string_view comparison : {"==", "!=", ">", ">=", "<", "<="}) {
    if (operation == comparison) return "bool";
  }
  return std::string(leftType);
}

base::Result<std::string> GetDereferenceType(std::string_view cType) {
  // Must come first: the one-dimension pattern also matches "int [2][3]" and would give "int",
  // losing the second dimension.
  const std::vector<std::string> twoDimensions =
      util::GetRegex(R"(([\w\* ]+)\s*\[\d+\]((\[\d+\])+))").FindStringSubmatch(cType);
  if (!twoDimensions.empty()) return {twoDimensions[1] + twoDimensions[2], {}};

  // Must come before the pointer pattern, which would take the star from "char * [3]" and give
  // "char" instead of the element type.
  const std::vector<std::string> array = util::GetRegex(R"(([\w\* ]+)\s*\[\d+\])").FindStringSubmatch(cType);
  if (!array.empty()) return {std::string(base::TrimSpace(array[1])), {}};

  const std::vector<std::string> pointer = util::GetRegex(R"(([\w ]+)\s*(\*+))").FindStringSubmatch(cType);
  if (!pointer.empty()) {
    const std::string& stars = pointer[2];
    // The pattern needs at least one star, so the length minus one cannot wrap below zero.
    const std::string text = pointer[1] + stars.substr(0, stars.size() - 1);
    return {std::string(base::TrimSpace(text)), {}};
  }
  return {"", golang::fmt::Errorf("error in GetDereferenceType : %v", cType)};
}

namespace {

// The result is a view into s, so it is valid only while that text lives; a text of blanks alone
// gives an empty view.
std::string_view trimBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

}  // namespace

ArrayTypeAndSize GetArrayTypeAndSize(std::string_view s) {
  std::string text;
  text.reserve(s.size());
  // Dropping the parentheses puts a pointer's star next to its element type: "int (*) [4]" becomes
  // "int * [4]", which the pattern can read from the start.
  for (char c : s) {
    if (c != '(' && c != ')') text += c;
  }
  const std::vector<std::string> match = util::GetRegex(R"(([\w\* ]*)\[(\d+)\]((\[\d+\])*))").FindStringSubmatch(text);
  if (match.empty()) return {std::move(text), -1};
  // The trimmed view points into the temporary sum of the two groups, so it has to be copied into
  // a string within this same statement.
  return {std::string(trimBlanks(match[1] + match[3])), util::Atoi(match[2])};
}

base::Result<int64_t> GetAmountArraySize(std::string_view cType, program::Program& p) {
  if (!IsCArray(cType, &p)) return {0, golang::fmt::Errorf("is not array: `%s`", cType)};
  const util::Regex& size = util::GetRegex(R"(\[(?P<size>\d+)\])");
  const std::vector<std::string> match = size.FindStringSubmatch(cType);
  if (match.empty()) return {0, golang::fmt::Errorf("cannot found size of array in type : %s", cType)};
  // The pattern allows digits only, so an error from Atoi means the number is out of range; it is
  // handed on with its value.
  return golang::strconv::Atoi(size.Groups(match).at("size"));
}

}  // namespace zolv::types
