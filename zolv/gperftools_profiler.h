// gperftools' CPU profiler (libprofiler) as the process's profiler. Linked
// only into the zolv executable and its profile test: libprofiler starts
// profiling by itself in any program that loads it while CPUPROFILE is set.
#pragma once

#include "zolv/cpu_profile.h"

namespace zolv {

// ProfilerStart (result ignored) and ProfilerStop.
CpuProfiler GperftoolsProfiler();

}  // namespace zolv
