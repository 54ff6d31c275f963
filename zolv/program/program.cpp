// Program's construction, imports and registries, and NewStruct.
#include "zolv/program/program.h"

#include <algorithm>
#include <utility>

#include "base/panic.h"
#include "base/text.h"
#include "golang/fmt/fmt.h"
#include "golang/strconv/strconv.h"

namespace zolv::program {

namespace fmt = golang::fmt;

// Sets up the state of a translation run and answers questions about the names it has met.
// NewProgram hands out a Program whose registries are then filled through public maps and methods,
// and the lookups here compare plain spellings. IsUnion follows typedef chains on top of
// GetBaseTypeOfTypedef, while NewStruct and buildStruct call one another so that inner records are
// registered before the record around them. The arenas sit behind pointers, so node addresses
// survive a move of the Program.
Program::Program()
    : FileSet(std::make_unique<golang::token::FileSet>()),
      arena_(std::make_unique<golang::ast::Arena>()),
      builtNodes_(std::make_unique<zolv::ast::Arena>()) {}

Program NewProgram() {
  Program p;
  p.TypedefType["_Bool"] = "int";
  p.initializationStructs();
  return p;
}

// --- Imports ---------------------------------------------------------------------

void Program::AddImport(std::string_view path) {
  if (path.empty()) return;
  std::string quoted = golang::strconv::Quote(path);
  // The search compares quoted forms, since that is what the list holds, and a vector keeps the
  // order of first use.
  if (std::find(imports.begin(), imports.end(), quoted) != imports.end()) return;
  imports.push_back(std::move(quoted));
}

void Program::AddImports(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) AddImport(path);
}

std::string Program::ImportType(std::string_view name) {
  const size_t lastDot = name.rfind('.');
  if (lastDot == std::string_view::npos) return std::string(name);
  AddImport(name.substr(0, lastDot));
  const size_t lastSlash = name.rfind('/');
  // Without a slash the name is already short: a.b.c imports a.b and still comes back whole. In
  // math/rand.Seed the dot is at 9 and the slash at 4, so the text from 5 on, rand.Seed, is
  // returned.
  if (lastSlash == std::string_view::npos) return std::string(name);
  return std::string(name.substr(lastSlash + 1));
}

// --- Declared types ----------------------------------------------------------------

void Program::DefineType(std::string_view name) { typesAlreadyDefined.emplace_back(name); }

void Program::UndefineType(std::string_view name) {
  std::erase(typesAlreadyDefined, name);
}

bool Program::IsTypeAlreadyDefined(std::string_view name) const {
  return std::find(typesAlreadyDefined.begin(), typesAlreadyDefined.end(), name) !=
         typesAlreadyDefined.end();
}

// --- Typedefs, includes, records ---------------------------------------------------

BaseTypeOfTypedef Program::GetBaseTypeOfTypedef(std::string_view name) const {
  const auto it = TypedefType.find(std::string(name));
  if (it == TypedefType.end()) return {};
  if (it->second.empty()) throw base::Panic(base::Error("type cannot be empty"));
  // Catches a loop of one step; a longer one such as A to B to A passes here and is left to the
  // caller that follows the chain, as IsUnion does.
  if (it->second == name) throw base::Panic(fmt::Errorf("typedef loop for : %s", name));
  return {it->second, true};
}

bool Program::IncludeHeaderIsExists(std::string_view header) const {
  for (const auto& include : PreprocessorFile.GetIncludeFiles()) {
    if (std::string_view(include.HeaderName).ends_with(header)) return true;
  }
  return false;
}

std::shared_ptr<Struct> Program::GetStruct(std::string_view name) const {
  if (name.empty()) return nullptr;
  // The star goes before the blanks are trimmed, so "struct tm *" still ends up as the key "struct
  // tm". A star followed by a blank is not the last character and stays in the key.
  if (name.ends_with('*')) name.remove_suffix(1);
  const std::string key(base::TrimSpace(name));
  if (auto it = Structs.find(key); it != Structs.end()) return it->second;
  if (auto it = Unions.find(key); it != Unions.end()) return it->second;
  return nullptr;
}

bool Program::IsUnion(std::string_view type) const {
  // The chain is followed in a loop; a name met twice would otherwise follow
  // the chain forever.
  std::set<std::string, std::less<>> followed;
  std::string current(type);
  while (true) {
    if (current.starts_with("union ")) return true;
    const std::string withKeyword = "union " + current;
    if (Unions.contains(current) || Unions.contains(withKeyword)) return true;
    // Looks for a typedef whose own name carries the keyword; its base does not matter, so "union
    // W" standing for int still makes W a union.
    if (GetBaseTypeOfTypedef(withKeyword).found) return true;
    BaseTypeOfTypedef typedefBase = GetBaseTypeOfTypedef(current);
    if (!typedefBase.found) return false;
    if (typedefBase.base.starts_with("struct ")) return false;
    // The insert fails when a name comes round again: with A to B and B to A, the third pass finds
    // A already in the set and panics naming A.
    if (!followed.insert(current).second) {
      throw base::Panic(fmt::Errorf("typedef loop for : %s", current));
    }
    current = std::move(typedefBase.base);
  }
}

namespace {

base::Result<std::shared_ptr<Struct>> buildStruct(Program& p, const zolv::ast::RecordDecl& n) {
  using zolv::ast::Kind;
  auto s = std::make_shared<Struct>();
  for (zolv::ast::Node* child : n.ChildNodes) {
    if (child == nullptr) return {nullptr, fmt::Errorf("cannot decode: %#v", child)};
    switch (child->kind()) {
      case Kind::FullComment:
      case Kind::EnumDecl:
      case Kind::TransparentUnionAttr:
      case Kind::PackedAttr:
      case Kind::AlignedAttr:
      case Kind::MaxFieldAlignmentAttr:
        break;
      case Kind::RecordDecl: {
        const auto& nested = static_cast<const zolv::ast::RecordDecl&>(*child);
        auto [inner, err] = NewStruct(p, nested);
        // An inner record's error arrives already wrapped and is wrapped again by the outer
        // NewStruct, so the message carries one prefix per nesting level.
        if (err) return {nullptr, err};
        s->Fields[nested.Name] = std::move(inner);
        break;
      }
      case Kind::FieldDecl: {
        const auto& field = static_cast<const zolv::ast::FieldDecl&>(*child);
        s->Fields[field.Name] = field.Type;
        s->FieldNames.push_back(field.Name);
        break;
      }
      case Kind::IndirectFieldDecl: {
        const auto& field = static_cast<const zolv::ast::IndirectFieldDecl&>(*child);
        s->Fields[field.Name] = field.Type;
        // Must come before the push: the current size is the index the new name is about to take,
        // so with two names present place 2 is recorded.
        s->IndirectFieldPlaces.insert(s->FieldNames.size());
        s->FieldNames.push_back(field.Name);
        break;
      }
      default:
        return {nullptr, fmt::Errorf("cannot decode: %#v", child)};
    }
  }

  if (n.Kind == "union") {
    s->Type = TypeOfStruct::UnionType;
  } else if (n.Kind == "struct") {
    s->Type = TypeOfStruct::StructType;
  } else if (n.Kind == "class") {
    s->Type = TypeOfStruct::ClassType;
  } else {
    return {nullptr, fmt::Errorf("undefine kind of RecordDecl `%v`", n.Kind)};
  }
  s->Name = n.Name;
  s->IsGlobal = p.Function == nullptr;
  return {std::move(s), base::Error()};
}

}  // namespace

base::Result<std::shared_ptr<Struct>> NewStruct(Program& p, const zolv::ast::RecordDecl& n) {
  auto [s, err] = buildStruct(p, n);
  if (err) {
    return {nullptr, fmt::Errorf("cannot create new structure : %T. Error : %v", &n, err)};
  }
  // The pointer is copied here and moved out afterwards, so registry and caller share one Struct.
  // A repeated name replaces the earlier entry, while holders of the old pointer keep the old
  // record. Unions is not touched, so this call alone does not make IsUnion recognise a union's
  // name.
  p.Structs[n.Name] = s;
  return {std::move(s), base::Error()};
}

}  // namespace zolv::program
