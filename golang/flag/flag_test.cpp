/*
 * Checks parsing, usage listings, registration panics and process exit by comparing complete
 * output texts. The tables of cases and the TestSet fixture come from the cases header, and each
 * case gets a fresh set because parsed values stay in a set. The exit test swaps in a recording
 * stream and an exit hook, so it can see what had been flushed when the process would have ended.
 */
#include "golang/flag/flag.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "base/panic.h"
#include "golang/flag/flag_test_cases.h"

namespace golang::flag {
namespace {

using namespace cases;

// "name=value" must be one of the set's values.
void ExpectValue(const TestSet& t, const std::string& line, const std::string& context) {
  // Only the first "=" splits, so an expected value may itself contain one.
  const size_t equals = line.find('=');
  const Flag* flag = t.set.Lookup(line.substr(0, equals));
  // Stops this helper before the null pointer is used; the calling test goes on with its next
  // line.
  ASSERT_NE(flag, nullptr) << context << ": " << line;
  EXPECT_EQ(flag->value->String(), line.substr(equals + 1)) << context << ": " << line;
}

std::string Describe(const ParseCase& c) {
  std::string text = c.set + ":";
  for (const auto& a : c.args) text += " [" + a + "]";
  return text;
}

TEST(FlagTest, ParseTable) {
  for (const auto& c : kParseCases) {
    TestSet t(c.set);
    const base::Error err = t.set.Parse(c.args);
    const std::string context = Describe(c);
    EXPECT_EQ(err.Text(), c.error) << context;
    EXPECT_EQ(t.set.Args(), c.rest) << context;
    EXPECT_EQ(t.out.str(), c.output) << context;
    for (const auto& line : c.values) ExpectValue(t, line, context);
    EXPECT_TRUE(t.set.Parsed());
  }
}

TEST(FlagTest, ListingsOfTheCommandLineSets) {
  for (const auto& [name, usage] : {std::pair{"transpile", kTranspileUsage}, std::pair{"ast", kAstUsage},
                                    std::pair{"debug", kDebugUsage}, std::pair{"unused", kUnusedUsage},
                                    std::pair{"sample", kSampleUsage}}) {
    TestSet t(name);
    t.set.PrintDefaults();
    // PrintDefaults writes no heading, so it is added here to match the full usage text.
    EXPECT_EQ("Usage of " + std::string(name) + ":\n" + t.out.str(), usage);
  }
}

TEST(FlagTest, DefaultIsTakenAtRegistration) {
  std::ostringstream out;
  FlagSet set("s", ErrorHandling::ContinueOnError);
  set.SetOutput(out);
  std::string text;
  set.StringVar(text, "t", "first", "a text");
  // From here the flag's String() gives "changed", so a listing that read the live value would
  // fail the test.
  text = "changed";
  set.PrintDefaults();
  EXPECT_EQ(out.str(), "  -t string\n    \ta text (default \"first\")\n");
  EXPECT_EQ(set.Lookup("t")->default_text, "first");
  EXPECT_EQ(set.Lookup("missing"), nullptr);
}

TEST(FlagTest, ReplacedUsage) {
  TestSet t("transpile");
  // A replaced Usage takes over the whole text: the error line still comes first, but no flag
  // listing follows.
  t.set.Usage = [&] { t.set.Output() << "Usage: zolv transpile [-V] file1.c ...\n"; };
  EXPECT_EQ(t.set.Parse({"-x"}).Text(), "flag provided but not defined: -x");
  EXPECT_EQ(t.out.str(), "flag provided but not defined: -x\nUsage: zolv transpile [-V] file1.c ...\n");
}

TEST(FlagTest, RedefinitionPanics) {
  TestSet t("transpile");
  bool again = false;
  const auto value = base::Recover([&] { t.set.BoolVar(again, "p", false, "again"); });
  ASSERT_TRUE(value);
  EXPECT_EQ(base::PanicText(*value), "transpile flag redefined: p");
  EXPECT_EQ(t.out.str(), "transpile flag redefined: p\n");

  TestSet general("");
  // The set's name is empty, which doesn't matter here: only the redefinition message uses it.
  const auto bad_name = base::Recover([&] { general.set.BoolVar(again, "-x", false, ""); });
  ASSERT_TRUE(bad_name);
  EXPECT_EQ(base::PanicText(*bad_name), "flag \"-x\" begins with -");
}

// Keeps what is written until the stream is flushed.
class FlushRecorder : public std::streambuf {
 public:
  std::string pending, flushed;

 protected:
  // The class sets up no put area, so every character arrives here or in xsputn and none waits
  // unseen in the base class. Returning the character reports success.
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) pending += traits_type::to_char_type(c);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending.append(s, static_cast<size_t>(n));
    return n;
  }
  int sync() override {
    flushed += pending;
    pending.clear();
    return 0;
  }
};

TEST(FlagTest, ExitOnErrorFlushesAndExits) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string output;
  } cases[] = {
      {{"-x"}, 2, "flag provided but not defined: -x\nUsage of unused:\n  -h\tprint help information\n"},
      {{"-help"}, 0, "Usage of unused:\n  -h\tprint help information\n"},
  };
  // The set defines "h" but not "help", so "-help" is a help request and exits with 0, without an
  // error line.
  for (const auto& c : cases) {
    FlushRecorder buffer;
    std::ostream out(&buffer);
    FlagSet set("unused", ErrorHandling::ExitOnError);
    set.SetOutput(out);
    bool h = false;
    set.BoolVar(h, "h", false, "print help information");
    // Differs from both expected codes, so a hook that was never called shows up as a failure.
    int code = -1;
    std::string flushed_at_exit;
    set.SetExitHook([&](int exit_code) {
      code = exit_code;
      // Copied inside the hook, because only text flushed by this moment would survive a real
      // exit.
      flushed_at_exit = buffer.flushed;
    });
    // The hook returns instead of ending the process, so Parse carries on and hands back the
    // error.
    EXPECT_TRUE(set.Parse(c.args));
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(flushed_at_exit, c.output);
    EXPECT_EQ(buffer.pending, "");
  }
}

}  // namespace
}  // namespace golang::flag
