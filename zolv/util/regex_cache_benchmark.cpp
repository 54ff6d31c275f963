// What a dump-line reader pays per line to fetch its compiled pattern from
// the cache, alone and with other threads doing the same.
#include <benchmark/benchmark.h>

#include <string>

#include "zolv/util/regex_cache.h"

namespace {

// About the size of a reader's pattern for one dump word.
const std::string kPattern =
    "^(?P<address>[0-9a-fx]+) <(?P<position>.*)> (?P<position2> [^ ]+:[\\d:]+)?"
    "(?P<referenced> referenced)? (?P<name>\\w+) '(?P<type>.*?)'(:'(?P<type2>.*?)')?$";

void BM_GetRegexHit(benchmark::State& state) {
  (void)zolv::util::GetRegex(kPattern);
  for (auto _ : state) benchmark::DoNotOptimize(&zolv::util::GetRegex(kPattern));
}
BENCHMARK(BM_GetRegexHit)->Threads(1)->Threads(8)->UseRealTime();

// As a reader does it: the pattern text is built from its parts every time.
void BM_GetRegexHitWithBuiltText(benchmark::State& state) {
  const std::string head = "^(?P<address>[0-9a-fx]+) <(?P<position>.*)>";
  const std::string tail = kPattern.substr(head.size());
  for (auto _ : state) {
    const std::string pattern = head + tail;
    benchmark::DoNotOptimize(&zolv::util::GetRegex(pattern));
  }
}
BENCHMARK(BM_GetRegexHitWithBuiltText)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
