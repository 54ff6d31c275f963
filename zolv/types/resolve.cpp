/*
 * Turns C type texts into Go type texts by a fixed order of textual rules in which the first match
 * decides. ResolveType wraps the local resolve, which calls ResolveType again for elements,
 * pointer targets and rewritten texts, so an error gains a layer at each level. Function types go
 * through resolveFunction and SeparateFunction, which send each argument and result back to
 * ResolveType. GoArrayType takes off sized dimensions before it resolves the element. What they
 * share is the Program, whose registries steer the rules and whose imports grow through
 * ImportType.
 */
#include "zolv/types/resolve.h"

#include <set>

#include "base/text.h"
#include "golang/fmt/fmt.h"
#include "zolv/program/library_tables.h"
#include "zolv/types/internal.h"
#include "zolv/types/predicates.h"
#include "zolv/util/type_text.h"
#include "zolv/util/util.h"

namespace zolv::types {

using golang::fmt::Errorf;
using internal::contains;

namespace {

// The rest of s after one leading "struct ", then "union ", then "class ".
std::string_view withoutRecordKeyword(std::string_view s) {
  // Each keyword is tried once, in this order, on what the one before left: "struct union x"
  // becomes "x", but "union struct x" only "struct x".
  for (std::string_view keyword : {"struct ", "union ", "class "}) {
    if (s.starts_with(keyword)) s.remove_prefix(keyword.size());
  }
  return s;
}

// Whether `name` has a typedef whose base text is a function type.
bool isTypedefOfFunction(const program::Program& p, std::string_view name) {
  auto it = p.TypedefType.find(std::string(name));
  // One step only: for a typedef of "fn_t" the text tested is "fn_t", which is no function type
  // itself.
  return it != p.TypedefType.end() && util::IsFunction(it->second);
}

// The rules of ResolveType, before the result is trimmed and the error
// wrapped.
base::Result<std::string> resolve(program::Program& p, std::string_view cType) {
  if (contains(cType, ":")) return {"interface{}", base::Error("probably an incorrect type translation 0")};

  std::string s = util::CleanCType(cType);
  if (s.empty()) return {"interface{}", base::Error("probably an incorrect type translation 1")};

  if (contains(s, "__locale_data")) {
    // The longer spelling goes first; the other order would leave "struct int" behind.
    s = util::ReplaceAll(s, "struct __locale_data", "int");
    s = util::ReplaceAll(s, "__locale_data", "int");
  }
  // The whole text is replaced, stars included, and the rules end here, so "__locale_struct *"
  // gives "int" and not "[]int32".
  if (contains(s, "__locale_struct")) return {"int", {}};
  s = util::ReplaceAll(s, "__sFILEX", "int");

  // The substring also matches "__builtin_va_list" and "struct __va_list_tag *", whose star is
  // dropped with the rest of the text.
  if (contains(s, "va_list")) return {"* va_list", {}};

  const auto& definitions = program::DefinitionType();
  // Looked up before the typedefs, so a table entry wins over a typedef of the same name.
  if (auto it = definitions.find(s); it != definitions.end()) return {p.ImportType(it->second), {}};

  // A pointer to a function typedef, "fn_t *", is the typedef itself: the
  // Go type of fn_t is already a func type, which can be nil.
  if (s.size() > 2) {
    // The size test above leaves at least one byte here and keeps the unsigned subtraction from
    // wrapping.
    const std::string_view shorter = std::string_view(s).substr(0, s.size() - 2);
    if (isTypedefOfFunction(p, shorter)) return {std::string(shorter), {}};
  }

  if (auto entry = p.TypedefType.find(s); entry != p.TypedefType.end()) {
    if (!p.TypedefsWithoutAlias.contains(s)) return {s, {}};
    // No alias declares the name: a C library record's Go twin (div_t),
    // else the type it stands for, through any number of such names.
    if (std::shared_ptr<program::Struct> twin = p.GetStruct("zolv_" + s)) return {p.ImportType(twin->Name), {}};
    // The views point into s and into the map's own texts, so TypedefType must not change while
    // they are in use.
    std::set<std::string_view> followed{s};
    // If "a" stands for "b" and "b" for "int", and neither has an alias, entry moves from the
    // typedef of "a" to that of "b", and "int" is what gets resolved.
    while (p.TypedefsWithoutAlias.contains(entry->second) && followed.insert(entry->second).second) {
      auto next = p.TypedefType.find(entry->second);
      if (next == p.TypedefType.end()) break;
      entry = next;
    }
    return ResolveType(p, entry->second);
  }

  // Has to come before the "(*)" rule, which would rewrite "void (*)(int)" into "void *(int)".
  if (util::IsFunction(s)) return resolveFunction(p, s);

  if (s.ends_with(']')) {
    // Taking the last bracket is enough because sizes are dropped: "int [2][3]" resolves "int
    // [2]", then "int", and gains one "[]" at each return.
    const size_t open = s.rfind('[');
    if (open == std::string::npos) return {"", Errorf("cannot found [ in type : %v", s)};
    auto [element, err] = ResolveType(p, base::TrimSpace(std::string_view(s).substr(0, open)));
    if (err) return {"", Errorf("cannot []: %v", err)};
    return {"[]" + element, {}};
  }

  // "int (*)[4]" arrives here as "int (*)", after the rule above took its bracket.
  if (contains(s, "(*)")) return ResolveType(p, util::ReplaceAll(s, "(*)", "*"));

  if (p.EnumTypedefName.contains(s)) return ResolveType(p, "int");

  if (p.IsTypeAlreadyDefined(s)) return {p.ImportType(withoutRecordKeyword(s)), {}};

  if (s.ends_with('*')) {
    auto [target, err] = ResolveType(p, base::TrimSpace(std::string_view(s).substr(0, s.size() - 1)));
    // Testing for the name anywhere in the target keeps further levels as pointers too: "FILE **"
    // gives "**noarch.File". The text is built before the error is looked at, so "foo *" still
    // yields "[]foo".
    std::string result = (contains(target, "noarch.File") ? "*" : "[]") + target;
    if (err) return {std::move(result), Errorf("cannot resolve star `*` for %v : %v", s, err)};
    return {std::move(result), {}};
  }

  if (s.starts_with("struct ") || s.starts_with("class ") || s.starts_with("union ") || p.GetStruct(s) != nullptr) {
    // The keyword stays in the name asked for: "struct tm" is looked up as "zolv_struct tm".
    if (std::shared_ptr<program::Struct> twin = p.GetStruct("zolv_" + s)) return {p.ImportType(twin->Name), {}};
    return {p.ImportType(withoutRecordKeyword(s)), {}};
  }

  if (s.starts_with("enum ")) return {s.substr(5), {}};

  if (contains(s, "anonymous union")) return {"interface{}", base::Error("probably an incorrect type translation 3")};

  return {s, Errorf("I couldn't find an appropriate Go type for the C type '%s'.", s)};
}

}  // namespace

base::Result<std::string> ResolveType(program::Program& p, std::string_view cType) {
  auto [result, err] = resolve(p, cType);
  result = std::string(base::TrimSpace(result));
  if (err) err = Errorf("cannot resolve type '%s' : %v", cType, err);
  return {std::move(result), std::move(err)};
}

base::Result<std::string> GoArrayType(program::Program& p, std::string_view cType) {
  std::string dimensions;
  std::string element(cType);
  // "int[2][3]" adds "[2]" and leaves "int [3]", then adds "[3]" and leaves "int", whose size of
  // -1 ends the loop. Comparing the texts also ends it when a step takes nothing off.
  for (ArrayTypeAndSize array = GetArrayTypeAndSize(element); array.size != -1 && array.text != element;
       array = GetArrayTypeAndSize(element)) {
    dimensions += "[" + std::to_string(array.size) + "]";
    element = array.text;
  }
  auto [goElement, err] = ResolveType(p, element);
  return {dimensions + goElement, std::move(err)};
}

base::Result<std::string> resolveFunction(program::Program& p, std::string_view cType) {
  SeparatedFunction parts = SeparateFunction(p, cType);
  if (parts.err) return {"", Errorf("resolveFunction error for `%s` : %v", cType, parts.err)};
  // Whatever else the prefix holds stays in front, so a prefix "x" gives "xfunc(int32)(int32)".
  std::string result = util::ReplaceAll(parts.prefix, "*", "[]");
  result += "func(" + internal::join(parts.args, " , ") + ")(" + internal::join(parts.results, " , ") + ")";
  return {std::move(result), {}};
}

SeparatedFunction SeparateFunction(program::Program& p, std::string_view cType) {
  SeparatedFunction out;
  auto fail = [&](const base::Error& err) {
    out.err = Errorf("cannot separate function '%s' : %v", cType, err);
    return out;
  };

  util::ParsedFunction parsed = util::ParseFunction(cType);
  if (parsed.err) return fail(parsed.err);
  out.prefix = parsed.prefix;

  for (const std::string& argument : parsed.f) {
    // Skipping empty texts gives "int ()" no arguments, while "void" is not empty and adds an
    // empty Go type.
    if (argument.empty()) continue;
    auto [goType, err] = ResolveType(p, argument);
    if (err) return fail(Errorf("error in field %s. err = %v", goType, err));
    out.args.push_back(std::move(goType));
  }
  for (const std::string& result : parsed.r) {
    auto [goType, err] = ResolveType(p, result);
    if (err) return fail(Errorf("error in return field %s. err = %v", goType, err));
    out.results.push_back(std::move(goType));
  }

  // Cleaned only once all parts are resolved; after a failure the prefix is still as the parser
  // gave it.
  out.prefix = util::CleanCType(out.prefix);
  return out;
}

std::string GetBaseType(std::string_view s) {
  std::string text = util::CleanCType(base::TrimSpace(s));
  if (text.empty()) return text;
  if (text.ends_with(']')) {
    // A "]" without its "[" cannot be taken off, so "x]" falls through and comes back whole.
    if (const size_t open = text.rfind('['); open != std::string::npos) {
      return GetBaseType(std::string_view(text).substr(0, open));
    }
  } else if (text.ends_with('*')) {
    return GetBaseType(std::string_view(text).substr(0, text.size() - 1));
  }
  // "int (*)[4]" loses its bracket first, becomes "int *" here and ends as "int". No "(*)" is left
  // after the replacement, so this step does not repeat without end.
  if (contains(text, "(*)")) return GetBaseType(base::TrimSpace(util::ReplaceAll(text, "(*)", "*")));
  return text;
}

bool IsTypedefFunction(program::Program& p, std::string_view s) {
  // The second lookup finds "fn_t" beneath "const fn_t *" or "fn_t *[3]", which are no typedef
  // names as they stand.
  return isTypedefOfFunction(p, s) || isTypedefOfFunction(p, GetBaseType(s));
}

}  // namespace zolv::types
