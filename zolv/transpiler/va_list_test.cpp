// The va_list runtime text compiled, run, formatted and vetted by Debian's
// Go toolchain.
#include <gtest/gtest.h>

#include <string>

#include "base/file.h"
#include "base/process.h"
#include "base/tempdir.h"
#include "zolv/transpiler/va_list.h"

namespace zolv::transpiler {
namespace {

TEST(VaListRuntime, RunsFormatsAndVets) {
  auto [dir, err] = base::TempDir::Make("zolv-va-list");
  ASSERT_FALSE(err) << err.Text();
  const std::string file = dir.Path() + "/main.go";
  std::string source = "package main\n\nimport \"fmt\"";  // the runtime brings the line ends
  source += kVaListRuntime;
  source +=
      "func main() {\n"
      "\tv := create_va_list([]interface{}{1, \"x\", int64(5)})\n"
      "\tva_start(v, 3)\n"
      "\tfor i := 0; i < 3; i++ {\n"
      "\t\tx := va_arg(v)\n"
      "\t\tfmt.Printf(\"%T %v\\n\", x, x)\n"
      "\t}\n"
      "\tva_end(v)\n"
      "}\n";
  ASSERT_FALSE(base::WriteFile(file, source, 0644));

  // The toolchain's caches stay inside the temporary folder.
  const std::vector<std::string> goEnv = {"/usr/bin/env", "-C", dir.Path(),
                                          "GOCACHE=" + dir.Path() + "/cache",
                                          "GOPATH=" + dir.Path() + "/gopath",
                                          "GOPROXY=off", "GO111MODULE=off"};
  auto go = [&](std::vector<std::string> args) {
    std::vector<std::string> argv = goEnv;
    argv.push_back(ZOLV_GO);
    argv.insert(argv.end(), args.begin(), args.end());
    return base::Run(argv, base::StderrMode::Merge);
  };

  base::ProcessResult run = go({"run", "main.go"});
  ASSERT_FALSE(run.err) << run.err.Text() << "\n" << run.stdout_text;
  EXPECT_EQ(run.stdout_text, "int32 1\nstring x\nint64 5\n");

  base::ProcessResult vet = go({"vet", "main.go"});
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
