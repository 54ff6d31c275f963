// C records and fields as Go types (see records.h).
#include "zolv/transpiler/records.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "golang/token/token.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/results.h"
#include "zolv/transpiler/unions.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/types/sizeof.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"
#include "zolv/util/util.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;
using golang::fmt::Sprintf;

namespace {

// The fields are moved into the new list, so a caller must be finished with its vector. The
// declaration and everything under it come from the arena.
goast::GenDecl* structTypeDecl(goast::Arena& arena, std::string_view name, std::vector<goast::Field*> fields) {
  auto* list = arena.New<goast::FieldList>();
  list->List = std::move(fields);
  auto* structType = arena.New<goast::StructType>();
  structType->Fields = list;
  return util::NewTypeDecl(arena, util::NewIdent(arena, name), structType, false);
}

// Names the unnamed records among the children after the field that follows
// each (the field that declares it).
void nameNestedRecords(ast::RecordDecl& n, program::Program& p) {
  // Only the very next child is looked at, so this depends on the declaring field standing
  // directly after its record. For struct { int in; } inner[2]; the field's type loses its
  // brackets and the bare type becomes the record's name, the same text the field refers to.
  for (size_t i = 0; i < n.ChildNodes.size(); ++i) {
    auto* nested = ast::As<ast::RecordDecl>(n.ChildNodes[i]);
    if (nested == nullptr || !nested->Name.empty()) continue;
    ast::Node* next = i + 1 < n.ChildNodes.size() ? n.ChildNodes[i + 1] : nullptr;
    if (auto* field = ast::As<ast::FieldDecl>(next)) {
      nested->Name = types::GetBaseType(util::GenerateCorrectType(field->Type));
    } else {
      p.AddWarning(Errorf("cannot find name for anon RecordDecl: %T", next), &n);
      nested->Name = "UndefinedNameDRAV";
    }
  }
}

// The places (FieldDecl and IndirectFieldDecl children, as the registry
// counts them) of the unnamed bit-fields, while their names are still
// empty: transpileFieldDecl names every unnamed field.
std::set<size_t> unnamedBitFieldPlaces(const ast::RecordDecl& n) {
  std::set<size_t> places;
  size_t place = 0;
  for (const ast::Node* child : n.ChildNodes) {
    if (const auto* field = ast::As<ast::FieldDecl>(child)) {
      // An implicit unnamed field still takes a place but is not recorded. With children a named
      // field, a nested record and an unnamed bit-field, the record moves no count and the result
      // is {1}.
      if (!field->IsImplicit && field->Name.empty()) places.insert(place);
      ++place;
    } else if (ast::As<ast::IndirectFieldDecl>(child) != nullptr) {
      ++place;
    }
  }
  return places;
}

// What a record registered after its children, to be taken back when it
// fails.
struct Registration {
  // Stays null until the record has been stored, which tells transpileRecordDecl whether there is
  // an entry to erase. It points into the Program's own registries and owns nothing.
  program::StructRegistry* registry = nullptr;
  std::string key;
};

// Steps of transpileRecordDecl after naming; `registration` and `union`
// tell the caller what to undo or import.
DeclResult translateRecord(ast::RecordDecl& n, program::Program& p, Registration& registration, bool& isUnion) {
  const std::string name = n.Name;
  p.DefineType(name);
  // Has to run before the loop below: a nested record is translated before the field that declares
  // it, and by then it must already carry the name that field's type uses.
  nameNestedRecords(n, p);
  std::set<size_t> unnamedBitFields = unnamedBitFieldPlaces(n);

  goast::Arena& arena = p.Arena();
  std::vector<goast::Decl*> decls;
  std::vector<goast::Field*> fields;
  for (size_t i = 0; i < n.ChildNodes.size(); ++i) {
    ast::Node* child = n.ChildNodes[i];
    if (auto* field = ast::As<ast::FieldDecl>(child)) {
      // The normalised types are written back to the node, so NewStruct, which is given the same
      // node after the loop, reads these texts and not the raw ones.
      field->Type = util::GenerateCorrectType(field->Type);
      field->Type2 = util::GenerateCorrectType(field->Type2);
      auto [goField, err] = transpileFieldDecl(*field, p);
      // A failed field costs only itself: it is left out of the Go struct with a warning, and the
      // record goes on.
      if (err) {
        p.AddWarning(Errorf("cannot transpile field. %v", err), field);
        continue;
      }
      if (goField->Names.size() != 1) {
        p.AddWarning(Errorf("ignore FieldDecl with more then 1 names in RecordDecl : `%v`", name), &n);
        continue;
      }
      goast::Ident* fieldName = goField->Names.front();
      if (fieldName->Name.empty()) {
        p.AddWarning(Errorf("Ignore FieldDecl without name  in RecordDecl : `%v`", name), &n);
        continue;
      }
      // Go rejects two fields of one name, which unnamed fields of equal type would produce. The
      // child index is appended to the later one: two unnamed int fields at children 0 and 1
      // become implicit_int and implicit_int1.
      for (goast::Field* accepted : fields) {
        if (accepted->Names.front()->Name == fieldName->Name) {
          fieldName->Name += std::to_string(i);
          break;
        }
      }
      fields.push_back(goField);
      continue;
    }
    // An indirect field stands for a member reached through an unnamed record, and the field
    // holding that record is translated on its own, so a Go field here would duplicate the member.
    if ((ast::As<ast::IndirectFieldDecl>(child) != nullptr) || (ast::As<ast::TransparentUnionAttr>(child) != nullptr)) continue;

    // The name must be in place before transpileToNode gets the enumeration. The following field
    // has not been visited by this loop yet, so its type is normalised here as well.
    if (auto* enumeration = ast::As<ast::EnumDecl>(child); enumeration != nullptr && enumeration->Name.empty()) {
      if (i + 1 < n.ChildNodes.size()) {
        if (auto* next = ast::As<ast::FieldDecl>(n.ChildNodes[i + 1])) {
          enumeration->Name = util::GenerateCorrectType(next->Type);
        }
      }
    }
    // Declarations of nested types are collected first and so precede the record's own type. An
    // error ends the record at once; nothing is in a registry yet, so the caller only has the
    // defined name to take back.
    auto [childDecls, err] = transpileToNode(child, p);
    decls.insert(decls.end(), childDecls.begin(), childDecls.end());
    if (err) return {std::move(decls), Errorf("cannot transpile %T : %v", child, err)};
  }

  // Comes after the children because it reads the names and types they were given above. A failure
  // returns the nested declarations without an error, so the record gets no Go type while its name
  // stays defined.
  auto [record, structErr] = program::NewStruct(p, n);
  if (structErr) {
    p.AddWarning(base::Error(structErr.Text()), &n);
    return {std::move(decls), base::Error()};
  }
  record->UnnamedBitFieldPlaces = std::move(unnamedBitFields);

  switch (record->Type) {
    // The key always carries a kind word. A struct named point is stored as Structs["struct
    // point"], while struct _struct_at_tmp_a_c_3 is already its own key. The choice is left in
    // registration so that the caller can undo it if a later step fails.
    case program::TypeOfStruct::UnionType:
      registration = name.starts_with("union ") ? Registration{&p.Structs, name}
                                                : Registration{&p.Unions, "union " + name};
      break;
    case program::TypeOfStruct::StructType:
      registration = name.starts_with("struct ") ? Registration{&p.Structs, name}
                                                 : Registration{&p.Structs, "struct " + name};
      break;
    default:
      return {std::move(decls), Errorf("undefine type of struct : %v", static_cast<int>(record->Type))};
  }
  (*registration.registry)[registration.key] = record;

  // Go type names have no kind word: struct _struct_at_tmp_a_c_3 is declared as
  // _struct_at_tmp_a_c_3. The view points into name, which lives until the function returns.
  std::string_view goName = name;
  if (goName.starts_with("struct ")) goName.remove_prefix(7);
  if (goName.starts_with("union ")) goName.remove_prefix(6);

  if (record->Type == program::TypeOfStruct::StructType) {
    decls.push_back(structTypeDecl(arena, goName, std::move(fields)));
    return {std::move(decls), base::Error()};
  }
  // The text asked for equals the key just registered, whether or not the C name already began
  // with the kind word, so the entry has to be stored before this call.
  auto [size, sizeErr] = types::SizeOf(p, "union " + std::string(goName));
  if (sizeErr) {
    return {std::move(decls),
            Errorf("could not determine the size of type `union %s` for that reason: %s", goName, sizeErr)};
  }
  auto [unionDecls, unionErr] = transpileUnion(arena, goName, size, fields);
  // Unlike the failures above, this one also drops the nested declarations collected so far.
  if (unionErr) return {{}, unionErr};
  decls.insert(decls.end(), unionDecls.begin(), unionDecls.end());
  // Set only once the union's declarations exist, so a failed union does not bring in the import.
  isUnion = true;
  return {std::move(decls), base::Error()};
}

// The array type text of a field: its own type, or what its typedef
// stands for (`vec v` of typedef int vec[3] is an array too); "" when it
// is no array.
std::string arrayTypeOf(const ast::FieldDecl& n, const program::Program& p) {
  // The first text that parses as an array wins, with -1 meaning no array. The field's own
  // spelling is tried before the end of its typedef chain.
  for (const std::string& text : {n.Type, n.Type2, types::TypedefChainEnd(p, n.Type)}) {
    if (types::GetArrayTypeAndSize(text).size != -1) return text;
  }
  return "";
}

}  // namespace

// A member called type becomes type_, while x stays x. Code that refers to the field has to go
// through the same function or the names will not match.
std::string goFieldName(std::string_view cName) {
  std::string name(cName);
  if (util::IsGoKeyword(name) || util::IsGoPackage(name)) name += "_";
  return name;
}

std::string generateNameFieldDecl(std::string_view cType) {
  std::string name = "implicit_" + std::string(cType);
  // A blank cannot stand in a Go identifier. Only blanks are replaced: union _union_at_a becomes
  // implicit_unionS_union_at_a.
  for (char& c : name) {
    if (c == ' ') c = 'S';
  }
  return name;
}

base::Result<goast::Field*> newFunctionField(program::Program& p, std::string_view name, std::string_view cType) {
  if (name.empty()) return {nullptr, base::Error("name of function field cannot be empty")};
  if (!util::IsFunction(cType)) return {nullptr, Errorf("cannot create function field for type : %s", cType)};
  // ResolveType's error leaves the text as good as it gets, unless it is no
  // Go type at all (a type that only looks like a function's).
  std::string goType = types::ResolveType(p, cType).value;
  if (!types::IsGoTypeText(goType)) return {nullptr, Errorf("no Go function type for : %s", cType)};
  goast::Arena& arena = p.Arena();
  auto* field = arena.New<goast::Field>();
  field->Names = {util::NewIdent(arena, name)};
  // The function type is not built as a syntax tree; its complete text sits in one identifier and
  // is printed as it is.
  field->Type = util::RawIdent(arena, std::move(goType));
  return {field, base::Error()};
}

base::Result<goast::Field*> transpileFieldDecl(ast::FieldDecl& n, program::Program& p) {
  Frame frame("transpileFieldDecl", &n);
  // An error here is not reported: the field falls through to the general path. That covers an
  // unnamed field too, since newFunctionField refuses an empty name and the name is only generated
  // below.
  if (util::IsFunction(n.Type)) {
    auto [field, err] = newFunctionField(p, n.Name, n.Type);
    if (!err) return {field, base::Error()};
  }
  if (n.Name.empty()) n.Name = generateNameFieldDecl(util::GenerateCorrectType(n.Type));

  auto [goType, err] = types::ResolveType(p, n.Type);
  if (err) p.AddWarning(err, &n);
  // Remembers that this field already has a warning; the flag is handed on to declaredGoType.
  bool reported = static_cast<bool>(err);
  const std::string name = goFieldName(n.Name);
  if (const std::string array = arrayTypeOf(n, p); !array.empty()) {
    // Every dimension a Go array: an inner slice would be nil in the zero
    // record, and m[i][j] would fail where C reads the record's own memory.
    auto [arrayType, elementErr] = types::GoArrayType(p, array);
    if (elementErr) p.AddWarning(elementErr, &n);
    reported = reported || elementErr;
    // Replaces what ResolveType gave, even when the element type raised a warning. For int m[4][5]
    // the result is [4][5]int32.
    goType = std::move(arrayType);
  }
  goType = declaredGoType(p, std::move(goType), n.Type, reported, &n);

  goast::Arena& arena = p.Arena();
  auto* field = arena.New<goast::Field>();
  field->Names = {util::NewIdent(arena, name)};
  field->Type = util::NewTypeIdent(arena, goType);
  base::Error result;
  // The field is returned together with the error and holds the C type text, so it is never
  // without a type. translateRecord drops such a field, while transpileCXXRecordDecl fails the
  // whole class.
  if (field->Type == nullptr) {
    result = Errorf("found nil transpileFieldDecl in field Type %v , %v : %v", &n, field, base::Error());
    field->Type = util::RawIdent(arena, n.Type);
  }
  if (auto* ident = goast::As<goast::Ident>(field->Type); ident != nullptr && ident->Name.empty()) {
    ident->Name = "ZOLV_FIELD_DECL_NAME_EMPTY";
  }
  return {field, result};
}

DeclResult transpileRecordDecl(ast::RecordDecl& n, program::Program& p) {
  Frame frame("transpileRecordDecl", &n);
  n.Name = util::GenerateCorrectType(n.Name);
  if (n.Name.empty()) {
    n.Name = util::GenerateCorrectType(Sprintf("%s (anonymous %s at %s:%d:%d)", n.Kind, n.Kind, n.Pos.File, n.Pos.Line,
                                               n.Pos.Column));
    // Done before the definition check, so an unnamed record is entered under its node address
    // even if nothing is emitted for it.
    p.UnnamedRecordNames[n.Addr] = n.Name;
  }
  // A forward declaration yields neither declarations nor an error, and defines no type name.
  if (!n.IsDefinition) return {};

  const std::string name = n.Name;
  // These live outside the lambda, so what translateRecord had registered before an error is still
  // known here.
  Registration registration;
  bool isUnion = false;
  DeclResult result;
  ClearTrail();
  std::optional<base::PanicValue> failure =
      base::Recover([&] { result = translateRecord(n, p, registration, isUnion); });
  if (failure) {
    // Registrations stay after an internal failure.
    result = {{}, Errorf("transpileRecordDecl: error - panic : %#v. %s", *failure,
                         StackText("transpileRecordDecl", &n))};
  } else if (result.err) {
    // Two names may need removing: for point, the key struct point and the plain name defined
    // before the children. A null registry means the failure came before the record was stored.
    if (registration.registry != nullptr) {
      registration.registry->erase(registration.key);
      p.UndefineType(registration.key);
    }
    p.UndefineType(name);
  }
  if (result.err) {
    result.err = Errorf("cannot transpileRecordDecl `%v`. %v", name, result.err);
  } else if (isUnion) {
    p.AddImport("unsafe");
  }
  return result;
}

DeclResult transpileCXXRecordDecl(ast::RecordDecl& n, program::Program& p) {
  Frame frame("transpileCXXRecordDecl", &n);
  n.Name = util::GenerateCorrectType(n.Name);
  const std::string name = n.Name;
  if (!n.IsDefinition || name.empty() || p.IsTypeAlreadyDefined(name)) return {};
  const std::string definedName = n.Kind + " " + name;
  p.DefineType(definedName);

  DeclResult result;
  ClearTrail();
  std::optional<base::PanicValue> failure = base::Recover([&] {
    std::vector<goast::Field*> fields;
    for (ast::Node* child : n.ChildNodes) {
      // Access specifiers and nested classes are passed over silently, other children that are not
      // fields with a warning.
      if ((ast::As<ast::AccessSpecDecl>(child) != nullptr) || (ast::As<ast::CXXRecordDecl>(child) != nullptr)) continue;
      auto* field = ast::As<ast::FieldDecl>(child);
      if (field == nullptr) {
        p.AddWarning(Errorf("cannot transpilation field: %T", child), &n);
        continue;
      }
      auto [goField, err] = transpileFieldDecl(*field, p);
      // The first field that fails ends the class, where a C record would just lose that field.
      // The return leaves only the lambda; the error is wrapped and recorded below.
      if (err) {
        result = {{}, err};
        return;
      }
      fields.push_back(goField);
    }
    result = {{structTypeDecl(p.Arena(), name, std::move(fields))}, base::Error()};
  });
  if (failure) {
    result = {{}, Errorf("transpileCXXRecordDecl: error - panic : %#v %s", *failure,
                         StackText("transpileCXXRecordDecl", &n))};
  }
  if (result.err) {
    if (!failure) p.UndefineType(definedName);  // as for a C record: kept after an internal failure
    result.err = Errorf("cannot transpileCXXRecordDecl : `%v`. %v", name, result.err);
    p.AddWarning(result.err, &n);
  }
  return result;
}

}  // namespace zolv::transpiler
