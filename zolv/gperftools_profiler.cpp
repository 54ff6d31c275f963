/*
 * Fills a CpuProfiler with two lambdas that capture nothing and forward to gperftools.
 */
#include "zolv/gperftools_profiler.h"

#include <gperftools/profiler.h>

namespace zolv {

CpuProfiler GperftoolsProfiler() {
  return {
      .start = [](const char* path) { static_cast<void>(ProfilerStart(path)); },
      .stop = [] { ProfilerStop(); },
  };
}

}  // namespace zolv
