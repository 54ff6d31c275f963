// Typedefs on clang 14's dumps of testdata/typedefs: the aliases, the
// registries they fill, and the C library's headers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "golang/parser/parser.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/operators_test_support.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/types/resolve.h"
#include "zolv/types/sizeof.h"

namespace zolv::transpiler {
namespace {

using testing::Fixture;
using testing::GoText;

// The text of what the top-level declaration `name` of kind T gives
// through the declaration dispatcher, doc comments left out.
template <class T>
std::string declared(Fixture& f, std::string_view name) {
  T* node = f.Find<T>(name);
  if (node == nullptr) return "<missing>";
  auto [decls, err] = transpileToNode(node, f.p);
  if (err) return err.Text();
  std::string text;
  for (golang::ast::Decl* decl : decls) {
    if (auto* gen = golang::ast::As<golang::ast::GenDecl>(decl)) gen->Doc = nullptr;
    text += GoText(decl) + "\n";
  }
  return text;
}

TEST(TranspileTypedefDecl, AliasesAndRegistries) {
  Fixture f("typedefs", "typedefs.c");
  ASSERT_EQ(f.error, "");
  // Everything in order, as a run translates it; the typedefs' own results
  // kept by name (the first of a name).
  std::map<std::string, std::string> aliases;
  std::string unnamed;  // the record translator's names of the unnamed records, in order
  for (ast::Node* child : f.unit->ChildNodes) {
    auto* typedefDecl = ast::As<ast::TypedefDecl>(child);
    if (typedefDecl == nullptr) {
      auto* record = ast::As<ast::RecordDecl>(child);
      const bool isUnnamed = record != nullptr && record->Name.empty();
      transpileToNode(child, f.p);
      if (isUnnamed) unnamed += record->Name + "|";
      continue;
    }
    const std::string name = typedefDecl->Name;
    auto [decls, err] = transpileTypedefDecl(*typedefDecl, f.p);
    EXPECT_FALSE(err);
    if (!aliases.contains(name)) aliases[name] = GoText(decls);
  }
  EXPECT_EQ(testing::Joined(f.p.Messages()), "");
  const std::string at = "_at_testdata_typedefs_typedefs_c_";
  EXPECT_EQ(unnamed, "struct _struct" + at + "7_9|struct _struct" + at + "8_9|struct _struct" + at +
                         "13_1|union _union" + at + "16_9|union _union" + at + "17_9|struct _struct" + at + "22_9|");
  struct Case {
    const char* name;
    std::string go;           // "" for no declaration
    std::string typedefType;  // "" for no entry
  };
  const Case cases[] = {
      // A record's own tag.
      {"self_tag", "", "struct self_tag"},
      // Unnamed records, named as their translator named them, on the
      // typedef's line or not.
      {"one_line", "type one_line = _struct" + at + "7_9\n", "struct _struct" + at + "7_9"},
      {"two_lines", "type two_lines = _struct" + at + "8_9\n", "struct _struct" + at + "8_9"},
      {"separate_lines", "type separate_lines = _struct" + at + "13_1\n", "struct _struct" + at + "13_1"},
      {"one_line_union", "type one_line_union = _union" + at + "16_9\n", "union _union" + at + "16_9"},
      {"two_lines_union", "type two_lines_union = _union" + at + "17_9\n", "union _union" + at + "17_9"},
      {"first", "type first = _struct" + at + "22_9\n", "struct _struct" + at + "22_9"},
      {"first_pointer", "type first_pointer = []first\n", "struct first *"},
      // Functions: one identifier holding the Go function type.
      {"cmp_t", "type cmp_t = func(interface{} , interface{})(int32)\n", "int (*)(const void *, void *)"},
      {"function_t", "type function_t = func(int32)(int32)\n", "int (int)"},
      // Enumerations: after the enumeration's own alias none more.
      {"color", "", ""},
      {"num", "", ""},
      {"level", "type level = int32\n", ""},
      // Plain types.
      {"myint", "type myint = int32\n", "int"},
      {"count_t", "type count_t = myint\n", "myint"},
      {"ulong_t", "type ulong_t = uint32\n", "unsigned long"},
      {"str", "type str = []byte\n", "char *"},
      {"real_t", "type real_t = []float64\n", "double [2]"},
      {"vec", "type vec = []int32\n", "int [3]"},
      // A va_list name: nothing, not even registered.
      {"my_va_list", "", ""},
      // A file no include-list entry ends with: registered only.
      {"elsewhere_t", "", "int"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(aliases[c.name], c.go) << c.name;
    auto entry = f.p.TypedefType.find(c.name);
    EXPECT_EQ(entry == f.p.TypedefType.end() ? "" : entry->second, c.typedefType) << c.name;
  }
  EXPECT_TRUE(f.p.EnumTypedefName.contains("color"));
  EXPECT_TRUE(f.p.EnumTypedefName.contains("num"));
  EXPECT_TRUE(f.p.EnumTypedefName.contains("level"));

  // The repeat of myint gives nothing.
  ast::TypedefDecl* repeat = nullptr;
  for (ast::Node* child : f.unit->ChildNodes) {
    if (auto* t = ast::As<ast::TypedefDecl>(child); t != nullptr && t->Name == "myint") repeat = t;
  }
  EXPECT_TRUE(transpileTypedefDecl(*repeat, f.p).value.empty());

  // What the registries give the type questions.
  EXPECT_EQ(types::ResolveType(f.p, "color").value, "int32");
  EXPECT_EQ(types::ResolveType(f.p, "level").value, "int32");
  EXPECT_EQ(types::SizeOf(f.p, "num").value, 4);
  EXPECT_EQ(types::ResolveType(f.p, "elsewhere_t").value, "int32");
  EXPECT_EQ(types::ResolveType(f.p, "myint").value, "myint");
  EXPECT_TRUE(f.p.IsUnion("one_line_union"));
  EXPECT_FALSE(f.p.IsUnion("one_line"));
  EXPECT_EQ(types::SizeOf(f.p, "vec").value, 12);

  // clang's implicit typedefs give nothing and are not registered.
  auto* builtIn = ast::As<ast::TypedefDecl>(f.unit->ChildNodes.front());
  ASSERT_NE(builtIn, nullptr);
  EXPECT_TRUE(transpileTypedefDecl(*builtIn, f.p).value.empty());
  EXPECT_FALSE(f.p.TypedefType.contains(builtIn->Name));
}

TEST(TranspileTypedefDecl, AnArrayTypedefFieldIsAGoArray) {
  Fixture f("typedefs", "typedefs.c");
  ASSERT_EQ(f.error, "");
  EXPECT_EQ(declared<ast::TypedefDecl>(f, "vec"), "type vec = []int32\n");
  EXPECT_EQ(declared<ast::RecordDecl>(f, "with_vec"), "type with_vec struct {\n\tv [3]int32\n\tw [3]int32\n}\n");
}

// Without the unnamed record translated first (another file's record),
// the typedef names it as it would be named on the typedef's line.
TEST(TranspileTypedefDecl, AnUnnamedRecordNotTranslatedKeepsTheNameOfItsLine) {
  Fixture f("typedefs", "typedefs.c");
  ASSERT_EQ(f.error, "");
  EXPECT_EQ(declared<ast::TypedefDecl>(f, "separate_lines"),
            "type separate_lines = _struct_at_testdata_typedefs_typedefs_c_12_1\n");
}

// With -s, the typedefs of the C library's headers translate without an
// internal failure, and every alias is Go.
TEST(TranspileTypedefDecl, TheCLibrarysHeaders) {
  Fixture f("typedefs", "headers.c");
  ASSERT_EQ(f.error, "");
  f.p.Settings.OutsideStructs = true;
  std::string source = "package x\n";
  size_t typedefs = 0;
  for (ast::Node* child : f.unit->ChildNodes) {
    auto [decls, err] = transpileToNode(child, f.p);
    if (ast::As<ast::TypedefDecl>(child) == nullptr) continue;
    ++typedefs;
    EXPECT_FALSE(err) << err.Text();
    for (golang::ast::Decl* decl : decls) {
      golang::ast::Cast<golang::ast::GenDecl>(decl)->Doc = nullptr;
      source += GoText(decl) + "\n";
    }
  }
  EXPECT_GT(typedefs, 150u);
  for (const std::string& message : f.p.Messages()) {
    EXPECT_EQ(message.find("panic"), std::string::npos) << message;
  }
  golang::token::FileSet fset;
  golang::ast::Arena arena;
  golang::parser::ParseResult parsed = golang::parser::ParseFile(fset, arena, "x.go", source, 0);
  EXPECT_FALSE(parsed.err) << parsed.err.Text() << "\n" << source;
  EXPECT_NE(source.find("type uint32_t = __uint32_t\n"), std::string::npos) << source;
}

// Without -s the headers' typedefs are known, not declared: their names
// resolve to their Go types, and the C library's records stay their twins.
TEST(TranspileTypedefDecl, TheCLibrarysNamesWithoutTheSwitch) {
  Fixture f("typedefs", "headers.c");
  ASSERT_EQ(f.error, "");
  auto [decls, err] = transpileToNode(f.unit, f.p);
  EXPECT_FALSE(err) << err.Text();
  EXPECT_TRUE(decls.empty()) << GoText(decls);
  EXPECT_TRUE(f.p.Messages().empty()) << f.p.Messages().front();
  const std::vector<std::pair<std::string, std::string>> names = {
      {"uint8_t", "uint8"},       {"int16_t", "int16"},        {"uint32_t", "uint32"},
      {"int64_t", "int64"},       {"uint64_t", "uint64"},      {"size_t", "uint32"},
      {"ssize_t", "noarch.SsizeT"}, {"uintptr_t", "uint32"},   {"time_t", "noarch.TimeT"},
      {"div_t", "noarch.DivT"},   {"uint8_t *", "[]uint8"},
  };
  for (const auto& [c, go] : names) {
    auto [resolved, resolveErr] = types::ResolveType(f.p, c);
    EXPECT_FALSE(resolveErr) << c << ": " << resolveErr.Text();
    EXPECT_EQ(resolved, go) << c;
  }
  EXPECT_EQ(types::SizeOf(f.p, "uint64_t").value, 8);
  EXPECT_EQ(types::SizeOf(f.p, "int16_t").value, 2);
}

}  // namespace
}  // namespace zolv::transpiler
