// The cost of String on a large translation: one function of N statements
// and M one-line warnings. The time per statement should stay flat as N
// grows: the text is built in one buffer and rewritten line by line once.
#include <benchmark/benchmark.h>

#include <string>

#include "base/panic.h"
#include "golang/parser/parser.h"
#include "zolv/program/program.h"

namespace {

namespace ast = golang::ast;
namespace token = golang::token;

ast::Ident* ident(zolv::program::Program& p, std::string name) {
  auto* id = p.Arena().New<ast::Ident>();
  id->Name = std::move(name);
  return id;
}

// `package main` with `func f() { ... }` of `statements` statements: every
// other one `xK += 1` (rewritten to `xK ++`), the rest calls `g(xK)`.
zolv::program::Program largeProgram(int statements, int messages) {
  zolv::program::Program p = zolv::program::NewProgram();
  auto parsed = golang::parser::ParseFile(*p.FileSet, p.Arena(), "", "package main", 0);
  if (parsed.err) throw base::Panic(parsed.err);
  p.File = parsed.file;
  auto* body = p.Arena().New<ast::BlockStmt>();
  for (int i = 0; i < statements; ++i) {
    const std::string name = "x" + std::to_string(i);
    if (i % 2 == 0) {
      auto* one = p.Arena().New<ast::BasicLit>();
      one->Kind = token::INT;
      one->Value = "1";
      auto* assign = p.Arena().New<ast::AssignStmt>();
      assign->Lhs = {ident(p, name)};
      assign->Tok = token::ADD_ASSIGN;
      assign->Rhs = {one};
      body->List.push_back(assign);
    } else {
      auto* call = p.Arena().New<ast::CallExpr>();
      call->Fun = ident(p, "g");
      call->Args = {ident(p, name)};
      auto* statement = p.Arena().New<ast::ExprStmt>();
      statement->X = call;
      body->List.push_back(statement);
    }
  }
  auto* function = p.Arena().New<ast::FuncDecl>();
  function->Name = ident(p, "f");
  function->Type = p.Arena().New<ast::FuncType>();
  function->Type->Params = p.Arena().New<ast::FieldList>();
  function->Body = body;
  p.File->Decls.push_back(function);
  for (int i = 0; i < messages; ++i) {
    (void)p.AddMessage("// Warning (*ast.CallExpr):  /p/a.c:" + std::to_string(i) + " :cannot transpile " +
                       std::to_string(i));
  }
  return p;
}

void BM_String(benchmark::State& state) {
  const int statements = static_cast<int>(state.range(0));
  zolv::program::Program p = largeProgram(statements, 1000);
  size_t bytes = 0;
  for (auto _ : state) {
    auto [text, err] = p.String();
    if (err) state.SkipWithError(err.Text().c_str());
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["statements"] = statements;
  state.counters["output_bytes"] = static_cast<double>(bytes);
  state.counters["time_per_statement"] = benchmark::Counter(
      static_cast<double>(statements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_String)->Arg(12500)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
