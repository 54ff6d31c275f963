// NewStruct over records that clang 14 dumped (testdata/records.c) and over
// records built by hand. Addresses in the expected texts are those of the
// committed dump; regenerating it changes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zolv/program/program.h"
#include "zolv/testing/dump_trees.h"

namespace zolv::program {
namespace {

using zolv::ast::RecordDecl;
using zolv::testing::FindDecl;

// googletest builds a new fixture for each test, so every test has its own tree and Program. The
// tests rely on that, since some rename nodes in place and NewStruct registers records in p_.
// dump_ is a member so that the text lives as long as the tree read from it.
class RealRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    dump_ = testing::ReadTestdata("records.c.dump");
    tree_ = testing::TreeOfDump(dump_);
    ASSERT_TRUE(tree_.errs.empty()) << tree_.errs[0].Text();
  }

  RecordDecl& record(std::string_view name) {
    RecordDecl* r = FindDecl<RecordDecl>(tree_, name);
    if (r == nullptr) throw std::runtime_error("no record " + std::string(name));
    return *r;
  }

  // The record's direct child of kind T at `index` among children of that kind.
  template <class T>
  T& child(RecordDecl& r, size_t index) {
    for (zolv::ast::Node* c : r.ChildNodes) {
      // The count goes down only for children of kind T, because && stops at a failed cast. Index
      // 1 thus means the second T, whatever lies between.
      if (auto* t = zolv::ast::As<T>(c); t != nullptr && index-- == 0) return *t;
    }
    throw std::runtime_error("no such child");
  }

  std::string dump_;
  zolv::TreeResult tree_;
  Program p_ = NewProgram();
};

// A field holds either its type as text or a nested Struct. The bracketed words stand for a
// missing entry and for a nested record, so a failed comparison tells the two apart.
std::string fieldType(const Struct& s, const std::string& name) {
  auto it = s.Fields.find(name);
  if (it == s.Fields.end()) return "(none)";
  const auto* text = std::get_if<std::string>(&it->second);
  return text != nullptr ? *text : "(record)";
}

TEST_F(RealRecords, PlacesSkipEnumsAndNestedRecords) {
  auto [s, err] = NewStruct(p_, record("Places"));
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(s->Name, "Places");
  EXPECT_EQ(s->Type, TypeOfStruct::StructType);
  EXPECT_TRUE(s->IsGlobal);
  // Source order is kept, and the declarations of E and In between the fields take no place.
  EXPECT_EQ(s->FieldNames, (std::vector<std::string>{"a", "e", "in", "b"}));
  EXPECT_TRUE(s->IndirectFieldPlaces.empty());
  EXPECT_EQ(fieldType(*s, "e"), "enum E");
  EXPECT_EQ(fieldType(*s, "in"), "struct In");
  // The nested record is registered on its own and kept under its name.
  ASSERT_TRUE(p_.Structs.contains("In"));
  EXPECT_EQ(std::get<std::shared_ptr<Struct>>(s->Fields.at("In")), p_.Structs.at("In"));
  EXPECT_EQ(p_.Structs.at("In")->FieldNames, (std::vector<std::string>{"x"}));
  EXPECT_EQ(p_.Structs.at("Places"), s);
  // Four fields plus the nested record, which sits under its own name In beside the field in.
  EXPECT_EQ(s->Fields.size(), 5u);
}

TEST_F(RealRecords, AnonymousUnionMembersAreIndirectPlaces) {
  // The anonymous parts have no name in the source, yet Fields and Structs are keyed by name, so
  // the names are set before NewStruct runs.
  RecordDecl& r = record("Anonymous");
  // The names the record translation gives to the anonymous parts.
  child<RecordDecl>(r, 0).Name = "Anonymous_union";
  child<zolv::ast::FieldDecl>(r, 0).Name = "implicit_union";
  auto [s, err] = NewStruct(p_, r);
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(s->FieldNames, (std::vector<std::string>{"implicit_union", "a", "b", "c"}));
  // These are indexes into FieldNames: a and b at 1 and 2 are reached through the anonymous union
  // at 0, while c at 3 is a direct field.
  EXPECT_EQ(s->IndirectFieldPlaces, (std::set<size_t>{1, 2}));
  EXPECT_EQ(fieldType(*s, "implicit_union"), "union Anonymous::(anonymous at records.c:13:3)");
  EXPECT_EQ(fieldType(*s, "b"), "float");
  const auto& inner = std::get<std::shared_ptr<Struct>>(s->Fields.at("Anonymous_union"));
  EXPECT_EQ(inner->Type, TypeOfStruct::UnionType);
  EXPECT_EQ(inner->FieldNames, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p_.Structs.at("Anonymous_union"), inner);  // unions go into Structs too
}

TEST_F(RealRecords, BitFieldsCommentsAndAttributes) {
  auto [s, err] = NewStruct(p_, record("Packed"));
  ASSERT_FALSE(err) << err.Text();
  // The unnamed bit-field keeps its place with an empty name; the comment and the attributes give
  // neither a field nor an error.
  EXPECT_EQ(s->FieldNames, (std::vector<std::string>{"flags", "", "tail"}));
  EXPECT_EQ(fieldType(*s, "flags"), "unsigned int");

  // The transparent union is the record right before the typedef.
  const auto& children = tree_.tree.nodes[0]->Children();
  RecordDecl* transparent = nullptr;
  // Starts at 1 because a match reads the entry before it.
  for (size_t i = 1; i < children.size(); ++i) {
    auto* typedefDecl = zolv::ast::As<zolv::ast::TypedefDecl>(children[i]);
    if (typedefDecl != nullptr && typedefDecl->Name == "Transparent") {
      transparent = zolv::ast::As<RecordDecl>(children[i - 1]);
    }
  }
  ASSERT_NE(transparent, nullptr);
  transparent->Name = "Transparent";
  auto [u, uErr] = NewStruct(p_, *transparent);
  ASSERT_FALSE(uErr) << uErr.Text();
  EXPECT_EQ(u->Type, TypeOfStruct::UnionType);
  EXPECT_EQ(u->FieldNames, (std::vector<std::string>{"i", "f"}));
}

TEST_F(RealRecords, ChildrenThatAreNoFieldsFail) {
  // This attribute makes the whole record fail, unlike those of Packed, and the error prints the
  // refused node in Go syntax.
  auto [unused, unusedErr] = NewStruct(p_, record("Unused"));
  EXPECT_EQ(unused, nullptr);
  EXPECT_EQ(unusedErr.Text(),
            "cannot create new structure : *ast.RecordDecl. Error : cannot decode: "
            "&ast.UnusedAttr{Addr:0x25cbe510, Pos:ast.Position{File:\"records.c\", Line:36, LineEnd:0, "
            "Column:23, ColumnEnd:0, StringValue:\"\"}, IsUnused:true, ChildNodes:[]ast.Node{}}");

  auto [asserted, assertedErr] = NewStruct(p_, record("Asserted"));
  EXPECT_EQ(asserted, nullptr);
  EXPECT_EQ(assertedErr.Text(),
            "cannot create new structure : *ast.RecordDecl. Error : cannot decode: "
            "&ast.StaticAssertDecl{Addr:0x25cbe800, Pos:ast.Position{File:\"records.c\", Line:42, LineEnd:42, "
            "Column:3, ColumnEnd:41, StringValue:\"\"}, Position2:\"col:3\", "
            "ChildNodes:[]ast.Node{(*ast.ImplicitCastExpr)(#1), (*ast.StringLiteral)(#2)}}");

  // A failure inside a nested record is wrapped once per level; the nested
  // records built before it stay registered.
  auto [outer, outerErr] = NewStruct(p_, record("Outer"));
  // The prefix is expected twice, once for Bad and once for Outer.
  EXPECT_EQ(outer, nullptr);
  EXPECT_TRUE(outerErr.Text().starts_with(
      "cannot create new structure : *ast.RecordDecl. Error : cannot create new structure : *ast.RecordDecl. "
      "Error : cannot decode: &ast.StaticAssertDecl{"))
      << outerErr.Text();
  // Good comes before Bad and was complete when Bad failed. A record enters Structs only after its
  // children are accepted, so Bad and Outer are absent.
  EXPECT_TRUE(p_.Structs.contains("Good"));
  EXPECT_FALSE(p_.Structs.contains("Bad"));
  EXPECT_FALSE(p_.Structs.contains("Outer"));
  EXPECT_FALSE(p_.Structs.contains("Unused"));
  EXPECT_FALSE(p_.Structs.contains("Asserted"));
}

TEST(BuiltRecords, KindsAndRefusedChildren) {
  struct Case {
    std::string kind;
    zolv::ast::Node* child;
    TypeOfStruct type;
    std::string err;
  };
  // ChildNodes holds plain pointers, so these nodes are declared outside the loop and outlive each
  // record that refers to them.
  zolv::ast::CXXRecordDecl cxxRecord;
  zolv::ast::AccessSpecDecl access;
  // A row with a child or an error text expects failure, and its type is then not looked at. The
  // access row leaves the text empty and so demands only that some error comes back.
  const std::vector<Case> cases = {
      {"union", nullptr, TypeOfStruct::UnionType, ""},
      {"struct", nullptr, TypeOfStruct::StructType, ""},
      {"class", nullptr, TypeOfStruct::ClassType, ""},
      {"enum", nullptr, {}, "cannot create new structure : *ast.RecordDecl. Error : undefine kind of RecordDecl `enum`"},
      {"class", &cxxRecord, {},
       "cannot create new structure : *ast.RecordDecl. Error : cannot decode: "
       "&ast.CXXRecordDecl{RecordDecl:(*ast.RecordDecl)(#1)}"},
      {"class", &access, {}, ""},
  };
  for (const Case& c : cases) {
    // A new Program per row keeps an R registered by one row from spoiling the check in the next.
    Program p = NewProgram();
    RecordDecl r;
    r.Kind = c.kind;
    r.Name = "R";
    if (c.child != nullptr) r.ChildNodes.push_back(c.child);
    auto [s, err] = NewStruct(p, r);
    if (c.err.empty() && c.child == nullptr) {
      ASSERT_FALSE(err) << err.Text();
      EXPECT_EQ(s->Type, c.type) << c.kind;
      EXPECT_EQ(p.Structs.at("R"), s);
    } else {
      EXPECT_EQ(s, nullptr);
      EXPECT_TRUE(err);
      if (!c.err.empty()) {
        EXPECT_EQ(err.Text(), c.err);
      }
      EXPECT_FALSE(p.Structs.contains("R"));
    }
  }
}

TEST(BuiltRecords, EmptyEntryAndFunctionScope) {
  Program p = NewProgram();
  RecordDecl r;
  r.Kind = "struct";
  r.Name = "R";
  // A null child must end in an error, printed as nil, and not in a crash.
  r.ChildNodes = {nullptr};
  auto [s, err] = NewStruct(p, r);
  EXPECT_EQ(err.Text(), "cannot create new structure : *ast.RecordDecl. Error : cannot decode: <nil>");

  zolv::ast::FunctionDecl function;
  // While Function is set the record counts as local, which turns IsGlobal off.
  p.Function = &function;
  // The null child has to go, or this call would fail like the one before.
  r.ChildNodes.clear();
  auto [local, localErr] = NewStruct(p, r);
  ASSERT_FALSE(localErr) << localErr.Text();
  EXPECT_FALSE(local->IsGlobal);
  // A later record of the same name replaces the earlier one.
  auto [again, againErr] = NewStruct(p, r);
  ASSERT_FALSE(againErr);
  EXPECT_EQ(p.Structs.at("R"), again);
  // Each call builds a new Struct; the map lets go of the first, which `local` still keeps alive.
  EXPECT_NE(again, local);
}

}  // namespace
}  // namespace zolv::program
