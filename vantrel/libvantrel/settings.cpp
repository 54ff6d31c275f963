#include "vantrel/libvantrel/settings.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace vantrel::libvantrel {

unsigned ProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  // A machine with more CPUs than cpu_set_t holds: the whole machine.
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace vantrel::libvantrel
