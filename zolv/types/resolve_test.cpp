// ResolveType, resolveFunction, SeparateFunction, GetBaseType and
// IsTypedefFunction over hand-written texts and the texts clang 14 prints.
#include "zolv/types/resolve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zolv/program/library_tables.h"

namespace zolv::types {
namespace {

using program::NewProgram;
using program::Program;

// Program::Imports gives each path inside double quotes, so expected paths need them as well.
std::string quoted(const std::string& path) { return "\"" + path + "\""; }
// The path is asked from the library tables, so the expectations follow it if it changes.
std::string support() { return quoted(program::SupportPackagePath()); }

// The defaults let a row that succeeds without imports give just its two texts. The imports field
// is compared in the ClangTexts test alone; expectResolves does not look at it.
struct ResolveCase {
  std::string cType;
  std::string goType;
  bool fails = false;
  std::vector<std::string> imports = {};
};

// The Program comes in by reference, so a test can register types before the call and look at the
// imports after it.
void expectResolves(Program& p, const ResolveCase& c) {
  auto [goType, err] = ResolveType(p, c.cType);
  EXPECT_EQ(goType, c.goType) << c.cType;
  EXPECT_EQ(static_cast<bool>(err), c.fails) << c.cType << ": " << err.Text();
  if (err) {
    // Only the outermost layer is checked, with the text as it was passed and not its normal form.
    // The full chains are compared in the ErrorChains test.
    EXPECT_TRUE(err.Text().starts_with("cannot resolve type '" + c.cType + "' : ")) << err.Text();
  }
}

TEST(ResolveType, HandWrittenTexts) {
  // Some rows pin the order of the rules. "struct anonymous union x" is taken as a record because
  // of its keyword, before the test for "anonymous union" that the bare text reaches.
  // "__locale_data" is replaced inside the text and keeps its star, giving "[]int32", while
  // "__locale_struct *" is replaced as a whole. "void" gives an empty Go type without an error, so
  // an empty text alone is no sign of failure.
  const std::vector<ResolveCase> cases = {
      {"const char *", "[]byte"},
      {"unsigned long long", "uint64"},
      {"void", ""},
      {"int [2][3]", "[][]int32"},
      {"char *[3]", "[][]byte"},
      {"int (*)[4]", "[][]int32"},
      {"va_list", "* va_list"},
      {"__builtin_va_list", "* va_list"},
      {"struct __va_list_tag *", "* va_list"},
      {"struct __locale_data *", "[]int32"},
      {"__locale_struct *", "int"},
      {"__sFILEX *", "[]int32"},
      {"struct point", "point"},
      {"union u", "u"},
      {"class c", "c"},
      {"enum color", "color"},
      {"int (int, char *)", "func(int32 , []byte)(int32)"},
      {"int ()", "func()(int32)"},
      {"struct anonymous union x", "anonymous union x"},
      {"anonymous union", "interface{}", true},
      {"a:b", "interface{}", true},
      {"const", "interface{}", true},
      {"foo", "foo", true},
      {"foo *", "[]foo", true},
      {"int [3", "int [3", true},
  };
  for (const ResolveCase& c : cases) {
    // ResolveType may add imports, so each row needs a Program of its own for the check below to
    // speak of that row alone.
    Program p = NewProgram();
    expectResolves(p, c);
    EXPECT_TRUE(p.Imports().empty()) << c.cType;
  }
  // Kept out of the table because it records an import, which the loop above forbids. Both pointer
  // levels stay pointers, and the support package is listed once.
  Program p = NewProgram();
  expectResolves(p, {"FILE **", "**noarch.File"});
  EXPECT_EQ(p.Imports(), std::vector<std::string>{support()});
}

// The texts as clang 14 prints them, on a fresh Program.
TEST(ResolveType, ClangTexts) {
  // Both "long" and "unsigned long" come out 32 bits wide, and only the "long long" forms 64.
  // "_Bool" becomes "int32" while "bool" keeps its name, and "const void *" is "interface{}" and
  // not a slice. Qualifiers and the trailing "__attribute__" leave no trace in the result.
  // "locale_t" and "_Float64" match no rule, so their own text comes back beside the error.
  const std::vector<ResolveCase> cases = {
      {"int", "int32"},
      {"unsigned int", "uint32"},
      {"long", "int32"},
      {"unsigned long", "uint32"},
      {"long long", "int64"},
      {"unsigned long long", "uint64"},
      {"short", "int16"},
      {"unsigned short", "uint16"},
      {"signed char", "int8"},
      {"unsigned char", "uint8"},
      {"char", "byte"},
      {"float", "float32"},
      {"double", "float64"},
      {"long double", "float64"},
      {"_Bool", "int32"},
      {"bool", "bool"},
      {"size_t", "uint32"},
      {"ptrdiff_t", "noarch.PtrdiffT", false, {support()}},
      {"wchar_t", "noarch.WcharT", false, {support()}},
      {"time_t", "noarch.TimeT", false, {support()}},
      {"uint8_t", "uint8"},
      {"int64_t", "int64"},
      {"locale_t", "locale_t", true},
      {"_Float64", "_Float64", true},
      {"FILE *", "*noarch.File", false, {support()}},
      {"FILE *restrict", "*noarch.File", false, {support()}},
      {"const char *const", "[]byte"},
      {"char *restrict", "[]byte"},
      {"char **restrict", "[][]byte"},
      {"volatile int", "int32"},
      {"const volatile int *", "[]int32"},
      {"const void *", "interface{}"},
      {"const unsigned short **", "[][]uint16"},
      {"int[2][3]", "[][]int32"},
      {"char *[3]", "[][]byte"},
      {"int (*)[4]", "[][]int32"},
      {"char[10]", "[]byte"},
      {"double[]", "[]float64"},
      {"va_list", "* va_list"},
      {"struct __va_list_tag *", "* va_list"},
      {"struct tm", "noarch.Tm", false, {support()}},
      {"struct tm *", "[]noarch.Tm", false, {support()}},
      {"div_t", "noarch.DivT", false, {support()}},
      {"struct stat", "syscall.Stat_t", false, {"\"syscall\""}},
      {"struct __locale_struct *", "int"},
      {"int (int)", "func(int32)(int32)"},
      {"void (*)(int)", "func(int32)()"},
      {"int (void)", "func()(int32)"},
      {"unsigned long (const char *)", "func([]byte)(uint32)"},
      {"char *(char *restrict, int, FILE *restrict)",
       "func([]byte , int32 , *noarch.File)([]byte)",
       false,
       {support()}},
      {"void (int) __attribute__((noreturn))", "func(int32)()"},
      {"int (const char *, ...)", "", true},
  };
  for (const ResolveCase& c : cases) {
    Program p = NewProgram();
    expectResolves(p, c);
    // The lists must match exactly, so a row without imports also proves that none was added. The
    // row with "FILE *restrict" among its arguments shows that an import is recorded from inside a
    // function type too.
    EXPECT_EQ(p.Imports(), c.imports) << c.cType;
  }
}

TEST(ResolveType, Registrations) {
  Program p = NewProgram();
  p.TypedefType["myint"] = "int";
  p.TypedefType["fn_t"] = "int (int)";
  // Entered as an enum typedef only. With an entry in TypedefType as well, the typedef rule would
  // come first and give "colour_t" itself instead of "int32".
  p.EnumTypedefName.insert("colour_t");
  // A pointer normally adds "[]", as for "myint *", but "fn_t *" stays "fn_t" because a Go func
  // type can already be nil.
  const std::vector<ResolveCase> cases = {
      {"myint", "myint"}, {"myint *", "[]myint"}, {"fn_t *", "fn_t"},
      {"fn_t", "fn_t"},   {"colour_t", "int32"},  {"colour_t *", "[]int32"},
  };
  // The rows can share one Program, since resolving a text leaves the registrations as they are.
  for (const ResolveCase& c : cases) expectResolves(p, c);
}

TEST(ResolveType, ErrorChains) {
  struct Case {
    std::string cType;
    std::string err;
  };
  // Each level of recursion adds its own layer, outermost first. "foo (*)" has three: for itself,
  // for "foo *" after the rewrite, and for "foo" beneath the star. "x]" has a single one, because
  // without a "[" there is no element to resolve. The four dots in "error in field ...." are the
  // argument "..." followed by the full stop of the message.
  const std::vector<Case> cases = {
      {"foo *",
       "cannot resolve type 'foo *' : cannot resolve star `*` for foo * : cannot resolve type 'foo' : I couldn't "
       "find an appropriate Go type for the C type 'foo'."},
      {"a:b", "cannot resolve type 'a:b' : probably an incorrect type translation 0"},
      {"const", "cannot resolve type 'const' : probably an incorrect type translation 1"},
      {"anonymous union", "cannot resolve type 'anonymous union' : probably an incorrect type translation 3"},
      {"int (const char *, ...)",
       "cannot resolve type 'int (const char *, ...)' : resolveFunction error for `int (const char *, ...)` : "
       "cannot separate function 'int (const char *, ...)' : error in field .... err = cannot resolve type '...' "
       ": I couldn't find an appropriate Go type for the C type '...'."},
      {"foo [2]",
       "cannot resolve type 'foo [2]' : cannot []: cannot resolve type 'foo' : I couldn't find an appropriate Go "
       "type for the C type 'foo'."},
      {"x]", "cannot resolve type 'x]' : cannot found [ in type : x]"},
      {"foo (*)",
       "cannot resolve type 'foo (*)' : cannot resolve type 'foo *' : cannot resolve star `*` for foo * "
       ": cannot resolve type 'foo' : I couldn't find an appropriate Go type for the C type 'foo'."},
      {"foo (int)",
       "cannot resolve type 'foo (int)' : resolveFunction error for `foo (int)` : cannot separate function 'foo "
       "(int)' : error in return field foo. err = cannot resolve type 'foo' : I couldn't find an appropriate Go "
       "type for the C type 'foo'."},
      {"int (int",
       "cannot resolve type 'int (int' : resolveFunction error for `int (int` : cannot separate "
       "function 'int (int' : cannot parse function 'int (int' : function type |int (int| haven't last "
       "symbol ')'"},
  };
  for (const Case& c : cases) {
    Program p = NewProgram();
    EXPECT_EQ(ResolveType(p, c.cType).err.Text(), c.err) << c.cType;
  }
}

// A declared type loses its keyword before the C library twin is looked
// for, so the answer changes once the translation declares the name.
TEST(ResolveType, DeclaredTypeComesBeforeTheLibraryTwin) {
  // One Program is used throughout, because the point is how the answer for the same text moves
  // with the declared types.
  Program p = NewProgram();
  EXPECT_EQ(ResolveType(p, "struct tm").value, "noarch.Tm");
  p.DefineType("struct tm");
  EXPECT_EQ(ResolveType(p, "struct tm").value, "tm");
  // Only "struct tm" was declared, not the pointer. The star is taken off first, and the target
  // then meets the declared type.
  EXPECT_EQ(ResolveType(p, "struct tm *").value, "[]tm");
  // Taking the declaration back restores the first answer, so no earlier result may be remembered
  // between calls.
  p.UndefineType("struct tm");
  EXPECT_EQ(ResolveType(p, "struct tm").value, "noarch.Tm");

  // A record without a twin gives its name either way.
  EXPECT_EQ(ResolveType(p, "struct point").value, "point");
  p.DefineType("struct point");
  EXPECT_EQ(ResolveType(p, "struct point").value, "point");
}

TEST(ResolveType, KnownRecordWithoutKeyword) {
  Program p = NewProgram();
  auto record = std::make_shared<program::Struct>();
  record->Name = "Node";
  // Registered under the bare name, which is what the lookup gets for "Node". Without this entry
  // the text would reach the last rule and fail, as "foo" does.
  p.Structs["Node"] = record;
  EXPECT_EQ(ResolveType(p, "Node").value, "Node");
  EXPECT_FALSE(ResolveType(p, "Node").err);
  // The star rule resolves "Node" by itself, so the record is found beneath a pointer too.
  EXPECT_EQ(ResolveType(p, "Node *").value, "[]Node");
}

TEST(GoArrayType, EveryDimensionAnArray) {
  Program p = NewProgram();
  struct Case {
    std::string cType, goType;
    bool fails = false;
  };
  // Only dimensions with a size become Go arrays: "char *[3]" is "[3][]byte", where the pointer is
  // still a slice. "int[]" has no size, so the loop takes nothing off and the answer is the slice
  // of ResolveType. "foo[2]" keeps its "[2]" in front of the unresolved name, beside the error.
  const Case cases[] = {
      {"int[2][3]", "[2][3]int32"},
      {"char[4]", "[4]byte"},
      {"struct point[2]", "[2]point"},
      {"char *[3]", "[3][]byte"},
      {"double", "float64"},  // no array: ResolveType's answer
      {"int[]", "[]int32"},   // no size: the same
      {"foo[2]", "[2]foo", true},
  };
  for (const Case& c : cases) {
    auto [goType, err] = GoArrayType(p, c.cType);
    EXPECT_EQ(goType, c.goType) << c.cType;
    EXPECT_EQ(static_cast<bool>(err), c.fails) << c.cType << ": " << err.Text();
  }
}

TEST(SeparateFunction, Parts) {
  Program p = NewProgram();
  SeparatedFunction parts = SeparateFunction(p, "int (*x)(int, char *)");
  ASSERT_FALSE(parts.err) << parts.err.Text();
  // The name inside the parentheses is kept as the prefix, without the star that made it a
  // function pointer.
  EXPECT_EQ(parts.prefix, "x");
  EXPECT_EQ(parts.args, (std::vector<std::string>{"int32", "[]byte"}));
  EXPECT_EQ(parts.results, (std::vector<std::string>{"int32"}));

  // Empty argument texts are skipped; "void" resolves to an empty entry.
  parts = SeparateFunction(p, "void ()");
  ASSERT_FALSE(parts.err);
  EXPECT_TRUE(parts.args.empty());
  EXPECT_EQ(parts.results, (std::vector<std::string>{""}));
  parts = SeparateFunction(p, "int (void)");
  // One empty entry here and no entry for "()" look different in the list, but both join to the
  // same "func()" in resolveFunction.
  EXPECT_EQ(parts.args, (std::vector<std::string>{""}));

  // The first argument resolves and the second does not. Only the error is compared, since the
  // lists are incomplete after a failure.
  parts = SeparateFunction(p, "int (const char *, ...)");
  EXPECT_EQ(parts.err.Text(),
            "cannot separate function 'int (const char *, ...)' : error in field .... err = cannot resolve type "
            "'...' : I couldn't find an appropriate Go type for the C type '...'.");
  // The parser refuses a text that is no function before anything is resolved, so the error has no
  // "error in field" layer.
  parts = SeparateFunction(p, "int");
  EXPECT_EQ(parts.err.Text(), "cannot separate function 'int' : cannot parse function 'int' : is not function : int");
}

TEST(ResolveFunction, PrefixStarsBecomeSlices) {
  Program p = NewProgram();
  auto [goType, err] = resolveFunction(p, "int (*x)(int)");
  EXPECT_FALSE(err);
  // The parser has already used up the star, so the prefix is just "x" and stands directly before
  // "func".
  EXPECT_EQ(goType, "xfunc(int32)(int32)");
  auto [failed, failure] = resolveFunction(p, "foo (int)");
  // A failure leaves no partial text, unlike a failing pointer, which still gives "[]foo".
  EXPECT_EQ(failed, "");
  EXPECT_TRUE(failure.Text().starts_with("resolveFunction error for `foo (int)` : cannot separate function"))
      << failure.Text();
}

TEST(GetBaseType, Texts) {
  // "int (*)(int)" ends in neither "]" nor "*", so only its "(*)" is rewritten and the argument
  // list stays. "int (*)[4]" loses the bracket first and then the star. Outer spaces do not
  // matter, and an unmatched "]" is left alone.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"const struct s **", "struct s"},
      {"char *[3]", "char"},
      {"int (*)(int)", "int *(int)"},
      {"", ""},
      {"  int [2][3] ", "int"},
      {"int (*)[4]", "int"},
      {"x]", "x]"},
      {"unsigned long", "unsigned long"},
      {"myint *", "myint"},
  };
  for (const auto& [text, base] : cases) EXPECT_EQ(GetBaseType(text), base) << text;
}

TEST(IsTypedefFunction, DirectAndBeneathPointers) {
  Program p = NewProgram();
  p.TypedefType["fn_t"] = "int (int)";
  // A typedef of a pointer to a function counts as a function typedef too, not only one of the
  // plain function type.
  p.TypedefType["fp_t"] = "void (*)(int)";
  p.TypedefType["myint"] = "int";
  p.TypedefType["chain_t"] = "fn_t";
  // The text has to lead to a typedef name: "int (int)" is a function type itself and still gives
  // false. The "const" and the pointer and array parts are taken off before the second lookup, so
  // "const fn_t *" and "fn_t *[3]" both find "fn_t".
  const std::vector<std::pair<std::string, bool>> cases = {
      {"fn_t", true},
      {"fn_t *", true},
      {"fn_t *[3]", true},
      {"fp_t", true},
      {"const fn_t *", true},
      {"myint", false},
      {"myint *", false},
      {"nothing", false},
      {"int (int)", false},
      // Only the typedef's own base text is looked at.
      {"chain_t", false},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(IsTypedefFunction(p, text), want) << text;
}

}  // namespace
}  // namespace zolv::types
