// The unused report on small Go files written to a temporary folder.
#include "zolv/unused.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/file.h"
#include "base/tempdir.h"
#include "golang/parser/parser.h"

namespace zolv {
namespace {

// What one run wrote to each stream, held as text so that tests can compare it byte for byte.
struct Report {
  std::string out, err;
};

class Unused : public ::testing::Test {
 protected:
  // The folder is made anew for each test. A fatal failure here keeps the test body from running,
  // so no test works with an unset folder.
  void SetUp() override {
    auto [made, err] = base::TempDir::Make("zolv-unused");
    ASSERT_FALSE(err) << err.Text();
    dir = std::move(made);
  }

  std::string path(const std::string& name) { return dir.Path() + "/" + name; }

  // Writes the sources as a.go, b.go, ... and reports on them in that order.
  Report report(const std::vector<std::string>& sources) {
    std::vector<std::string> files;
    for (size_t i = 0; i < sources.size(); ++i) {
      // The index picks the letter: source 0 is a.go, source 1 is b.go. This holds for up to 26
      // sources. Names follow the order of the list, so a test can rebuild a path with
      // path("b.go").
      files.push_back(path(std::string(1, static_cast<char>('a' + i)) + ".go"));
      EXPECT_FALSE(base::WriteFile(files.back(), sources[i]));
    }
    return reportOn(files);
  }

  // Takes paths as they are and writes nothing, so a test can also name a file that does not
  // exist.
  Report reportOn(const std::vector<std::string>& files) {
    std::ostringstream out, err;
    unused(files, out, err);
    return {out.str(), err.str()};
  }

  base::TempDir dir;
};

TEST_F(Unused, ListsWhatMainCannotReach) {
  struct Case {
    const char* name;
    std::string source;
    std::string want;
  };
  // Each expected list is in byte order and holds called names next to declared ones, with a line
  // end after every name.
  const Case cases[] = {
      {"no main: every declared and called name", "package p\nfunc f() { g() }\nfunc g() { h() }\n", "f\ng\nh\n"},
      {"no function declarations: calls outside functions are not seen", "package p\nvar x = f()\ntype T int\n", ""},
      {"a chain from main, and a pair beside it",
       "package main\nfunc main() { f() }\nfunc f() { g(); missing() }\nfunc g() {}\nfunc h() { k() }\nfunc k() {}\n",
       "h\nk\n"},
      {"recursion and cycles end",
       "package main\nfunc main() { f(); main() }\nfunc f() { f(); g() }\nfunc g() { f() }\n"
       "func a() { b() }\nfunc b() { a(); b() }\n",
       "a\nb\n"},
      {"built-ins and the listed conversions never show",
       "package main\nfunc main() {}\n"
       "func f() { s := make([]int, 0); s = append(s, len(s)); close(nil); panic(string(\"x\")) }\n"
       "func g() { _ = int(1) + int16(1) + int32(1) + int64(1); _ = float32(1) + float64(1) }\n",
       "f\ng\n"},
      {"selectors, values and qualifiers are no use; other conversions and nested literals are",
       "package main\nimport \"fmt\"\ntype T struct{}\nfunc (T) m() {}\nfunc helper() {}\n"
       "func main() {\n\tvar t T\n\tt.m()\n\tfmt.Println(uint8(1))\n\th := helper\n\th()\n}\n"
       "func lone() { _ = int8(2); func() { deep() }() }\n",
       "deep\nhelper\nint8\nlone\nm\n"},
      // The earlier f's calls are forgotten with it.
      {"a later declaration of a name replaces the earlier one, methods by their bare name",
       "package main\ntype T int\nfunc main() {}\nfunc f() { a() }\nfunc (T) f() { b() }\n", "b\nf\n"},
      {"a method named main is the start", "package p\ntype T int\nfunc (T) main() { f() }\nfunc f() {}\nfunc g() {}\n",
       "g\n"},
  };
  // All cases share the fixture's folder, so each one writes its source to the same a.go before
  // the report reads it.
  for (const Case& c : cases) {
    const Report r = report({c.source});
    EXPECT_EQ(r.out, c.want) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
  }
}

TEST_F(Unused, LongChainIsReachedToItsEnd) {
  std::string source = "package main\nfunc main() { f0() }\n";
  // main calls f0 and f39 calls f40, so f40 is reached in the 42nd pass. The file declares 42
  // functions (main, f0 to f39, left), which allows 420 passes; a bound that did not grow with the
  // number of functions could cut the chain short.
  const int length = 40;
  for (int i = 0; i < length; ++i) {
    source += "func f" + std::to_string(i) + "() { f" + std::to_string(i + 1) + "() }\n";
  }
  // Called by nobody, so the expected output is not empty and a report that lists nothing fails.
  source += "func left() {}\n";
  EXPECT_EQ(report({source}).out, "left\n");  // f40, called but not declared, is reached too
}

TEST_F(Unused, EachFileOnItsOwn) {
  // b.go's g is called only from a.go: within b.go nothing reaches it.
  const Report r = report({"package main\nfunc main() { g() }\n", "package main\nfunc g() {}\n"});
  EXPECT_EQ(r.out, "g\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(Unused, ParseErrorEndsTheReport) {
  const std::string bad = "package main\nfunc main() {\n\tx := \n}\n";
  // The parser is run directly on the same text under the path that report() will give the second
  // source, because the path is part of the error text.
  golang::token::FileSet fset;
  golang::ast::Arena arena;
  const std::string parserText =
      golang::parser::ParseFile(fset, arena, path("b.go"), bad, golang::parser::ParseComments).err.Text();
  // Without this an empty error would match an empty report below and prove nothing.
  ASSERT_FALSE(parserText.empty());

  // The first file's list, then the error as the parser gives it; c.go is
  // never looked at.
  const Report r =
      report({"package main\nfunc main() {}\nfunc f() {}\n", bad, "package main\nfunc main() {}\nfunc g() {}\n"});
  EXPECT_EQ(r.out, "f\n");
  EXPECT_EQ(r.err, parserText);
  EXPECT_EQ(r.err, path("b.go") + ":4:1: expected operand, found '}'");

  // a.go still exists from the report above and would list f, so the empty output shows that an
  // unreadable file also ends the report for later files.
  const Report missing = reportOn({path("none.go"), path("a.go")});
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "open " + path("none.go") + ": no such file or directory");
}

}  // namespace
}  // namespace zolv
