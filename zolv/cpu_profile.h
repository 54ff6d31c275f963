// The CPU profile of a transpile run (-cpuprofile FILE).
//
// The profiler itself is gperftools' libprofiler, which only the zolv
// executable links (gperftools_profiler.h installs it); without it, a
// profile guard creates the file and records nothing. That keeps the
// profiler, which starts itself when the environment holds CPUPROFILE, out
// of every other program of the project.
#pragma once

#include <memory>
#include <string>

#include "base/error.h"

namespace zolv {

// The profiler's two operations.
struct CpuProfiler {
  void (*start)(const char* path) = nullptr;
  void (*stop)() = nullptr;
};

// Replaces the process's profiler; the initial one does nothing.
void InstallCpuProfiler(CpuProfiler profiler);

// Profiles from its creation to its destruction into one file.
class CpuProfileGuard {
 public:
  // Creates the file (read-write, truncated, mode 0666 through the umask,
  // close-on-exec) and starts the profiler on it; the profiler's own result
  // is ignored. Fails, starting nothing, with the OS text:
  // "open nodir/p.out: no such file or directory".
  static base::Result<std::unique_ptr<CpuProfileGuard>> Start(const std::string& path);

  // Stops the profiler, then closes the file. The profiler's closing
  // "PROFILE: ..." line on standard error is silenced.
  ~CpuProfileGuard();

  CpuProfileGuard(const CpuProfileGuard&) = delete;
  CpuProfileGuard& operator=(const CpuProfileGuard&) = delete;

 private:
  explicit CpuProfileGuard(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace zolv
