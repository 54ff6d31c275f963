/*
 * Feeds small hand-made runs through parseComments and compares file, line and text of each
 * record. Diagnostics go into a string stream, which keeps them off stderr and lets two tests
 * compare them word for word. The last test calls scanComments directly, without the run around
 * it.
 */
#include "zolv/preprocessor/comments.h"

#include <gtest/gtest.h>

#include <sstream>

#include "zolv/preprocessor/preprocessor.h"

namespace zolv::preprocessor {
namespace {

struct Expected {
  int line;
  std::string text;
};

// A run of /p/user.c whose text lines follow the marker, numbered from
// `position`.
std::vector<Comment> commentsOf(int64_t position, std::vector<std::string_view> textLines,
                                std::ostream& diagnostics) {
  entity run;
  run.positionInSource = position;
  run.include = "/p/user.c";
  // parseComments skips the first entry, so its content has no effect on the result. The line
  // numbers come from positionInSource and not from the 1 written in this marker.
  run.lines.push_back("# 1 \"/p/user.c\"");
  run.lines.insert(run.lines.end(), textLines.begin(), textLines.end());
  std::vector<Comment> comments;
  parseComments(run, comments, diagnostics);
  return comments;
}

TEST(ParseComments, Table) {
  struct Case {
    std::string name;
    int64_t position;
    std::vector<std::string_view> lines;
    std::vector<Expected> want;
  };
  const std::vector<Case> cases = {
      {"line comment after code", 10, {"int a; // count"}, {{10, "// count"}}},
      {"slashes inside a string start a comment",
       1,
       {"char *s = \"a//b\"; int x;"},
       {{1, "//b\"; int x;"}}},
      {"empty block comment", 3, {"/**/"}, {{3, "//"}}},
      {"two block comments on one line", 1, {"/* a */ int x; /* b */"}, {{1, "// a "}, {1, "// b "}}},
      {"block comment over several lines",
       10,
       {"int a;", "", "/** Sum", "  middle line", " */"},
       {{12, "// Sum"}, {12, "//  middle line"}, {12, "// "}}},
      {"stars and slashes trimmed only at the ends",
       1,
       {"/*** x * / y ***/"},
       {{1, "// x * / y "}}},
      {"line numbers follow earlier comments",
       5,
       {"/* one", "two */ int a;", "// three"},
       {{5, "// one"}, {5, "//two "}, {7, "// three"}}},
      {"unterminated block comment runs to the end", 2, {"int a;", "/* open", "rest"},
       {{3, "// open"}, {3, "//rest"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream diagnostics;
    std::vector<Comment> got = commentsOf(c.position, c.lines, diagnostics);
    // ASSERT, because the loop indexes both lists with the same counter.
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].File, "/p/user.c");
      EXPECT_EQ(got[i].Line, c.want[i].line) << i;
      EXPECT_EQ(got[i].Comment, c.want[i].text) << i;
    }
  }
}

TEST(ParseComments, DiagnosticsNeverStopTheScan) {
  std::ostringstream diagnostics;
  std::vector<Comment> got =
      commentsOf(20, {"// caf\xe9 latin-1", "int x; /* still open", "more"}, diagnostics);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].Comment, "// caf\xe9 latin-1");  // the bytes stay
  EXPECT_EQ(got[1].Comment, "// still open");
  EXPECT_EQ(got[1].Line, 21);
  EXPECT_EQ(got[2].Comment, "//more");
  EXPECT_EQ(diagnostics.str(),
            "/p/user.c:20:7: invalid UTF-8 encoding\n"
            "/p/user.c:21:8: comment not terminated\n");
}

TEST(ScanComments, ColumnsCountCharacters) {
  std::ostringstream diagnostics;
  // Six bytes precede the comment but only three characters: one of two bytes, one of three and a
  // blank. The reported column is therefore 4 and not 7.
  auto found = scanComments("\xc3\xa9\xe2\x82\xac /* x", "f.c", 1, diagnostics);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, "/* x");
  EXPECT_EQ(diagnostics.str(), "f.c:1:4: comment not terminated\n");
}

}  // namespace
}  // namespace zolv::preprocessor
