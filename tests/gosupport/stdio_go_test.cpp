// The stand-in's output functions against the C library: one Go program
// calls noarch.Printf, Fprintf, Puts and Putchar with a table of formats
// and arguments, a C program built by clang makes the same calls, and both
// must write the same standard output and standard error. Fails (never
// skips) when go or clang is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/process.h"
#include "tests/gosupport/go_module.h"
#include "zolv/version/settings.h"

namespace tests::gosupport {
namespace {

// One call: the format (C text inside double quotes, the same in both
// languages), then the arguments in each language. "stderr" sends it to
// standard error.
struct Call {
  std::string format;
  std::string cArgs;
  std::string goArgs;
  bool toStderr = false;
};

const std::vector<Call>& calls() {
  static const std::vector<Call> table = {
      {"%d %i %u %x %X %o %c %s %%\\n", "42, -7, 7u, 255, 3054, 8, 'A', \"hello\"",
       "int32(42), int32(-7), uint32(7), 255, 3054, 8, 'A', b(\"hello\")"},
      // Flags, widths and precisions of integers.
      {"[%5d] [%-5d] [%05d] [%+d] [% d] [%.3d] [%.0d] [%8.3d] [%-+6d]\\n", "42, 42, 42, 42, 42, 7, 0, -7, 9",
       "42, 42, 42, 42, 42, 7, 0, -7, 9"},
      {"[%#x] [%#X] [%#o] [%#x] [%08x] [%*d] [%-*d] [%.*d]\\n", "255, 255, 8, 0, 48879, 6, 1, 6, 2, 4, 3",
       "255, 255, 8, 0, 48879, 6, 1, 6, 2, 4, 3"},
      // Negative values read as the unsigned bits of their width.
      {"[%u] [%x] [%lu] [%llx] [%hhu]\\n", "-1, -2, -1L, -1LL, 255",
       "int32(-1), int32(-2), int64(-1), int64(-1), uint8(255)"},
      {"[%ld] [%lld] [%lu] [%zu]\\n", "-9223372036854775807L - 1, 123456789012LL, 18446744073709551615UL, (size_t)5",
       "int64(-9223372036854775808), int64(123456789012), uint64(18446744073709551615), uint64(5)"},
      // Floating conversions.
      {"[%f] [%.3f] [%10.4f] [%-10.2f] [%+.1f] [%.0f] [%#.0f] [%5.1f]\\n", "2.5, 3.14159, 3.14159, 2.0, 1.25, 2.5, 3.0, -0.05",
       "2.5, 3.14159, 3.14159, 2.0, 1.25, 2.5, 3.0, -0.05"},
      {"[%e] [%.2e] [%E] [%12.3e] [%.0e] [%#.0e]\\n", "1234.5, 0.000123, 1e300, -5.0, 15.0, 2.0",
       "1234.5, 0.000123, 1e300, -5.0, 15.0, 2.0"},
      {"[%g] [%g] [%g] [%g] [%g] [%G] [%#g] [%.3g] [%.10g] [%g] [%g]\\n",
       "100000.0, 1000000.0, 0.0001, 0.00001, 0.0, 1e-10, 1.0, 3.14159, 1.0 / 3, 123456789.0, 0.5",
       "100000.0, 1000000.0, 0.0001, 0.00001, 0.0, 1e-10, 1.0, 3.14159, 1.0 / 3, 123456789.0, 0.5"},
      {"[%f] [%e] [%g] [%F] [%5.1f] [%08.2f]\\n", "INFINITY, -INFINITY, NAN, INFINITY, INFINITY, -2.5",
       "math.Inf(1), math.Inf(-1), math.NaN(), math.Inf(1), math.Inf(1), -2.5"},
      {"[%lf] [%Lf]\\n", "0.125, 0.5L", "0.125, 0.5"},
      // Strings and characters.
      {"[%s] [%.2s] [%5s] [%-5s] [%c%c] [%3c]\\n", "\"abc\", \"abc\", \"ab\", \"ab\", 'o', 'k', 'z'",
       "b(\"abc\"), b(\"abc\"), b(\"ab\"), b(\"ab\"), 'o', int32('k'), byte('z')"},
      {"[%s]\\n", "\"stops\\0here\"", "[]byte(\"stops\\x00here\\x00\")"},
      {"the format ends early\\000 and this is not printed %d\\n", "1", "1"},
      {"to standard error %d\\n", "3", "3", true},
  };
  return table;
}

TEST(StandInStdio, WritesWhatTheCLibraryWrites) {
  std::string cBody, goBody;
  for (const Call& call : calls()) {
    const std::string quoted = "\"" + call.format + "\"";
    if (call.toStderr) {
      cBody += "  fprintf(stderr, " + quoted + ", " + call.cArgs + ");\n";
      goBody += "\tnoarch.Fprintf(noarch.Stderr, b(" + quoted + "), " + call.goArgs + ")\n";
    } else {
      cBody += "  printf(" + quoted + ", " + call.cArgs + ");\n";
      goBody += "\tnoarch.Printf(b(" + quoted + "), " + call.goArgs + ")\n";
    }
  }
  // Returned counts, puts and putchar, and fprintf to standard output.
  cBody +=
      "  int n = printf(\"%s|\", \"four\");\n"
      "  printf(\"%d %d\\n\", n, fprintf(stdout, \"%05.1f\", 2.25));\n"
      "  puts(\"50%u\");\n"
      "  printf(\"%d\\n\", putchar('z') + putchar(200) + putchar('\\n'));\n";
  goBody +=
      "\tn := noarch.Printf(b(\"%s|\"), b(\"four\"))\n"
      "\tnoarch.Printf(b(\"%d %d\\n\"), n, noarch.Fprintf(noarch.Stdout, b(\"%05.1f\"), 2.25))\n"
      "\tnoarch.Puts(b(\"50%u\"))\n"
      "\tnoarch.Printf(b(\"%d\\n\"), noarch.Putchar('z')+noarch.Putchar(200)+noarch.Putchar('\\n'))\n";

  GoModule module;
  const std::string noarch = "\"" + std::string(zolv::version::kModulePath) + "/noarch\"";
  module.Write("stdio/main.go",
               "package main\n\nimport (\n\t\"math\"\n\n\t" + noarch +
                   "\n)\n\n// b is a C string literal: its bytes and the NUL.\nfunc b(s string) []byte { return "
                   "[]byte(s + \"\\x00\") }\n\nvar _ = math.Inf\n\nfunc main() {\n" +
                   goBody + "}\n");
  module.Write("c/main.c", "#include <math.h>\n#include <stdio.h>\n\nint main(void) {\n" + cBody + "  return 0;\n}\n");
  ASSERT_FALSE(module.Error()) << module.Error().Text();

  const base::ProcessResult vet = module.Go({"vet", "./stdio"});
  ASSERT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text;
  const std::string goProgram = module.Path() + "/stdio.bin";
  const base::ProcessResult build = module.Go({"build", "-o", goProgram, "./stdio"});
  ASSERT_FALSE(build.err) << build.err.Text() << "\n" << build.stdout_text;
  const std::string cProgram = module.Path() + "/c.bin";
  const base::ProcessResult clang =
      base::Run({"clang", "-w", "-O0", module.Path() + "/c/main.c", "-o", cProgram}, base::StderrMode::Merge);
  ASSERT_FALSE(clang.err) << clang.err.Text() << "\n" << clang.stdout_text;

  const base::ProcessResult c = base::Run({cProgram});
  ASSERT_FALSE(c.err) << c.err.Text();
  const base::ProcessResult go = base::Run({goProgram});
  ASSERT_FALSE(go.err) << go.err.Text() << "\n" << go.stderr_text;
  EXPECT_EQ(go.stdout_text, c.stdout_text);
  EXPECT_EQ(go.stderr_text, c.stderr_text);
  EXPECT_NE(c.stdout_text.find("[   ab] [ab   ]"), std::string::npos) << c.stdout_text;
}

}  // namespace
}  // namespace tests::gosupport
