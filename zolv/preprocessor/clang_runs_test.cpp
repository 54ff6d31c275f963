// NewFilePP with real clang runs on the fixture tree in testdata/project.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "base/file.h"
#include "base/tempdir.h"
#include "zolv/preprocessor/preprocessor.h"

namespace zolv::preprocessor {
namespace {

namespace fs = std::filesystem;

bool endsWith(std::string_view text, std::string_view tail) {
  // The length test must come first: with a tail longer than the text the subtraction would wrap
  // around and substr would throw.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

size_t count(std::string_view text, std::string_view what) {
  size_t n = 0;
  // The search resumes one byte after each hit, so overlapping hits count too: "aa" is found twice
  // in "aaa".
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Copies the fixture tree into a temporary folder and works there.
class ClangRuns : public ::testing::Test {
 protected:
  // Makes the copied project the working folder, so that tests can name inputs as plain "main.c"
  // and pass "-I." to clang. The working folder belongs to the whole process, which is why the old
  // one is remembered for TearDown.
  void SetUp() override {
    auto [dir, err] = base::TempDir::Make("zolv-pp-test");
    ASSERT_FALSE(err) << err.Text();
    dir_ = std::move(dir);
    // Without the recursive option this copies the files that lie directly in the fixture folder
    // and leaves out its subfolders.
    fs::copy(PREPROCESSOR_TESTDATA "/project", dir_.Path());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldDir_ = cwd;
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
    // Symbolic links are resolved here, so that expected paths still match when the temporary
    // folder is reached through a link.
    project_ = fs::canonical(dir_.Path()).string();
  }
  // Leaves the temporary folder before `dir_` is destroyed with the fixture, and gives the next
  // test its old working folder.
  void TearDown() override { ASSERT_EQ(chdir(oldDir_.c_str()), 0); }

  std::string path(std::string_view name) const { return project_ + "/" + std::string(name); }

  // The first entry of the include list whose name ends in `tail`.
  static std::string findHeader(const FilePP& pp, std::string_view tail) {
    for (const IncludeHeader& h : pp.GetIncludeFiles()) {
      if (endsWith(h.HeaderName, tail)) return h.HeaderName;
    }
    // Records a failure but lets the test go on with an empty name, so the checks that use the
    // result may fail as well.
    ADD_FAILURE() << "no include entry ends in " << tail;
    return "";
  }

  base::TempDir dir_;
  std::string oldDir_;
  std::string project_;
};

TEST_F(ClangRuns, FixtureTree) {
  std::vector<std::string> inputs = {"main.c", "second.c"};
  auto [pp, err] = NewFilePP(inputs, {"-I."}, false);
  ASSERT_FALSE(err) << err.Text();
  // NewFilePP rewrites the caller's list in place: the relative names have become absolute paths.
  EXPECT_EQ(inputs, (std::vector<std::string>{path("main.c"), path("second.c")}));

  // The full list: each input first in its block, the guardless header in both.
  const std::vector<IncludeHeader>& includes = pp.GetIncludeFiles();
  ASSERT_FALSE(includes.empty());
  EXPECT_EQ(includes.front().HeaderName, path("main.c"));
  // The list holds one block per input, and the entry of second.c starts the second block.
  // Everything before this iterator therefore belongs to main.c, which the stdio.h check below
  // relies on.
  auto second = std::find_if(includes.begin(), includes.end(),
                             [&](const IncludeHeader& h) { return h.HeaderName == path("second.c"); });
  ASSERT_NE(second, includes.end());
  auto named = [&](std::string_view name) {
    return std::count_if(includes.begin(), includes.end(),
                         [&](const IncludeHeader& h) { return h.HeaderName == name; });
  };
  // Exact names are compared here, as the dependency list spells them, without "./" or a folder.
  EXPECT_EQ(named("guardless.h"), 2);
  EXPECT_EQ(named("types.h"), 1);
  EXPECT_GT(std::count_if(includes.begin(), second,
                          [](const IncludeHeader& h) { return endsWith(h.HeaderName, "/stdio.h"); }),
            0);

  // The same user header must be recognised in each spelling: with "./", plain and absolute.
  for (const std::string& name : {path("main.c"), path("second.c"), std::string("./types.h"),
                                  std::string("types.h"), path("types.h"), path("frag.inc")}) {
    EXPECT_TRUE(pp.IsUserSource(name)) << name;
  }
  // These system headers end in the same "types.h" as the user header. They must not be taken for
  // user files, so a comparison by file name alone would fail here.
  const std::string bitsTypes = findHeader(pp, "/bits/types.h");
  const std::string sysTypes = findHeader(pp, "/sys/types.h");
  EXPECT_FALSE(pp.IsUserSource(bitsTypes));
  EXPECT_FALSE(pp.IsUserSource(sysTypes));
  // A system header leads back to the system header through which user code reached it:
  // typesizes.h to stdio.h, and sys/types.h to stdlib.h. A user header is its own base.
  EXPECT_EQ(pp.GetBaseInclude(findHeader(pp, "/bits/typesizes.h")), findHeader(pp, "/stdio.h"));
  EXPECT_EQ(pp.GetBaseInclude(sysTypes), findHeader(pp, "/stdlib.h"));
  EXPECT_EQ(pp.GetBaseInclude("types.h"), "types.h");

  // Comments of user files only, each collected once, with the lines of the
  // files they stand in.
  std::map<std::string, std::vector<std::string>> comments;
  for (const Comment& c : pp.GetComments()) {
    // Grouped by file name exactly as the comment records give it, which is "./types.h" here and
    // not "types.h". The order within a file is kept, so the vectors below also check the order of
    // collection.
    comments[c.File].push_back(std::to_string(c.Line) + ":" + c.Comment);
  }
  // The lines of a block comment all carry the number of its first line, hence the repeated 6 and
  // 10. Some of the texts look like the preprocessor's own line markers and must still be kept as
  // comments.
  EXPECT_EQ(comments[path("main.c")], (std::vector<std::string>{
                                          "1:// main.c: the first input.",
                                          "6:// A block comment",
                                          "6:// * over three lines ",
                                          "9:// clang writes lines like # 1 \"foo.c\" 1 ",
                                          "10://",
                                          "10://# 5 \"fake.c\"",
                                          "10://   ",
                                          "13:// the end",
                                      }));
  EXPECT_EQ(comments["./types.h"],
            std::vector<std::string>{"3:// A user header that shares its name with system headers."});
  EXPECT_EQ(comments["./guardless.h"],
            std::vector<std::string>{"1:// No include guard: both inputs include it."});
  // Looking up a missing key with [] would add it, but the three keys above were all found with
  // content. A count of three thus proves that no other file contributed comments.
  EXPECT_EQ(comments.size(), 3u);

  // The guardless header once, the fragment in both function bodies.
  const std::string& source = pp.GetSource();
  // Although the header is listed twice above, its text must appear once in the merged source. The
  // fragment differs: both of its insertions are needed, since each stands in another function
  // body.
  EXPECT_EQ(count(source, "int shared_value(void);"), 1u);
  EXPECT_EQ(count(source, "  return 42;"), 2u);

  // The marker-like comment lines did not move the lines after them.
  auto [line, serr] = pp.GetSnippet(path("main.c"), 13, 0, 3, 8);
  EXPECT_FALSE(serr) << serr.Text();
  EXPECT_EQ(line, "printf");
}

TEST_F(ClangRuns, DriverWarningsKeepTheHierarchy) {
  std::vector<std::string> inputs = {"main.c", "second.c"};
  auto [plain, err] = NewFilePP(inputs, {"-I."}, false);
  ASSERT_FALSE(err) << err.Text();
  std::vector<std::string> again = {"main.c", "second.c"};
  // With no link step "-lm" is unused, and clang says so on stderr, the same stream that carries
  // the include hierarchy. The extra line must not disturb the base headers.
  auto [linked, lerr] = NewFilePP(again, {"-I.", "-lm"}, false);
  ASSERT_FALSE(lerr) << lerr.Text();

  const auto& a = plain.GetIncludeFiles();
  const auto& b = linked.GetIncludeFiles();
  ASSERT_EQ(a.size(), b.size());
  // Counts the entries whose base is another header. Without it the test would also pass if both
  // runs had lost the hierarchy and every header were its own base.
  size_t moved = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].HeaderName, b[i].HeaderName);
    EXPECT_EQ(a[i].BaseHeaderName, b[i].BaseHeaderName) << a[i].HeaderName;
    EXPECT_EQ(a[i].IsUserSource, b[i].IsUserSource);
    if (b[i].BaseHeaderName != b[i].HeaderName) ++moved;
  }
  EXPECT_GT(moved, 0u);

  // clang++ warns about every .c input before it prints the hierarchy.
  std::vector<std::string> cpp = {"main.c", "second.c"};
  auto [asCpp, cerr] = NewFilePP(cpp, {"-I."}, true);
  ASSERT_FALSE(cerr) << cerr.Text();
  EXPECT_TRUE(asCpp.IsUserSource("types.h"));
  const auto& c = asCpp.GetIncludeFiles();
  EXPECT_GT(std::count_if(c.begin(), c.end(),
                          [](const IncludeHeader& h) { return h.BaseHeaderName != h.HeaderName; }),
            0);
}

TEST_F(ClangRuns, MissingHeaderAndTemporaryFolders) {
  // An empty folder of the test's own serves as TMPDIR, so any temporary folder left behind by a
  // run shows up in the is_empty checks.
  const std::string tmp = path("tmp");
  fs::create_directory(tmp);
  const char* oldTmp = getenv("TMPDIR");
  // The value is copied because setenv may invalidate the pointer from getenv. Later `oldTmp` is
  // only tested for null, to tell an unset variable from an empty one.
  const std::string saved = oldTmp ? oldTmp : "";
  setenv("TMPDIR", tmp.c_str(), 1);

  ASSERT_FALSE(base::WriteFile(path("bad.c"), "#include \"missing.h\"\nint x;\n"));
  std::vector<std::string> bad = {"bad.c"};
  auto [failed, err] = NewFilePP(bad, {}, false);
  const std::string text = err.Text();
  // rfind with position 0 can match only at the start, so a result of 0 means that the text begins
  // with this prefix. What follows it is clang's own output and is checked piece by piece.
  EXPECT_EQ(text.rfind("preprocess error : preprocess for file: [bad.c]\nfailed: exit status 1\n"
                       "StdErr = In file included from ",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("bad.c:1:10: fatal error: 'missing.h' file not found"), std::string::npos)
      << text;
  EXPECT_TRUE(endsWith(text, "1 error generated.\n")) << text;
  // The temporary folder must be gone after a failed run; the second run below checks the same for
  // a successful one.
  EXPECT_TRUE(fs::is_empty(tmp));

  std::vector<std::string> good = {"second.c"};
  auto [pp, gerr] = NewFilePP(good, {"-I."}, false);
  EXPECT_FALSE(gerr) << gerr.Text();
  EXPECT_TRUE(fs::is_empty(tmp));

  if (oldTmp) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

TEST_F(ClangRuns, IncludeListFailureNamesTheArguments) {
  // The -E run succeeds with the flag, the dependency run on the inputs does
  // not: a header that only the include runs miss cannot be made, so feed a
  // failing input list to the include run directly.
  std::vector<std::string> inputs = {"nothere.c"};
  auto [text, err] = getIncludeList(inputs, {"-I."}, {"-MM"}, false);
  // The name is made absolute before clang starts, so the change stays in the caller's list even
  // though the run fails.
  EXPECT_EQ(inputs, std::vector<std::string>{path("nothere.c")});
  // The message lists the arguments in the order they were passed: compiler flags, requested
  // flags, "-c", the inputs, then the user's flags. Only the beginning is compared, since clang's
  // own words follow.
  const std::string want = "cannot get Include List : used next arguments: `[-O0 -MM -c " +
                           path("nothere.c") + " -I.]`. preprocess failed: exit status 1\nStdErr = ";
  EXPECT_EQ(err.Text().rfind(want, 0), 0u) << err.Text();
}

TEST_F(ClangRuns, RawNamesOfNonASCIIFolders) {
  // The folder name mixes a two-byte and a three-byte UTF-8 character. Snippets, comments and the
  // user-source test must all find the file under these raw bytes.
  const std::string folder = path("d\xc3\xa9\xe2\x82\xac");
  fs::create_directory(folder);
  ASSERT_FALSE(base::WriteFile(folder + "/x.c", "// caf\xc3\xa9\nfloat f = 0.1234567891;\n"));
  std::vector<std::string> inputs = {folder + "/x.c"};
  auto [pp, err] = NewFilePP(inputs, {}, false);
  ASSERT_FALSE(err) << err.Text();

  // "float f = " takes ten columns, so the number starts at column 11. The end column 0 takes the
  // rest of the line, including the semicolon.
  auto [snippet, serr] = pp.GetSnippet(folder + "/x.c", 2, 0, 11, 0);
  EXPECT_FALSE(serr) << serr.Text();
  EXPECT_EQ(snippet, "0.1234567891;");
  // ASSERT, because the lines below index the first element.
  ASSERT_EQ(pp.GetComments().size(), 1u);
  EXPECT_EQ(pp.GetComments()[0].File, folder + "/x.c");
  EXPECT_EQ(pp.GetComments()[0].Comment, "// caf\xc3\xa9");
  EXPECT_TRUE(pp.IsUserSource(folder + "/x.c"));
}

}  // namespace
}  // namespace zolv::preprocessor
