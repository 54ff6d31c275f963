/*
 * Runs real programs through Run and checks their output, exit codes and error texts, then checks
 * LookPath under chosen values of $PATH. File-based tests build what they need in a TempDir that
 * goes away with the test. ScopedEnv and ScopedChdir change state of the whole process, so those
 * changes sit in inner scopes and are undone before the next check. Two tests watch the process
 * itself: one looks for pipes leaking into children of other threads, the other for descriptors
 * left open.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/file.h"
#include "base/process.h"
#include "base/scoped_env_for_test.h"
#include "base/tempdir.h"

namespace base {
namespace {

using testing::ScopedEnv;

// Changes the working folder for one scope.
class ScopedChdir {
 public:
  // The old folder is saved in the initializer, before the body changes it. If the change throws,
  // the destructor does not run and the working folder is still the old one.
  explicit ScopedChdir(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedChdir() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

// Uses EXPECT rather than ASSERT, because a fatal assertion returns without a value and so needs a
// void function. After a failure the caller gets a TempDir whose Path() is "".
TempDir MustMakeTempDir() {
  auto [dir, err] = TempDir::Make("process-test");
  EXPECT_FALSE(err) << err.Text();
  // A structured binding is not moved from implicitly and TempDir cannot be copied, so the move
  // has to be written out.
  return std::move(dir);
}

// The iterator's own descriptor is counted too. It adds the same to each count, so only the
// comparison of two counts means anything.
size_t OpenDescriptorCount() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST(ProcessTest, ReadsLargeOutputOnBothStreamsCompletely) {
  // The child fills standard output first and standard error afterwards: a
  // reader that waits for the end of standard output before reading standard
  // error never sees either end.
  const auto result = base::Run({"sh", "-c",
                           "head -c 5000000 /dev/zero | tr '\\0' o; "
                           "head -c 5000000 /dev/zero | tr '\\0' e >&2"});
  ASSERT_FALSE(result.err) << result.err.Text();
  EXPECT_EQ(result.exit_code, 0);
  // Comparing whole strings also catches bytes that went to the wrong stream, not just a wrong
  // length.
  EXPECT_EQ(result.stdout_text, std::string(5000000, 'o'));
  EXPECT_EQ(result.stderr_text, std::string(5000000, 'e'));
}

// printf reuses its format for each further argument, so each argument comes back on its own
// bracketed line and the empty one shows as "[]". A shell in between would expand $HOME and * and
// split at the semicolons.
TEST(ProcessTest, ArgumentsArriveUnchanged) {
  const std::vector<std::string> args = {"a b", "\"quoted\"", "'single'", "$HOME", ";", "x; rm -rf y", "", "*"};
  std::vector<std::string> argv = {"printf", "[%s]\\n"};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto result = base::Run(argv);
  ASSERT_FALSE(result.err) << result.err.Text();
  std::string expected;
  for (const auto& arg : args) expected += "[" + arg + "]\n";
  EXPECT_EQ(result.stdout_text, expected);
}

// The paths in the table contain "/", so they skip the $PATH lookup and fail at the start itself,
// which gives "fork/exec" texts. A death by signal has no exit status and leaves exit_code at -1;
// $$ makes the shell signal itself.
TEST(ProcessTest, FailuresHaveGoTexts) {
  TempDir dir = MustMakeTempDir();
  const std::string garbage = dir.Path() + "/garbage";
  // Execute bits are set but the content is no known program format, so the kernel refuses it with
  // "exec format error".
  ASSERT_FALSE(WriteFile(garbage, "\x01\x02 not a program\n", 0755));
  const std::string plain = dir.Path() + "/plain";
  // The reverse case: a proper script without an execute bit.
  ASSERT_FALSE(WriteFile(plain, "#!/bin/sh\n", 0644));

  struct Case {
    std::vector<std::string> argv;
    std::string err;
    int exit_code;
  } cases[] = {
      {{"sh", "-c", "exit 3"}, "exit status 3", 3},
      {{"sh", "-c", "kill -9 $$"}, "signal: killed", -1},
      {{"sh", "-c", "kill -TERM $$"}, "signal: terminated", -1},
      {{"./missing"}, "fork/exec ./missing: no such file or directory", -1},
      {{garbage}, "fork/exec " + garbage + ": exec format error", -1},
      {{plain}, "fork/exec " + plain + ": permission denied", -1},
      {{}, "exec: no command", -1},
      {{"true"}, "", 0},
  };
  for (const auto& c : cases) {
    const auto result = base::Run(c.argv);
    // The table has an empty argv, so argv[0] may be read for the failure message only after the
    // check.
    EXPECT_EQ(result.err.Text(), c.err) << (c.argv.empty() ? "" : c.argv[0]);
    EXPECT_EQ(result.exit_code, c.exit_code) << (c.argv.empty() ? "" : c.argv[0]);
  }
}

TEST(ProcessTest, LooksNamesUpOnPath) {
  TempDir dir = MustMakeTempDir();
  const std::string bin = dir.Path() + "/bin";
  // Creates bin and bin/tool in one call, so it has to come before noexec is written into bin.
  std::filesystem::create_directories(bin + "/tool");  // a folder never wins
  ASSERT_FALSE(WriteFile(bin + "/noexec", "#!/bin/sh\n", 0644));
  ASSERT_FALSE(WriteFile(dir.Path() + "/tool", "#!/bin/sh\necho found\n", 0755));
  {
    ScopedEnv path("PATH", bin);
    EXPECT_EQ(base::Run({"clang"}).err.Text(), "exec: \"clang\": executable file not found in $PATH");
    // During a search, a file without an execute bit is passed over and reported as not found, not
    // as "permission denied".
    EXPECT_EQ(base::Run({"noexec"}).err.Text(), "exec: \"noexec\": executable file not found in $PATH");
  }
  {
    // An empty $PATH has no entries at all, unlike an empty entry between two colons, which is
    // tested below.
    ScopedEnv path("PATH", "");
    EXPECT_EQ(LookPath("sh").err.Text(), "exec: \"sh\": executable file not found in $PATH");
  }
  {
    ScopedEnv path("PATH", bin + ":" + dir.Path() + ":/bin");
    auto [found, err] = LookPath("tool");
    EXPECT_FALSE(err) << err.Text();
    // bin comes first but its "tool" is a folder, so the search goes on to the script in the next
    // entry.
    EXPECT_EQ(found, dir.Path() + "/tool");
    EXPECT_EQ(base::Run({"tool"}).stdout_text, "found\n");
  }
  {
    // Declared after dir and therefore destroyed first, so the process leaves the folder before it
    // is removed.
    ScopedChdir cd(dir.Path());
    ScopedEnv path("PATH", bin + "::/bin");  // the empty entry means "."
    auto [found, err] = LookPath("tool");
    EXPECT_EQ(found, "tool");
    EXPECT_EQ(err.Text(), "exec: \"tool\": cannot run executable found relative to current directory");
    // Run refuses a program found through "." with the lookup's error, although LookPath also
    // returned a path. Writing "./tool" states the intent and is accepted.
    EXPECT_EQ(base::Run({"tool"}).err.Text(), err.Text());
    EXPECT_EQ(LookPath("./tool").value, "./tool");
  }
  EXPECT_EQ(LookPath("./missing").err.Text(), "exec: \"./missing\": stat ./missing: no such file or directory");
  EXPECT_EQ(LookPath(bin + "/tool").err.Text(), "exec: \"" + bin + "/tool\": permission denied");
}

// The script writes 1, 2 and 3 one after another from a single shell, so the merged order is fixed
// and can be compared exactly.
TEST(ProcessTest, StderrModes) {
  const std::vector<std::string> argv = {"sh", "-c", "echo 1 >&2; echo 2 >&2; echo 3"};
  const auto merged = base::Run(argv, StderrMode::Merge);
  EXPECT_EQ(merged.stdout_text, "1\n2\n3\n");
  EXPECT_EQ(merged.stderr_text, "");
  const auto discarded = base::Run(argv, StderrMode::Discard);
  EXPECT_EQ(discarded.stdout_text, "3\n");
  EXPECT_EQ(discarded.stderr_text, "");
  const auto captured = base::Run(argv);
  EXPECT_EQ(captured.stdout_text, "3\n");
  EXPECT_EQ(captured.stderr_text, "1\n2\n");
}

// cat without arguments copies its input until the end, which the null device reports at once.
// With an inherited terminal it would wait for typing.
TEST(ProcessTest, StandardInputIsTheNullDevice) {
  const auto result = base::Run({"cat"});
  EXPECT_FALSE(result.err) << result.err.Text();
  EXPECT_EQ(result.stdout_text, "");
}

TEST(ProcessTest, RunDoesNotWaitForAChildOfAnotherRun) {
  // Long-lived children are started from other threads while this thread
  // runs short ones. A pipe that a long-lived child inherits keeps the short
  // run reading until that child ends, which here is only when the test
  // releases it. The window is the moment between creating a run's pipes and
  // closing their write ends, so many runs meet many spawns.
  TempDir dir = MustMakeTempDir();
  const std::string release = dir.Path() + "/release";
  // With sh -c, the first argument after the script becomes $0 and the next one $1, so the call
  // below passes "sh" and then the release path.
  const std::string wait_for_release = "while [ ! -e \"$1\" ]; do sleep 0.01; done";

  std::atomic<int> short_runs{0};
  auto short_loop = std::async(std::launch::async, [&] {
    for (int i = 0; i < 300; ++i) {
      if (base::Run({"true"}).err) return false;
      ++short_runs;
    }
    return true;
  });
  std::vector<std::future<ProcessResult>> blockers;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Blocker i waits for 10 * i short runs, so the last one (i = 15) starts after 150 of the 300.
  for (int i = 0; i < 16; ++i) {
    // Spread the spawns over the short runs; stop pacing once they are stuck.
    while (short_runs < 10 * i && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    blockers.push_back(std::async(std::launch::async, [&] {
      return base::Run({"sh", "-c", wait_for_release, "sh", release});
    }));
  }
  // The outcome has to be taken before the release file is written, since releasing the blockers
  // would also free a stuck short run and hide the failure.
  const bool returned = short_loop.wait_until(deadline) == std::future_status::ready;
  // Written even after a timeout, because the get() calls below wait for the blockers and the
  // short loop to finish.
  ASSERT_FALSE(WriteFile(release, ""));
  EXPECT_TRUE(returned) << "short runs waited for unrelated children after " << short_runs << " runs";
  EXPECT_TRUE(short_loop.get());
  for (auto& blocker : blockers) EXPECT_FALSE(blocker.get().err);
}

TEST(ProcessTest, ClosesEveryDescriptor) {
  const size_t before = OpenDescriptorCount();
  for (int i = 0; i < 100; ++i) {
    // Cycles through Capture, Merge and Discard, as each sets up a different set of descriptors.
    const auto mode = static_cast<StderrMode>(i % 3);
    EXPECT_FALSE(base::Run({"sh", "-c", "echo out; echo err >&2"}, mode).err);
  }
  // A run that cannot start must close its pipes as well.
  EXPECT_TRUE(base::Run({"./missing"}).err);
  EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST(ProcessTest, ReportsAClangCompileError) {
  if (LookPath("clang").err) GTEST_SKIP() << "clang is not installed";
  TempDir dir = MustMakeTempDir();
  const std::string source = dir.Path() + "/f.c";
  ASSERT_FALSE(WriteFile(source, "int main(void) { return undeclared_name; }\n"));
  const auto result = base::Run({"clang", "-fsyntax-only", "-fno-color-diagnostics", source});
  EXPECT_EQ(result.err.Text(), "exit status 1");
  EXPECT_EQ(result.exit_code, 1);
  // Only the message is searched for, because clang puts the file position before it and a source
  // excerpt after it.
  EXPECT_NE(result.stderr_text.find("error: use of undeclared identifier 'undeclared_name'"), std::string::npos)
      << result.stderr_text;
  EXPECT_EQ(result.stdout_text, "");
}

}  // namespace
}  // namespace base
