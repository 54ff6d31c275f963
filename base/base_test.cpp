/*
 * Checks error wrapping, panics, UTF-8 coding and space trimming against fixed expected values.
 * Larger sets of cases sit in local tables that one loop walks. Faulting calls run inside Recover,
 * which hands the panic back as a value, so a fault is compared like an ordinary result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "base/error.h"
#include "base/panic.h"
#include "base/text.h"
#include "base/utf8.h"

namespace base {
namespace {

TEST(ErrorTest, WrapKeepsSuccessAndPrefixesErrors) {
  EXPECT_FALSE(Wrap("preprocess error : ", Error()));
  const Error err = Wrap("preprocess error : ", Error("boom"));
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Text(), "preprocess error : boom");
  EXPECT_FALSE(Error(""));
  auto [value, resultErr] = Result<int>{7, Error()};
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(resultErr);
}

// Text a checked access panics with, or "" when it does not panic.
template <class F>
std::string PanicTextOf(F f) {
  // Recover also turns a library exception into an Error, so its message would come back here too
  // and fail the comparison rather than end the test.
  const auto value = Recover(f);
  return value ? PanicText(*value) : "";
}

// SliceFrom(abc, 5) becomes Slice(abc, 5, 3): the upper bound equals the length and passes, so the
// text reports the crossed bounds [5:3] without a length.
TEST(PanicTest, CheckedAccessUsesGoRuntimeTexts) {
  std::vector<int> three{1, 2, 3};
  const std::string_view abc = "abc";
  int* nil = nullptr;
  struct Case {
    std::string expected;
    std::function<void()> access;
  } cases[] = {
      {"runtime error: index out of range [5] with length 3", [&] { (void)At(three, 5); }},
      {"runtime error: index out of range [3] with length 3", [&] { (void)At(three, size_t{3}); }},
      {"runtime error: index out of range [-1]", [&] { (void)At(three, -1); }},
      {"runtime error: slice bounds out of range [:5] with length 3", [&] { (void)Slice(abc, 0, 5); }},
      {"runtime error: slice bounds out of range [5:3]", [&] { (void)SliceFrom(abc, 5); }},
      {"runtime error: slice bounds out of range [2:1]", [&] { (void)Slice(abc, 2, 1); }},
      {"runtime error: invalid memory address or nil pointer dereference", [&] { (void)Deref(nil); }},
      {"", [&] { EXPECT_EQ(At(three, 2), 3); EXPECT_EQ(Slice(abc, 1, 3), "bc"); }},
  };
  for (const auto& c : cases) EXPECT_EQ(PanicTextOf(c.access), c.expected);
}

TEST(PanicTest, RecoverReturnsPanicValuesAndLibraryThrows) {
  auto text = Recover([] { throw Panic(std::string("expr is nil")); });
  ASSERT_TRUE(text);
  EXPECT_EQ(std::get<std::string>(*text), "expr is nil");

  auto err = Recover([] { throw Panic(Error("boom")); });
  ASSERT_TRUE(err);
  EXPECT_EQ(std::get<Error>(*err).Text(), "boom");

  // An exception that is not a Panic comes back as the Error alternative of the value, never as a
  // string, so the check below asks for an Error.
  auto library = Recover([] { throw std::out_of_range("vector::at"); });
  ASSERT_TRUE(library);
  EXPECT_EQ(std::get<Error>(*library).Text(), "vector::at");

  EXPECT_FALSE(Recover([] {}));
}

TEST(Utf8Test, DecodeRuneFollowsGoRules) {
  // Malformed input gives size 1, so a decoding loop can step past one bad byte; only the empty
  // input gives size 0.
  struct Case {
    std::string input;
    char32_t rune;
    int size;
  } cases[] = {
      {"a", 'a', 1},
      {"\xc3\xa9", 0xE9, 2},
      {"\xe2\x82\xac", 0x20AC, 3},
      {"\xf0\x9f\x98\x80", 0x1F600, 4},
      {"\xc0\x80", kRuneError, 1},          // overlong
      {"\xed\xa0\x80", kRuneError, 1},      // surrogate
      {"\xf4\x90\x80\x80", kRuneError, 1},  // above U+10FFFF
      {"\xe2\x82", kRuneError, 1},          // truncated
      {"\xff", kRuneError, 1},
      {"", kRuneError, 0},
  };
  for (const auto& c : cases) {
    const auto decoded = DecodeRune(c.input);
    EXPECT_EQ(decoded.rune, c.rune) << c.input;
    EXPECT_EQ(decoded.size, c.size) << c.input;
  }
  EXPECT_EQ(EncodeRune(0xD800), "\xef\xbf\xbd");
  EXPECT_EQ(EncodeRune(0x1F600), "\xf0\x9f\x98\x80");
  // The literal is split because a hex escape takes in every hex digit after it, and a, b and c
  // are hex digits. U+FFFD written out in full is valid text.
  EXPECT_TRUE(ValidString("\xef\xbf\xbd" "abc"));
  EXPECT_FALSE(ValidString("a\xff"));
}

TEST(TextTest, TrimSpaceIsUnicodeAware) {
  // An invalid byte is not space, so it stops the trimming and stays in the result.
  struct Case {
    std::string input, expected;
  } cases[] = {
      {"  a b \t\n", "a b"},
      {"\xc2\xa0x\xe3\x80\x80", "x"},       // U+00A0, U+3000
      {"\xe2\x80\xa8x\xe2\x80\x8a", "x"},   // U+2028, U+200A
      {"\xe2\x80\x8bx", "\xe2\x80\x8bx"},   // U+200B is not space
      {"\xff x \xc2\x85", "\xff x"},
      {" \xff", "\xff"},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimSpace(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace base
