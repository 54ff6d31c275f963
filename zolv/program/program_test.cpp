/*
 * Checks a Program's import list, declared types, typedef and union rules, record lookup and
 * header test on small hand-made data. The tests start from NewProgram, put entries in through the
 * public maps and methods, and compare what the lookups return. Failures that surface as panics go
 * through panicError, which turns them into error values whose text can be compared.
 */
#include "zolv/program/program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "zolv/version/settings.h"

namespace zolv::program {
namespace {

TEST(Imports, ImportTypeAndAddImport) {
  const std::string noarch = std::string(version::kModulePath) + "/noarch";
  struct Case {
    std::string call;  // "add:PATH" or "type:NAME"
    std::string result;
    std::vector<std::string> imports;  // the whole list afterwards
  };
  // The rows share one Program and run in order, so a list also holds the imports of the rows
  // above it. The int32 row has no dot and adds nothing; math.Sqrt repeats a package from the
  // second row, so the list stays at five.
  const std::vector<Case> cases = {
      {"add:", "", {}},
      {"add:math", "", {"\"math\""}},
      {"add:math", "", {"\"math\""}},
      {"type:math/rand.Seed", "rand.Seed", {"\"math\"", "\"math/rand\""}},
      {"type:int32", "int32", {"\"math\"", "\"math/rand\""}},
      {"type:" + noarch + ".File", "noarch.File", {"\"math\"", "\"math/rand\"", "\"" + noarch + "\""}},
      {"type:a.b.c", "a.b.c", {"\"math\"", "\"math/rand\"", "\"" + noarch + "\"", "\"a.b\""}},
      {"type:syscall.Stat_t",
       "syscall.Stat_t",
       {"\"math\"", "\"math/rand\"", "\"" + noarch + "\"", "\"a.b\"", "\"syscall\""}},
      {"type:math.Sqrt", "math.Sqrt", {"\"math\"", "\"math/rand\"", "\"" + noarch + "\"", "\"a.b\"", "\"syscall\""}},
  };
  Program p = NewProgram();
  for (const Case& c : cases) {
    if (c.call.starts_with("add:")) {
      p.AddImport(c.call.substr(4));
    } else {
      EXPECT_EQ(p.ImportType(c.call.substr(5)), c.result) << c.call;
    }
    EXPECT_EQ(p.Imports(), c.imports) << c.call;
  }
}

TEST(Imports, QuotedAsGoLiterals) {
  Program p = NewProgram();
  // The third path repeats the first, and the duplicate is found although the stored form has its
  // inner quote escaped.
  p.AddImports({"a\"b", "tab\tx", "a\"b"});
  EXPECT_EQ(p.Imports(), (std::vector<std::string>{R"("a\"b")", R"("tab\tx")"}));
}

TEST(NewProgramTest, StartsWithBoolTypedefOnly) {
  Program p = NewProgram();
  // Compares the whole map, so another typedef seeded by NewProgram would fail here. Structs is
  // not looked at, as it starts with the predefined C library records.
  EXPECT_EQ(p.TypedefType, (std::map<std::string, std::string>{{"_Bool", "int"}}));
  const BaseTypeOfTypedef b = p.GetBaseTypeOfTypedef("_Bool");
  EXPECT_EQ(b.base, "int");
  EXPECT_TRUE(b.found);
  EXPECT_EQ(p.Function, nullptr);
  EXPECT_EQ(p.File, nullptr);
  EXPECT_NE(p.FileSet, nullptr);
  EXPECT_TRUE(p.Messages().empty());
  EXPECT_TRUE(p.Imports().empty());
  EXPECT_FALSE(p.IsHaveVaList || p.DoNotAddComments);
  EXPECT_EQ(p.Settings, RunSettings{});
}

TEST(DefinedTypes, RepeatsAndRemoval) {
  Program p = NewProgram();
  p.DefineType("S");
  // Defined twice so that the single UndefineType below has to remove both entries.
  p.DefineType("S");
  p.DefineType("T");
  EXPECT_TRUE(p.IsTypeAlreadyDefined("S"));
  EXPECT_FALSE(p.IsTypeAlreadyDefined("s"));
  EXPECT_FALSE(p.IsTypeAlreadyDefined("S "));
  p.UndefineType("S");
  EXPECT_FALSE(p.IsTypeAlreadyDefined("S"));
  EXPECT_TRUE(p.IsTypeAlreadyDefined("T"));
}

// The error held by the panic that `f` raises.
template <class F>
base::Error panicError(F&& f) {
  auto value = base::Recover(std::forward<F>(f));
  // A missing panic, or one carrying text, comes back as an error with its own wording, so the
  // caller's comparison fails with the reason shown.
  if (!value) return base::Error("no panic");
  const auto* err = std::get_if<base::Error>(&*value);
  if (err == nullptr) return base::Error("panic with a text, not an error: " + std::get<std::string>(*value));
  return *err;
}

TEST(Typedefs, BrokenEntriesPanicWithErrorValues) {
  Program p = NewProgram();
  p.TypedefType["E"] = "";
  p.TypedefType["L"] = "L";
  const base::Error empty = panicError([&] { (void)p.GetBaseTypeOfTypedef("E"); });
  EXPECT_EQ(empty.Text(), "type cannot be empty");
  EXPECT_EQ(golang::fmt::Sprintf("%#v", empty), "&errors.errorString{s:\"type cannot be empty\"}");
  EXPECT_EQ(panicError([&] { (void)p.GetBaseTypeOfTypedef("L"); }).Text(), "typedef loop for : L");

  const BaseTypeOfTypedef none = p.GetBaseTypeOfTypedef("");
  EXPECT_EQ(none.base, "");
  EXPECT_FALSE(none.found);
}

TEST(Unions, Rules) {
  Program p = NewProgram();
  p.Unions["union U"] = std::make_shared<Struct>();
  p.Unions["V"] = std::make_shared<Struct>();
  // Unions does not hold this base; its "union " prefix decides on the second pass of the loop.
  p.TypedefType["TU"] = "union Anything";
  // U is registered as a union, yet the "struct " prefix of the base ends the search with false.
  p.TypedefType["TS"] = "struct U";
  // A needs four passes: A, B, C, then U, which matches as "union U" in Unions.
  p.TypedefType["A"] = "B";
  p.TypedefType["B"] = "C";
  p.TypedefType["C"] = "U";     // a base registered in Unions
  p.TypedefType["D"] = "int";
  p.TypedefType["union W"] = "int";  // a typedef of the union keyword form
  const std::vector<std::pair<std::string, bool>> cases = {
      {"union nothing known", true},
      {"U", true},
      {"V", true},
      {"W", true},
      {"TU", true},
      {"TS", false},
      {"A", true},
      {"D", false},
      {"int", false},
      {"struct U", false},
  };
  for (const auto& [type, want] : cases) EXPECT_EQ(p.IsUnion(type), want) << type;
}

TEST(Unions, CyclesAndBrokenTypedefsPanic) {
  Program p = NewProgram();
  p.TypedefType["A"] = "B";
  p.TypedefType["B"] = "A";
  p.TypedefType["S"] = "S";
  p.TypedefType["X"] = "E";
  p.TypedefType["E"] = "";
  // Both names are followed once before A returns on the third pass, so the message names A. S is
  // stopped by GetBaseTypeOfTypedef on the first pass, and X fails on the second, when the empty
  // base of E is read.
  EXPECT_EQ(panicError([&] { (void)p.IsUnion("A"); }).Text(), "typedef loop for : A");
  EXPECT_EQ(panicError([&] { (void)p.IsUnion("S"); }).Text(), "typedef loop for : S");
  EXPECT_EQ(panicError([&] { (void)p.IsUnion("X"); }).Text(), "type cannot be empty");
}

TEST(Records, GetStruct) {
  Program p = NewProgram();
  auto tm = std::make_shared<Struct>();
  auto u = std::make_shared<Struct>();
  p.Structs["struct tm"] = tm;
  p.Unions["union u"] = u;
  EXPECT_EQ(p.GetStruct("struct tm"), tm);
  EXPECT_EQ(p.GetStruct("struct tm *"), tm);
  EXPECT_EQ(p.GetStruct("  struct tm\t"), tm);
  EXPECT_EQ(p.GetStruct("struct tm **"), nullptr);  // only one star goes
  EXPECT_EQ(p.GetStruct("union u *"), u);
  EXPECT_EQ(p.GetStruct(""), nullptr);
  // The name is not empty on entry but becomes so once the star goes; the lookup then runs with an
  // empty key, under which this test registers nothing.
  EXPECT_EQ(p.GetStruct("*"), nullptr);
}

TEST(Includes, SuffixTestOnHeaderNames) {
  const std::vector<std::string> user = {"/p/m.c"};
  const std::vector<std::string> all = {"/p/m.c", "/usr/include/stdio.h",
                                        "/usr/include/x86_64-linux-gnu/sys/time.h"};
  auto [pp, err] = zolv::preprocessor::buildFilePP("# 1 \"/p/m.c\"\nint a;\n", user, all, {}, "/p");
  ASSERT_FALSE(err) << err.Text();
  Program p = NewProgram();
  EXPECT_FALSE(p.IncludeHeaderIsExists("stdio.h"));  // no input yet
  p.PreprocessorFile = pp;
  EXPECT_TRUE(p.IncludeHeaderIsExists("stdio.h"));
  // A leading slash ties the match to a whole file name, where "stdio.h" alone would also accept a
  // name such as mystdio.h.
  EXPECT_TRUE(p.IncludeHeaderIsExists("/stdio.h"));
  EXPECT_TRUE(p.IncludeHeaderIsExists("time.h"));  // found in sys/time.h, as a suffix
  EXPECT_TRUE(p.IncludeHeaderIsExists("sys/time.h"));
  EXPECT_FALSE(p.IncludeHeaderIsExists("stdlib.h"));
  EXPECT_FALSE(p.IncludeHeaderIsExists("stdio"));
}

}  // namespace
}  // namespace zolv::program
