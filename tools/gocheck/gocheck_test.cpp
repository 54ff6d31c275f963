// The gocheck commands, run as the built program.
#include <gtest/gtest.h>

#include <string>

#include "base/file.h"
#include "base/process.h"
#include "base/tempdir.h"

namespace {

// Gives each test its own temporary directory with one Go file that parses and one that doesn't.
class GocheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto [dir, err] = base::TempDir::Make("gocheck-test-");
    ASSERT_FALSE(err) << err.Text();
    dir_ = std::move(dir);
    good_ = dir_.Path() + "/good.go";
    bad_ = dir_.Path() + "/bad.go";
    // WriteFile returns an error, so false means success. A fatal failure in SetUp keeps the test
    // body from running.
    ASSERT_FALSE(base::WriteFile(good_, "package p\n"));
    ASSERT_FALSE(base::WriteFile(bad_, "package p\nfunc f() {\n\tx := ;\n}\n"));
  }
  // Puts the program's path in front, so tests pass only the command and its arguments.
  base::ProcessResult Gocheck(std::vector<std::string> args) {
    args.insert(args.begin(), GOCHECK_PATH);
    return base::Run(args);
  }
  base::TempDir dir_;
  std::string good_, bad_;
};

TEST_F(GocheckTest, ParsePrintsOkOrTheErrorAndFailsOnAnyError) {
  base::ProcessResult ok = Gocheck({"parse", good_});
  EXPECT_EQ(ok.stdout_text, "ok\n");
  EXPECT_EQ(ok.exit_code, 0);
  base::ProcessResult bad = Gocheck({"parse", good_, bad_, dir_.Path() + "/missing.go"});
  EXPECT_EQ(bad.stdout_text, "ok\n" + bad_ + ":3:7: expected operand, found ';' (and 1 more errors)\nopen " +
                                 dir_.Path() + "/missing.go: no such file or directory\n");
  EXPECT_EQ(bad.exit_code, 1);
}

TEST_F(GocheckTest, DumpWritesTheTreeOrItsDigest) {
  base::ProcessResult dump = Gocheck({"dump", good_});
  // The name stands at column 9 because "package " takes eight characters.
  EXPECT_EQ(dump.stdout_text,
            "     0  *ast.File {\n"
            "     1  .  Package: " +
                good_ +
                ":1:1\n"
                "     2  .  Name: *ast.Ident {\n"
                "     3  .  .  NamePos: " +
                good_ +
                ":1:9\n"
                "     4  .  .  Name: \"p\"\n"
                "     5  .  }\n"
                "     6  }\n");
  EXPECT_EQ(dump.exit_code, 0);
  base::ProcessResult digest = Gocheck({"dump", "-digest", good_});
  // 16 hexadecimal digits, a space, the file name and a line feed.
  ASSERT_EQ(digest.stdout_text.size(), 16 + 1 + good_.size() + 1);
  EXPECT_EQ(digest.stdout_text.substr(16), " " + good_ + "\n");
}

TEST_F(GocheckTest, UsageOnUnknownCommands) {
  base::ProcessResult r = Gocheck({"frobnicate"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.stderr_text.find("usage: gocheck"), std::string::npos);
}

}  // namespace
