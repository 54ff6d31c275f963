/*
 * Computes the C size of a type text by trying a fixed sequence of rules, where the first match
 * decides. SizeOf strips the sign words and passes the text to sizeOfNormalised, which returns a
 * table value or calls SizeOf again for a typedef's base, a record's fields or an array's element.
 * Records come from the Program passed in. The recursion is bounded by a per-thread stack of the
 * texts in progress, checked before each push.
 */
#include "zolv/types/sizeof.h"

#include <algorithm>
#include <map>
#include <memory>
#include <variant>

#include "golang/fmt/fmt.h"
#include "zolv/program/library_tables.h"
#include "zolv/types/internal.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/util/type_text.h"

namespace zolv::types {

using golang::fmt::Errorf;

namespace {

// Holds the texts as passed, before normalisation. Being per thread, it keeps two threads that
// size the same type from seeing each other's entry as a loop.
thread_local std::vector<std::string> sizeofStack;

// Pushes a text for the lifetime of one SizeOf call.
class StackGuard {
 public:
  explicit StackGuard(std::string_view cType) { sizeofStack.emplace_back(cType); }
  ~StackGuard() { sizeofStack.pop_back(); }
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;
};

// Keys carry no sign words because SizeOf has removed them. "long unsigned int" therefore arrives
// as "long int" and gives 4, while "unsigned long" arrives as "long" and gives 8.
const std::map<std::string, int64_t, std::less<>>& cSizes() {
  static const std::map<std::string, int64_t, std::less<>> sizes = {
      {"char", 1},     {"void", 1}, {"bool", 1},   {"short", 2},     {"int", 4},           {"float", 4},
      {"long int", 4}, {"long", 8}, {"double", 8}, {"long long", 8}, {"long long int", 8}, {"long double", 16},
  };
  return sizes;
}

const std::map<std::string, int64_t, std::less<>>& goSizes() {
  static const std::map<std::string, int64_t, std::less<>> sizes = {
      {"int8", 1},   {"uint8", 1},   {"byte", 1},    {"int16", 2},     {"uint16", 2},      {"int32", 4},
      {"uint32", 4}, {"rune", 4},    {"float32", 4}, {"int", 8},       {"uint", 8},        {"int64", 8},
      {"uint64", 8}, {"float64", 8}, {"uintptr", 8}, {"complex64", 8}, {"complex128", 16},
  };
  return sizes;
}

// Sizes add and multiply as Go's int does: wrapping, never undefined.
int64_t add(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
int64_t multiply(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
// A multiple of 8 stays as it is; 12 gives 12 + (8 - 4) = 16.
int64_t roundUpTo8(int64_t n) { return n % 8 == 0 ? n : add(n, 8 - n % 8); }

// Removes the word where it begins the text or follows a blank, so that
// "long unsigned int" loses it and a type named "assigned" keeps its name.
std::string removeWord(std::string s, std::string_view word) {
  size_t at = 0;
  while ((at = s.find(word, at)) != std::string::npos) {
    if (at == 0 || s[at - 1] == ' ') {
      // The position stays put after an erase, so a repeated word that slides into its place is
      // found too.
      s.erase(at, word.size());
    } else {
      at++;
    }
  }
  return s;
}

// One field of a record: its size, and whether it starts at a multiple of 8.
struct fieldSize {
  int64_t size = 0;
  bool aligned = false;
  std::string_view kind;  // the Go type of the field's value in messages
  base::Error err;
};

// A nested record is sized through its name, so it passes the loop check and the registry lookup
// like any other text. A null one is sized as an empty text.
fieldSize sizeOfField(program::Program& p, const program::Struct::Field& field) {
  if (const auto* text = std::get_if<std::string>(&field)) {
    auto [size, err] = SizeOf(p, *text);
    return {size, IsPointer(*text, &p), "string", std::move(err)};
  }
  const auto& nested = std::get<std::shared_ptr<program::Struct>>(field);
  auto [size, err] = SizeOf(p, nested ? std::string_view(nested->Name) : std::string_view());
  return {size, true, "*program.Struct", std::move(err)};
}

// Calls `each` with the fields that take room, in place order. A place
// whose name has no field entry takes none.
template <class F>
base::Error forEachStoredField(const program::Struct& s, F&& each) {
  // Walks FieldNames rather than Fields, since the layout depends on declaration order. The first
  // error ends the walk.
  for (size_t place = 0; place < s.FieldNames.size(); place++) {
    if (s.IndirectFieldPlaces.contains(place)) continue;
    auto it = s.Fields.find(s.FieldNames[place]);
    if (it == s.Fields.end()) continue;
    if (base::Error err = each(it->second)) return err;
  }
  return {};
}

// For int, char, char * the total runs 4, 5, then 8 by rounding, then 16. A double after a char is
// not aligned: it is added at 1 and gives 9, which the final rounding makes 16.
base::Result<int64_t> recordLayout(program::Program& p, const program::Struct& s) {
  int64_t total = 0;
  base::Error err = forEachStoredField(s, [&](const program::Struct::Field& field) -> base::Error {
    fieldSize f = sizeOfField(p, field);
    if (f.err) {
      return Errorf("cannot calculate `struct` sizeof for `%s`. bytes = '%v'. %v", f.kind, f.size, f.err);
    }
    if (f.aligned) total = roundUpTo8(total);
    total = add(total, f.size);
    return {};
  });
  if (err) return {0, std::move(err)};
  return {roundUpTo8(total), {}};
}

// Starting from 0, a union without stored fields has size 0. A char [3] alone gives 3, rounded to
// 8.
base::Result<int64_t> unionLayout(program::Program& p, const program::Struct& s) {
  int64_t largest = 0;
  base::Error err = forEachStoredField(s, [&](const program::Struct::Field& field) -> base::Error {
    fieldSize f = sizeOfField(p, field);
    if (f.err) return Errorf("cannot canculate `union` sizeof for `%s`. %v", f.kind, f.err);
    largest = std::max(largest, f.size);
    return {};
  });
  if (err) return {0, std::move(err)};
  return {roundUpTo8(largest), {}};
}

// Returns shared ownership, so the record stays alive while its fields are sized, and null when
// the name is missing.
std::shared_ptr<program::Struct> find(const program::StructRegistry& registry, const std::string& name) {
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : it->second;
}

// The rules of SizeOf on the normalised text; `s` is updated as the rules
// rewrite it, for the message of a failure.
base::Result<int64_t> sizeOfNormalised(program::Program& p, std::string& s) {
  if (IsFilePointer(s) || s == "FILE") return {8, {}};
  if (s.starts_with("enum ")) return SizeOf(p, "int");
  if (program::BaseTypeOfTypedef typedefBase = p.GetBaseTypeOfTypedef(s); typedefBase.found) {
    return SizeOf(p, typedefBase.base);
  }
  if (p.EnumTypedefName.contains(s)) return SizeOf(p, "int");

  // Must come before the "(" rule: the text of an unnamed record contains a parenthesis and would
  // otherwise get size 1.
  s = util::GenerateCorrectType(s);
  std::shared_ptr<program::Struct> record = find(p.Structs, s);
  if (!record) record = find(p.Structs, "struct " + s);
  if (!record && s.starts_with("struct ")) record = find(p.Structs, s.substr(7));
  if (record) {
    // Unnamed unions are registered with the records; their kind decides.
    if (record->Type == program::TypeOfStruct::UnionType) return unionLayout(p, *record);
    return recordLayout(p, *record);
  }

  s = util::GenerateCorrectType(s);
  std::shared_ptr<program::Struct> unionRecord = find(p.Unions, s);
  if (!unionRecord) unionRecord = find(p.Unions, "union " + s);
  if (unionRecord) return unionLayout(p, *unionRecord);

  if (internal::contains(s, "(")) return {1, {}};
  // The pointee is never sized, so a record holding a pointer to itself ends here instead of in
  // the loop check.
  if (s.ends_with('*')) return {8, {}};
  if (auto it = cSizes().find(s); it != cSizes().end()) return {it->second, {}};

  const auto& definitions = program::DefinitionType();
  // An entry that maps to itself is passed over, because following it would end in a stack loop;
  // the tables below get their turn instead.
  if (auto it = definitions.find(s); it != definitions.end() && it->second != s) return SizeOf(p, it->second);

  if (auto it = goSizes().find(s); it != goSizes().end()) return {it->second, {}};
  // A resolver error is dropped, not returned: the text goes on to the array rule and finally to
  // 0.
  if (auto [goType, err] = ResolveType(p, s); !err) {
    if (auto it = goSizes().find(goType); it != goSizes().end()) return {it->second, {}};
  }

  ArrayTypeAndSize array = GetArrayTypeAndSize(s);
  if (array.size >= 1) {
    auto [elementSize, err] = SizeOf(p, array.text);
    // The element's own error is left out of this message; just its text is reported.
    if (err) return {0, Errorf("error in sizeof baseSize for `%v`", array.text)};
    return {multiply(array.size, elementSize), {}};
  }
  return {0, {}};
}

}  // namespace

const std::vector<std::string>& SizeofStack() { return sizeofStack; }

base::Result<int64_t> SizeOf(program::Program& p, std::string_view cType) {
  // The check precedes the push, or each text would find itself. With A and B as typedefs of each
  // other, the second A meets [A B] and fails without being pushed.
  if (std::find(sizeofStack.begin(), sizeofStack.end(), cType) != sizeofStack.end()) {
    return {0, Errorf("cannot determine sizeof : |%s|. err = %v", cType,
                      Errorf("sizeof stack loop : %v", internal::listText(sizeofStack)))};
  }
  StackGuard guard(cType);

  std::string s = util::CleanCType(cType);
  s = removeWord(std::move(s), "unsigned ");
  s = removeWord(std::move(s), "signed ");

  // Passed by reference, so the message below shows the text as the rules last rewrote it.
  auto [size, err] = sizeOfNormalised(p, s);
  if (err) return {0, Errorf("cannot determine sizeof : |%s|. err = %v", s, err)};
  return {size, {}};
}

}  // namespace zolv::types
