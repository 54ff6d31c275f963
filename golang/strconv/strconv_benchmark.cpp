// Speed of the conversions the dump reader and the printers call per node.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "golang/strconv/strconv.h"

namespace {

void BM_ParseFloatClangLiteral(benchmark::State& state) {
  // The texts take turns, so the figure is an average over ordinary decimals, a subnormal, an
  // infinity and a hexadecimal literal. They are built before the loop and not timed.
  const std::vector<std::string> texts = {"1.234568e-01", "2.500000e+00", "-7.000000e-310", "INF", "0x1.8p3"};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(golang::strconv::ParseFloat(texts[i++ % texts.size()]));
  }
}
BENCHMARK(BM_ParseFloatClangLiteral);

void BM_FormatFloat(benchmark::State& state) {
  // Mixes short and 16-digit results, plain and exponent forms, and the smallest subnormal,
  // 5e-324.
  const std::vector<double> values = {0.1234568, 2.5, 1e21, 5e-324, 123456.0, 3.141592653589793};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(golang::strconv::FormatFloat(values[i++ % values.size()]));
  }
}
BENCHMARK(BM_FormatFloat);

void BM_QuoteSourceLine(benchmark::State& state) {
  const std::string line = "printf(\"%d items in \\\"%s\\\"\\n\", n, name); // é€ \xff";
  for (auto _ : state) benchmark::DoNotOptimize(golang::strconv::Quote(line));
  // Throughput counts the input bytes, not the longer quoted output.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_QuoteSourceLine);

void BM_ParseUintAddress(benchmark::State& state) {
  // Base 0 makes the prefix detection part of the measured work.
  for (auto _ : state) benchmark::DoNotOptimize(golang::strconv::ParseUint("0x55d4c8a3b2e0", 0, 64));
}
BENCHMARK(BM_ParseUintAddress);

}  // namespace

BENCHMARK_MAIN();
