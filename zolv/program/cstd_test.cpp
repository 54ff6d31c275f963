// The snippet library: its text, the parsed list, and the text of called
// snippets.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/panic.h"
#include "golang/ast/ast.h"
#include "golang/parser/parser.h"
#include "golang/token/token.h"
#include "zolv/program/cstd.h"
#include "zolv/program/library_tables.h"
#include "zolv/program/program.h"
#include "zolv/util/type_text.h"

namespace zolv::program {
namespace {

// The name comes from parsing the C signature, as the function table does for its keys, so a name
// from here can be handed straight to SetCalled and GetFunctionDefinition.
std::string nameOf(const stdFunction& snippet) { return zolv::util::ParseFunction(snippet.cFunc).funcname; }

// The blocks of the embedded text, as written (before variants are made).
std::vector<std::string> blocksOfText() {
  std::vector<std::string> blocks;
  const std::string_view text = cstdLibraryText();
  size_t at = text.find("//---");
  while (at != std::string_view::npos) {
    // The search resumes five characters on, just past the current marker; starting at the marker
    // itself would find it again and the loop would not end.
    const size_t next = text.find("//---", at + 5);
    // The last block has no marker after it, so npos goes in as the length and substr takes the
    // rest of the text.
    blocks.emplace_back(text.substr(at, next == std::string_view::npos ? next : next - at));
    at = next;
  }
  return blocks;
}

TEST(SnippetText, Layout) {
  const std::string_view text = cstdLibraryText();
  EXPECT_TRUE(text.starts_with("\n\n//---\n"));
  EXPECT_EQ(text.find("@ZOLV_"), std::string_view::npos) << "every setting is filled in";

  const std::vector<std::string> blocks = blocksOfText();
  ASSERT_EQ(blocks.size(), 51u);
  std::vector<std::string> withUnderscores;
  for (const std::string& block : blocks) {
    // "//---" only as the block's first line.
    EXPECT_TRUE(block.starts_with("//---\n")) << block;
    EXPECT_EQ(block.find("//---", 1), std::string::npos) << block;
    // The header lines, in order, before the code.
    const size_t name = block.find("\n// c function : ");
    const size_t packages = block.find("\n// dep pkg    :");
    const size_t functions = block.find("\n// dep func   :");
    const size_t code = block.find("\nfunc ");
    // A missing "dep pkg" or "dep func" line is npos, the largest size_t, so it cannot be less
    // than the position that should follow it and the comparison fails.
    EXPECT_TRUE(name != std::string::npos && name < packages && packages < functions && functions < code)
        << block;
    if (block.find("__") != std::string::npos) withUnderscores.push_back(block.substr(0, 60));
  }
  // With the 51 blocks above, this accounts for the list size of 81: each of these 15 blocks adds
  // an __inline_ and a __builtin_ variant, and 51 + 2 * 15 = 81.
  EXPECT_EQ(withUnderscores.size(), 15u) << ::testing::PrintToString(withUnderscores);
}

TEST(SnippetList, NamesAndVariants) {
  const std::vector<stdFunction>& list = std();
  ASSERT_EQ(list.size(), 81u);
  EXPECT_EQ(nameOf(list[0]), "fmax");
  EXPECT_EQ(nameOf(list[9]), "__assert_fail");
  // Index 50 is the last block as written. The variants follow in pairs in block order, so 51 and
  // 52 belong to entry 9, and the fifteenth pair is at 51 + 2 * 14 = 79 and 80.
  EXPECT_EQ(nameOf(list[50]), "__ctype_b_loc");
  EXPECT_EQ(nameOf(list[51]), "__inline_assert_fail");
  EXPECT_EQ(nameOf(list[52]), "__builtin_assert_fail");
  EXPECT_EQ(nameOf(list[79]), "__inline_ctype_b_loc");
  EXPECT_EQ(nameOf(list[80]), "__builtin_ctype_b_loc");

  // Variants of the isinf-sign builtin get their prefix in front of its
  // name; the variant's signature follows.
  std::set<std::string> names;
  for (const stdFunction& snippet : list) names.insert(nameOf(snippet));
  // The function table is keyed by name and a later record replaces an earlier one, so a repeated
  // name would silently hide a snippet.
  EXPECT_EQ(names.size(), 81u) << "every name once";
  for (const char* name : {"__builtin_isinf_sign", "__inline_builtin_isinf_sign", "__builtin_builtin_isinf_sign",
                           "__inline_isnan", "__builtin_isnan", "hypotf", "BoolToInt"}) {
    EXPECT_TRUE(names.contains(name)) << name;
  }
  for (const stdFunction& snippet : list) {
    if (nameOf(snippet) == "__builtin_isinf_sign") {
      EXPECT_EQ(snippet.cFunc, "int __builtin_isinf_sign(double)");
    }
    if (nameOf(snippet) == "__assert_fail") {
      EXPECT_EQ(snippet.dependPackages, (std::vector<std::string>{"fmt", "os", SupportPackagePath()}));
    }
    EXPECT_EQ(snippet.includeHeader, "");
    // Every dependency is a snippet.
    for (const std::string& dependency : snippet.dependFuncStd) {
      // A variant's dependencies are checked here too, so renaming a block must not leave it
      // asking for a name that has no snippet.
      EXPECT_TRUE(names.contains(dependency)) << nameOf(snippet) << " needs " << dependency;
    }
  }
}

// Each block holds one top-level declaration: a function named like the C
// signature. A second one would be declared twice in an output that holds
// a block and its variant.
TEST(SnippetList, OneFunctionPerBlockNamedLikeItsSignature) {
  golang::token::FileSet fileSet;
  golang::ast::Arena arena;
  for (const stdFunction& snippet : std()) {
    // A snippet has no package clause of its own, and the Go parser needs one to accept the text
    // as a file.
    const std::string source = "package p\n" + snippet.functionBody;
    const golang::parser::ParseResult parsed = golang::parser::ParseFile(fileSet, arena, "", source, 0);
    ASSERT_FALSE(parsed.err) << parsed.err.Text() << "\n" << source;
    ASSERT_EQ(parsed.file->Decls.size(), 1u) << source;
    const auto* function = golang::ast::As<golang::ast::FuncDecl>(parsed.file->Decls[0]);
    ASSERT_NE(function, nullptr) << source;
    EXPECT_EQ(function->Name->Name, nameOf(snippet)) << source;
  }
}

TEST(SnippetParser, Variants) {
  // The first block has the double underscore that leads to variants and the second has not. The
  // two blanks between math and os check that a run of blanks gives no empty package name.
  const std::vector<stdFunction> list = parseStdFunctions(
      "\n\n//---\n// c function : int __f(int)\n// dep pkg    : math  os\n// dep func   : g\nfunc __f() {}\n"
      "//---\n// c function : int g(int)\n// dep pkg    :\n// dep func   :\nfunc g() {}\n");
  // Two blocks give four entries: both blocks as written, then the two variants of __f. The prefix
  // takes the place of the leading underscores, so __f becomes __inline_f and not __inline___f.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].cFunc, "int __f(int)");
  EXPECT_EQ(list[0].dependPackages, (std::vector<std::string>{"math", "os"}));
  EXPECT_EQ(list[0].dependFuncStd, (std::vector<std::string>{"g"}));
  // The body starts at the newline after the marker and keeps the header lines, which therefore
  // reach the emitted Go text as comments.
  EXPECT_EQ(list[0].functionBody,
            "\n// c function : int __f(int)\n// dep pkg    : math  os\n// dep func   : g\nfunc __f() {}\n");
  EXPECT_EQ(list[1].cFunc, "int g(int)");
  EXPECT_TRUE(list[1].dependPackages.empty());
  EXPECT_EQ(list[2].cFunc, "int __inline_f(int)");
  // The rename has to reach the Go code as well as the signature; otherwise the block and its
  // variant would declare the same function twice.
  EXPECT_NE(list[2].functionBody.find("func __inline_f() {}"), std::string::npos);
  EXPECT_EQ(list[3].cFunc, "int __builtin_f(int)");
}

TEST(SnippetParser, BrokenBlocksPanic) {
  const std::string noName = "\n// c function :\n// dep pkg    :\n// dep func   :\nfunc f() {}\n";
  auto panic = base::Recover([&] { parseStdFunctions("//---" + noName); });
  ASSERT_TRUE(panic.has_value());
  // An empty function name panics with an Error whose text shows the block on one line, each
  // newline turned into a blank. The two broken blocks further down panic with the plain block
  // text instead.
  ASSERT_TRUE(std::holds_alternative<base::Error>(*panic));
  EXPECT_EQ(base::PanicText(*panic),
            "no function name : [ // c function : // dep pkg    : // dep func   : func f() {} ]");

  // A marker at the line's first byte does not count.
  const std::string atStart = "\nc function : int f()\n// dep pkg    :\n// dep func   :\nfunc f() {}\n";
  panic = base::Recover([&] { parseStdFunctions("//---" + atStart); });
  ASSERT_TRUE(panic.has_value());
  EXPECT_EQ(*panic, base::PanicValue(atStart));

  // The signature is fine here; what is missing is the whole "dep pkg" line. An empty one is
  // accepted, as the second block in the Variants test shows.
  const std::string noPackages = "\n// c function : int f()\n// dep func   :\nfunc f() {}\n";
  panic = base::Recover([&] { parseStdFunctions("//---" + noPackages); });
  ASSERT_TRUE(panic.has_value());
  EXPECT_EQ(*panic, base::PanicValue(noPackages));
}

// The text of the snippets a Program called alone, and its imports.
struct Emitted {
  std::string text;
  std::vector<std::string> imports;
  std::vector<std::string> called;  // every record then marked called
};

Emitted emittedFor(const std::vector<std::string>& names) {
  Program p = NewProgram();
  // The load has to come first: SetCalled skips names the table does not hold, and the first load
  // clears the table, so marks set earlier would be lost.
  p.loadFunctionDefinitions();
  for (const std::string& name : names) p.SetCalled(name);
  Emitted out;
  // Emitting the text also marks the needed snippets as called and records their imports, so both
  // are read after this call.
  out.text = p.GetCstdFunction();
  out.imports = p.Imports();
  for (const stdFunction& snippet : std()) {
    // The lookup can be dereferenced unchecked because loading registers a record for each entry
    // of std() under this same name.
    if (p.GetFunctionDefinition(nameOf(snippet))->IsCalled) out.called.push_back(nameOf(snippet));
  }
  return out;
}

std::string bodyOf(const std::string& name) {
  for (const stdFunction& snippet : std()) {
    if (nameOf(snippet) == name) return snippet.functionBody;
  }
  // An unknown name yields no text, so a misspelt name in an expected list shows up in the
  // comparison of called names rather than here.
  return "";
}

TEST(CstdFunction, ClosesOverDependencies) {
  struct Case {
    std::vector<std::string> called;
    std::vector<std::string> emitted;  // in snippet-list order
    std::vector<std::string> imports;
  };
  // The output follows the snippet list and not the order of the calls: realloc alone and memcpy
  // with realloc both give realloc, then memcpy. A dependency may stand before its user, as
  // BoolToInt does for __isnan, or after it, as lroundl does for lround. The last case names no
  // snippet, so SetCalled finds no record and nothing is emitted.
  const std::vector<Case> cases = {
      {{"__isnan"}, {"BoolToInt", "__isnan"}, {"\"math\""}},
      {{"lround"}, {"lround", "lroundl"}, {"\"math\""}},
      {{"realloc"}, {"realloc", "memcpy"}, {"\"reflect\""}},
      {{"memcpy", "realloc"}, {"realloc", "memcpy"}, {"\"reflect\""}},
      {{"__builtin_isinf_sign"}, {"BoolToInt", "__builtin_isinf_sign"}, {"\"math\""}},
      {{"__ctype_b_loc", "tolower"}, {"tolower", "__ctype_b_loc"}, {}},
      {{"__assert_fail"}, {"__assert_fail"}, {"\"fmt\"", "\"os\"", "\"" + SupportPackagePath() + "\""}},
      {{}, {}, {}},
      {{"printf_is_no_snippet"}, {}, {}},
  };
  for (const Case& c : cases) {
    const std::string label = ::testing::PrintToString(c.called);
    const Emitted got = emittedFor(c.called);
    std::string expected;
    for (const std::string& name : c.emitted) expected += bodyOf(name);
    // The match is exact, so the bodies are joined with nothing added between them.
    EXPECT_EQ(got.text, expected) << label;
    EXPECT_EQ(got.imports, c.imports) << label;
    EXPECT_EQ(got.called, c.emitted) << label;
  }
}

TEST(CstdFunction, ATableRowIsNoSnippet) {
  // Being called is not enough to emit text: this record has IsCstdFunction false and no snippet
  // pointer. Its package is not imported here either, although the substitution names math.
  Program p = NewProgram();
  DefinitionFunction row;
  row.Name = "cos";
  row.Substitution = "math.Cos";
  row.IsCalled = true;
  p.AddFunctionDefinition(row);
  EXPECT_EQ(p.GetCstdFunction(), "");
  EXPECT_TRUE(p.Imports().empty());
}

}  // namespace
}  // namespace zolv::program
