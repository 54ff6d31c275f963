// Reading speed of the dump reader on the SQLite amalgamation's dump: every
// line through Parse and ScanLocations, on 1 and on 8 threads.
#include <benchmark/benchmark.h>

#include <thread>

#include "tools/astcheck/clang_dump.h"
#include "zolv/ast/parse.h"

namespace {

// Filled on the first call and kept for the whole process, so the runs at 1 and 8 threads read the
// same lines. An empty dump text gives an empty vector, which the benchmark reports as an error.
const std::vector<std::string>& DumpLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    astcheck::Dump dump = astcheck::DumpCFile(std::string(ZOLV_CORPUS_DIR) + "/sqlite3.c", false);
    std::string_view text = dump.text;
    while (!text.empty()) {
      size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      // Strips the tree drawing: "|-FunctionDecl 0x1" becomes "FunctionDecl 0x1". A line made only
      // of these characters, or an empty one, is dropped.
      size_t n = line.find_first_not_of("|\\- `");
      if (n != std::string_view::npos) out.emplace_back(line.substr(n));
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return out;
  }();
  return lines;
}

void BM_ReadSqliteDump(benchmark::State& state) {
  const auto& lines = DumpLines();
  if (lines.empty()) {
    state.SkipWithError("no sqlite3.c: run scripts/setup.sh");
    return;
  }
  const size_t threads = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    std::vector<std::thread> workers;
    for (size_t w = 0; w < threads; ++w) {
      workers.emplace_back([&, w] {
        for (size_t i = w * lines.size() / threads; i < (w + 1) * lines.size() / threads; ++i) {
          auto result = zolv::ast::Parse(lines[i]);
          benchmark::DoNotOptimize(result);
          auto locations = zolv::ast::ScanLocations(lines[i]);
          benchmark::DoNotOptimize(locations);
        }
      });
    }
    for (auto& w : workers) w.join();
  }
  // The count is for one iteration; the flag multiplies it by the iterations and divides by the
  // time.
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadSqliteDump)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
