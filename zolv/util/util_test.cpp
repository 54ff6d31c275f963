/*
 * Pins the exact results and panic texts of the text utilities, mostly through tables of inputs
 * and expected values. PanicTextOf turns a panic into an optional string, so that panicking and
 * returning normally are both checked with EXPECT_EQ. The tests share no state and can run in any
 * order. Table loops print the input on a mismatch, which shows the failing row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/panic.h"
#include "zolv/util/util.h"

namespace zolv::util {
namespace {

// The text a call panics with, or nothing.
std::optional<std::string> PanicTextOf(const std::function<void()>& f) {
  const auto value = base::Recover(f);
  // No panic gives nullopt, which stays distinct from a panic whose text is empty.
  if (!value) return std::nullopt;
  return base::PanicText(*value);
}

TEST(AtoiTest, AcceptsSignedDecimalsOnly) {
  EXPECT_EQ(Atoi("+5"), 5);
  EXPECT_EQ(Atoi("-5"), -5);
  EXPECT_EQ(Atoi("0"), 0);
  // Leading zeros do not switch to octal; the base is always 10.
  EXPECT_EQ(Atoi("007"), 7);
  EXPECT_EQ(Atoi("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(Atoi("-9223372036854775808"), INT64_MIN);

  // Both endings start with the quote that closes the input in the expected message.
  const std::string syntax = "\": invalid syntax";
  const std::string range = "\": value out of range";
  // The last two rows show which error wins. Twenty nines overflow even 64 unsigned bits before
  // the "x" is reached, so the range error comes first. 9223372036854775808 still fits unsigned,
  // so the "x" is read and reported as a syntax error.
  struct Case {
    std::string input, reason;
  } failures[] = {
      {" 5", syntax}, {"5 ", syntax}, {"0x5", syntax}, {"", syntax}, {"+", syntax}, {"-", syntax},
      {"1_0", syntax}, {"+-1", syntax}, {"\xd9\xa3", syntax},  // ARABIC-INDIC DIGIT THREE
      {"9223372036854775808", range}, {"-9223372036854775809", range},
      {"99999999999999999999x", range},  // the overflow comes before the bad byte
      {"9223372036854775808x", syntax},
  };
  for (const auto& c : failures) {
    EXPECT_EQ(PanicTextOf([&] { (void)Atoi(c.input); }),
              "bad integer: strconv.ParseInt: parsing \"" + c.input + c.reason)
        << c.input;
  }
}

TEST(PanicHelpersTest, PanicWithTheGivenTexts) {
  EXPECT_EQ(PanicTextOf([] { PanicOnError(base::Error("boom"), "cannot read"); }), "cannot read: boom");
  // A default-constructed error means success, so nothing is thrown.
  EXPECT_EQ(PanicTextOf([] { PanicOnError(base::Error(), "cannot read"); }), std::nullopt);

  int value = 1;
  // The cast makes the checked type int*; a bare nullptr would be deduced as std::nullptr_t.
  EXPECT_EQ(PanicTextOf([] { PanicIfNil(static_cast<int*>(nullptr), "expr is nil"); }), "expr is nil");
  EXPECT_EQ(PanicTextOf([] { PanicIfNil(std::shared_ptr<int>(), "expr is nil"); }), "expr is nil");
  EXPECT_EQ(PanicTextOf([] { PanicIfNil(std::optional<int>(), "expr is nil"); }), "expr is nil");
  EXPECT_EQ(PanicTextOf([&] { PanicIfNil(&value, "expr is nil"); }), std::nullopt);
  EXPECT_EQ(PanicTextOf([] { PanicIfNil(std::make_shared<int>(0), "expr is nil"); }), std::nullopt);
  // Only the optional itself is checked: it holds a value, and that value being a null pointer
  // does not matter.
  EXPECT_EQ(PanicTextOf([] { PanicIfNil(std::optional<int*>(nullptr), "expr is nil"); }), std::nullopt);
}

TEST(NamesTest, TypeAndNamePredicates) {
  // "[3]int" keeps its leading "_" because "[" is replaced only after leading underscores are
  // stripped, whereas "_Bool" loses its own. In "func(int32, int32) int32" the comma and the blank
  // each give one "_", hence the double underscores.
  struct Exported {
    std::string input, expected;
  } exported[] = {
      {"[]byte", "ByteSlice"},
      {"[][]int32", "Int32SliceSlice"},
      {"[]*int", "IntSlice"},
      {"[]interface{}", "Interface"},
      {"Interface{}", "Interface"},
      {"_Bool", "Bool"},
      {"**_x", "X"},
      {"func(int32) int32", "Func_int32__int32"},
      {"func(int32, int32) int32", "Func_int32__int32__int32"},
      {"[]", "__"},
      {"[][]", "SliceSlice"},
      {"[3]int", "_3_int"},
      {"", ""},
  };
  for (const auto& c : exported) EXPECT_EQ(GetExportedName(c.input), c.expected) << c.input;

  // The last text loses both "(*)" and becomes "void (void (int))".
  for (const char* s : {"int (*)(int)", "int (int)", "void (*)(void (*)(int))"}) EXPECT_TRUE(IsFunction(s)) << s;
  for (const char* s : {"int (*)", "int [3]", "char *"}) EXPECT_FALSE(IsFunction(s)) << s;

  for (const char* w : {"_", "init", "func", "fallthrough", "type", "struct"}) EXPECT_TRUE(IsGoKeyword(w)) << w;
  // Matching is exact, so "Type" differs from "type", and the empty word must not match either.
  for (const char* w : {"nil", "true", "len", "string", "main", "Type", ""}) EXPECT_FALSE(IsGoKeyword(w)) << w;
  for (const char* w : {"os", "fmt", "math", "ioutil", "unsafe", "testing"}) EXPECT_TRUE(IsGoPackage(w)) << w;
  EXPECT_FALSE(IsGoPackage("strings"));

  EXPECT_TRUE(IsLastArray("char *[3]"));
  EXPECT_TRUE(IsLastArray("int (*)[3]"));
  EXPECT_FALSE(IsLastArray("int *"));

  // The last row starts with a two-byte letter whose first byte is outside a to z, so the text
  // stays unchanged.
  struct Upper {
    std::string input, expected;
  } upper[] = {{"", ""}, {"a", "A"}, {"Z", "Z"}, {"abc", "Abc"}, {"_x", "_x"}, {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"}};
  for (const auto& c : upper) EXPECT_EQ(Ucfirst(c.input), c.expected) << c.input;

  EXPECT_TRUE(IsAValidFunctionName("_start"));
  EXPECT_TRUE(IsAValidFunctionName("f1"));
  EXPECT_FALSE(IsAValidFunctionName("1f"));
  EXPECT_FALSE(IsAValidFunctionName(""));

  EXPECT_TRUE(InStrings("b", {"a", "b"}));
  EXPECT_FALSE(InStrings("c", {"a", "b"}));
  EXPECT_FALSE(InStrings("", {}));

  EXPECT_EQ(ConvertFunctionNameFromCtoGo("_"), "__");
  EXPECT_EQ(ConvertFunctionNameFromCtoGo("__"), "__");
  EXPECT_EQ(ConvertFunctionNameFromCtoGo("main"), "main");
}

TEST(TextHelpersTest, ReplaceAllAndWithoutBlanks) {
  // In the first row the replacement itself contains "__"; searching it again would never finish.
  struct Case {
    std::string_view s, from, to, want;
  } cases[] = {
      {"a__b__", "__", "__inline_", "a__inline_b__inline_"},
      {"aaa", "aa", "b", "ba"},  // non-overlapping, left to right
      {"x */ y */", "*/", "* /", "x * / y * /"},
      {"none", "zz", "y", "none"},
      {"", "a", "b", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.s, c.from, c.to), c.want) << c.s;
  // The tab survives, since only the blank character is removed.
  EXPECT_EQ(WithoutBlanks(" int  ( * )\t(x) "), "int(*)\t(x)");
}

}  // namespace
}  // namespace zolv::util
