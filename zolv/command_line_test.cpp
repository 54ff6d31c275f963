/*
 * Calls runCommand with argument lists and compares the exit code, both output streams and the
 * settings handed on. The run helper supplies fake actions that store what they receive in an
 * Outcome, so its callers can check the hand-over without a transpile run or a process exit. Part
 * of the unused test calls runCommand without fakes to reach the real report. The last test checks
 * the -clang-flag list by itself, with no command line around it.
 */
#include "zolv/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "base/file.h"
#include "base/tempdir.h"
#include "zolv/usage_texts_for_test.h"
#include "zolv/version/version.h"

namespace zolv {
namespace {

using expected::kAstList;
using expected::kDebugList;
using expected::kTranspileList;
using expected::kUnusedList;
// The name passed to these four has to equal the argv[0] that run inserts, since the usage texts
// repeat it.
const std::string kGeneralUsage = expected::GeneralUsage("zolv");
const std::string kAstUsage = expected::AstUsage("zolv");
const std::string kDebugUsage = expected::DebugUsage("zolv");
const std::string kTranspileUsage = expected::TranspileUsage("zolv");

// The optionals tell an action that was not called from one called with empty or zero values:
// exited holds 0 after "-h" but nothing after "ast".
struct Outcome {
  // No path of runCommand returns -1, so a code that was not set cannot pass for a real one.
  int code = -1;
  std::string out, err;
  std::optional<ProgramArgs> started;  // what the fake Start received
  std::optional<int> exited;           // what the general set's exit hook received
  std::optional<std::vector<std::string>> unusedFiles;  // what the fake report received
};

// Runs one command line with fakes in place of the real actions. startResult is what the fake run
// returns; the default is success.
Outcome run(std::vector<std::string> arguments, base::Error startResult = base::Error()) {
  Outcome o;
  std::ostringstream out, err;
  // Makes the stream flush after each write, as std::cerr does.
  err << std::unitbuf;
  Console console{out, err, out};
  // The exit fake returns, so runCommand goes on and returns the code itself; a case can then
  // compare both the hook's code and the returned one.
  Actions actions{
      .start =
          [&](ProgramArgs args) {
            o.started = std::move(args);
            return startResult;
          },
      .unused = [&](const std::vector<std::string>& files) { o.unusedFiles = files; },
      .exit = [&](int code) { o.exited = code; },
  };
  // Puts the program name in front, so the cases list only what a user types after it.
  arguments.insert(arguments.begin(), "zolv");
  o.code = runCommand(arguments, console, actions);
  o.out = out.str();
  o.err = err.str();
  return o;
}

// Covers the command lines that end without a run: usage requests, flag errors, unknown words and
// version.
TEST(RunCommand, UsageAndExitCodes) {
  struct Case {
    std::vector<std::string> arguments;
    int code;
    std::string out, err;
    // Set only where the general set fails or is asked for help; errors of a command's own set do
    // not go through the hook.
    std::optional<int> exited;
  };
  // Neighbouring cases mark the borders. A lone "--" is consumed and leaves no command word, code
  // 1, but with words after it "--" is itself taken as the command, code 6. An empty argument and
  // "-" are not flags and give 6 as well. Before the command word "-h=x" asks for help whatever
  // its value, while after transpile -h is a switch and x is a bad boolean, code 4.
  const Case cases[] = {
      {{}, 1, "", kGeneralUsage, {}},
      {{"--"}, 1, "", kGeneralUsage, {}},
      {{"-h"}, 0, "", kGeneralUsage, 0},
      {{"-help"}, 0, "", kGeneralUsage, 0},
      {{"--help"}, 0, "", kGeneralUsage, 0},
      {{"-h=x"}, 0, "", kGeneralUsage, 0},
      {{"-x"}, 2, "", "flag provided but not defined: -x\n" + kGeneralUsage, 2},
      {{"---x"}, 2, "", "bad flag syntax: ---x\n" + kGeneralUsage, 2},
      {{""}, 6, "", kGeneralUsage, {}},
      {{"-"}, 6, "", kGeneralUsage, {}},
      {{"--", "transpile", "a.c"}, 6, "", kGeneralUsage, {}},
      {{"frob"}, 6, "", kGeneralUsage, {}},
      {{"ast"}, 3, "", kAstUsage, {}},
      {{"ast", "-h", "a.c"}, 3, "", kAstUsage, {}},
      {{"ast", "-x", "a.c"},
       2,
       "ast command cannot parse: flag provided but not defined: -x",
       "flag provided but not defined: -x\nUsage of ast:\n" + kAstList,
       {}},
      {{"debug"}, 30, "", kDebugUsage, {}},
      {{"debug", "-x", "a.c"},
       12,
       "debug command cannot parse: flag provided but not defined: -x",
       "flag provided but not defined: -x\nUsage of debug:\n" + kDebugList,
       {}},
      {{"unused"}, 32, "", kUnusedList, {}},
      {{"unused", "-h", "x.go"}, 32, "", kUnusedList, {}},
      {{"unused", "-x"},
       12,
       "unused command cannot parse: flag provided but not defined: -x",
       "flag provided but not defined: -x\nUsage of unused:\n" + kUnusedList,
       {}},
      {{"transpile"}, 5, "", kTranspileUsage, {}},
      {{"transpile", "-h", "a.c"}, 5, "", kTranspileUsage, {}},
      // The listing never shows a default for the list, even once it holds items.
      {{"transpile", "-clang-flag", "x", "-h", "a.c"}, 5, "", kTranspileUsage, {}},
      {{"transpile", "-x", "a.c"},
       4,
       "transpile command cannot parse: flag provided but not defined: -x",
       "flag provided but not defined: -x\nUsage of transpile:\n" + kTranspileList,
       {}},
      {{"transpile", "-help", "a.c"},
       4,
       "transpile command cannot parse: flag: help requested",
       "Usage of transpile:\n" + kTranspileList,
       {}},
      {{"transpile", "-h=x", "a.c"},
       4,
       "transpile command cannot parse: invalid boolean value \"x\" for -h: parse error",
       "invalid boolean value \"x\" for -h: parse error\nUsage of transpile:\n" + kTranspileList,
       {}},
      {{"transpile", "-o"},
       4,
       "transpile command cannot parse: flag needs an argument: -o",
       "flag needs an argument: -o\nUsage of transpile:\n" + kTranspileList,
       {}},
      {{"version", "x", "-y"}, 0, "", version::Version(), {}},
  };
  for (const Case& c : cases) {
    std::string name;
    // Quotes each argument, so an empty one stays visible in a failure message.
    for (const std::string& a : c.arguments) name += "'" + a + "' ";
    const Outcome o = run(c.arguments);
    EXPECT_EQ(o.code, c.code) << name;
    EXPECT_EQ(o.out, c.out) << name;
    EXPECT_EQ(o.err, c.err) << name;
    EXPECT_EQ(o.exited, c.exited) << name;
    // Neither fake may have been called, whatever the code was.
    EXPECT_FALSE(o.started.has_value()) << name;
    EXPECT_FALSE(o.unusedFiles.has_value()) << name;
  }
}

// Checks that each flag reaches its own field and that fields without a flag on the command line
// keep their defaults.
TEST(RunCommand, SettingsPassedToStart) {
  struct Case {
    std::vector<std::string> arguments;
    ProgramArgs want;
  };
  ProgramArgs ast = DefaultProgramArgs();
  ast.state = ProgramState::Ast;
  ast.inputFiles = {"f.c"};
  // Two uses of the flag add to one list: "a  b" gives "a", "", "b", and the second use appends
  // "c".
  ast.clangFlags = {"a", "", "b", "c"};
  ast.cppCode = true;

  ProgramArgs transpile = DefaultProgramArgs();
  transpile.verbose = true;
  transpile.inputFiles = {"f.c", "g.c"};
  transpile.clangFlags = {"-DX=1", "-DY"};
  transpile.outputFile = "out.go";
  transpile.packageName = "pkg";
  transpile.cppCode = true;
  transpile.outsideStructs = true;

  ProgramArgs debug = DefaultProgramArgs();
  debug.state = ProgramState::Debug;
  debug.verbose = true;
  debug.inputFiles = {"f.c"};
  // "-clang-flag=" passes an empty value, which counts as one empty item, not as no items.
  debug.clangFlags = {""};
  debug.debugPrefix = "pre.";

  ProgramArgs plain = DefaultProgramArgs();
  ProgramArgs switchThenFile = plain;
  // -cpp is a switch and does not take the word after it, so "false" becomes an input file and the
  // switch stays on.
  switchThenFile.cppCode = true;
  switchThenFile.inputFiles = {"false", "a.c"};
  ProgramArgs flagsAfterInput = plain;
  // Parsing stops at the first input, so "-o" and "x" are files here and outputFile stays empty.
  flagsAfterInput.inputFiles = {"a.c", "-o", "x"};

  const Case cases[] = {
      {{"ast", "-cpp", "-clang-flag", "a  b", "-clang-flag", "c", "f.c"}, ast},
      {{"transpile", "-V", "-o", "out.go", "-p=pkg", "-s", "--cpp", "-clang-flag", "-DX=1 -DY", "f.c", "g.c"},
       transpile},
      {{"debug", "-V", "-p", "pre.", "-clang-flag=", "--", "f.c"}, debug},
      {{"transpile", "-cpp", "false", "a.c"}, switchThenFile},
      {{"transpile", "a.c", "-o", "x"}, flagsAfterInput},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.arguments);
    EXPECT_EQ(o.code, 0) << c.arguments[0];
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
    // Has to be fatal: the lines below read through the optional.
    ASSERT_TRUE(o.started.has_value());
    EXPECT_TRUE(*o.started == c.want) << c.arguments[0];
    // The comparison above reports just true or false; these two repeat the lists so that a
    // failure prints their contents.
    EXPECT_EQ(o.started->inputFiles, c.want.inputFiles);
    EXPECT_EQ(o.started->clangFlags, c.want.clangFlags);
  }
}

// The package name and the prefix here must agree with the defaults of the -p flags, which
// overwrite these fields on each transpile or debug run.
TEST(RunCommand, DefaultsOfEveryRun) {
  const ProgramArgs args = DefaultProgramArgs();
  EXPECT_EQ(args.state, ProgramState::Transpile);
  EXPECT_EQ(args.packageName, "main");
  EXPECT_EQ(args.debugPrefix, "debug.");
  EXPECT_FALSE(args.verbose || args.cppCode || args.outsideStructs);
  EXPECT_TRUE(args.inputFiles.empty() && args.clangFlags.empty() && args.outputFile.empty());
}

// The set takes the "--", and after the first file "-h" is no longer a flag, so the usage branch
// is not entered.
TEST(RunCommand, UnusedReport) {
  // Everything from the first non-flag on is a file; the code is 0.
  const Outcome o = run({"unused", "--", "a.go", "-h", "b.go"});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.unusedFiles, (std::vector<std::string>{"a.go", "-h", "b.go"}));
  EXPECT_FALSE(o.started.has_value());

  // The real report writes through the Console, and what it finds, a file
  // that cannot be read included, is no failure.
  auto [dir, err] = base::TempDir::Make("zolv-unused-command");
  ASSERT_FALSE(err) << err.Text();
  const std::string file = dir.Path() + "/a.go";
  // WriteFile returns an error that is false on success. In this source nothing calls f, so the
  // report names it, while main is left out.
  ASSERT_FALSE(base::WriteFile(file, "package main\nfunc main() {}\nfunc f() {}\n"));
  std::ostringstream out, errors;
  Console console{out, errors, out};
  // No actions are passed, so the real report runs. The second file does not exist, yet the first
  // is still reported and the code stays 0.
  EXPECT_EQ(runCommand({"zolv", "unused", file, dir.Path() + "/none.go"}, console), 0);
  EXPECT_EQ(out.str(), "f\n");
  // The message is expected without a line end.
  EXPECT_EQ(errors.str(), "open " + dir.Path() + "/none.go: no such file or directory");
}

// The error text passes through unchanged behind "Error: " and goes to the output stream, not to
// the error stream.
TEST(RunCommand, FailedRun) {
  const Outcome o = run({"transpile", "a.c"}, base::Error("error in function Start: boom"));
  EXPECT_EQ(o.code, 7);
  EXPECT_EQ(o.out, "Error: error in function Start: boom\n");
  EXPECT_EQ(o.err, "");
}

TEST(RunCommand, ProfileFileThatCannotBeCreated) {
  // The directory nodir must not exist where the test runs; creating the file then fails before
  // the run starts.
  const Outcome o = run({"transpile", "-cpuprofile", "nodir/p.out", "a.c"});
  EXPECT_EQ(o.code, 8);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "creating cpu profile: open nodir/p.out: no such file or directory\n");
  EXPECT_FALSE(o.started.has_value());
}

// Three calls give five items: the double blank yields an empty one, and so does the empty value.
// Equal items are kept, and the numbers in the text follow the order of the calls.
TEST(InputDataFlags, ListText) {
  InputDataFlags flags;
  EXPECT_EQ(flags.String(), "");
  EXPECT_FALSE(flags.Set("a  b"));
  EXPECT_FALSE(flags.Set(""));
  EXPECT_FALSE(flags.Set("c"));
  EXPECT_EQ(flags.items, (std::vector<std::string>{"a", "", "b", "", "c"}));
  EXPECT_EQ(flags.String(), "Flag 0. a\nFlag 1. \nFlag 2. b\nFlag 3. \nFlag 4. c\n");
}

}  // namespace
}  // namespace zolv
