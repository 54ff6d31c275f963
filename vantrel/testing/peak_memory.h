// The most memory a piece of work held, for the memory checks of the tests
// and the benchmark (header only, so the benchmark needs no test library).
//
//   PeakMemory peak;            // starts measuring
//   Convert();
//   uint64_t bytes = peak.AboveStart();
//
// Normally this is the peak resident size of the process: Linux keeps it as
// VmHWM in /proc/self/status, and writing 5 to /proc/self/clear_refs starts it
// again from the current size. Under AddressSanitizer, whose resident size
// also holds freed blocks kept in quarantine and the shadow memory, it is the
// peak of the bytes allocated and not yet freed, counted by ASan's hooks.
// One measurement at a time.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

namespace vantrel::testing {

namespace internal {

inline uint64_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stoull(line.substr(field.size() + 1)) * 1024;  // kB
  }
  return 0;
}

#if defined(__SANITIZE_ADDRESS__)
inline std::atomic<int64_t> live_bytes{0};
inline std::atomic<int64_t> peak_bytes{0};

inline void CountMalloc(const volatile void*, size_t size) {
  const int64_t now = live_bytes.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed) +
                      static_cast<int64_t>(size);
  int64_t peak = peak_bytes.load(std::memory_order_relaxed);
  while (now > peak && !peak_bytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

inline void CountFree(const volatile void* p) {
  live_bytes.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(p)), std::memory_order_relaxed);
}
#endif

}  // namespace internal

class PeakMemory {
 public:
  PeakMemory() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(internal::CountMalloc, internal::CountFree) != 0;
    known_ = installed;
    start_ = internal::live_bytes.load();
    internal::peak_bytes.store(start_);
#else
    known_ = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
    start_ = static_cast<int64_t>(internal::StatusBytes("VmRSS"));
#endif
  }

  // False when this system cannot tell (no /proc/self/clear_refs).
  bool Known() const { return known_; }

  uint64_t AboveStart() const {
#if defined(__SANITIZE_ADDRESS__)
    const int64_t peak = internal::peak_bytes.load();
#else
    const int64_t peak = static_cast<int64_t>(internal::StatusBytes("VmHWM"));
#endif
    return static_cast<uint64_t>(std::max<int64_t>(peak - start_, 0));
  }

  // The peak itself: the resident size, or the allocated bytes under ASan.
  uint64_t Peak() const { return AboveStart() + static_cast<uint64_t>(std::max<int64_t>(start_, 0)); }

 private:
  bool known_ = false;
  int64_t start_ = 0;
};

}  // namespace vantrel::testing
