// The profile guard with gperftools' profiler.
#include "zolv/cpu_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "base/file.h"
#include "base/tempdir.h"
#include "zolv/gperftools_profiler.h"

namespace zolv {
namespace {

// Busy for about `ms` milliseconds of CPU time, so that the profile has
// samples.
void burn(int ms) {
  // Volatile makes each store count, so the compiler cannot drop the loop and leave nothing to
  // sample.
  volatile uint64_t sink = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    for (int i = 0; i < 100000; ++i) sink = sink + static_cast<uint64_t>(i) * 31;
  }
}

// Standard error into a file for its lifetime.
class CapturedStderr {
 public:
  // The old descriptor is duplicated before dup2 replaces it, because the destructor needs the
  // copy to restore standard error.
  explicit CapturedStderr(const std::string& path) {
    saved_ = ::dup(STDERR_FILENO);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~CapturedStderr() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

// Installs the real profiler before a test and removes it afterwards, since the installed profiler
// is shared by the whole process.
class CpuProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("CPUPROFILE") != nullptr) {
      GTEST_SKIP() << "CPUPROFILE is set: libprofiler profiles this whole process into it";
    }
    InstallCpuProfiler(GperftoolsProfiler());
    ::umask(022);
    auto [made, err] = base::TempDir::Make("zolv-profile-test");
    ASSERT_FALSE(err) << err.Text();
    dir = std::move(made);
  }
  void TearDown() override { InstallCpuProfiler({}); }
  base::TempDir dir;
};

TEST_F(CpuProfile, WritesAProfileAndSilencesTheProfiler) {
  const std::string path = dir.Path() + "/p.out";
  const std::string stderrFile = dir.Path() + "/stderr.txt";
  {
    auto [guard, err] = CpuProfileGuard::Start(path);
    ASSERT_FALSE(err) << err.Text();
    burn(300);
    // Capturing starts after the burn and before the guard goes, so the file receives what reaches
    // standard error while the profiler stops.
    CapturedStderr captured(stderrFile);
    guard.reset();
  }
  struct stat info;
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // Mode 0666 less the umask 022 that SetUp sets gives 0644.
  EXPECT_EQ(info.st_mode & 0777, 0644u);

  auto [profile, err] = base::ReadFile(path);
  ASSERT_FALSE(err) << err.Text();
  // Five 8-byte words are 40 bytes; the check keeps memcpy from reading past a shorter file.
  ASSERT_GE(profile.size(), 5 * sizeof(uint64_t));
  uint64_t words[5];
  std::memcpy(words, profile.data(), sizeof words);
  EXPECT_EQ(words[0], 0u);
  EXPECT_EQ(words[1], 3u);
  EXPECT_EQ(words[2], 0u);
  EXPECT_EQ(words[3], 10000u);  // the sampling period in microseconds
  EXPECT_EQ(words[4], 0u);
  EXPECT_EQ(base::ReadFile(stderrFile).value.find("PROFILE:"), std::string::npos);
}

TEST_F(CpuProfile, StopsWhenAnExceptionLeaves) {
  const std::string path = dir.Path() + "/p.out";
  try {
    // The guard lives inside the try block, so unwinding destroys it, and stops the profiler,
    // before the handler runs and the file is read.
    auto [guard, err] = CpuProfileGuard::Start(path);
    ASSERT_FALSE(err) << err.Text();
    burn(50);
    throw std::runtime_error("run failed");
  } catch (const std::runtime_error&) {
  }
  // Stopped: the profile is complete and a new one can start.
  EXPECT_GE(base::ReadFile(path).value.size(), 5 * sizeof(uint64_t));
  auto [again, err] = CpuProfileGuard::Start(dir.Path() + "/q.out");
  ASSERT_FALSE(err) << err.Text();
  // The size is read only after the reset, because the guard's destructor is what stops the
  // profiler.
  again.reset();
  EXPECT_GE(base::ReadFile(dir.Path() + "/q.out").value.size(), 5 * sizeof(uint64_t));
}

// The parent folder is missing, and O_CREAT makes a file but no folders, so the open fails before
// a guard exists.
TEST_F(CpuProfile, FileThatCannotBeCreated) {
  auto [guard, err] = CpuProfileGuard::Start(dir.Path() + "/nodir/p.out");
  EXPECT_EQ(err.Text(), "open " + dir.Path() + "/nodir/p.out: no such file or directory");
  EXPECT_EQ(guard, nullptr);
}

}  // namespace
}  // namespace zolv
