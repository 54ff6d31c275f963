#include "zolv/util/regex_cache.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace zolv::util {
namespace {

// Hashes std::string and std::string_view alike, so a lookup needs no copy of
// the pattern text.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct RegexCache {
  std::shared_mutex mutex;
  // unique_ptr: entries never move when the map grows, so references handed
  // out stay valid.
  std::unordered_map<std::string, std::unique_ptr<const Regex>, TextHash, std::equal_to<>> entries;
  std::atomic<uint64_t> compile_count{0};
};

// Created on first use and never destroyed: code that compiles its patterns
// during static initialisation may come first, and no destructor may run
// while another thread still matches at exit. LeakSanitizer counts memory
// reachable from a static as in use.
RegexCache& Cache() {
  static RegexCache* const cache = new RegexCache;
  return *cache;
}

}  // namespace

const Regex& GetRegex(std::string_view pattern) {
  RegexCache& cache = Cache();
  {
    std::shared_lock lock(cache.mutex);
    if (auto it = cache.entries.find(pattern); it != cache.entries.end()) return *it->second;
  }
  std::unique_lock lock(cache.mutex);
  // Another thread may have compiled it between the two locks.
  if (auto it = cache.entries.find(pattern); it != cache.entries.end()) return *it->second;
  auto compiled = std::make_unique<const Regex>(pattern);  // may panic; nothing stored then
  cache.compile_count.fetch_add(1, std::memory_order_relaxed);
  const Regex& result = *compiled;
  cache.entries.emplace(std::string(pattern), std::move(compiled));
  return result;
}

uint64_t RegexCompileCount() { return Cache().compile_count.load(std::memory_order_relaxed); }

}  // namespace zolv::util
