// Measures NewFilePP against the clang runs it is made of.
//
//   preprocessor_benchmark FILE.c [RUNS]
//
// Prints, as medians of RUNS (default 5) rounds: the time of the four clang
// runs with NewFilePP's argument vectors, the time of NewFilePP, and the
// share of NewFilePP's own work, (NewFilePP - clang) / clang.
// scripts/bench-preprocessor.sh feeds it the SQLite amalgamation.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/path.h"
#include "base/process.h"
#include "base/tempdir.h"
#include "zolv/preprocessor/preprocessor.h"

namespace {

using zolv::preprocessor::Compiler;

// Converts to seconds as a double, so fractions of a second survive.
double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Sorts its own copy, so the caller's order stays. An even count averages the two middle values:
// {3, 1, 4, 2} sorts to 1, 2, 3, 4 and gives 2.5. The list must not be empty, which main ensures
// by refusing fewer than one round.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

[[noreturn]] void fail(const std::string& text) {
  std::fprintf(stderr, "preprocessor_benchmark: %s\n", text.c_str());
  std::exit(1);
}

// The four clang runs of one NewFilePP call, with the same argument vectors.
double clangRuns(const std::string& input) {
  // The clock starts before the temporary directory and union file are made, so their cost counts
  // on the clang side of the ratio.
  const auto start = std::chrono::steady_clock::now();
  auto [compiler, compilerFlag] = Compiler(false);
  {
    auto [dir, err] = base::TempDir::Make("zolv-union");
    if (err) fail(err.Text());
    const std::string unionFile = dir.Path() + "/unionFileName.c";
    // The union file lies in another directory, so input has to be an absolute path for the
    // #include to find it.
    if (base::Error werr = base::WriteFile(unionFile, "#include \"" + input + "\"\n")) {
      fail(werr.Text());
    }
    // With the C compiler this becomes: clang -O0 -E -C -D_GNU_SOURCE UNIONFILE. -C keeps the
    // comments in the output.
    std::vector<std::string> argv{compiler};
    argv.insert(argv.end(), compilerFlag.begin(), compilerFlag.end());
    argv.insert(argv.end(), {"-E", "-C", "-D_GNU_SOURCE", unionFile});
    if (base::ProcessResult r = base::Run(argv); r.err) fail(r.err.Text() + "\n" + r.stderr_text);
  }
  // Dependency lists without system headers, then with them, then the -H listing of the include
  // tree. These runs take the input itself, not the union file.
  const std::vector<std::vector<std::string>> flags = {{"-MM"}, {"-M"}, {"-MM", "-H"}};
  for (const std::vector<std::string>& flag : flags) {
    std::vector<std::string> argv{compiler};
    argv.insert(argv.end(), compilerFlag.begin(), compilerFlag.end());
    argv.insert(argv.end(), flag.begin(), flag.end());
    argv.insert(argv.end(), {"-c", input});
    if (base::ProcessResult r = base::Run(argv); r.err) fail(r.err.Text() + "\n" + r.stderr_text);
  }
  return seconds(std::chrono::steady_clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) fail("usage: preprocessor_benchmark FILE.c [RUNS]");
  auto [input, err] = base::Abs(argv[1]);
  if (err) fail(err.Text());
  // atoi gives 0 for text that is no number, so the check below also catches that.
  const int rounds = argc == 3 ? std::atoi(argv[2]) : 5;
  if (rounds < 1) fail("RUNS must be at least 1");

  std::vector<double> clang;
  std::vector<double> whole;
  zolv::preprocessor::FilePP last;
  for (int i = 0; i < rounds; ++i) {
    // Both measurements alternate within a round, so a slow change in machine load touches both
    // medians.
    clang.push_back(clangRuns(input));

    std::vector<std::string> inputs = {input};
    const auto start = std::chrono::steady_clock::now();
    auto [pp, perr] = zolv::preprocessor::NewFilePP(inputs, {}, false);
    // The time is taken before the error check and the copy into last, which keeps both out of the
    // measurement.
    whole.push_back(seconds(std::chrono::steady_clock::now() - start));
    if (perr) fail(perr.Text());
    last = pp;
  }

  const std::string& source = last.GetSource();
  // The joined source has no line end after its last line, hence the extra one.
  const size_t lines = static_cast<size_t>(std::count(source.begin(), source.end(), '\n')) + 1;
  std::printf("input:            %s\n", input.c_str());
  std::printf("preprocessed:     %zu bytes, %zu lines, %zu runs kept\n", source.size(), lines,
              last.Entities().size());
  std::printf("comments:         %zu lines\n", last.GetComments().size());
  std::printf("include entries:  %zu\n", last.GetIncludeFiles().size());
  const double c = median(clang);
  const double n = median(whole);
  std::printf("clang runs:       %.3f s (median of %d)\n", c, rounds);
  std::printf("NewFilePP:        %.3f s (median of %d)\n", n, rounds);
  // With clang at 2.0 s and NewFilePP at 2.5 s this prints 0.250. Noise can make it negative when
  // the own work is small.
  std::printf("ratio:            %.3f  ((NewFilePP - clang) / clang)\n", (n - c) / c);
  return 0;
}
