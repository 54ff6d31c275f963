/*
 * Checks the text side of the include lists: reading dependency lists, marking user files, finding
 * base headers and printing a list. Clang is not run; the tests pass literal texts and names and
 * compare exact results. The folder "/p" plays the part of the one clang ran in, which gives
 * relative names a fixed meaning. The base-header tests build their entries through a shared
 * helper that brings them into the state the walk expects.
 */
#include "zolv/preprocessor/include_list.h"

#include <gtest/gtest.h>

namespace zolv::preprocessor {
namespace {

using Names = std::vector<std::string>;

TEST(ParseIncludeList, Table) {
  struct Case {
    std::string name;
    std::string text;
    Names want;
  };
  // Each escape is undone once, from left to right: `$$$$` gives `$$`, not `$`.
  const std::vector<Case> cases = {
      {"one block with continuation",
       "main.o: /p/main.c /p/h.h \\\n  /usr/include/stdio.h\n",
       {"/p/main.c", "/p/h.h", "/usr/include/stdio.h"}},
      {"two blocks joined in order, repeats kept",
       "main.o: /p/main.c /p/h.h\nsecond.o: \\\n  /p/second.c /p/h.h\n",
       {"/p/main.c", "/p/h.h", "/p/second.c", "/p/h.h"}},
      {"escaped blank", "a.o: /p/sp\\ ace.h /p/x.h", {"/p/sp ace.h", "/p/x.h"}},
      {"name ending after an escaped blank", "a.o: /p/a.c /p/tail\\ x", {"/p/a.c", "/p/tail x"}},
      {"escaped hash", "a.o: /p/ha\\#sh.h", {"/p/ha#sh.h"}},
      {"doubled dollar", "a.o: /p/a$$b.h /p/$$$$.h", {"/p/a$b.h", "/p/$$.h"}},
      {"U+0100 and byte 0xFF stay in names", "a.o: /p/\xc4\x80x.h /p/\xff.h",
       {"/p/\xc4\x80x.h", "/p/\xff.h"}},
      {"one-character name", "a.o: /p/a.c \\\n  b", {"/p/a.c", "b"}},
      {"tabs, form feeds and carriage returns separate", "a.o:\t/p/a.c\f/p/b.h\r\n",
       {"/p/a.c", "/p/b.h"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [names, err] = parseIncludeList(c.text);
    EXPECT_FALSE(err) << err.Text();
    EXPECT_EQ(names, c.want);
  }
}

TEST(ParseIncludeList, NoColon) {
  // The message shows the tab as a blank, so the text is not quoted byte for byte.
  auto [names, err] = parseIncludeList("/p/a.c\t/p/b.h");
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(err.Text(), "cannot find `:` in line : /p/a.c /p/b.h");
}

TEST(GenerateIncludeList, UserSourcesComparedAsPaths) {
  // Against "/p" these are /p/main.c, /p/types.h and /p/h.h. So "./sub/../h.h" marks the entry
  // "/p/h.h", while bits/types.h shares only its last part with "types.h" and stays unmarked.
  const Names user = {"/p/main.c", "types.h", "./sub/../h.h"};
  const Names full = {"/p/main.c", "/usr/include/stdio.h",
                      "/usr/include/x86_64-linux-gnu/bits/types.h", "types.h", "/p/h.h",
                      "/p/main.c"};
  std::vector<IncludeHeader> got = generateIncludeList(user, full, "/p");
  // Stops the test on a wrong count, since the loop indexes `full` and `wantUser` by the result's
  // size.
  ASSERT_EQ(got.size(), full.size());
  const std::vector<bool> wantUser = {true, false, false, true, true, true};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].HeaderName, full[i]);
    EXPECT_EQ(got[i].BaseHeaderName, "");
    EXPECT_EQ(got[i].IsUserSource, wantUser[i]) << full[i];
  }
}

// generateIncludeList leaves `BaseHeaderName` empty, but walkBaseHeaders needs it equal to
// `HeaderName`, so the loop fills it in as filePPBuilder::baseHeaders does.
std::vector<IncludeHeader> headers(const Names& names, const Names& user) {
  std::vector<IncludeHeader> list = generateIncludeList(user, names, "/p");
  for (IncludeHeader& h : list) h.BaseHeaderName = h.HeaderName;
  return list;
}

TEST(WalkBaseHeaders, Example) {
  std::vector<IncludeHeader> list =
      headers({"/p/main.c", "/p/h.h", "/usr/include/stdio.h", "/usr/include/bits/types.h",
               "/usr/include/stdlib.h"},
              {"/p/main.c", "/p/h.h"});
  const Names hierarchy = {
      "main.o: /p/main.c /p/h.h",  // a dependency line: no dots, never used
      ". /p/h.h",
      ".. /usr/include/stdio.h",
      "... /usr/include/bits/types.h",
      ". /usr/include/stdlib.h",
      "",
  };
  walkBaseHeaders(list, hierarchy, "/p");
  EXPECT_EQ(list[0].BaseHeaderName, "/p/main.c");
  EXPECT_EQ(list[1].BaseHeaderName, "/p/h.h");
  EXPECT_EQ(list[2].BaseHeaderName, "/usr/include/stdio.h");
  // From depth 3 the walk climbs to stdio.h at depth 2; next above is the user's h.h, where it
  // ends.
  EXPECT_EQ(list[3].BaseHeaderName, "/usr/include/stdio.h");
  EXPECT_EQ(list[4].BaseHeaderName, "/usr/include/stdlib.h");
}

TEST(WalkBaseHeaders, NamesComparedAsPaths) {
  // A user header "types.h" found through -I. must not stop the walk at the
  // system's bits/types.h, and "./types.h" in the hierarchy is the user's.
  const std::string bitsTypes = "/usr/include/x86_64-linux-gnu/bits/types.h";
  const std::string typesizes = "/usr/include/x86_64-linux-gnu/bits/typesizes.h";
  std::vector<IncludeHeader> list =
      headers({"/p/main.c", "/usr/include/stdio.h", bitsTypes, typesizes, "types.h",
               "/usr/include/inner.h"},
              {"/p/main.c", "types.h"});
  const Names hierarchy = {
      ". /usr/include/stdio.h",
      ".. " + bitsTypes,
      "... " + typesizes,
      ". ./types.h",
      ".. /usr/include/inner.h",
  };
  walkBaseHeaders(list, hierarchy, "/p");
  EXPECT_EQ(list[2].BaseHeaderName, "/usr/include/stdio.h");
  // Two steps up, through bits/types.h. Matching by the last name part would take bits/types.h for
  // the user's file and leave typesizes.h as its own base.
  EXPECT_EQ(list[3].BaseHeaderName, "/usr/include/stdio.h");
  EXPECT_EQ(list[4].BaseHeaderName, "types.h");
  // Reached only through the user's header: keeps itself.
  EXPECT_EQ(list[5].BaseHeaderName, "/usr/include/inner.h");
}

TEST(FormatList, GoStyle) {
  EXPECT_EQ(formatList({}), "[]");
  EXPECT_EQ(formatList({"a", "b"}), "[a b]");
}

}  // namespace
}  // namespace zolv::preprocessor
