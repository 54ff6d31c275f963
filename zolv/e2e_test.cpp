// The built zolv, run by argument vector as a user runs it:
//
//   env -i -C <work> PATH=<tools> TMPDIR=<tmp> [VAR=...] zolv args...
//
// <work> and <tmp> are fresh folders, <tools> holds symbolic links to the
// real clang, clang++ and gofmt (or leaves some out, or puts the stub
// testdata/e2e/stub-clang in place of clang). Every run must leave <tmp>
// empty.
//
// The exact outputs are golden files in testdata/e2e/golden; a run with
// ZOLV_UPDATE_GOLDEN=1 in the test's environment rewrites them from what
// zolv writes now.
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/file.h"
#include "base/process.h"
#include "base/tempdir.h"
#include "zolv/usage_texts_for_test.h"
#include "zolv/version/settings.h"

namespace zolv {
namespace {

namespace fs = std::filesystem;

const std::string kZolv = ZOLV_BINARY;
const std::string kTestdata = ZOLV_E2E_TESTDATA;

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string realPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// The text of a golden file, with the settings' address in place of
// @ZOLV_PROJECT_ADDRESS@ and their module path in place of
// @ZOLV_MODULE_PATH@; with ZOLV_UPDATE_GOLDEN set, `actual` first becomes
// the file's content.
std::string golden(const std::string& name, const std::string& actual) {
  const std::string path = kTestdata + "/golden/" + name;
  const std::string address = "@ZOLV_PROJECT_ADDRESS@";
  const std::string module = "@ZOLV_MODULE_PATH@";
  if (std::getenv("ZOLV_UPDATE_GOLDEN") != nullptr) {
    // The address first: by default it holds the module path.
    const std::string text =
        replaceAll(replaceAll(actual, version::kProjectAddress, address), "\"" + std::string(version::kModulePath) + "/",
                   "\"" + module + "/");
    EXPECT_FALSE(base::WriteFile(path, text, 0644));
  }
  auto [text, err] = base::ReadFile(path);
  EXPECT_FALSE(err) << err.Text();
  return replaceAll(replaceAll(text, module, version::kModulePath), address, version::kProjectAddress);
}

std::vector<std::string> folderEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  return names;
}

// The first line of `lines` that is not comment text: not blank, not
// inside a block comment and not beginning with "//"; "" when there is
// none. A block comment may open and close on one line.
std::string firstNonComment(const std::vector<std::string>& lines) {
  bool inBlock = false;
  for (const std::string& line : lines) {
    std::string_view rest = line;
    if (!inBlock && (rest.empty() || rest.starts_with("//"))) continue;
    if (!inBlock && !rest.starts_with("/*")) return line;
    // A block comment: look for its end, then for what follows it.
    inBlock = true;
    size_t end = rest.find("*/", rest.starts_with("/*") ? 2 : 0);
    if (end == std::string_view::npos) continue;
    inBlock = false;
    rest.remove_prefix(end + 2);
    while (rest.starts_with(" ")) rest.remove_prefix(1);
    if (!rest.empty() && !rest.starts_with("//")) return line;
  }
  return "";
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The message block: the lines between the header comment and the package
// clause.
std::vector<std::string> messageBlock(const std::vector<std::string>& lines) {
  std::vector<std::string> block;
  size_t i = 0;
  while (i < lines.size() && lines[i].starts_with("//")) ++i;  // the header
  for (; i < lines.size() && !lines[i].starts_with("package "); ++i) block.push_back(lines[i]);
  return block;
}

// The doc comment of the top-level function `name`: from its doc line
// ("// NAME - transpiled function from ...") to the line above "func".
std::vector<std::string> docOf(const std::vector<std::string>& lines, const std::string& name) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("func " + name + "(")) continue;
    for (size_t first = i; first > 0; --first) {
      if (lines[first - 1].starts_with("// " + name + " - transpiled function from ")) {
        return {lines.begin() + static_cast<std::ptrdiff_t>(first - 1), lines.begin() + static_cast<std::ptrdiff_t>(i)};
      }
    }
  }
  return {};
}

// The doc comment and the text of the top-level function `name`, up to its
// closing brace.
std::vector<std::string> functionOf(const std::vector<std::string>& lines, const std::string& name) {
  std::vector<std::string> text = docOf(lines, name);
  if (text.empty()) return {};
  size_t i = 0;
  while (i < lines.size() && !lines[i].starts_with("func " + name + "(")) ++i;
  for (; i < lines.size(); ++i) {
    text.push_back(lines[i]);
    if (lines[i] == "}") break;
  }
  return text;
}

bool holds(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

unsigned modeOf(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// Pins the calling thread, and so the processes it starts, to the first
// CPU it may run on, for as long as it lives: zolv then counts one
// processor and builds its tree on one thread.
class OnOneCpu {
 public:
  OnOneCpu() {
    CPU_ZERO(&saved_);
    EXPECT_EQ(::sched_getaffinity(0, sizeof saved_, &saved_), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    EXPECT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  }
  ~OnOneCpu() { ::sched_setaffinity(0, sizeof saved_, &saved_); }
  OnOneCpu(const OnOneCpu&) = delete;
  OnOneCpu& operator=(const OnOneCpu&) = delete;

 private:
  cpu_set_t saved_;
};

// The number of the first line of `lines` that holds `part`, from 1; 0 when
// none does.
size_t lineWith(const std::vector<std::string>& lines, std::string_view part) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(part) != std::string::npos) return i + 1;
  }
  return 0;
}

class E2E : public ::testing::Test {
 protected:
  enum class Tools { All, NoGofmt, NoClang, Stub };

  void SetUp() override {
    ::umask(022);
    work = makeDir("zolv-e2e-work");
    tmp = makeDir("zolv-e2e-tmp");
    toolsDir = makeDir("zolv-e2e-tools");
    workPath = realPath(work.Path());
    stubLog = toolsDir.Path() + "/stub.log";
  }

  void TearDown() override {
    if (!tmp.Path().empty()) {
      EXPECT_TRUE(folderEntries(tmp.Path()).empty()) << "files left in $TMPDIR";
    }
  }

  base::TempDir makeDir(std::string_view prefix) {
    auto [dir, err] = base::TempDir::Make(prefix);
    EXPECT_FALSE(err) << err.Text();
    return std::move(dir);
  }

  // A PATH folder of symbolic links for the variant.
  std::string tools(Tools variant) {
    const std::string dir = toolsDir.Path() + "/bin-" + std::to_string(static_cast<int>(variant));
    if (fs::exists(dir)) return dir;
    fs::create_directory(dir);
    const std::string stub = kTestdata + "/stub-clang";
    if (variant != Tools::NoClang) {
      fs::create_symlink(variant == Tools::Stub ? stub : ZOLV_CLANG, dir + "/clang");
      fs::create_symlink(variant == Tools::Stub ? stub : ZOLV_CLANGXX, dir + "/clang++");
    }
    if (variant != Tools::NoGofmt) fs::create_symlink(ZOLV_GOFMT, dir + "/gofmt");
    return dir;
  }

  // Copies a fixture into the work folder under `as`.
  void fixture(const std::string& name, const std::string& as = "a.c") {
    fs::create_directories(fs::path(work.Path() + "/" + as).parent_path());
    fs::copy_file(kTestdata + "/" + name, work.Path() + "/" + as, fs::copy_options::overwrite_existing);
  }

  // `tmpdir` is $TMPDIR, tmp when empty.
  base::ProcessResult zolv(const std::vector<std::string>& args, base::StderrMode mode = base::StderrMode::Capture,
                           Tools variant = Tools::All, const std::vector<std::string>& vars = {},
                           std::string tmpdir = "") {
    if (tmpdir.empty()) tmpdir = tmp.Path();
    std::vector<std::string> argv = {"/usr/bin/env", "-i", "-C", work.Path(), "PATH=" + tools(variant),
                                     "TMPDIR=" + tmpdir};
    if (variant == Tools::Stub) {
      argv.push_back("STUB_LOG=" + stubLog);
      argv.push_back("STUB_REAL_DIR=" + fs::path(ZOLV_CLANG).parent_path().string());
    }
    argv.insert(argv.end(), vars.begin(), vars.end());
    argv.push_back(kZolv);
    argv.insert(argv.end(), args.begin(), args.end());
    base::ProcessResult result = base::Run(argv, mode);
    EXPECT_TRUE(folderEntries(tmpdir).empty()) << "files left in $TMPDIR after zolv";
    return result;
  }

  // The text with the work folder, which is new for every test, written
  // @WORK@. zolv itself writes the same text on every run.
  std::string stable(std::string text) {
    text = replaceAll(std::move(text), workPath, "@WORK@");
    text = replaceAll(std::move(text), work.Path(), "@WORK@");
    // The folder as the names of unnamed records hold it.
    for (const std::string& path : {workPath, work.Path()}) {
      std::string name = path;
      for (char& c : name) {
        if (c == '/' || c == '-' || c == '.') c = '_';
      }
      text = replaceAll(std::move(text), name, "@WORK_NAME@");
    }
    return text;
  }

  std::string workFile(const std::string& name) { return work.Path() + "/" + name; }
  std::string read(const std::string& name) { return base::ReadFile(workFile(name)).value; }
  bool exists(const std::string& name) { return fs::exists(workFile(name)); }

  // The argument vectors the stub logged, with the temporary folders
  // written <tmp>/zolv-unionXXXXXX and <tmp>/zolvXXXXXX.
  std::vector<std::vector<std::string>> stubRuns() {
    std::vector<std::vector<std::string>> runs;
    std::string log = base::ReadFile(stubLog).value;
    log = replaceAll(log, tmp.Path(), "<tmp>");
    std::vector<std::string> run;
    size_t start = 0;
    for (size_t i = 0; i < log.size(); ++i) {
      if (log[i] == '\0') {
        std::string arg = log.substr(start, i - start);
        for (std::string_view prefix : {"<tmp>/zolv-union", "<tmp>/zolv"}) {
          if (arg.starts_with(prefix) && arg.size() >= prefix.size() + 6) {
            arg.replace(prefix.size(), 6, "XXXXXX");
            break;
          }
        }
        run.push_back(arg);
        start = i + 1;
      } else if (log[i] == '\n' && start == i) {
        runs.push_back(run);
        run.clear();
        start = i + 1;
      }
    }
    return runs;
  }

  // go in the work folder in GOPATH mode, with its caches there and the
  // stand-in support packages of tests/gosupport under their import paths
  // (with `support` false, a GOPATH without them); standard error is merged
  // into the output.
  base::ProcessResult go(const std::vector<std::string>& args, bool support = true) {
    const std::string gopath = work.Path() + (support ? "/gopath" : "/gopath-bare");
    const fs::path noarch = fs::path(gopath) / "src" / std::string(version::kModulePath) / "noarch";
    if (support && !fs::exists(noarch)) {
      fs::create_directories(noarch);
      fs::copy(std::string(ZOLV_GOSUPPORT) + "/noarch", noarch, fs::copy_options::recursive);
    }
    std::vector<std::string> argv = {"/usr/bin/env", "-C", work.Path(), "GOCACHE=" + work.Path() + "/gocache",
                                     "GOPATH=" + gopath, "GOPROXY=off", "GO111MODULE=off", "GOFLAGS=", ZOLV_GO};
    argv.insert(argv.end(), args.begin(), args.end());
    return base::Run(argv, base::StderrMode::Merge);
  }

  // NAME.c translated without any warning into the golden NAME.go.golden,
  // formatted and vetted; NAME_driver.go calls its functions and prints
  // what they return as NAME_driver.c does for the C ones (`lines` lines),
  // and the built Go program prints the same.
  void translatedFunctionsReturnWhatCReturns(const std::string& name, size_t lines) {
    fixture(name + ".c");
    fixture(name + "_driver.c", "driver.c");
    fixture(name + "_driver.go", "driver.go");
    base::ProcessResult r = zolv({"transpile", "a.c"});
    EXPECT_EQ(r.exit_code, 0) << r.err.Text() << r.stdout_text;
    EXPECT_EQ(r.stdout_text, "");
    EXPECT_EQ(r.stderr_text, "");
    const std::string text = read("a.go");
    EXPECT_EQ(stable(text), golden(name + ".go.golden", stable(text)));
    EXPECT_EQ(text.find("Warning"), std::string::npos) << text;

    base::ProcessResult listed = base::Run({ZOLV_GOFMT, "-l", workFile("a.go")});
    EXPECT_FALSE(listed.err) << listed.stderr_text;
    EXPECT_EQ(listed.stdout_text, "");
    base::ProcessResult vet = go({"vet", "a.go", "driver.go"});
    EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text;

    base::ProcessResult clang =
        base::Run({ZOLV_CLANG, "-w", "-o", workFile("a.out"), workFile("a.c"), workFile("driver.c")});
    ASSERT_FALSE(clang.err) << clang.stderr_text;
    base::ProcessResult c = base::Run({workFile("a.out")}, base::StderrMode::Merge);
    ASSERT_EQ(c.exit_code, 0) << c.stdout_text;
    ASSERT_EQ(splitLines(c.stdout_text).size(), lines) << c.stdout_text;
    base::ProcessResult built = go({"build", "-o", "a.bin", "a.go", "driver.go"});
    ASSERT_FALSE(built.err) << built.stdout_text;
    base::ProcessResult ran = base::Run({workFile("a.bin")}, base::StderrMode::Merge);
    EXPECT_EQ(ran.exit_code, 0) << ran.stdout_text;
    EXPECT_EQ(ran.stdout_text, c.stdout_text);
  }

  // The arguments of one run and the status it must end with.
  struct ExitCase {
    std::vector<std::string> args;
    int status;
  };

  // NAME.c translated without a warning, vetted and built: the Go program
  // ends with the same status as the clang build, silently, for each case
  // (`go run` would report every failure as 1).
  void exitsAsTheCBuildDoes(const std::string& name, const std::vector<ExitCase>& cases) {
    fixture(name + ".c");
    base::ProcessResult r = zolv({"transpile", "a.c"});
    EXPECT_EQ(r.exit_code, 0) << r.err.Text() << r.stdout_text;
    EXPECT_EQ(read("a.go").find("Warning"), std::string::npos) << read("a.go");
    base::ProcessResult listed = base::Run({ZOLV_GOFMT, "-l", workFile("a.go")});
    EXPECT_EQ(listed.stdout_text, "");
    base::ProcessResult vet = go({"vet", "a.go"});
    EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text;
    base::ProcessResult built = go({"build", "-o", "a.bin", "a.go"});
    ASSERT_FALSE(built.err) << built.stdout_text;
    base::ProcessResult clang = base::Run({ZOLV_CLANG, "-w", "-o", workFile("a.out"), workFile("a.c")});
    ASSERT_FALSE(clang.err) << clang.stderr_text;
    for (const ExitCase& c : cases) {
      std::vector<std::string> goArgs = {workFile("a.bin")}, cArgs = {workFile("a.out")};
      goArgs.insert(goArgs.end(), c.args.begin(), c.args.end());
      cArgs.insert(cArgs.end(), c.args.begin(), c.args.end());
      EXPECT_EQ(base::Run(cArgs, base::StderrMode::Merge).exit_code, c.status);
      base::ProcessResult ran = base::Run(goArgs, base::StderrMode::Merge);
      EXPECT_EQ(ran.exit_code, c.status) << ran.stdout_text;
      EXPECT_EQ(ran.stdout_text, "");
    }
  }

  // NAME.c translated without a warning into the golden NAME.go.golden,
  // formatted and vetted; the built Go program writes the same standard
  // output and standard error as the clang build and ends with the same
  // status, `status`. The C program's run comes back.
  // NAME.c of `folder` (the e2e fixtures by default).
  base::ProcessResult runsAsTheCBuildRuns(const std::string& name, int status, const std::string& folder = kTestdata) {
    const std::string c = name + ".c";
    const std::string goFile = name + ".go";
    fs::copy_file(folder + "/" + c, workFile(c), fs::copy_options::overwrite_existing);
    base::ProcessResult r = zolv({"transpile", c});
    EXPECT_EQ(r.exit_code, 0) << r.err.Text() << r.stdout_text;
    EXPECT_EQ(r.stderr_text, "") << c;
    const std::string text = read(goFile);
    EXPECT_EQ(stable(text), golden(goFile + ".golden", stable(text)));
    EXPECT_EQ(text.find("// Warning"), std::string::npos) << text;

    base::ProcessResult listed = base::Run({ZOLV_GOFMT, "-l", workFile(goFile)});
    EXPECT_FALSE(listed.err) << listed.stderr_text;
    EXPECT_EQ(listed.stdout_text, "") << c;
    base::ProcessResult vet = go({"vet", goFile});
    EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text;
    // `go run` reports a non-zero status as its own 1: the binary shows it.
    base::ProcessResult built = go({"build", "-o", name + ".bin", goFile});
    base::ProcessResult clang = base::Run({ZOLV_CLANG, "-w", "-o", workFile(name + ".out"), workFile(c), "-lm"});
    if (built.err || clang.err) {
      ADD_FAILURE() << c << ":\n" << built.stdout_text << clang.stderr_text;
      return {};
    }
    base::ProcessResult fromGo = base::Run({workFile(name + ".bin")});
    base::ProcessResult fromC = base::Run({workFile(name + ".out")});
    EXPECT_EQ(fromC.exit_code, status) << c;
    EXPECT_EQ(fromGo.exit_code, fromC.exit_code) << c;
    EXPECT_EQ(fromGo.stdout_text, fromC.stdout_text) << c;
    EXPECT_EQ(fromGo.stderr_text, fromC.stderr_text) << c;
    return fromC;
  }

  base::TempDir work, tmp, toolsDir;
  std::string workPath, stubLog;
};

TEST_F(E2E, Version) {
  base::ProcessResult r = zolv({"version"});
  EXPECT_FALSE(r.err) << r.err.Text();
  EXPECT_EQ(r.stdout_text, "");
  if (version::kGitSHA.empty()) {
    EXPECT_EQ(r.stderr_text, "development\n");
  } else {
    EXPECT_TRUE(r.stderr_text.starts_with("Build time: ")) << r.stderr_text;
  }
}

TEST_F(E2E, UsageAndExitCodes) {
  const std::string& z = kZolv;
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string merged;  // standard output and standard error in one pipe
  };
  const Case cases[] = {
      {{}, 1, expected::GeneralUsage(z)},
      {{"-h"}, 0, expected::GeneralUsage(z)},
      {{"-x"}, 2, "flag provided but not defined: -x\n" + expected::GeneralUsage(z)},
      {{"frob", "a.c"}, 6, expected::GeneralUsage(z)},
      {{"ast"}, 3, expected::AstUsage(z)},
      {{"ast", "-x", "a.c"},
       2,
       "flag provided but not defined: -x\nUsage of ast:\n" + expected::kAstList +
           "ast command cannot parse: flag provided but not defined: -x"},
      {{"transpile", "-h", "a.c"}, 5, expected::TranspileUsage(z)},
      {{"transpile", "-x", "a.c"},
       4,
       "flag provided but not defined: -x\nUsage of transpile:\n" + expected::kTranspileList +
           "transpile command cannot parse: flag provided but not defined: -x"},
      {{"debug"}, 30, expected::DebugUsage(z)},
      {{"debug", "-x", "a.c"},
       12,
       "flag provided but not defined: -x\nUsage of debug:\n" + expected::kDebugList +
           "debug command cannot parse: flag provided but not defined: -x"},
      {{"unused", "-x"},
       12,
       "flag provided but not defined: -x\nUsage of unused:\n" + expected::kUnusedList +
           "unused command cannot parse: flag provided but not defined: -x"},
      {{"unused"}, 32, expected::kUnusedList},
  };
  for (const Case& c : cases) {
    const std::string name = c.args.empty() ? "(none)" : c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "");
    base::ProcessResult r = zolv(c.args, base::StderrMode::Merge, Tools::Stub);
    EXPECT_EQ(r.exit_code, c.code) << name;
    EXPECT_EQ(r.stdout_text, c.merged) << name;
  }
  EXPECT_FALSE(fs::exists(stubLog));  // nothing was started
}

TEST_F(E2E, TranspileMain) {
  fixture("main.c");
  base::ProcessResult r = zolv({"transpile", "a.c"});
  EXPECT_EQ(r.exit_code, 0) << r.err.Text();
  EXPECT_EQ(r.stdout_text, "");
  EXPECT_EQ(r.stderr_text, "");
  const std::string text = read("a.go");
  EXPECT_EQ(stable(text), golden("main.go.golden", stable(text)));
  EXPECT_EQ(modeOf(workFile("a.go")), 0644u);

  base::ProcessResult listed = base::Run({ZOLV_GOFMT, "-l", workFile("a.go")});
  EXPECT_FALSE(listed.err) << listed.stderr_text;
  EXPECT_EQ(listed.stdout_text, "");
  base::ProcessResult parsed = base::Run({ZOLV_GOCHECK, "parse", workFile("a.go")});
  EXPECT_EQ(parsed.stdout_text, "ok\n");

  base::ProcessResult verbose = zolv({"transpile", "-V", "a.c"});
  EXPECT_EQ(verbose.exit_code, 0);
  EXPECT_EQ(verbose.stdout_text, golden("main-progress.txt.golden", verbose.stdout_text));
  EXPECT_EQ(verbose.stderr_text, "");
  EXPECT_EQ(read("a.go"), text);
}

TEST_F(E2E, TranspileDeclarations) {
  fixture("decls.c");
  base::ProcessResult r = zolv({"transpile", "a.c"});
  EXPECT_EQ(r.exit_code, 0) << r.err.Text() << r.stdout_text;
  EXPECT_EQ(r.stdout_text, "");
  // The reader refuses the name of the function `été`, as it refuses every
  // name beyond ASCII: that function is lost with an AST error.
  EXPECT_TRUE(r.stderr_text.starts_with("AST error #0:\n/* AST Error :\ncannot parse line: `FunctionDecl "))
      << r.stderr_text;
  const std::string text = read("a.go");
  EXPECT_EQ(stable(text), golden("decls.go.golden", stable(text)));

  base::ProcessResult listed = base::Run({ZOLV_GOFMT, "-l", workFile("a.go")});
  EXPECT_FALSE(listed.err) << listed.stderr_text;
  EXPECT_EQ(listed.stdout_text, "");
  base::ProcessResult vet = go({"vet", "a.go"});
  EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text;

  const std::vector<std::string> lines = splitLines(text);
  const std::vector<std::string> block = messageBlock(lines);
  EXPECT_EQ(firstNonComment(block), "");
  // The record is a Go struct, under its doc line.
  EXPECT_TRUE(holds(lines, "// point - transpiled function from  " + workPath + "/a.c:4"));
  EXPECT_TRUE(holds(lines, "type point struct {"));
  for (const char* name : {"twice", "half", "first", "sum", "nothing", "ext", "__", "after", "main"}) {
    const std::vector<std::string> doc = docOf(lines, name);
    ASSERT_FALSE(doc.empty()) << name;
    EXPECT_TRUE(doc[0].starts_with("// " + std::string(name) + " - transpiled function from  " + workPath + "/a.c:"))
        << doc[0];
    EXPECT_EQ(firstNonComment(doc), "") << name;
  }
  // The failure inside `pick` costs that function only; its warning, stack
  // text included, stands in the next one, before its first statement.
  EXPECT_EQ(text.find("func pick("), std::string::npos);
  const std::vector<std::string> afterPick = functionOf(lines, "after");
  EXPECT_TRUE(holds(afterPick, "// Warning (*ast.FunctionDecl): {prefix: n:pick,t1:int (*(void))(int, int, int),t2:}."))
      << text;
  EXPECT_TRUE(holds(afterPick, ":transpileToNode: error - panic : \"runtime error: index out of range [1] with length "
                               "1\". translator stack:"));
  const std::string at = workPath + "/a.c:31";
  EXPECT_TRUE(holds(afterPick, "transpileFunctionDecl (*ast.FunctionDecl) " + at));
  EXPECT_TRUE(holds(afterPick, "transpileToNode (*ast.FunctionDecl) " + at));

  // Built by Go and by clang, the program ends the same way, silently.
  base::ProcessResult clang = base::Run({ZOLV_CLANG, "-w", "-o", workFile("a.out"), workFile("a.c")});
  ASSERT_FALSE(clang.err) << clang.stderr_text;
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"one", "two"}}) {
    std::vector<std::string> run = {"run", "a.go"};
    run.insert(run.end(), args.begin(), args.end());
    base::ProcessResult ran = go(run);
    EXPECT_EQ(ran.exit_code, 0) << ran.stdout_text;
    EXPECT_EQ(ran.stdout_text, "");
    std::vector<std::string> native = {workFile("a.out")};
    native.insert(native.end(), args.begin(), args.end());
    base::ProcessResult c = base::Run(native, base::StderrMode::Merge);
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_EQ(c.stdout_text, "");
  }

  // -V: one line per definition, in order, while the tree is translated.
  base::ProcessResult verbose = zolv({"transpile", "-V", "a.c"});
  EXPECT_EQ(verbose.exit_code, 0);
  const std::string& out = verbose.stdout_text;
  const size_t from = out.find("Transpiling tree...\n");
  const size_t to = out.find("Writing the output Go code...\n");
  ASSERT_NE(from, std::string::npos) << out;
  ASSERT_NE(to, std::string::npos) << out;
  EXPECT_EQ(out.substr(from, to - from),
            "Transpiling tree...\n"
            "// Function: twice(int)\n"
            "// Function: half(double)\n"
            "// Function: first(const char *)\n"
            "// Function: sum(int, ...)\n"
            "// Function: nothing(void)\n"
            "// Function: ext(int)\n"
            "// Function: __(int)\n"
            "// Function: pick(int, int, int)\n"
            "// Function: after(void)\n"
            "// Function: main(int, char **)\n");
  EXPECT_EQ(stable(read("a.go")), stable(text));
}

TEST_F(E2E, TranspileMainWithExitHandlers) {
  fixture("atexit.c");
  base::ProcessResult r = zolv({"transpile", "a.c"});
  EXPECT_EQ(r.exit_code, 0) << r.err.Text() << r.stdout_text;
  const std::string text = read("a.go");
  EXPECT_NE(text.find("\nimport \"" + std::string(version::kModulePath) + "/noarch\"\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\t_ = argc\n\tdefer noarch.AtexitRun()\n\treturn\n}\n"), std::string::npos) << text;
  base::ProcessResult vet = go({"vet", "a.go"});
  EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text;
  base::ProcessResult ran = go({"run", "a.go", "x"});
  EXPECT_EQ(ran.exit_code, 0) << ran.stdout_text;
  EXPECT_EQ(ran.stdout_text, "");
}

// Literals come out exact: the translated functions, called by a Go
// driver, return what the C ones return to a C driver.
TEST_F(E2E, TranspileLiterals) { translatedFunctionsReturnWhatCReturns("lits", 20); }

// C's operators on parameters and literals (arithmetic, comparisons,
// logic, bits, shifts, assignments used as values, commas, conversions and
// pointers as slices), the same way; the Go program is built and run
// itself.
TEST_F(E2E, TranspileOperators) { translatedFunctionsReturnWhatCReturns("operators", 71); }

// Control flow: if chains; for loops with declarations, commas, continue
// and shadowing; while; do-while with continue and do ... while (0);
// nested loops with break; switches with fall-through, a default in the
// middle, stacked labels, braces, returns, a char tag, continue and break
// in a loop and a case range; ?: with values and void branches, the GNU ?:
// (its operand evaluated once) and deep parentheses.
TEST_F(E2E, TranspileControlFlow) { translatedFunctionsReturnWhatCReturns("control", 81); }

// main's value is the exit status: the built Go program exits as the
// clang-built one does (`go run` would report every failure as 1).
TEST_F(E2E, MainsValueIsTheExitStatus) { exitsAsTheCBuildDoes("exitcode", {{{}, 13}, {{"one", "two"}, 34}}); }

// main's status computed by loops and switches.
TEST_F(E2E, MainsStatusComesFromLoopsAndSwitches) { exitsAsTheCBuildDoes("control_exit", {{{}, 25}}); }

// Jumps, labels and asm: the program ends with main's status as the C one
// does, through the stand-in support package's Exit; returning 0 needs no
// support package.
TEST_F(E2E, TranspileJumpsLabelsAndAsm) {
  fixture("flow.c");
  base::ProcessResult r = zolv({"transpile", "a.c"});
  EXPECT_EQ(r.exit_code, 0) << r.err.Text() << r.stdout_text;
  EXPECT_EQ(r.stdout_text, "");
  const std::string text = read("a.go");
  EXPECT_EQ(stable(text), golden("flow.go.golden", stable(text)));
  const std::vector<std::string> lines = splitLines(text);
  EXPECT_TRUE(holds(messageBlock(lines), ":cannot transpile asm, will be ignored")) << text;
  // The label no goto names is left out, its statement kept.
  EXPECT_EQ(text.find("kept:"), std::string::npos) << text;
  EXPECT_TRUE(holds(functionOf(lines, "main"), "\tnoarch.Exit(int32(3))")) << text;
  base::ProcessResult listed = base::Run({ZOLV_GOFMT, "-l", workFile("a.go")});
  EXPECT_EQ(listed.stdout_text, "");
  base::ProcessResult vet = go({"vet", "a.go"});
  EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text;

  // `go run` reports a non-zero status as its own 1; the built program
  // shows the status itself.
  base::ProcessResult built = go({"build", "-o", "a.bin", "a.go"});
  ASSERT_FALSE(built.err) << built.stdout_text;
  base::ProcessResult ran = base::Run({workFile("a.bin")}, base::StderrMode::Merge);
  EXPECT_EQ(ran.exit_code, 3);
  EXPECT_EQ(ran.stdout_text, "");
  base::ProcessResult clang = base::Run({ZOLV_CLANG, "-w", "-o", workFile("a.out"), workFile("a.c")});
  ASSERT_FALSE(clang.err) << clang.stderr_text;
  base::ProcessResult c = base::Run({workFile("a.out")}, base::StderrMode::Merge);
  EXPECT_EQ(c.exit_code, 3);
  EXPECT_EQ(c.stdout_text, "");

  // Without stdlib.h and returning 0: no support package, a silent exit 0.
  fixture("flow0.c", "b.c");
  r = zolv({"transpile", "b.c"});
  EXPECT_EQ(r.exit_code, 0) << r.err.Text() << r.stdout_text;
  const std::string bare = read("b.go");
  EXPECT_EQ(bare.find("import"), std::string::npos) << bare;
  EXPECT_TRUE(holds(splitLines(bare), "\tgoto done")) << bare;
  vet = go({"vet", "b.go"}, false);
  EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text;
  ran = go({"run", "b.go"}, false);
  EXPECT_EQ(ran.exit_code, 0) << ran.stdout_text;
  EXPECT_EQ(ran.stdout_text, "");
  clang = base::Run({ZOLV_CLANG, "-w", "-o", workFile("b.out"), workFile("b.c")});
  ASSERT_FALSE(clang.err) << clang.stderr_text;
  c = base::Run({workFile("b.out")}, base::StderrMode::Merge);
  EXPECT_EQ(c.exit_code, 0);
  EXPECT_EQ(c.stdout_text, "");
}

// A call of the program's own function: translated, and the program runs
// silently, as the C one does.
TEST_F(E2E, TranspileACall) {
  fixture("call.c");
  base::ProcessResult r = zolv({"transpile", "a.c"});
  EXPECT_EQ(r.exit_code, 0) << r.err.Text() << r.stdout_text;
  const std::string text = read("a.go");
  EXPECT_EQ(stable(text), golden("call.go.golden", stable(text)));
  EXPECT_EQ(text.find("Warning"), std::string::npos) << text;
  EXPECT_TRUE(holds(functionOf(splitLines(text), "main"), "\tcall()")) << text;
  base::ProcessResult listed = base::Run({ZOLV_GOFMT, "-l", workFile("a.go")});
  EXPECT_FALSE(listed.err) << listed.stderr_text;
  EXPECT_EQ(listed.stdout_text, "");
  base::ProcessResult ran = go({"run", "a.go"}, false);
  EXPECT_EQ(ran.exit_code, 0) << ran.stdout_text;
  EXPECT_EQ(ran.stdout_text, "");
}

// Straight-line programs of calls, the C library's output and math
// functions, function pointers and variables: each translates without a
// warning, and the Go build writes the same standard output and standard
// error and ends with the same status as the clang build.
TEST_F(E2E, StraightLineProgramsRunAsTheirCBuildRuns) {
  for (auto [name, status] : {std::pair{"printing", 0}, std::pair{"functions", 7}}) {
    const base::ProcessResult fromC = runsAsTheCBuildRuns(name, status);
    EXPECT_NE(fromC.stdout_text, "") << name;
    EXPECT_NE(fromC.stderr_text, "") << name;
  }
}

// Programs over pointers as slices (arithmetic, dereferences, increments,
// addresses), the unary operators, members through records, unions,
// unnamed members and struct tm, subscripts, typedefs of every kind and the
// C library's type names: the same.
TEST_F(E2E, PointerMemberAndTypedefProgramsRunAsTheirCBuildRuns) {
  for (const char* name : {"pointers", "unary", "members", "typedefs", "libtypes"}) {
    EXPECT_NE(runsAsTheCBuildRuns(name, 0).stdout_text, "") << name;
  }
}

// Programs of initialiser lists of every shape, of the C library calls with
// a Go form of their own (allocations, sorting, searching, printf of one
// literal, the buffering request) and of variadic functions (arguments of
// many types, a NULL-terminated list, a restarted and a copied list, a list
// handed on), and the example program with its array of records: the same.
TEST_F(E2E, ListsLibraryFormsAndVariadicProgramsRunAsTheirCBuildRuns) {
  for (auto [name, status] : {std::pair{"initlists", 0}, std::pair{"libcalls", 0}, std::pair{"variadic", 3}}) {
    EXPECT_NE(runsAsTheCBuildRuns(name, status).stdout_text, "") << name;
  }
  EXPECT_NE(runsAsTheCBuildRuns("example", 0, kTestdata + "/../../examples").stdout_text, "");
}

// Arrays without an initial value have every element in every dimension: a
// Go driver and a C driver store into the last one of each and print the
// lengths.
TEST_F(E2E, ArraysHaveEveryElement) { translatedFunctionsReturnWhatCReturns("arrays", 2); }

TEST_F(E2E, AstErrorBoolAndVaListRuntime) {
  fixture("asterror.c");
  base::ProcessResult r = zolv({"transpile", "a.c"});
  EXPECT_EQ(r.exit_code, 0) << r.err.Text() << r.stdout_text;
  EXPECT_EQ(r.stdout_text, "");
  // The line's address is written as its number in the dump.
  const size_t section = lineWith(splitLines(zolv({"ast", "a.c"}).stdout_text), "SectionAttr 0x");
  ASSERT_GT(section, 0u);
  EXPECT_TRUE(r.stderr_text.starts_with("AST error #0:\n/* AST Error :\nunknown node type: `SectionAttr " +
                                        std::to_string(section) + " <"))
      << r.stderr_text;
  EXPECT_TRUE(r.stderr_text.ends_with("section \"va_list\"`\n*/\n")) << r.stderr_text;

  const std::string text = read("a.go");
  // The same block as on standard error, without the number line.
  EXPECT_NE(text.find(r.stderr_text.substr(std::strlen("AST error #0:\n"))), std::string::npos) << text;
  EXPECT_NE(text.find("\ntype _Bool int32\n"), std::string::npos) << text;
  for (const char* declaration : {"type va_list struct", "func create_va_list(", "func va_start(", "func va_end(",
                                  "func va_arg("}) {
    EXPECT_NE(text.find(declaration), std::string::npos) << declaration;
  }
  // The user's comment and the AST error stand in the doc comment of the
  // variable the error is about.
  const std::vector<std::string> lines = splitLines(text);
  const size_t variable = lineWith(lines, "var v int32");
  ASSERT_GT(variable, 1u) << text;
  EXPECT_NE(lines[variable - 2].find("// A comment of the user's own"), std::string::npos) << text;

  base::ProcessResult vet = go({"vet", "a.go"}, false);
  EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text;

  // The error is reported while the tree is built, before the keyword pass.
  base::ProcessResult merged = zolv({"transpile", "-V", "a.c"}, base::StderrMode::Merge);
  const std::string& out = merged.stdout_text;
  const size_t building = out.find("Building tree...\n");
  const size_t error = out.find("AST error #0:\n");
  const size_t keywords = out.find("Modify nodes for avoid Go keywords...\n");
  ASSERT_NE(building, std::string::npos) << out;
  ASSERT_NE(error, std::string::npos) << out;
  ASSERT_NE(keywords, std::string::npos) << out;
  EXPECT_LT(building, error);
  EXPECT_LT(error, keywords);
}

TEST_F(E2E, PackageNames) {
  fixture("main.c");
  EXPECT_EQ(zolv({"transpile", "-p", "mypkg", "a.c"}).exit_code, 0);
  EXPECT_NE(read("a.go").find("\npackage mypkg\n"), std::string::npos);

  EXPECT_EQ(zolv({"transpile", "-p", "main; var x int", "a.c"}).exit_code, 0);
  EXPECT_NE(read("a.go").find("\nvar x int\n"), std::string::npos) << read("a.go");

  fs::remove(workFile("a.go"));
  base::ProcessResult r = zolv({"transpile", "-p", "func", "a.c"});
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_EQ(r.stdout_text,
            "Error: error in function Start: cannot transpile AST : 1:9: expected 'IDENT', found 'func'\n");
  EXPECT_FALSE(exists("a.go"));

  r = zolv({"transpile", "-p", "func", "-o", "out.go", "a.c"});
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_EQ(r.stdout_text,
            "Error: error in function Start: cannot transpile AST : out.go:1:9: expected 'IDENT', found 'func'\n");
  EXPECT_FALSE(exists("out.go"));
}

TEST_F(E2E, OutputPaths) {
  fixture("main.c", "sub.dir/prog.c");
  EXPECT_EQ(zolv({"transpile", "sub.dir/prog.c"}).exit_code, 0);
  EXPECT_TRUE(exists("prog.go"));
  EXPECT_FALSE(exists("sub.dir/prog.go"));

  fs::create_directory(workFile("gen"));
  EXPECT_EQ(zolv({"transpile", "-o", "gen/x.go", "sub.dir/prog.c"}).exit_code, 0);
  EXPECT_TRUE(exists("gen/x.go"));
}

TEST_F(E2E, WithoutGofmtTheFileStaysUnformatted) {
  fixture("main.c");
  base::ProcessResult r = zolv({"transpile", "a.c"}, base::StderrMode::Capture, Tools::NoGofmt);
  EXPECT_EQ(r.exit_code, 0);
  const std::string text = read("a.go");
  EXPECT_EQ(stable(text), golden("main-unformatted.go.golden", stable(text)));
}

TEST_F(E2E, CompileErrorShowsClangsDiagnostics) {
  fixture("undeclared.c");
  base::ProcessResult r = zolv({"transpile", "a.c"});
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_TRUE(r.stdout_text.starts_with("Error: error in function Start: clang failed: exit status 1:\n\n"))
      << r.stdout_text;
  EXPECT_NE(r.stdout_text.find(workPath + "/a.c:1:25: error: use of undeclared identifier 'x'"), std::string::npos)
      << r.stdout_text;
  EXPECT_NE(r.stdout_text.find("1 error generated."), std::string::npos);
  EXPECT_FALSE(exists("a.out"));
  EXPECT_FALSE(exists("a.go"));
}

TEST_F(E2E, ClangRunsThroughTheStub) {
  fixture("main.c");
  base::ProcessResult r = zolv({"transpile", "-clang-flag", "-DX=1 -DY=2", "a.c"}, base::StderrMode::Capture,
                               Tools::Stub, {"STUB_DUMP=exit"});
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_EQ(r.stdout_text, "Error: error in function Start: clang failed: exit status 3:\n\n\n");
  const std::string a = workPath + "/a.c";
  const std::vector<std::vector<std::string>> want = {
      {"clang", "-O0", "-E", "-C", "-DX=1", "-DY=2", "-D_GNU_SOURCE", "<tmp>/zolv-unionXXXXXX/unionFileName.c"},
      {"clang", "-O0", "-MM", "-c", a, "-DX=1", "-DY=2"},
      {"clang", "-O0", "-M", "-c", a, "-DX=1", "-DY=2"},
      {"clang", "-O0", "-MM", "-H", "-c", a, "-DX=1", "-DY=2"},
      {"clang", "-O0", "-Xclang", "-ast-dump", "-fsyntax-only", "-fno-color-diagnostics", "<tmp>/zolvXXXXXX/pp.c"},
      {"clang", "-O0", "-fsyntax-only", "<tmp>/zolvXXXXXX/pp.c"},
  };
  EXPECT_EQ(stubRuns(), want);
  EXPECT_FALSE(exists("a.out"));

  r = zolv({"transpile", "a.c"}, base::StderrMode::Capture, Tools::Stub, {"STUB_DUMP=kill"});
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_EQ(r.stdout_text, "Error: error in function Start: clang failed: signal: killed:\n\n\n");
  EXPECT_FALSE(exists("a.out"));

  fs::remove(stubLog);
  r = zolv({"transpile", "-cpp", "a.c"}, base::StderrMode::Capture, Tools::Stub, {"STUB_DUMP=exit"});
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_TRUE(r.stdout_text.starts_with("Error: error in function Start: clang++ failed: exit status 3:\n\n"))
      << r.stdout_text;
  const std::vector<std::vector<std::string>> runs = stubRuns();
  ASSERT_EQ(runs.size(), 6u);
  for (const std::vector<std::string>& run : runs) {
    ASSERT_GE(run.size(), 2u);
    EXPECT_EQ(run[0], "clang++");
    EXPECT_EQ(run[1], "-std=c++98");
  }
  EXPECT_FALSE(exists("a.out"));
}

TEST_F(E2E, MissingInputs) {
  fixture("main.c");
  base::ProcessResult r = zolv({"transpile", "a.c", "missing.c"}, base::StderrMode::Capture, Tools::Stub);
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_EQ(r.stdout_text, "Error: error in function Start: input file `missing.c` is not found\n");
  r = zolv({"transpile", "a.c", "-o", "x"}, base::StderrMode::Capture, Tools::Stub);
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_EQ(r.stdout_text, "Error: error in function Start: input file `-o` is not found\n");
  EXPECT_FALSE(fs::exists(stubLog));  // clang never ran
}

TEST_F(E2E, ClangNotOnPath) {
  fixture("main.c");
  base::ProcessResult r = zolv({"transpile", "a.c"}, base::StderrMode::Capture, Tools::NoClang);
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_EQ(r.stdout_text,
            "Error: error in function Start: preprocess error : preprocess for file: [a.c]\n"
            "failed: exec: \"clang\": executable file not found in $PATH\nStdErr = \n");
}

TEST_F(E2E, AstPrintsTheDump) {
  fixture("main.c");
  base::ProcessResult r = zolv({"ast", "a.c"});
  EXPECT_EQ(r.exit_code, 0) << r.stdout_text;
  const std::string& dump = r.stdout_text;
  EXPECT_TRUE(dump.starts_with("TranslationUnitDecl 0x")) << dump.substr(0, 200);
  EXPECT_NE(dump.find("FunctionDecl 0x"), std::string::npos);
  EXPECT_NE(dump.find("<" + workPath + "/a.c:1:1, col:28> col:5 main 'int (void)'"), std::string::npos) << dump;
  EXPECT_TRUE(dump.ends_with("\n\n\n"));  // the last dump line, then two empty lines
  EXPECT_FALSE(dump.ends_with("\n\n\n\n"));
  EXPECT_EQ(r.stderr_text, "");

  ASSERT_FALSE(base::WriteFile(workFile("dump.txt"), dump, 0644));
  base::ProcessResult checked = base::Run({ZOLV_ASTCHECK, "-tree", workFile("dump.txt")});
  EXPECT_EQ(checked.exit_code, 0) << checked.stdout_text << checked.stderr_text;

  fixture("define.c", "d.c");
  r = zolv({"ast", "-clang-flag", "-DX=42", "d.c"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.stdout_text.find("IntegerLiteral 0x"), std::string::npos);
  EXPECT_NE(r.stdout_text.find("'int' 42\n"), std::string::npos) << r.stdout_text;

  fixture("class.cpp", "c.cpp");
  r = zolv({"ast", "-cpp", "c.cpp"});
  EXPECT_EQ(r.exit_code, 0) << r.stdout_text;
  EXPECT_NE(r.stdout_text.find("CXXRecordDecl 0x"), std::string::npos);
}

// C++ input: a struct and a class with an access specifier become Go
// structs with their fields, without an AST error or a warning (clang's
// definition data and implicit declarations are not read as code), and the
// program ends like clang++'s build.
TEST_F(E2E, TranspileCppRecords) {
  fixture("records.cpp", "a.cpp");
  base::ProcessResult r = zolv({"transpile", "-cpp", "a.cpp"});
  EXPECT_EQ(r.exit_code, 0) << r.err.Text() << r.stdout_text;
  EXPECT_EQ(r.stdout_text, "");
  EXPECT_EQ(r.stderr_text, "");
  const std::string text = read("a.go");
  EXPECT_EQ(stable(text), golden("records_cpp.go.golden", stable(text)));
  EXPECT_EQ(text.find("AST Error"), std::string::npos) << text;
  EXPECT_EQ(text.find("Warning"), std::string::npos) << text;
  const std::vector<std::string> lines = splitLines(text);
  EXPECT_TRUE(holds(lines, "type P struct {")) << text;
  EXPECT_TRUE(holds(lines, "type C struct {")) << text;

  base::ProcessResult listed = base::Run({ZOLV_GOFMT, "-l", workFile("a.go")});
  EXPECT_FALSE(listed.err) << listed.stderr_text;
  EXPECT_EQ(listed.stdout_text, "");
  // The fields by name and Go type, through a second file of the package.
  ASSERT_FALSE(base::WriteFile(workFile("use.go"),
                               "package main\n\nfunc useRecords() int32 { return P{x: 1, y: 2}.y + C{v: 3}.v }\n", 0644));
  base::ProcessResult vet = go({"vet", "a.go", "use.go"});
  EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text;

  base::ProcessResult built = go({"build", "-o", "a.bin", "a.go"});
  ASSERT_FALSE(built.err) << built.stdout_text;
  base::ProcessResult ran = base::Run({workFile("a.bin")}, base::StderrMode::Merge);
  base::ProcessResult clang = base::Run({ZOLV_CLANGXX, "-w", "-o", workFile("a.out"), workFile("a.cpp")});
  ASSERT_FALSE(clang.err) << clang.stderr_text;
  base::ProcessResult cpp = base::Run({workFile("a.out")}, base::StderrMode::Merge);
  EXPECT_EQ(ran.exit_code, cpp.exit_code);
  EXPECT_EQ(ran.stdout_text, cpp.stdout_text);
}

TEST_F(E2E, SameInputGivesTheSameGoFile) {
  fixture("warnings.c");
  base::ProcessResult first;
  {
    OnOneCpu one;
    first = zolv({"transpile", "a.c"});
  }
  ASSERT_EQ(first.exit_code, 0) << first.stdout_text << first.stderr_text;
  const std::string text = read("a.go");
  // On every processor, with temporary folders elsewhere.
  base::TempDir otherTmp = makeDir("zolv-e2e-tmp");
  base::ProcessResult second = zolv({"transpile", "a.c"}, base::StderrMode::Capture, Tools::All, {}, otherTmp.Path());
  ASSERT_EQ(second.exit_code, 0) << second.stdout_text << second.stderr_text;
  EXPECT_EQ(read("a.go"), text);
  EXPECT_EQ(second.stderr_text, first.stderr_text);

  // Each node that a warning prints stands on the dump line its Addr names,
  // and so does the declaration whose line the reader refused.
  const std::vector<std::string> dump = splitLines(zolv({"ast", "a.c"}).stdout_text);
  int records = 0;
  for (size_t at = text.find("&ast."); at != std::string::npos; at = text.find("&ast.", at + 1)) {
    const size_t fields = text.find("{Addr:", at);
    ASSERT_NE(fields, std::string::npos) << text.substr(at, 200);
    const std::string kind = text.substr(at + 5, fields - at - 5);
    const size_t number = std::stoul(text.substr(fields + 6, 12));
    ASSERT_TRUE(number > 0 && number <= dump.size()) << text.substr(at, 200);
    EXPECT_TRUE(dump[number - 1].find(kind + " 0x") != std::string::npos) << kind << " " << dump[number - 1];
    ++records;
  }
  EXPECT_GE(records, 4) << text;
  const size_t refused = lineWith(dump, " été 'int (int)'");
  ASSERT_GT(refused, 0u);
  EXPECT_NE(text.find("cannot parse line: `FunctionDecl " + std::to_string(refused) + " <"), std::string::npos)
      << text;
}

TEST_F(E2E, SameSqliteTranslationOnOneProcessorAndOnAll) {
  const std::string sqlite = std::string(ZOLV_CORPUS_DIR) + "/sqlite3.c";
  if (!fs::exists(sqlite)) {
    GTEST_SKIP() << sqlite << " is missing: scripts/setup.sh (its corpus step, scripts/setup-corpus.sh) fetches it";
  }
  tools(Tools::All);  // made before the two runs share it
  base::TempDir otherTmp = makeDir("zolv-e2e-tmp");
  base::ProcessResult one, all;
  // Both at once, so the test takes about the time of one translation.
  std::thread pinned([&] {
    OnOneCpu cpu;
    one = zolv({"transpile", "-o", "one.go", sqlite});
  });
  all = zolv({"transpile", "-o", "all.go", sqlite}, base::StderrMode::Capture, Tools::All, {}, otherTmp.Path());
  pinned.join();
  ASSERT_EQ(one.exit_code, 0) << one.stdout_text;
  ASSERT_EQ(all.exit_code, 0) << all.stdout_text;
  EXPECT_TRUE(one.stderr_text == all.stderr_text) << "the AST errors differ";
  const std::vector<std::string> a = splitLines(read("one.go")), b = splitLines(read("all.go"));
  size_t same = 0;
  while (same < a.size() && same < b.size() && a[same] == b[same]) ++same;
  EXPECT_TRUE(same == a.size() && same == b.size())
      << "first difference on line " << same + 1 << ":\n" << (same < a.size() ? a[same] : "(end)") << "\n"
      << (same < b.size() ? b[same] : "(end)");
  // Its warnings print no node any more; SameInputGivesTheSameGoFile
  // checks nodes printed in warnings.
  EXPECT_TRUE(holds(a, "// Warning")) << "no warning";
}

TEST_F(E2E, DebugCopyCompilesAndTraces) {
  fixture("debug.c");
  base::ProcessResult r = zolv({"debug", "a.c"});
  EXPECT_EQ(r.exit_code, 0) << r.stdout_text << r.stderr_text;
  EXPECT_EQ(r.stdout_text, "");
  EXPECT_EQ(r.stderr_text, "");
  EXPECT_EQ(read("a.c"), base::ReadFile(kTestdata + "/debug.c").value);

  base::ProcessResult built =
      base::Run({ZOLV_CLANG, "-Wall", "-Werror", "-o", workFile("prog"), workFile("debug.a.c")}, base::StderrMode::Merge);
  ASSERT_EQ(built.exit_code, 0) << built.stdout_text;
  // The trace goes to the working folder of the instrumented program.
  fs::create_directory(workFile("run"));
  base::ProcessResult ran = base::Run({"/usr/bin/env", "-C", workFile("run"), workFile("prog")});
  EXPECT_EQ(ran.exit_code, 0) << ran.stderr_text;
  // Block entries, the parameters at each function's "{", the variables
  // used so far at an inner block and after a call statement; the char is
  // printed as its number and the NULL string as <null>. After the call on
  // line 7 nothing is printed: NULL is a macro, so the preprocessed line is
  // not the file's line there.
  EXPECT_EQ(read("run/debug.txt"),
            "Line: 15. name: func main\n"
            "Line: 15. name: CompoundStmt\n"
            "Line: 5. name: func sum\n"
            "Line: 5\n\tdescription: 0\n\tname: a\n\tval : \"2\"\n"
            "Line: 5\n\tdescription: 1\n\tname: b\n\tval : \"3\"\n"
            "Line: 5. name: CompoundStmt\n"
            "Line: 3. name: func say\n"
            "Line: 3\n\tdescription: 0\n\tname: text\n\tval : \"<null>\"\n"
            "Line: 3\n\tdescription: 1\n\tname: mark\n\tval : \"65\"\n"
            "Line: 3. name: CompoundStmt\n"
            "Line: 8. name: CompoundStmt\n"
            "Line: 8\n\tdescription: VarDecl\n\tname: total\n\tval : \"5\"\n"
            "Line: 3. name: func say\n"
            "Line: 3\n\tdescription: 0\n\tname: text\n\tval : \"twice\"\n"
            "Line: 3\n\tdescription: 1\n\tname: mark\n\tval : \"66\"\n"
            "Line: 3. name: CompoundStmt\n"
            "Line: 10\n\tdescription: VarDecl\n\tname: twice\n\tval : \"10\"\n"
            "Line: 10\n\tdescription: VarDecl\n\tname: total\n\tval : \"5\"\n");

  // An empty prefix would overwrite the source: refused, nothing written.
  r = zolv({"debug", "-p", "", "a.c"});
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_EQ(r.stdout_text, "Error: error in function Start: the debug copy `" + workPath + "/a.c` of `" + workPath +
                               "/a.c` would replace the source file `" + workPath +
                               "/a.c`; choose another prefix with -p\n");
  EXPECT_EQ(read("a.c"), base::ReadFile(kTestdata + "/debug.c").value);
}

TEST_F(E2E, UnusedReport) {
  ASSERT_FALSE(base::WriteFile(workFile("a.go"),
                               "package main\n\nfunc main() { used() }\nfunc used() {}\nfunc idle() { helper() }\n"));
  ASSERT_FALSE(base::WriteFile(workFile("b.go"), "package main\nfunc {\n"));
  ASSERT_FALSE(base::WriteFile(workFile("c.go"), "package main\nfunc lost() {}\n"));
  // Standard output and standard error in one pipe: a.go's list, then
  // b.go's parse error, and nothing for c.go; no clang is needed.
  base::ProcessResult r = zolv({"unused", "a.go", "b.go", "c.go"}, base::StderrMode::Merge, Tools::NoClang);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.stdout_text, "helper\nidle\nb.go:2:6: expected 'IDENT', found '{'");
  std::vector<std::string> entries = folderEntries(work.Path());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"a.go", "b.go", "c.go"}));  // only a report
}

TEST_F(E2E, CpuProfile) {
  fixture("main.c");
  base::ProcessResult r = zolv({"transpile", "-cpuprofile", "p.out", "a.c"});
  EXPECT_EQ(r.exit_code, 0) << r.stdout_text;
  EXPECT_EQ(r.stderr_text.find("PROFILE:"), std::string::npos) << r.stderr_text;
  EXPECT_EQ(r.stderr_text, "");
  EXPECT_TRUE(exists("a.go"));
  EXPECT_EQ(modeOf(workFile("p.out")), 0644u);

  const std::string profile = read("p.out");
  ASSERT_GE(profile.size(), 5 * sizeof(uint64_t));
  uint64_t words[5];
  std::memcpy(words, profile.data(), sizeof words);
  const uint64_t header[5] = {0, 3, 0, 10000, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(words[i], header[i]) << "word " << i;

  base::ProcessResult pprof =
      base::Run({"/usr/bin/env", "-u", "CPUPROFILE", "-u", "CPUPROFILE_FREQUENCY", ZOLV_PPROF, "--text", kZolv,
                 workFile("p.out")});
  EXPECT_EQ(pprof.exit_code, 0) << pprof.stderr_text;
}

TEST_F(E2E, CpuProfileFileThatCannotBeCreated) {
  fixture("main.c");
  base::ProcessResult r =
      zolv({"transpile", "-cpuprofile", "nodir/p.out", "a.c"}, base::StderrMode::Capture, Tools::Stub);
  EXPECT_EQ(r.exit_code, 8);
  EXPECT_EQ(r.stdout_text, "");
  EXPECT_EQ(r.stderr_text, "creating cpu profile: open nodir/p.out: no such file or directory\n");
  EXPECT_FALSE(fs::exists(stubLog));
  EXPECT_FALSE(exists("a.go"));
}

}  // namespace
}  // namespace zolv
