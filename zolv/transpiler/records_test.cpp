// Records and fields from the clang 14 dumps of testdata/records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/records.h"
#include "zolv/transpiler/test_support.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;
using testing::TestTables;
using testing::ShortWarnings;

std::vector<std::string> shortMessages(const program::Program& p) {
  std::vector<std::string> messages;
  for (const std::string& message : MessagesFrom(p, 0)) messages.push_back(ShortWarnings(message));
  return messages;
}

// The generated name of the unnamed record of records.c at LINE, COLUMN.
std::string anon(std::string_view kind, int line, int column) {
  return golang::fmt::Sprintf("_%s_at_testdata_records_records_c_%d_%d", kind, line, column);
}

// GoText without the doc comments the dispatcher gives nested declarations.
std::string withoutDocs(const std::vector<goast::Decl*>& decls) {
  for (goast::Decl* decl : decls) {
    if (auto* gen = goast::As<goast::GenDecl>(decl)) gen->Doc = nullptr;
  }
  return GoText(decls);
}

TEST(TranspileRecordDecl, StructsFieldsAndRegistries) {
  struct Case {
    std::string name;
    std::string go;                       // the declarations, without docs
    std::vector<std::string> structKeys;  // p.Structs keys the record adds
  };
  const std::string outerIn = anon("struct", 8, 3);
  const Case cases[] = {
      // A Go keyword as field name gets "_"; char * is a byte slice.
      {"plain", "type plain struct {\n\tx     int32\n\ty     float64\n\tname  []byte\n\ttype_ int32\n}\n",
       {"plain", "struct plain"}},
      // Two unnamed bit-fields: the second carries its child index.
      {"bits", "type bits struct {\n\timplicit_int  int32\n\timplicit_int1 int32\n}\n", {"bits", "struct bits"}},
      // The nested record comes first, named from the field that declares it.
      {"outer",
       "type " + outerIn + " struct {\n\ta int32\n}\n" + "type outer struct {\n\tin    " + outerIn +
           "\n\tafter int32\n}\n",
       {"outer", "struct outer", "struct " + outerIn}},
      // Every dimension of a C array is a Go array.
      {"arrays", "type arrays struct {\n\tm    [4][5]int32\n\ttail [3]byte\n}\n", {"arrays", "struct arrays"}},
      // A function field: one identifier with the whole Go function type.
      {"callbacks", "type callbacks struct {\n\tf func(int32)(int32)\n}\n", {"callbacks", "struct callbacks"}},
      // An unnamed enumeration is named after the field that follows it.
      {"withenum",
       "type _enum_at_testdata_records_records_c_26_3 = int32\n"
       "const (\n\tRED   _enum_at_testdata_records_records_c_26_3 = 0\n"
       "\tGREEN                                          = 1\n)\n"
       "type withenum struct {\n\tcolor _enum_at_testdata_records_records_c_26_3\n}\n",
       {"withenum", "struct withenum"}},
  };
  for (const Case& c : cases) {
    Fixture f("records", "records.c");
    ASSERT_EQ(f.error, "");
    const size_t before = f.p.Structs.size();
    DeclResult r = transpileRecordDecl(*f.Find<ast::RecordDecl>(c.name), f.p);
    ASSERT_FALSE(r.err) << c.name << ": " << r.err.Text();
    EXPECT_EQ(withoutDocs(r.value), c.go) << c.name;
    EXPECT_EQ(shortMessages(f.p), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(f.p.Structs.size(), before + c.structKeys.size()) << c.name;
    for (const std::string& key : c.structKeys) EXPECT_TRUE(f.p.Structs.contains(key)) << c.name << ": " << key;
    EXPECT_TRUE(f.p.IsTypeAlreadyDefined(c.name)) << c.name;
    EXPECT_TRUE(f.p.Unions.empty()) << c.name;
    EXPECT_FALSE(f.p.IsUnion("struct " + c.name)) << c.name;
  }
}

TEST(TranspileRecordDecl, ForwardDeclarationGivesNothing) {
  Fixture f("records", "records.c");
  ASSERT_EQ(f.error, "");
  const size_t before = f.p.Structs.size();
  DeclResult r = transpileRecordDecl(*f.Find<ast::RecordDecl>("Point"), f.p);
  EXPECT_FALSE(r.err);
  EXPECT_TRUE(r.value.empty());
  EXPECT_FALSE(f.p.IsTypeAlreadyDefined("Point"));
  EXPECT_EQ(f.p.Structs.size(), before);
}

TEST(TranspileRecordDecl, UnionsAndTheirImport) {
  // A named union.
  {
    Fixture f("records", "records.c");
    ASSERT_EQ(f.error, "");
    DeclResult r = transpileRecordDecl(*f.Find<ast::RecordDecl>("U"), f.p);
    ASSERT_FALSE(r.err) << r.err.Text();
    const std::string go = GoText(r.value);
    EXPECT_TRUE(go.starts_with("type U struct {\n\tmemory unsafe.Pointer\n}\n")) << go;
    EXPECT_NE(go.find("func (unionVar *U) i() *int32 {"), std::string::npos) << go;
    EXPECT_NE(go.find("func (unionVar *U) d() *float64 {"), std::string::npos) << go;
    EXPECT_NE(go.find("var buffer [8]byte"), std::string::npos) << go;  // SizeOf of union U
    EXPECT_TRUE(f.p.Unions.contains("union U"));
    EXPECT_TRUE(f.p.IsUnion("union U"));
    EXPECT_TRUE(f.p.IsTypeAlreadyDefined("U"));
    EXPECT_EQ(f.p.Imports(), std::vector<std::string>{"\"unsafe\""});
  }
  // An unnamed union without declarator: clang's implicit field holds it.
  {
    Fixture f("records", "records.c");
    ASSERT_EQ(f.error, "");
    DeclResult r = transpileRecordDecl(*f.Find<ast::RecordDecl>("holder"), f.p);
    ASSERT_FALSE(r.err) << r.err.Text();
    const std::string name = anon("union", 13, 3);
    const std::string go = withoutDocs(r.value);
    EXPECT_TRUE(go.starts_with("type " + name + " struct {\n\tmemory unsafe.Pointer\n}\n")) << go;
    EXPECT_TRUE(go.ends_with(
        "type holder struct {\n"
        "\timplicit_unionS_union_at_testdata_records_records_c_13_3 _union_at_testdata_records_records_c_13_3\n"
        "\ttag                                                      int32\n}\n"))
        << go;
    // Its name begins with its kind word: registered in Structs as it is.
    EXPECT_TRUE(f.p.Structs.contains("union " + name));
    EXPECT_TRUE(f.p.IsUnion("union " + name));
    EXPECT_TRUE(f.p.Structs.contains("struct holder"));
    EXPECT_EQ(f.p.Imports(), std::vector<std::string>{"\"unsafe\""});
  }
}

TEST(TranspileRecordDecl, ProblemsBecomeWarnings) {
  // An unnamed nested record that is the last child.
  {
    Fixture f("records", "records.c");
    ASSERT_EQ(f.error, "");
    auto* record = f.Find<ast::RecordDecl>("lastchild");
    record->ChildNodes.resize(2);  // x and the unnamed struct, without its implicit field
    DeclResult r = transpileRecordDecl(*record, f.p);
    ASSERT_FALSE(r.err) << r.err.Text();
    EXPECT_EQ(withoutDocs(r.value),
              "type UndefinedNameDRAV struct {\n\ty int32\n}\ntype lastchild struct {\n\tx int32\n}\n");
    EXPECT_EQ(shortMessages(f.p),
              std::vector<std::string>{"// Warning (*ast.RecordDecl): cannot find name for anon RecordDecl: <nil>"});
  }
  // A child NewStruct cannot read: the nested declarations and one warning.
  {
    Fixture f("records", "records.c");
    ASSERT_EQ(f.error, "");
    auto* record = f.Find<ast::RecordDecl>("outer");
    record->ChildNodes.push_back(nullptr);
    DeclResult r = transpileRecordDecl(*record, f.p);
    ASSERT_FALSE(r.err) << r.err.Text();
    EXPECT_EQ(withoutDocs(r.value), "type " + anon("struct", 8, 3) + " struct {\n\ta int32\n}\n");
    std::vector<std::string> messages = shortMessages(f.p);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("// Warning (*ast.RecordDecl): cannot create new structure")) << messages[0];
    EXPECT_FALSE(f.p.Structs.contains("struct outer"));
    EXPECT_TRUE(f.p.IsTypeAlreadyDefined("outer"));
  }
}

TEST(TranspileRecordDecl, FailuresTakeBackTheRegistrations) {
  // A nested record fails: the outer record's names go again.
  {
    Fixture f("records", "records.c");
    ASSERT_EQ(f.error, "");
    TestTables tables(f.p);
    tables.declarations[ast::Kind::RecordDecl] = [](ast::Node&, program::Program&) -> DeclResult {
      return {{}, base::Error("nested failure")};
    };
    DeclResult r = transpileRecordDecl(*f.Find<ast::RecordDecl>("outer"), f.p);
    EXPECT_EQ(r.err.Text(), "cannot transpileRecordDecl `outer`. cannot transpile *ast.RecordDecl : nested failure");
    EXPECT_TRUE(r.value.empty());
    EXPECT_FALSE(f.p.IsTypeAlreadyDefined("outer"));
    EXPECT_FALSE(f.p.Structs.contains("struct outer"));
  }
  // An internal failure: the error carries it, the defined name stays.
  {
    Fixture f("records", "records.c");
    ASSERT_EQ(f.error, "");
    TestTables tables(f.p);
    tables.declarations[ast::Kind::RecordDecl] = [](ast::Node& node, program::Program&) -> DeclResult {
      Frame frame("injected", &node);
      throw base::Panic(std::string("boom"));
    };
    DeclResult r = transpileRecordDecl(*f.Find<ast::RecordDecl>("outer"), f.p);
    // The dispatcher catches the nested panic; make the record's own fail too.
    EXPECT_TRUE(r.err.Text().starts_with("cannot transpileRecordDecl `outer`. cannot transpile *ast.RecordDecl : "
                                         "transpileToNode: error - panic : \"boom\"."))
        << r.err.Text();
  }
  {
    Fixture f("records", "records.c");
    ASSERT_EQ(f.error, "");
    auto* record = f.Find<ast::RecordDecl>("plain");
    auto* field = ast::As<ast::FieldDecl>(record->ChildNodes[0]);
    ASSERT_NE(field, nullptr);
    field->Type = "int [99999999999999999999]";  // GetArrayTypeAndSize panics on the dimension
    DeclResult r = transpileRecordDecl(*record, f.p);
    EXPECT_TRUE(r.err.Text().starts_with("cannot transpileRecordDecl `plain`. transpileRecordDecl: error - panic : "))
        << r.err.Text();
    EXPECT_NE(r.err.Text().find("translator stack:\n"), std::string::npos) << r.err.Text();
    EXPECT_TRUE(f.p.IsTypeAlreadyDefined("plain"));
  }
}

TEST(TranspileFieldDecl, NamesTypesAndErrors) {
  Fixture f("records", "records.c");
  ASSERT_EQ(f.error, "");
  auto* record = f.Find<ast::RecordDecl>("bits");
  auto* field = ast::As<ast::FieldDecl>(record->ChildNodes[0]);
  ASSERT_NE(field, nullptr);
  auto [goField, err] = transpileFieldDecl(*field, f.p);
  ASSERT_FALSE(err);
  EXPECT_EQ(field->Name, "implicit_int");  // stored in the tree
  EXPECT_EQ(GoText(goField->Type), "int32");

  // A keyword as name; a record pointer not declared (yet) is a slice of it.
  field->Name = "range";
  field->Type = "struct never_declared *";
  auto [later, laterErr] = transpileFieldDecl(*field, f.p);
  EXPECT_FALSE(laterErr);
  EXPECT_EQ(GoText(later->Names.front()), "range_");
  EXPECT_EQ(GoText(later->Type), "[]never_declared");
  EXPECT_EQ(shortMessages(f.p), std::vector<std::string>{});

  EXPECT_EQ(generateNameFieldDecl("struct _struct_at_tmp_a_c_3"), "implicit_structS_struct_at_tmp_a_c_3");
}

TEST(NewFunctionField, FunctionTypesOnly) {
  Fixture f("records", "records.c");
  ASSERT_EQ(f.error, "");
  auto [field, err] = newFunctionField(f.p, "cb", "int (*)(int)");
  ASSERT_FALSE(err);
  EXPECT_EQ(field->Names.front()->Name, "cb");
  EXPECT_EQ(goast::Cast<goast::Ident>(field->Type)->Name, "func(int32)(int32)");
  EXPECT_EQ(newFunctionField(f.p, "", "int (*)(int)").err.Text(), "name of function field cannot be empty");
  EXPECT_EQ(newFunctionField(f.p, "x", "int").err.Text(), "cannot create function field for type : int");
}

TEST(TranspileCXXRecordDecl, ClassFieldsOnce) {
  Fixture f("records", "classes.cpp");
  ASSERT_NE(f.unit, nullptr) << f.error;
  auto* holder = ast::As<ast::CXXRecordDecl>(f.unit->ChildNodes.at(f.unit->ChildNodes.size() - 2));
  ASSERT_NE(holder, nullptr);
  ast::RecordDecl& record = *holder->RecordDecl;
  DeclResult r = transpileCXXRecordDecl(record, f.p);
  ASSERT_FALSE(r.err) << r.err.Text();
  EXPECT_EQ(GoText(r.value), "type Shape struct {\n\tsides int32\n\tarea  [2]float64\n}\n");
  EXPECT_TRUE(f.p.IsTypeAlreadyDefined("class Shape"));
  EXPECT_EQ(shortMessages(f.p), std::vector<std::string>{});

  // The bare name already defined: nothing.
  f.p.DefineType("Shape");
  EXPECT_TRUE(transpileCXXRecordDecl(record, f.p).value.empty());

  // A child that is neither a field, an access specifier nor a record is
  // skipped with a warning: a method, an empty entry.
  Fixture m("records", "classes.cpp");
  ASSERT_NE(m.unit, nullptr) << m.error;
  auto* withMethod = ast::As<ast::CXXRecordDecl>(m.unit->ChildNodes.at(m.unit->ChildNodes.size() - 2));
  ast::CXXMethodDecl method;
  withMethod->AddChild(&method);
  withMethod->AddChild(nullptr);
  DeclResult skipped = transpileCXXRecordDecl(*withMethod->RecordDecl, m.p);
  ASSERT_FALSE(skipped.err) << skipped.err.Text();
  EXPECT_EQ(GoText(skipped.value), GoText(r.value));
  EXPECT_EQ(shortMessages(m.p), (std::vector<std::string>{
                                    "// Warning (*ast.RecordDecl): cannot transpilation field: *ast.CXXMethodDecl",
                                    "// Warning (*ast.RecordDecl): cannot transpilation field: <nil>",
                                }));

  // An internal failure in a field ends the class with a warning.
  Fixture g("records", "classes.cpp");
  ASSERT_NE(g.unit, nullptr) << g.error;
  auto* failing = ast::As<ast::CXXRecordDecl>(g.unit->ChildNodes.at(g.unit->ChildNodes.size() - 2));
  std::vector<ast::FieldDecl*> fields = testing::NodesOf<ast::FieldDecl>(failing->RecordDecl.get());
  ASSERT_EQ(fields.size(), 2u);
  fields[0]->Type = "int [99999999999999999999]";
  DeclResult failed = transpileCXXRecordDecl(*failing->RecordDecl, g.p);
  EXPECT_TRUE(failed.value.empty());
  EXPECT_TRUE(failed.err.Text().starts_with("cannot transpileCXXRecordDecl : `Shape`. transpileCXXRecordDecl: error - panic : "))
      << failed.err.Text();
  std::vector<std::string> messages = shortMessages(g.p);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("// Warning (*ast.RecordDecl): cannot transpileCXXRecordDecl : `Shape`. "))
      << messages[0];
}

}  // namespace
}  // namespace zolv::transpiler
