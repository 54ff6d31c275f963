// zolv: C to Go translation through clang's syntax-tree dump.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "base/panic.h"
#include "zolv/command_line.h"
#include "zolv/gperftools_profiler.h"

namespace {

// A failure that nothing below handled: Go's last words, and code 2. The
// exception has unwound the stack, so the profile is written and the
// temporary folders are gone.
int reportPanic(const std::string& text) {
  std::cout.flush();
  std::cerr << "panic: " << text << '\n' << std::flush;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  zolv::InstallCpuProfiler(zolv::GperftoolsProfiler());
  const std::vector<std::string> arguments(argv, argv + argc);
  zolv::Console console;
  try {
    return zolv::runCommand(arguments, console);
  } catch (const base::Panic& panic) {
    return reportPanic(base::PanicText(panic.Value()));
  } catch (const std::exception& e) {
    return reportPanic(e.what());
  }
}
