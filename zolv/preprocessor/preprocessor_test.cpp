// The steps of NewFilePP on canned clang 14 output.
#include "zolv/preprocessor/preprocessor.h"

#include <gtest/gtest.h>

namespace zolv::preprocessor {
namespace {

// clang -O0 -E -C -D_GNU_SOURCE on a union file including main.c, where
// main.c includes h.h first and ends with "#line 0".
constexpr std::string_view kSimple =
    "# 1 \"/tmp/zolv-union123/unionFileName.c\"\n"
    "# 1 \"<built-in>\" 1\n"
    "# 1 \"<built-in>\" 3\n"
    "# 361 \"<built-in>\" 3\n"
    "# 1 \"<command line>\" 1\n"
    "# 1 \"<built-in>\" 2\n"
    "# 1 \"/tmp/zolv-union123/unionFileName.c\" 2\n"
    "# 1 \"/p/main.c\" 1\n"
    "# 1 \"/p/h.h\" 1\n"
    "int h;\n"
    "# 2 \"/p/main.c\" 2\n"
    "int a = 1;\n"
    "# 0 \"z.c\"\n"
    "int z;\n"
    "# 2 \"/tmp/zolv-union123/unionFileName.c\" 2\n"
    "\n";

// Two inputs, a.c and b.c, both including the guardless g.h; a.c includes
// frag.inc into two function bodies.
constexpr std::string_view kTwoInputs =
    "# 1 \"/tmp/zolv-union123/unionFileName.c\"\n"
    "# 1 \"<built-in>\" 1\n"
    "# 1 \"<built-in>\" 3\n"
    "# 361 \"<built-in>\" 3\n"
    "# 1 \"<command line>\" 1\n"
    "# 1 \"<built-in>\" 2\n"
    "# 1 \"/tmp/zolv-union123/unionFileName.c\" 2\n"
    "# 1 \"/p/a.c\" 1\n"
    "# 1 \"/p/g.h\" 1\n"
    "// g\n"
    "int g;\n"
    "# 2 \"/p/a.c\" 2\n"
    "int f1(void) {\n"
    "# 1 \"/p/frag.inc\" 1\n"
    "  return 1; /* f */\n"
    "# 4 \"/p/a.c\" 2\n"
    "}\n"
    "int f2(void) {\n"
    "# 1 \"/p/frag.inc\" 1\n"
    "  return 1; /* f */\n"
    "# 7 \"/p/a.c\" 2\n"
    "}\n"
    "# 2 \"/tmp/zolv-union123/unionFileName.c\" 2\n"
    "# 1 \"/p/b.c\" 1\n"
    "# 1 \"/p/g.h\" 1\n"
    "// g\n"
    "int g;\n"
    "# 2 \"/p/b.c\" 2\n"
    "int b;\n"
    "# 3 \"/tmp/zolv-union123/unionFileName.c\" 2\n"
    "\n";

// Every marker opens a run, so the twelve markers of kSimple give twelve runs, whether or not text
// follows them.
TEST(CutRuns, MarkersRunsAndInputs) {
  auto [runs, err] = cutRuns(kSimple);
  ASSERT_FALSE(err) << err.Text();
  ASSERT_EQ(runs.size(), 12u);
  EXPECT_EQ(runs[0].include, "/tmp/zolv-union123/unionFileName.c");
  EXPECT_EQ(runs[0].other, "");
  EXPECT_EQ(runs[2].other, " 3");
  EXPECT_EQ(runs[3].positionInSource, 361);
  // A run without text lines still counts.
  EXPECT_EQ(runs[7].include, "/p/main.c");
  // The marker itself is lines[0]. The marker of h.h follows directly here, so nothing else
  // belongs to this run.
  EXPECT_EQ(runs[7].lines.size(), 1u);
  EXPECT_EQ(runs[8].lines, (std::vector<std::string_view>{"# 1 \"/p/h.h\" 1", "int h;"}));
  // Marker 0 is stored as 1.
  EXPECT_EQ(runs[10].include, "z.c");
  EXPECT_EQ(runs[10].positionInSource, 1);
  EXPECT_EQ(runs[11].lines.size(), 2u);  // the final empty line, no extra one after it

  // The number rises after runs 0 and 6, both of the union file, so main.c and all it includes
  // share the number 2. Run 11 is the union file again and still carries 2. The loop may index
  // this list by run because the size was asserted above.
  const std::vector<int> inputs = {0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
  for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].input, inputs[i]) << i;
}

TEST(CutRuns, MarkerLikeTextIsNotAMarker) {
  // Runs hold string_views, so the text is a named string that outlives them.
  const std::string output =
      "# 1 \"/p/m.c\"\n"
      "int a; /* clang writes lines like # 1 \"foo.c\" 1 */\r\n"
      "  /*\n"
      "# 5 \"fake.c\"\n"
      "   */\n"
      "const char *s = \"/*\"; // /*\n"
      "char c = '\"';\n"
      "# 9 \"/p/m.c\"\n"
      "int b;";
  auto [runs, err] = cutRuns(output);
  ASSERT_FALSE(err) << err.Text();
  ASSERT_EQ(runs.size(), 2u);
  // One marker and six text lines, with "# 5" kept as plain comment text.
  EXPECT_EQ(runs[0].lines.size(), 7u);
  // The carriage return before the line end is gone.
  EXPECT_EQ(runs[0].lines[1], "int a; /* clang writes lines like # 1 \"foo.c\" 1 */");
  EXPECT_EQ(runs[0].lines[3], "# 5 \"fake.c\"");
  EXPECT_EQ(runs[1].positionInSource, 9);
  // A last line without a line end is kept too.
  EXPECT_EQ(runs[1].lines[1], "int b;");
}

// A line of 200009 characters must come back in one piece, so no fixed line buffer will do. The
// closing line end adds no fourth line.
TEST(CutRuns, LongLinesStayWhole) {
  const std::string longLine = "int x = " + std::string(200000, '1') + ";";
  const std::string output = "# 1 \"/p/m.c\"\n" + longLine + "\nint y;\n";
  auto [runs, err] = cutRuns(output);
  ASSERT_FALSE(err) << err.Text();
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].lines.size(), 3u);
  EXPECT_EQ(runs[0].lines[1], longLine);
  EXPECT_EQ(runs[0].lines[2], "int y;");
}

// Text ahead of the first marker has no file to belong to and is an error. The second number has
// 20 digits, while the largest int64_t has 19, so it must be reported as out of range instead of
// wrapping. Both messages quote the whole line.
TEST(CutRuns, Failures) {
  auto [early, err1] = cutRuns("int x;\n# 1 \"/p/m.c\"\n");
  EXPECT_EQ(err1.Text(), "cannot parse line : int x; with error: text before the first line marker");
  auto [big, err2] = cutRuns("# 99999999999999999999 \"/p/m.c\"\n");
  EXPECT_EQ(err2.Text(),
            "cannot parse line : # 99999999999999999999 \"/p/m.c\" with error: cannot parse "
            "position in source : strconv.ParseInt: parsing \"99999999999999999999\": value out "
            "of range");
}

// Rows with an empty err must parse; the others must fail with exactly that message. The text
// after the closing quote is kept with its leading blank, as in " 1 3 4". In the row with one
// quote, the first and the last quote are the same one at index 4, hence "4 and 4".
TEST(ParseIncludePreprocessorLine, Table) {
  struct Case {
    std::string line;
    int64_t position;
    std::string include;
    std::string other;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"# 1 \"SYS/stdio.h\" 1 3 4", 1, "SYS/stdio.h", " 1 3 4", ""},
      {"# 154 \"SYS/features.h\" 3 4", 154, "SYS/features.h", " 3 4", ""},
      {"# 12 \"/p/d\\303\\251\\342\\202\\254/x.c\" 2", 12, "/p/d\xc3\xa9\xe2\x82\xac/x.c", " 2", ""},
      {"# 1 \"./back\\\\sl/q\\\"t\\tx.h\" 1", 1, "./back\\sl/q\"t\tx.h", " 1", ""},
      {"x 1 \"a\"", 0, "", "", "cannot parse: first symbol is not # in line x 1 \"a\""},
      {"# 1 a", 0, "", "", "first index is not correct on line # 1 a"},
      {"# 1 \"a", 0, "", "", "not allowable positions of symbol \" (4 and 4) in line : # 1 \"a"},
      {"# x \"a\"", 0, "", "",
       "cannot parse position in source : strconv.ParseInt: parsing \"x\": invalid syntax"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto [run, err] = parseIncludePreprocessorLine(c.line);
    // Text() is empty when there is no error, so one comparison serves both kinds of row.
    EXPECT_EQ(err.Text(), c.err);
    // The zero position and empty names of failing rows are fillers and are not compared.
    if (err) continue;
    EXPECT_EQ(run.positionInSource, c.position);
    EXPECT_EQ(run.include, c.include);
    EXPECT_EQ(run.other, c.other);
  }
}

// Escaping works byte by byte: 0xC3 becomes \303 and 0x7F becomes \177, while backslash, quote,
// tab and line end get their short forms.
TEST(MarkerNames, EscapeAsClangDoes) {
  EXPECT_EQ(escapeMarkerName("/p/d\xc3\xa9\xe2\x82\xac/x.c"), "/p/d\\303\\251\\342\\202\\254/x.c");
  EXPECT_EQ(escapeMarkerName("a\\b\"c\td\ne\x7f"), "a\\\\b\\\"c\\td\\ne\\177");
  // Holds a control byte and 0xFF, which is not valid UTF-8, to show that the round trip loses no
  // byte.
  const std::string raw = "/p/\x01\xff \\\"\t\n\xc3\xa9.h";
  EXPECT_EQ(unescapeMarkerName(escapeMarkerName(raw)), raw);
}

// Lines are joined by line ends, not closed by them, so the one after "int a;" disappears.
TEST(BuildFilePP, OneRunOneLine) {
  auto [pp, err] = buildFilePP("# 1 \"/p/m.c\"\nint a;\n", {"/p/m.c"}, {"/p/m.c"}, {}, "/p");
  ASSERT_FALSE(err);
  EXPECT_EQ(pp.GetSource(), "# 1 \"/p/m.c\"\nint a;");
}

// Markers are written anew from position and name: the trailing flags such as " 1" and " 2" are
// dropped, and position 0 comes out as 1.
TEST(BuildFilePP, JoinedTextAndMarkers) {
  auto [pp, err] = buildFilePP(std::string(kSimple), {"/p/main.c", "/p/h.h"},
                               {"/p/main.c", "/p/h.h"}, {}, "/p");
  ASSERT_FALSE(err);
  const std::string& text = pp.GetSource();
  EXPECT_NE(text.find("# 1 \"/p/main.c\"\n# 1 \"/p/h.h\"\nint h;\n# 2 \"/p/main.c\"\nint a = 1;\n"
                      "# 1 \"z.c\"\nint z;\n"),
            std::string::npos)
      << text;
  // The first marker is 40 characters long; the line end and the next "#" make 42. A run with only
  // its marker therefore adds no blank line.
  EXPECT_EQ(text.substr(0, 42), "# 1 \"/tmp/zolv-union123/unionFileName.c\"\n#");
  // The last run holds one empty text line; no line end follows it.
  const std::string tail = "# 2 \"/tmp/zolv-union123/unionFileName.c\"\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// A run is dropped when an earlier input already brought the same one, as with g.h in b.c. Repeats
// within one input stay, because f2 would lose its body without the second frag.inc.
TEST(BuildFilePP, RepeatsDroppedOnlyAcrossInputs) {
  const std::vector<std::string> user = {"/p/a.c", "/p/b.c", "/p/g.h", "/p/frag.inc"};
  auto [pp, err] = buildFilePP(std::string(kTwoInputs), user, user, {}, "/p");
  ASSERT_FALSE(err);
  const std::string& text = pp.GetSource();
  auto count = [&text](std::string_view what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("int g;"), 1u);                 // the guardless header once
  EXPECT_EQ(count("  return 1; /* f */"), 2u);    // the fragment in both bodies
  // The marker of the dropped run goes with its text.
  EXPECT_EQ(count("# 1 \"/p/g.h\""), 1u);
  EXPECT_EQ(count("int b;"), 1u);

  std::vector<std::string> comments;
  for (const Comment& c : pp.GetComments()) {
    comments.push_back(c.File + ":" + std::to_string(c.Line) + ":" + c.Comment);
  }
  EXPECT_EQ(comments, (std::vector<std::string>{"/p/g.h:1:// g", "/p/frag.inc:1:// f "}));
}

// The user list says "u.h" while the marker says "./u.h"; they must still be matched, or the
// header's comments would be lost. x.h is only in the list of all includes, so its comment is left
// out.
TEST(BuildFilePP, CommentsOnlyOfUserRuns) {
  const std::string output =
      "# 1 \"/p/m.c\"\n"
      "# 1 \"/usr/include/x.h\" 1 3 4\n"
      "/* system */\n"
      "# 1 \"./u.h\" 1\n"
      "int u; // user header through -I.\n"
      "# 2 \"/p/m.c\" 2\n"
      "// main\n";
  auto [pp, err] = buildFilePP(output, {"/p/m.c", "u.h"}, {"/p/m.c", "/usr/include/x.h", "u.h"},
                               {}, "/p");
  ASSERT_FALSE(err);
  ASSERT_EQ(pp.GetComments().size(), 2u);
  EXPECT_EQ(pp.GetComments()[0].File, "./u.h");
  EXPECT_EQ(pp.GetComments()[0].Comment, "// user header through -I.");
  EXPECT_EQ(pp.GetComments()[1].File, "/p/m.c");
  EXPECT_EQ(pp.GetComments()[1].Line, 2);
  EXPECT_TRUE(pp.IsUserSource("./u.h"));
  // The relative name "u.h" also matches under "/p", the directory given last to buildFilePP.
  EXPECT_TRUE(pp.IsUserSource("/p/u.h"));
  // Sharing the base name with a user header is not enough.
  EXPECT_FALSE(pp.IsUserSource("/usr/include/u.h"));
  EXPECT_FALSE(pp.IsUserSource("/usr/include/x.h"));
  EXPECT_EQ(pp.GetBaseInclude("/usr/include/x.h"), "/usr/include/x.h");
  EXPECT_EQ(pp.GetBaseInclude("/usr/include/none.h"), "/usr/include/none.h");
}

// Columns start at 1 and colEnd is included, so 5 to 5 of "int a = 1;" is "a". A column of 0 or
// less means the line's start; a colEnd of 0 or beyond the line means its end. File names must
// match exactly, so "m.c" does not find "/p/m.c".
TEST(GetSnippet, Table) {
  const std::string output =
      "# 1 \"/p/m.c\"\n"
      "# 1 \"/p/h.h\" 1\n"
      "int h;\n"
      "# 2 \"/p/m.c\" 2\n"
      "int a = 1;\n"
      "abcd\n"
      "# 1 \"/p/d\\303\\251\\342\\202\\254/x.c\" 1\n"
      "float f = 0.1234567891;\n";
  auto [pp, err] = buildFilePP(output, {"/p/m.c"}, {"/p/m.c"}, {}, "/p");
  ASSERT_FALSE(err);
  struct Case {
    std::string file;
    int line, lineEnd, col, colEnd;
    std::string want;
    std::string err;
  };
  // Lookup takes the unescaped name, though the marker spells it with octal escapes. "float f = "
  // fills ten columns, so column 11 starts the number.
  const std::string raw = "/p/d\xc3\xa9\xe2\x82\xac/x.c";
  const std::vector<Case> cases = {
      {"/p/m.c", 2, 0, 0, 0, "int a = 1;", ""},  // first line after the include
      {"/p/m.c", 1, 2, 0, 0, "int a = 1;", ""},  // lineEnd wins
      {"/p/h.h", 1, 1, 0, 0, "int h;", ""},
      {"/p/m.c", 2, 0, 5, 0, "a = 1;", ""},
      {"/p/m.c", 2, 0, 0, 3, "int", ""},
      {"/p/m.c", 2, 0, -4, 3, "int", ""},
      {"/p/m.c", 2, 0, 5, 5, "a", ""},
      {"/p/m.c", 2, 0, 5, 99, "a = 1;", ""},
      {"/p/m.c", 3, 0, 4, 0, "d", ""},
      {"/p/m.c", 3, 0, 5, 0, "", "GetSnippet error for `/p/m.c` {3,3}{5,0}. empty snippet"},
      {"/p/m.c", 3, 0, 6, 9, "", "GetSnippet error for `/p/m.c` {3,3}{6,9}. empty snippet"},
      {"/p/m.c", 3, 0, 3, 2, "", "GetSnippet error for `/p/m.c` {3,3}{3,2}. empty snippet"},
      {"/p/m.c", 1, 0, 0, 0, "", "GetSnippet error for `/p/m.c` {1,1}{0,0}. snippet is not found"},
      {"/p/m.c", 4, 0, 0, 0, "", "GetSnippet error for `/p/m.c` {4,4}{0,0}. snippet is not found"},
      {"m.c", 2, 0, 0, 0, "", "GetSnippet error for `m.c` {2,2}{0,0}. snippet is not found"},
      {raw, 1, 0, 11, 0, "0.1234567891;", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + std::to_string(c.line) + " " + std::to_string(c.col));
    // In the messages a lineEnd of 0 shows up as the line itself, as in {3,3}.
    auto [snippet, serr] = pp.GetSnippet(c.file, c.line, c.lineEnd, c.col, c.colEnd);
    EXPECT_EQ(serr.Text(), c.err);
    // Compared for failing rows too: the snippet must then be empty.
    EXPECT_EQ(snippet, c.want);
  }
  // The source carries the name escaped again, as clang wrote it.
  EXPECT_NE(pp.GetSource().find("# 1 \"/p/d\\303\\251\\342\\202\\254/x.c\"\n"), std::string::npos);
}

// Equal addresses prove that a copy refers to the same text instead of duplicating it. A
// default-built FilePP must answer queries as an empty one.
TEST(FilePP, CopiesShareOneValue) {
  auto [pp, err] = buildFilePP("# 1 \"/p/m.c\"\nint a;\n", {"/p/m.c"}, {"/p/m.c"}, {}, "/p");
  FilePP copy = pp;
  EXPECT_EQ(&copy.GetSource(), &pp.GetSource());
  FilePP empty;
  EXPECT_EQ(empty.GetSource(), "");
  EXPECT_FALSE(empty.IsUserSource("/p/m.c"));
  EXPECT_EQ(empty.GetSnippet("/p/m.c", 1, 0, 0, 0).err.Text(),
            "GetSnippet error for `/p/m.c` {1,1}{0,0}. snippet is not found");
}

// The flag chooses between C and C++; the C++ side gets a language standard in place of -O0.
TEST(Compiler, ProgramAndFirstArguments) {
  auto [c, cFlags] = Compiler(false);
  EXPECT_EQ(c, "clang");
  EXPECT_EQ(cFlags, std::vector<std::string>{"-O0"});
  auto [cpp, cppFlags] = Compiler(true);
  EXPECT_EQ(cpp, "clang++");
  EXPECT_EQ(cppFlags, std::vector<std::string>{"-std=c++98"});
}

}  // namespace
}  // namespace zolv::preprocessor
