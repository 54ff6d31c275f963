/*
 * Tests system error texts, path functions, file access and temporary folders, partly against the
 * real file system. Tests that create files do so inside a TempDir, whose removal at the end of
 * the scope cleans up after them. Some tests change state shared by the whole process, namely the
 * umask and the PWD and TMPDIR variables, and keep that change to a short stretch or scope.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "base/file.h"
#include "base/oserror.h"
#include "base/panic.h"
#include "base/path.h"
#include "base/scoped_env_for_test.h"
#include "base/tempdir.h"

namespace base {
namespace {

using testing::ScopedEnv;

// EXPECT is used because a failing ASSERT returns without a value, which a function returning
// TempDir cannot do. The move is written out because a structured binding is not moved implicitly
// on return.
TempDir MustMakeTempDir() {
  auto [dir, err] = TempDir::Make("base-test");
  EXPECT_FALSE(err) << err.Text();
  return std::move(dir);
}

unsigned ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  // The mask drops the file type bits and keeps the permissions with the setuid, setgid and sticky
  // bits.
  return info.st_mode & 07777;
}

TEST(OsErrorTest, TextsAreGoLowerCaseDescriptions) {
  EXPECT_EQ(ErrnoText(ENOENT), "no such file or directory");
  EXPECT_EQ(ErrnoText(ENOEXEC), "exec format error");
  EXPECT_EQ(ErrnoText(E2BIG), "argument list too long");
  EXPECT_EQ(ErrnoText(EAGAIN), "resource temporarily unavailable");
  EXPECT_EQ(ErrnoText(200), "errno 200");
  EXPECT_EQ(SignalText(SIGKILL), "killed");
  EXPECT_EQ(SignalText(SIGSEGV), "segmentation fault");
  EXPECT_EQ(SignalText(SIGUSR1), "user defined signal 1");
  EXPECT_EQ(SignalText(77), "signal 77");
  EXPECT_EQ(PathError("open", "x.c", ENOENT).Text(), "open x.c: no such file or directory");
}

// Base, Dir and Ext work on the raw input, not on its cleaned form. For "a/b/.." the last element
// is "..", so Base gives "..", Dir gives "a/b" and Ext gives ".", although Clean gives "a".
TEST(PathTest, LexicalFunctionsMatchGo) {
  struct Case {
    std::string input, clean, base, dir, ext;
  } cases[] = {
      {"", ".", ".", ".", ""},
      {"a//b", "a/b", "b", "a", ""},
      {"a/../b", "b", "b", ".", ""},
      {"/../a", "/a", "a", "/", ""},
      {"../../a", "../../a", "a", "../..", ""},
      {"a/b/../../..", "..", "..", ".", "."},
      {"./a/", "a", "a", "a", ""},
      {"//a//", "/a", "a", "/a", ""},
      {"/", "/", "/", "/", ""},
      {"a/b/..", "a", "..", "a/b", "."},
      {"x.tar.gz", "x.tar.gz", "x.tar.gz", ".", ".gz"},
      {"dir.d/file", "dir.d/file", "file", "dir.d", ""},
      {".bashrc", ".bashrc", ".bashrc", ".", ".bashrc"},
      {"a.", "a.", "a.", ".", "."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Clean(c.input), c.clean) << c.input;
    EXPECT_EQ(Base(c.input), c.base) << c.input;
    EXPECT_EQ(Dir(c.input), c.dir) << c.input;
    EXPECT_EQ(Ext(c.input), c.ext) << c.input;
  }
  EXPECT_EQ(Join({"", ""}), "");
  EXPECT_EQ(Join({"a", "", "b/"}), "a/b");
  // The pieces join to "//../x"; the ".." at the root is dropped, which leaves "/x".
  EXPECT_EQ(Join({"/", "..", "x"}), "/x");
  EXPECT_EQ(Join(std::vector<std::string>{"a", "../b", "c"}), "b/c");
  EXPECT_EQ(SplitList(""), std::vector<std::string>{});
  EXPECT_EQ(SplitList(":/bin:"), (std::vector<std::string>{"", "/bin", ""}));
}

TEST(PathTest, AbsJoinsTheWorkingFolder) {
  const std::string wd = std::filesystem::current_path().string();
  ScopedEnv pwd("PWD", wd);
  auto [relative, err] = Abs("x/../y.c");
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(relative, Clean(wd + "/y.c"));
  auto [empty, err2] = Abs("");
  ASSERT_FALSE(err2) << err2.Text();
  EXPECT_EQ(empty, Clean(wd));
  EXPECT_EQ(Abs("/a/./b/").value, "/a/b");
}

TEST(PathTest, AbsIgnoresAStalePwd) {
  ScopedEnv pwd("PWD", "/");
  // In the root folder PWD would be correct rather than stale, so there would be nothing to test.
  if (std::filesystem::equivalent("/", ".")) GTEST_SKIP() << "the working folder is /";
  EXPECT_EQ(Abs("f").value, Clean(std::filesystem::current_path().string() + "/f"));
}

TEST(FileTest, WriteFileTruncatesInPlaceAndKeepsTheMode) {
  TempDir dir = MustMakeTempDir();
  const std::string path = dir.Path() + "/out.go";
  ASSERT_FALSE(WriteFile(path, "a much longer first content\n"));
  // 0600 differs from the default 0644, so the last check would notice if the second write applied
  // its mode argument. The second content is shorter, so leftover bytes of the first would show as
  // well.
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  ASSERT_FALSE(WriteFile(path, "short"));
  EXPECT_EQ(ReadFile(path).value, "short");
  EXPECT_EQ(ModeOf(path), 0600u);
}

TEST(FileTest, NewFileGetsItsModeThroughTheUmask) {
  TempDir dir = MustMakeTempDir();
  // The umask belongs to the whole process, so it is restored before the first ASSERT, which may
  // leave the test early. Both files end up as 0644: 0644 has no bits in 022, and 0666 without 022
  // is 0644.
  const mode_t old_mask = umask(022);
  const Error err = WriteFile(dir.Path() + "/new.go", "package main\n");
  const Error err_666 = WriteFile(dir.Path() + "/new.png", "x", 0666);
  umask(old_mask);
  ASSERT_FALSE(err);
  ASSERT_FALSE(err_666);
  EXPECT_EQ(ModeOf(dir.Path() + "/new.go"), 0644u);
  EXPECT_EQ(ModeOf(dir.Path() + "/new.png"), 0644u);
  EXPECT_TRUE(FileExists(dir.Path() + "/new.go"));
  EXPECT_FALSE(FileExists(dir.Path() + "/old.go"));
}

TEST(FileTest, ErrorsHaveGoForm) {
  TempDir dir = MustMakeTempDir();
  const std::string missing = dir.Path() + "/missing.c";
  EXPECT_EQ(ReadFile(missing).err.Text(), "open " + missing + ": no such file or directory");
  // Opening a folder for reading succeeds on Linux; it is the read that fails, hence the different
  // operation in the text.
  EXPECT_EQ(ReadFile(dir.Path()).err.Text(), "read " + dir.Path() + ": is a directory");
  EXPECT_EQ(WriteFile(dir.Path() + "/no/such.go", "").Text(),
            "open " + dir.Path() + "/no/such.go: no such file or directory");
  // Large content survives a round trip whole.
  const std::string big(3 << 20, 'z');
  // 3 << 20 is 3145728 bytes, 48 times the 65536-byte read buffer, so ReadFile has to loop.
  ASSERT_FALSE(WriteFile(dir.Path() + "/big", big));
  EXPECT_EQ(ReadFile(dir.Path() + "/big").value, big);
}

TEST(TempDirTest, RemovedOnReturnAndOnPanic) {
  std::string path;
  {
    TempDir dir = MustMakeTempDir();
    path = dir.Path();
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(ModeOf(path), 0700u);
  }
  EXPECT_FALSE(FileExists(path));

  // The path is stored outside the lambda so that it can be checked after unwinding has destroyed
  // the TempDir. A failing ASSERT inside leaves only the lambda; no panic follows, and the ASSERT
  // on the recovered value then fails.
  const auto value = Recover([&] {
    TempDir dir = MustMakeTempDir();
    path = dir.Path();
    std::filesystem::create_directories(path + "/a/b");
    base::IgnoreError(WriteFile(path + "/a/b/c.txt", "nested"));
    ASSERT_TRUE(FileExists(path + "/a/b/c.txt"));
    throw Panic(std::string("boom"));
  });
  ASSERT_TRUE(value);
  EXPECT_EQ(PanicText(*value), "boom");
  EXPECT_FALSE(FileExists(path));
}

TEST(TempDirTest, CreatedUnderTmpdirAndMovable) {
  TempDir outer = MustMakeTempDir();
  ScopedEnv tmpdir("TMPDIR", outer.Path());
  auto [dir, err] = TempDir::Make("zolv");
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(Dir(dir.Path()), outer.Path());
  EXPECT_EQ(Base(dir.Path()).substr(0, 4), "zolv");
  EXPECT_EQ(Base(dir.Path()).size(), 10u);

  TempDir moved = std::move(dir);
  // The source of a move gives up its path; otherwise two objects would both remove the same
  // folder.
  EXPECT_EQ(dir.Path(), "");
  EXPECT_TRUE(FileExists(moved.Path()));
  const std::string path = moved.Path();
  // Assigning over a TempDir must remove the folder it held.
  moved = TempDir();
  EXPECT_FALSE(FileExists(path));

  EXPECT_EQ(TempDir::Make("a/b").err.Text(), "mkdirtemp a/b: pattern contains path separator");
}

}  // namespace
}  // namespace base
