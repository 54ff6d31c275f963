// The va_list runtime text compiled, run, formatted and vetted by Debian's
// Go toolchain.
#include <gtest/gtest.h>

#include <string>

#include "base/file.h"
#include "base/process.h"
#include "tests/gosupport/go_module.h"
#include "zolv/transpiler/va_list.h"

namespace zolv::transpiler {
namespace {

TEST(VaListRuntime, RunsFormatsAndVets) {
  tests::gosupport::GoModule module;
  ASSERT_FALSE(module.Error()) << module.Error().Text();
  const std::string file = module.Path() + "/valist/main.go";
  std::string source = "package main\n\nimport \"fmt\"";  // the runtime brings the line ends
  source += kVaListRuntime;
  source +=
      "func main() {\n"
      "\tv := create_va_list([]interface{}{1, \"x\", int64(5)})\n"
      "\tva_start(v, 3)\n"
      "\tfmt.Println(va_arg(v))\n"
      "\tw := create_va_list(nil)\n"
      "\tva_copy(w, v)\n"
      "\tfor i := 0; i < 2; i++ {\n"
      "\t\tx := va_arg(v)\n"
      "\t\tfmt.Printf(\"%T %v\\n\", x, x)\n"
      "\t}\n"
      "\tfmt.Println(va_arg(w))\n"
      "\tva_end(v)\n"
      "}\n";
  module.Write("valist/main.go", source);
  ASSERT_FALSE(module.Error()) << module.Error().Text();

  base::ProcessResult run = module.Go({"run", "./valist"});
  ASSERT_FALSE(run.err) << run.err.Text() << "\n" << run.stdout_text;
  // The copy goes on from where the list stood, on its own.
  EXPECT_EQ(run.stdout_text, "1\nstring x\nint64 5\nx\n");

  base::ProcessResult vet = module.Go({"vet", "./valist"});
  EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text;
  EXPECT_EQ(vet.stdout_text, "");

  base::ProcessResult format = base::Run({ZOLV_GOFMT, "-s", "-w", file}, base::StderrMode::Merge);
  ASSERT_FALSE(format.err) << format.stdout_text;
  base::ProcessResult list = base::Run({ZOLV_GOFMT, "-l", file}, base::StderrMode::Merge);
  EXPECT_FALSE(list.err);
  EXPECT_EQ(list.stdout_text, "");
  // Already in gofmt -s form: formatting changed nothing.
  EXPECT_EQ(base::ReadFile(file).value, source);
}

}  // namespace
}  // namespace zolv::transpiler
