// Test support of the union tests: the inputs of transpileUnion built from a
// union of a committed clang 14 dump the way the record translation builds
// them (registered record, C size, one Go field per member).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golang/ast/ast.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/types/sizeof.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"
#include "zolv/util/util.h"

namespace zolv::transpiler::testing {

struct UnionInputs {
  int64_t size = 0;
  std::vector<golang::ast::Field*> fields;
};

// The union `name` of the fixture, registered in f.p as the record
// translation registers it. Fails the test when the fixture lacks it.
inline UnionInputs unionInputs(Fixture& f, const std::string& name) {
  UnionInputs in;
  auto* record = f.Find<ast::RecordDecl>(name);
  EXPECT_NE(record, nullptr) << name;
  if (record == nullptr) return in;
  // An unnamed nested record takes its name from the field that holds it.
  for (size_t i = 0; i + 1 < record->ChildNodes.size(); ++i) {
    auto* nested = ast::As<ast::RecordDecl>(record->ChildNodes[i]);
    auto* holder = ast::As<ast::FieldDecl>(record->ChildNodes[i + 1]);
    if (nested != nullptr && nested->Name.empty() && holder != nullptr) {
      nested->Name = types::GetBaseType(util::GenerateCorrectType(holder->Type));
    }
  }
  auto [record_struct, err] = program::NewStruct(f.p, *record);
  EXPECT_FALSE(err) << err.Text();
  if (err) return in;
  f.p.Unions["union " + name] = record_struct;
  auto [size, sizeErr] = types::SizeOf(f.p, "union " + name);
  EXPECT_FALSE(sizeErr) << sizeErr.Text();
  in.size = size;

  golang::ast::Arena& arena = f.p.Arena();
  for (ast::Node* child : record->ChildNodes) {
    auto* decl = ast::As<ast::FieldDecl>(child);
    if (decl == nullptr) continue;
    const std::string cType = util::GenerateCorrectType(decl->Type);
    std::string fieldName = decl->Name;
    if (fieldName.empty()) {
      fieldName = "implicit_" + cType;
      for (char& c : fieldName) c = c == ' ' ? 'S' : c;
    }
    if (util::IsGoKeyword(fieldName) || util::IsGoPackage(fieldName)) fieldName += "_";
    std::string goType = types::ResolveType(f.p, cType).value;
    if (types::ArrayTypeAndSize array = types::GetArrayTypeAndSize(cType); array.size != -1) {
      goType = "[" + std::to_string(array.size) + "]" + types::ResolveType(f.p, array.text).value;
    }
    auto* field = arena.New<golang::ast::Field>();
    field->Names.push_back(util::NewIdent(arena, fieldName));
    field->Type = util::NewTypeIdent(arena, goType);
    in.fields.push_back(field);
  }
  return in;
}

}  // namespace zolv::transpiler::testing
