// The run driver in process: its pure parts, and whole runs on small C
// files with the real clang.
#include "zolv/run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/file.h"
#include "base/path.h"
#include "base/tempdir.h"
#include "zolv/debug.h"
#include "zolv/tree_building.h"
#include "zolv/version/settings.h"

namespace zolv {
namespace {

// Pairs of input path and expected output name, tried with an empty output file so that the name
// has to come from the input. The last two checks show that a given output name wins unchanged,
// even "x" without an extension.
TEST(RunDriver, OutputFile) {
  // ".c" has nothing in front of its last dot and so gives ".go"; "/abs/sub.dir/noext" shows that
  // a dot in a folder name does not count as an extension.
  const std::pair<std::string, std::string> derived[] = {
      {"a.c", "a.go"},           {"sub.dir/prog.c", "prog.go"}, {"/abs/sub.dir/noext", "noext.go"},
      {"x.tar.c", "x.tar.go"},   {".c", ".go"},                 {"a.", "a.go"},
      {"dir/file.cpp", "file.go"},
  };
  for (const auto& [input, want] : derived) EXPECT_EQ(outputGoFile("", input), want) << input;
  EXPECT_EQ(outputGoFile("gen/x.go", "a.c"), "gen/x.go");
  EXPECT_EQ(outputGoFile("x", "a.c"), "x");
}

// SplitLines and writeAstLines are tested as a pair, because the empty last line that the first
// yields decides how many line ends the second writes.
TEST(RunDriver, DumpLinesAndTheirPrinting) {
  const std::string dump = "TranslationUnitDecl 0x1 <<invalid sloc>> <invalid sloc>\n`-EmptyDecl\n";
  const std::vector<std::string_view> lines = SplitLines(dump);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "");  // the final line end gives a last, empty line

  // Three lines give three line ends, the third one for the empty line, and the closing line end
  // follows: the dump's own two plus two more.
  std::ostringstream out;
  writeAstLines(out, lines);
  EXPECT_EQ(out.str(), dump + "\n\n");  // two empty lines at the end

  std::ostringstream none;
  // Without lines, just the closing line end remains.
  writeAstLines(none, {});
  EXPECT_EQ(none.str(), "\n");

  // Larger than the writer's buffer: the text comes out whole and in order.
  std::string big;
  // About 41 bytes a line, so roughly 4 MB in total.
  for (int i = 0; i < 100000; ++i) big += "|-IntegerLiteral 0x" + std::to_string(i) + " <col:1> 'int' 1\n";
  std::ostringstream bigOut;
  writeAstLines(bigOut, SplitLines(big));
  EXPECT_EQ(bigOut.str(), big + "\n\n");
}

// Calls generateGoCode directly with a hand-made dump, so no clang run is involved. The views in
// ast.lines point into the local dump, which has to outlive them.
TEST(RunDriver, UnreadableRootLineGivesNoTree) {
  // The root line cannot be read, so the tree's first entry would be empty.
  const std::string dump =
      "TranslationUnitDecl zz\n"
      "`-VarDecl 0x2 </p/a.c:1:1, col:5> col:5 v 'int'\n";
  AstLines ast;
  ast.lines = SplitLines(dump);
  ProgramArgs args = DefaultProgramArgs();
  args.inputFiles = {"a.c"};
  std::ostringstream out, err;
  // The ordinary output and the ast output share one stream here, so the later check for empty
  // output covers both.
  Console console{out, err, out};
  base::Error result = generateGoCode(args, ast, console);
  EXPECT_EQ(result.Text(), "cannot create tree: tree is nil. Please try another version of clang");
  EXPECT_TRUE(err.str().starts_with("AST error #0:\n/* AST Error :\n")) << err.str();
  EXPECT_TRUE(err.str().ends_with("\n*/\n")) << err.str();
  EXPECT_EQ(out.str(), "");
  // With no output file set, "a.c" would give "a.go" in the working folder, so its absence shows
  // that the run stopped before writing.
  EXPECT_FALSE(base::FileExists("a.go"));
}

// Whole runs with clang; the Go file goes into a temporary folder.
struct RunFixture : ::testing::Test {
  // The err bound here is a local error that hides the fixture's stream of the same name. A fatal
  // assertion in SetUp keeps the test body from running.
  void SetUp() override {
    auto [made, err] = base::TempDir::Make("zolv-run-test");
    ASSERT_FALSE(err) << err.Text();
    dir = std::move(made);
    ASSERT_FALSE(base::WriteFile(dir.Path() + "/a.c", "int main(void) { return 0; }\n", 0644));
  }
  // Each console stream gets its own buffer, so a test can tell progress, warnings and the dump
  // apart.
  base::Error start(ProgramArgs args) {
    Console console{out, err, ast};
    return Start(std::move(args), console);
  }
  base::TempDir dir;
  std::ostringstream out, err, ast;
};

// A verbose run from input to written Go file. The output path is set explicitly because the
// derived one would land in the working folder.
TEST_F(RunFixture, TranspileWithProgress) {
  ProgramArgs args = DefaultProgramArgs();
  args.verbose = true;
  args.inputFiles = {dir.Path() + "/a.c"};
  args.outputFile = dir.Path() + "/a.go";
  ASSERT_FALSE(start(args));
  // In this order; the tree-building lines go to standard output itself.
  const char* progress[] = {"Reading clang AST tree...\n",     "Start tanspiling ...\n",
                            "Running clang preprocessor...\n", "Writing preprocessor ...\n",
                            "Running clang for AST tree...\n", "Modify nodes for avoid Go keywords...\n",
                            "Transpiling tree...\n",           "Writing the output Go code...\n"};
  EXPECT_TRUE(out.str().starts_with(progress[0])) << out.str();
  // Each search starts where the previous line was found. As the texts differ, a line printed too
  // early is not found again and the assertion fails.
  size_t at = 0;
  for (const char* line : progress) {
    at = out.str().find(line, at);
    ASSERT_NE(at, std::string::npos) << line << " in\n" << out.str();
  }
  EXPECT_TRUE(out.str().ends_with(progress[7]));
  EXPECT_EQ(err.str(), "");
  auto [text, rerr] = base::ReadFile(dir.Path() + "/a.go");
  ASSERT_FALSE(rerr) << rerr.Text();
  // The leading line end requires the package clause to come after other text, not on the first
  // line.
  EXPECT_NE(text.find("\npackage main\n"), std::string::npos) << text;
  EXPECT_NE(text.find(version::kProjectAddress), std::string::npos);
}

TEST_F(RunFixture, AstPrintsTheDump) {
  ProgramArgs args = DefaultProgramArgs();
  args.state = ProgramState::Ast;
  args.inputFiles = {dir.Path() + "/a.c"};
  ASSERT_FALSE(start(args));
  EXPECT_TRUE(ast.str().starts_with("TranslationUnitDecl 0x")) << ast.str().substr(0, 100);
  // One line end closes the last dump line, one belongs to the empty line after it, and one is the
  // closing line end.
  EXPECT_TRUE(ast.str().ends_with("\n\n\n"));
  // The position carries the input's path, not that of the preprocessed copy. Column 28 is main's
  // closing brace and column 5 the start of its name.
  EXPECT_NE(ast.str().find(dir.Path() + "/a.c:1:1, col:28> col:5 main 'int (void)'"), std::string::npos);
  EXPECT_EQ(out.str(), "");
}

// The copy is expected beside its input under the name "debug.a.c", and nothing goes to the
// ordinary output.
TEST_F(RunFixture, DebugWritesTheCopy) {
  ProgramArgs debug = DefaultProgramArgs();
  debug.state = ProgramState::Debug;
  debug.inputFiles = {dir.Path() + "/a.c"};
  ASSERT_FALSE(start(debug));
  // main's "{" is on line 1, which takes no insertion: the copy is the
  // prelude and the source.
  auto [copy, readErr] = base::ReadFile(dir.Path() + "/debug.a.c");
  ASSERT_FALSE(readErr) << readErr.Text();
  EXPECT_EQ(copy, debugCode() + "\nint main(void) { return 0; }\n");
  EXPECT_EQ(out.str(), "");
}

// Two failures at different stages: an input that does not exist, found although the first input
// is fine, and a package name that Go cannot accept.
TEST_F(RunFixture, Failures) {
  ProgramArgs missing = DefaultProgramArgs();
  missing.inputFiles = {dir.Path() + "/a.c", "missing.c"};
  EXPECT_EQ(start(missing).Text(), "error in function Start: input file `missing.c` is not found");

  ProgramArgs badPackage = DefaultProgramArgs();
  badPackage.inputFiles = {dir.Path() + "/a.c"};
  // "func" is a Go keyword. The error points at column 9, right after the eight characters of
  // "package ".
  badPackage.packageName = "func";
  badPackage.outputFile = dir.Path() + "/out.go";
  EXPECT_EQ(start(badPackage).Text(), "error in function Start: cannot transpile AST : " + dir.Path() +
                                          "/out.go:1:9: expected 'IDENT', found 'func'");
  EXPECT_FALSE(base::FileExists(dir.Path() + "/out.go"));
}

}  // namespace
}  // namespace zolv
