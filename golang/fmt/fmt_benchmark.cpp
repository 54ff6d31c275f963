// Speed of warning texts: a scalar message and the %#v of a node with a
// position and children.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "golang/fmt/fmt.h"

namespace {

struct Position : golang::fmt::Record {
  std::string File = "main.c";
  int64_t Line = 12, LineEnd = 0, Column = 5, ColumnEnd = 9;
  std::string StringValue;
  GOLANG_FMT_RECORD("ast.Position", File, Line, LineEnd, Column, ColumnEnd, StringValue)
};

// This name appears for the list type and for null children: "[]ast.Node" and "ast.Node(nil)".
struct Node : golang::fmt::Record {
  static constexpr std::string_view kGoTypeName = "ast.Node";
};

struct Literal : Node {
  uint64_t Addr = 0x55d4c8a3b2e0;
  Position Pos;
  std::string Type = "int";
  std::string Value = "42";
  std::vector<std::shared_ptr<Node>> ChildNodes;
  GOLANG_FMT_RECORD("ast.IntegerLiteral", Addr, Pos, Type, Value, ChildNodes)
};

void BM_SprintfScalars(benchmark::State& state) {
  for (auto _ : state) {
    // Covers a text, an error and an integer in one call, giving "cannot resolve type 'unsigned
    // long long' : unknown (42)".
    benchmark::DoNotOptimize(golang::fmt::Sprintf("cannot resolve type '%s' : %v (%d)", "unsigned long long",
                                                  base::Error("unknown"), 42));
  }
}
BENCHMARK(BM_SprintfScalars);

void BM_SprintfNodeGoSyntax(benchmark::State& state) {
  // The tree is built once, outside the loop, so that only the formatting is timed.
  Literal node;
  // Four separate children print as #1 to #4, so numbering is part of the measured work; the null
  // child added next prints as ast.Node(nil).
  for (int i = 0; i < 4; ++i) node.ChildNodes.push_back(std::make_shared<Literal>());
  node.ChildNodes.push_back(nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(golang::fmt::Sprintf("%#v", &node));
}
BENCHMARK(BM_SprintfNodeGoSyntax);

}  // namespace

BENCHMARK_MAIN();
