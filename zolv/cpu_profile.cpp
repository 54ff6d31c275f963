/*
 * Keeps one process-wide pair of profiler functions and ties a profile's life to a guard object.
 * Start opens the file before it starts the profiler, so a failed open starts nothing; the
 * destructor stops the profiler before it closes the file. Both look the functions up when they
 * run, so the same profiler should stay installed while a guard lives.
 */
#include "zolv/cpu_profile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "base/oserror.h"

namespace zolv {

namespace {

CpuProfiler& installed() {
  static CpuProfiler profiler;
  return profiler;
}

// Points standard error at the null device for its lifetime. Only the main
// thread runs when the profiler stops, so nothing else loses a message.
class SilencedStderr {
 public:
  SilencedStderr() {
    // Flushes first, so that text already buffered still reaches the real standard error instead
    // of the null device.
    std::cerr.flush();
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~SilencedStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  SilencedStderr(const SilencedStderr&) = delete;
  SilencedStderr& operator=(const SilencedStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

void InstallCpuProfiler(CpuProfiler profiler) { installed() = profiler; }

base::Result<std::unique_ptr<CpuProfileGuard>> CpuProfileGuard::Start(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return {nullptr, base::PathError("open", path, errno)};
  std::unique_ptr<CpuProfileGuard> guard(new CpuProfileGuard(fd));
  if (installed().start != nullptr) installed().start(path.c_str());
  return {std::move(guard), base::Error()};
}

CpuProfileGuard::~CpuProfileGuard() {
  if (installed().stop != nullptr) {
    SilencedStderr silenced;
    installed().stop();
  }
  ::close(fd_);
}

}  // namespace zolv
