/*
 * Builds the Go expression for a C conversion by trying rules in a fixed order and returning at
 * the first that fits. CastExpr copies the two type texts and passes them to cast, which
 * normalises the copies and settles what the C texts alone decide. Typedefs, enums and _Bool are
 * taken apart there by calling CastExpr again with an intermediate type; what is left goes to
 * castByGoTypes, which compares the resolved Go types. The Program is shared by all of these: its
 * typedef map is read, its arena supplies the nodes, and imports and warnings are recorded in it.
 * Moving a rule can change the result, since several inputs fit more than one.
 */
#include "zolv/types/cast.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/panic.h"
#include "base/text.h"
#include "golang/fmt/fmt.h"
#include "golang/strconv/strconv.h"
#include "zolv/program/library_tables.h"
#include "zolv/types/internal.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"
#include "zolv/util/regex_cache.h"
#include "zolv/util/type_text.h"
#include "zolv/util/util.h"

namespace zolv::types {

namespace ast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;
using internal::contains;

namespace {

// The Go number types between which a plain conversion is enough.
constexpr std::array<std::string_view, 13> numberTypes = {
    "byte",   "int",    "int8",   "int16",   "int32",   "int64",         "uint8",
    "uint16", "uint32", "uint64", "float32", "float64", "noarch.SsizeT",
};

// Compares the whole name, so a Go type outside the table, such as "bool" or "[]byte", is no
// number here.
bool isNumberType(std::string_view goType) {
  return std::find(numberTypes.begin(), numberTypes.end(), goType) != numberTypes.end();
}

// Nodes of the conversions, all in the Program's arena.
struct nodes {
  // The nodes are handed out as plain pointers, so they are usable only while this arena lives.
  ast::Arena& arena;

  ast::Ident* ident(std::string_view name) { return util::RawIdent(arena, name); }
  ast::BasicLit* literal(token::Token kind, std::string_view value) {
    return util::NewBasicLit(arena, kind, std::string(value));
  }
  // Takes the function as a ready node and adds no parentheses of its own around the argument; the
  // enum rules, which want T((x)), wrap x before they call it.
  ast::CallExpr* call(ast::Expr* fun, ast::Expr* argument) {
    auto* n = arena.New<ast::CallExpr>();
    n->Fun = fun;
    n->Args = {argument};
    return n;
  }
  // T((x)), with T through NewCallExpr.
  ast::Expr* convertParenthesised(std::string_view goType, ast::Expr* x) {
    return util::NewCallExpr(arena, goType, {util::NewParenExpr(arena, x)});
  }
  ast::Expr* notEqual(ast::Expr* x, ast::Expr* y) { return util::NewBinaryExpr(arena, x, token::NEQ, y); }
};

// The literal 0 as the translation writes it: a basic literal or, for a C
// zero literal, an identifier "0", inside any number of parentheses.
bool isZeroLiteral(const ast::Expr* expr) {
  while (const auto* paren = ast::As<ast::ParenExpr>(expr)) expr = paren->X;
  // The text is compared, not the value: 0 and ((0)) count, 0x0 and 0.0 do not.
  if (const auto* literal = ast::As<ast::BasicLit>(expr)) return literal->Value == "0";
  if (const auto* ident = ast::As<ast::Ident>(expr)) return ident->Name == "0";
  return false;
}

// Follows the typedef chain of `text`. Every base from the second step on is
// collected; one met again is a cycle.
base::Error checkTypedefChain(const program::Program& p, const std::string& text) {
  std::vector<std::string> collected;
  auto it = p.TypedefType.find(text);
  // With a -> b and b -> a, starting at a: step 1 sees b and does not collect it, step 2 collects
  // a, step 3 collects b, and step 4 meets a again and fails with a and b listed. A chain without
  // a cycle ends at the first name that has no entry, and a text that is no typedef never enters
  // the loop.
  for (int step = 1; it != p.TypedefType.end(); step++) {
    const std::string& base = it->second;
    if (step >= 2) {
      if (std::find(collected.begin(), collected.end(), base) != collected.end()) {
        return Errorf("recursive typedef %s in : %v", base, internal::listText(collected));
      }
      collected.push_back(base);
    }
    it = p.TypedefType.find(base);
  }
  return {};
}

// A C library typedef that the library table gives a Go type of its own
// (int64_t, size_t): it converts as that type, not along its typedef chain,
// which may pass through "long", a Go int32 here.
bool libraryTypedef(const program::Program& p, const std::string& name) {
  // Both tables must hold the name. The typedef rules in cast skip such a name, so size_t to int
  // falls through to the Go types and gives int32(x), without the doubled parentheses of a typedef
  // step.
  return p.TypedefsWithoutAlias.contains(name) && program::DefinitionType().contains(name);
}

// Records a message and nothing more: the callers still return x with an empty error, so the
// translation goes on.
void warnCannotCast(program::Program& p, std::string_view from, std::string_view to) {
  p.AddWarning(Errorf("cannot cast types `%s`->`%s`", from, to), nullptr);
}

// A Go string literal as a zero-terminated []byte composite literal.
ast::Expr* bytesOfStringLiteral(nodes& make, const ast::BasicLit& literal) {
  auto [text, err] = golang::strconv::Unquote(literal.Value);
  // Thrown, not returned: this failure bypasses the error result and the wrapping in CastExpr.
  if (err) throw base::Panic(golang::fmt::Sprintf("Failed to Unquote %s\n", literal.Value));
  // No length is set, which makes this the slice type []byte and not an array.
  auto* array = make.arena.New<ast::ArrayType>();
  array->Elt = util::typeToExpr(make.arena, "byte");
  auto* composite = make.arena.New<ast::CompositeLit>();
  composite->Type = array;
  // One element for each byte, not for each character: "hi" gives 'h', 'i' and then the 0 below.
  // The unsigned type keeps bytes from 0x80 up positive, so QuoteRune gets 128 to 255 and never a
  // negative rune.
  for (unsigned char byte : text)
    composite->Elts.push_back(make.literal(token::CHAR, golang::strconv::QuoteRune(byte)));
  composite->Elts.push_back(make.literal(token::INT, "0"));
  return composite;
}

base::Result<ast::Expr*> cast(program::Program& p, ast::Expr* expr, std::string& from, std::string& to);

// Rule 22: the conversion by the Go types of the two texts.
base::Result<ast::Expr*> castByGoTypes(program::Program& p, nodes& make, ast::Expr* expr, const std::string& from,
                                       const std::string& f, const std::string& to) {
  // Resolves `f`, not `from`: the two differ for an anonymous union. The integer test, the table
  // lookup and the warnings below still use `from`.
  auto [L, leftErr] = ResolveType(p, f);
  if (leftErr) return {expr, leftErr};
  auto [R, rightErr] = ResolveType(p, to);
  if (rightErr) return {expr, rightErr};

  if (L == "null" && R == "[][]byte") return {make.ident("nil"), {}};
  if (L == "null" && R == "float64") return {make.literal(token::FLOAT, "0"), {}};
  if (L == "null" && R == "bool") return {make.ident("false"), {}};
  if (L.empty() || R.empty()) return {expr, {}};
  if (L == "null" && R == "[]byte") return {make.ident("nil"), {}};
  if (L == "*_IO_FILE" && R == "*noarch.File") return {expr, {}};
  // Different C types often share a Go type: long and int are both int32, so x needs no
  // conversion.
  if (L == R) return {expr, {}};
  if (isNumberType(L) && R == "bool") return {make.notEqual(expr, make.literal(token::INT, "0")), {}};
  if (L == "bool" && isNumberType(R)) {
    p.AddImport(program::SupportPackagePath());
    // BoolToInt gives the Go type of C's int, so the conversion goes on from "int": to char it
    // becomes byte(noarch.BoolToInt(x)), while to int the texts are equal and the call comes back
    // unchanged.
    return CastExpr(p, util::NewCallExpr(make.arena, "noarch.BoolToInt", {expr}), "int", to);
  }

  // No Go conversion turns a number into a slice: only a zero is a null
  // pointer; any other value is left for the reader of the warning.
  if (IsCInteger(p, from) && IsPointer(to, &p)) {
    if (isZeroLiteral(expr)) return {make.ident("nil"), {}};
    warnCannotCast(p, from, to);
    return {expr, {}};
  }

  const auto& definitions = program::DefinitionType();
  if (definitions.contains(from) && definitions.contains(to)) {
    const std::string target = p.ImportType(definitions.at(to));
    // ConvertNumber also copes with constants that Go refuses in a plain conversion: -1 to uint32
    // becomes uint32(4294967295). The bare call below is for targets or sources that are not
    // numbers.
    if (isNumberType(L) && isNumberType(target)) return {ConvertNumber(make.arena, expr, L, target), {}};
    return {make.call(make.ident(target), expr), {}};
  }

  if (L == "string") {
    const auto* literal = ast::As<ast::BasicLit>(expr);
    if (literal != nullptr &&
        (util::GetRegex(R"(\[\]byte)").MatchString(R) || util::GetRegex(R"(char \*\[(\d+)\])").MatchString(R))) {
      return {bytesOfStringLiteral(make, *literal), {}};
    }
  }

  if (R == "string") {
    std::vector<std::string> match = util::GetRegex(R"(\[(\d+)\]byte)").FindStringSubmatch(L);
    if (match.empty()) match = util::GetRegex(R"(char \*\[(\d+)\])").FindStringSubmatch(L);
    if (!match.empty()) {
      const int64_t k = util::Atoi(match[1]);
      // Leaves out the last element, the place of the terminating zero in a full array: [10]byte
      // gives k = 10 and string(x[:9]).
      ast::Expr* high = make.literal(token::INT, std::to_string(k - 1));
      ast::SliceExpr* slice = util::NewSliceExpr(make.arena, expr, nullptr, high);
      return {util::NewCallExpr(make.arena, "string", {slice}), {}};
    }
  }

  if (L.starts_with("*") && R == "bool") return {make.notEqual(expr, make.ident("nil")), {}};
  if (L == "[]byte" && R == "bool") {
    p.AddImport(program::SupportPackagePath());
    auto* negation = make.arena.New<ast::UnaryExpr>();
    negation->Op = token::NOT;
    negation->X = util::NewCallExpr(make.arena, "noarch.CStringIsNull", {expr});
    return {negation, {}};
  }
  if (L == "int" && R == "*int") return {make.ident("nil"), {}};
  if (L == "int" && R == "*byte") return {make.literal(token::STRING, "\"\""), {}};
  if (L == "_Bool" && R == "int32") return {expr, {}};
  // Reached by number types whose C texts are not both in the library table, such as a record
  // whose Go name is int64 converted to int: int32(x).
  if (isNumberType(L) && isNumberType(R)) return {ConvertNumber(make.arena, expr, L, R), {}};

  p.AddImport(program::SupportPackagePath());
  if (from == "void *" && to == "char *") return {expr, {}};
  if (IsCInteger(p, from) && IsPointer(to, &p)) return {make.ident("nil"), {}};
  warnCannotCast(p, from, to);
  return {expr, {}};
}

// The rules on texts that the caller wraps; `from` and `to` hold the
// normalised texts once rule 5 has run.
base::Result<ast::Expr*> cast(program::Program& p, ast::Expr* expr, std::string& from, std::string& to) {
  if (from.empty()) return {nullptr, base::Error("cFromType is empty")};
  if (to.empty()) return {nullptr, base::Error("cToType is empty")};
  // Tested on the texts as passed, before they are normalised, so the message shows what the
  // caller gave.
  if (contains(from, ":")) return {nullptr, Errorf("found mistake `cFromType` `%v` C type : %#v", from, expr)};
  if (contains(to, ":")) return {nullptr, Errorf("found mistake `cToType` `%v` C type: %#v", to, expr)};

  // Overwrites the strings owned by CastExpr, which is why its error message shows the normalised
  // texts from here on.
  from = util::CleanCType(from);
  to = util::CleanCType(to);

  // Must stay ahead of the null test: a null x with equal types is accepted and returned as it is.
  if (from == to) return {expr, {}};
  if (expr == nullptr) return {nullptr, base::Error("expr is nil")};
  nodes make{p.Arena()};

  // C's _Bool holds 0 or 1: the value is tested, then made a number.
  if (to == "_Bool") {
    // This has to precede the typedef rules, because _Bool is itself a typedef of int: there an
    // int 2 would merely be converted and stay 2. Here it is tested first, giving
    // noarch.BoolToInt(x != 0), which is 1.
    ast::Expr* test = expr;
    if (from != "bool") {
      auto [converted, err] = CastExpr(p, expr, from, "bool");
      if (err) return {nullptr, err};
      test = converted;
    }
    p.AddImport(program::SupportPackagePath());
    return {util::NewCallExpr(p.Arena(), "noarch.BoolToInt", {test}), {}};
  }

  if (util::IsFunction(from)) {
    if (to == "bool") return {make.notEqual(expr, make.ident("nil")), {}};
    return {expr, {}};
  }
  // Two spellings of one Go pointer (`from` and `to` differ here).
  if (IsFilePointer(from) && IsFilePointer(to)) return {expr, {}};
  if (from == "va_list") return {expr, {}};

  if (from == "void *" && IsPointer(to, &p)) {
    // Each star or bracket becomes one slice level: "int *" gives n = 1 and []int32. For void the
    // element type interface{} stands for one level itself, so "void **" starts at 2, drops to 1
    // and gives []interface{}.
    int64_t n = std::count(to.begin(), to.end(), '*') + std::count(to.begin(), to.end(), '[');
    const std::string base = GetBaseType(to);
    auto [t, err] = ResolveType(p, base);
    if (err) return {nullptr, err};
    if (base == "void") {
      t = "interface{}";
      n--;
    }
    // A null void * is a nil interface: it gives the target's nil.
    if (contains(base, "FILE")) return {util::NewNilSafeTypeAssert(p.Arena(), expr, make.ident("*noarch.File")), {}};
    std::string asserted;
    for (int64_t i = 0; i < n; i++) asserted += "[]";
    return {util::NewNilSafeTypeAssert(p.Arena(), expr, util::typeToExpr(p.Arena(), asserted + t)), {}};
  }

  // The typedef rules below recurse one base at a time and would not end on a cyclic chain, so
  // both chains are checked before either is followed.
  for (const std::string* text : {&from, &to}) {
    if (base::Error err = checkTypedefChain(p, *text)) return {expr, err};
  }

  // The target is unwound before the source when both are typedefs. `v` is a copy, so it does not
  // depend on the map entry during the nested calls.
  if (auto it = p.TypedefType.find(to); it != p.TypedefType.end() && !libraryTypedef(p, to)) {
    const std::string v = it->second;
    if (from == v) {
      auto [t, err] = ResolveType(p, to);
      if (err) return {expr, err};
      return {make.convertParenthesised(t, expr), {}};
    }
    // For double to myint, a typedef of int, the first step gives int32(x); the second starts from
    // the base itself and takes the branch above, giving myint((int32(x))).
    auto [first, err] = CastExpr(p, expr, from, v);
    if (err) return {nullptr, err};
    return CastExpr(p, first, v, to);
  }

  if (auto it = p.TypedefType.find(from); it != p.TypedefType.end() && !libraryTypedef(p, from)) {
    const std::string v = it->second;
    auto [t, err] = ResolveType(p, v);
    if (err) return {expr, err};
    // Written with the Go type of the base, so the value can continue as a `v`: myint to _Bool
    // becomes int32((x)) first, then noarch.BoolToInt(int32((x)) != 0).
    ast::Expr* converted = make.convertParenthesised(t, expr);
    if (to == v) return {converted, {}};
    return CastExpr(p, converted, v, to);
  }

  if (from == NullPointer) return {make.ident("nil"), {}};

  const std::string f = contains(from, "anonymous union") ? std::string() : from;

  // Applies only when the other side is no enum; a conversion between two enums passes both tests
  // and is decided by the Go types.
  if (contains(f, "enum ") && !contains(to, "enum ")) {
    // An enum is treated as an int from here: to char, int32((x)) is converted again and gives
    // byte(int32((x))).
    return CastExpr(p, make.call(make.ident("int32"), util::NewParenExpr(make.arena, expr)), "int", to);
  }
  if (!contains(f, "enum ") && contains(to, "enum ")) {
    const std::string e(base::TrimSpace(util::ReplaceAll(to, "enum ", "")));
    // E((x)) is already the finished value; with the same text on both sides the call returns it
    // as it is. "enum color" leaves E as color.
    return CastExpr(p, make.call(make.ident(e), util::NewParenExpr(make.arena, expr)), to, to);
  }

  if (to == "void *") return {expr, {}};
  if (IsPointer(from, &p) && to == "bool") return {make.notEqual(expr, make.ident("nil")), {}};

  return castByGoTypes(p, make, expr, from, f, to);
}

}  // namespace

base::Result<ast::Expr*> CastExpr(program::Program& p, ast::Expr* expr, std::string_view cFromType,
                                  std::string_view cToType) {
  // Own copies, because cast rewrites both and the string views may refer to text that the caller
  // still needs.
  std::string from(cFromType);
  std::string to(cToType);
  auto [result, err] = cast(p, expr, from, to);
  // Runs at every level of the recursion, so a failure deep in a typedef chain names each
  // conversion on the way. The expression is passed on beside the error, null or x as the failing
  // rule left it.
  if (err) err = Errorf("cannot casting {%s -> %s}. err = %v", from, to, err);
  return {result, std::move(err)};
}

}  // namespace zolv::types
