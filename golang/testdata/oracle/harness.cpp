/*
 * Compiles Go programs and runs them as child processes, turning lists of cases into lists of
 * answers. Ask builds the oracle program through BuildGoProgram, joins the cases into one input
 * text, runs the binary once and splits its output into lines. Both the build and the run go
 * through Spawn, which keeps its files in a scratch folder shared by the whole process. Hex, Unhex
 * and Fields are the line format on the caller's side: callers encode byte strings before Ask and
 * decode the answers after it.
 */
#include "golang/testdata/oracle/harness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

extern char** environ;

namespace golang::oracle {

namespace {

// The temporary folder of this process, made on first use and removed at
// exit.
class ScratchFolder {
 public:
  ~ScratchFolder() {
    // An empty path means that no folder was made, so there is nothing to remove. The error code
    // overload keeps a failed removal from throwing out of a destructor.
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  // After a failure path_ stays empty, so the next call tries again.
  base::Result<std::string> Path() {
    if (!path_.empty()) return {path_, base::Error()};
    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is set but empty counts as unset.
    std::string pattern = (tmp && *tmp) ? tmp : "/tmp";
    pattern += "/go-oracle-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) {
      return {"", base::Error("mkdtemp " + pattern + ": " + std::strerror(errno))};
    }
    path_ = pattern;
    return {path_, base::Error()};
  }

 private:
  std::string path_;
};

// The function-local static is made on the first call and destroyed at normal process exit, which
// is what triggers the removal.
ScratchFolder& Scratch() {
  static ScratchFolder folder;
  return folder;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs argv with standard input, output and error redirected to files in
// `folder`, with `env_overrides` ("NAME=value") on top of this process's
// environment.
base::Result<std::string> Spawn(const std::vector<std::string>& argv, std::string_view input,
                                const std::vector<std::string>& env_overrides) {
  auto [folder, err] = Scratch().Path();
  if (err) return {"", err};
  static int serial = 0;
  // The serial number gives each run its own three files, for example run1.in, run1.out and
  // run1.err.
  const std::string stem = folder + "/run" + std::to_string(++serial);
  const std::string in_path = stem + ".in", out_path = stem + ".out", err_path = stem + ".err";
  {
    // The inner block closes the stream, and so flushes it, before the child opens the file. Using
    // files instead of pipes means that large input and output can't block parent and child on
    // each other.
    std::ofstream in(in_path, std::ios::binary);
    in.write(input.data(), static_cast<std::streamsize>(input.size()));
    if (!in) return {"", base::Error("cannot write " + in_path)};
  }

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry = *e;
    bool overridden = false;
    for (const auto& o : env_overrides) {
      // The name keeps its "=", so an override of GOPATH= replaces that variable but not one whose
      // name merely starts with GOPATH.
      const auto name = o.substr(0, o.find('=') + 1);
      if (entry.substr(0, name.size()) == name) overridden = true;
    }
    if (!overridden) env.emplace_back(entry);
  }
  env.insert(env.end(), env_overrides.begin(), env_overrides.end());
  std::vector<char*> envp, args;
  // envp and args point into the strings of env and argv_copy, so those vectors must not change or
  // go away before the spawn call. Both pointer arrays must end in a null pointer.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_copy = argv;
  for (auto& a : argv_copy) args.push_back(a.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // posix_spawnp looks up a bare name such as "go" in PATH. It returns the error number itself,
  // which is why the message below uses rc and not errno.
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::string text = argv[0] + ": " + std::strerror(rc);
    if (argv[0] == "go") text += " (scripts/setup.sh installs golang-go)";
    return {"", base::Error(text)};
  }
  int status = 0;
  // A signal can interrupt the wait; the call is then repeated so that the child is still reaped.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Output is read only after the child has ended, so the files are complete.
  std::string out = ReadWholeFile(out_path);
  const std::string errors = ReadWholeFile(err_path);
  std::filesystem::remove(in_path);
  std::filesystem::remove(out_path);
  std::filesystem::remove(err_path);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {std::move(out), base::Error()};
  std::string text = argv[0] + (WIFEXITED(status) ? ": exit status " + std::to_string(WEXITSTATUS(status))
                                                  : ": killed by signal " + std::to_string(WTERMSIG(status)));
  if (!errors.empty()) text += "\n" + errors;
  return {"", base::Error(text)};
}

}  // namespace

std::string SourcePath(std::string_view relative) {
  std::string path = GOLANG_SOURCE_ROOT;
  path += '/';
  path += relative;
  return path;
}

base::Result<std::string> BuildGoProgram(const std::string& main_go) {
  // The lock is held during the build, so a second thread asking for the same program waits and
  // then finds it in the map.
  static std::mutex mutex;
  static std::map<std::string, base::Result<std::string>> built;
  std::lock_guard lock(mutex);
  if (auto it = built.find(main_go); it != built.end()) return it->second;

  auto [folder, err] = Scratch().Path();
  if (err) return {"", err};
  // The map grows by one with each program tried, so the names bin0, bin1 and so on don't clash.
  const std::string binary = folder + "/bin" + std::to_string(built.size());
  // Everything the go command keeps stays in the folder, and it never goes
  // to the network: the programs use the standard library only.
  auto [ignored, build_err] = Spawn({"go", "build", "-o", binary, main_go}, "",
                                    {"GOCACHE=" + folder + "/gocache", "GOPATH=" + folder + "/gopath",
                                     "GOENV=off", "GOFLAGS=", "GOPROXY=off", "GO111MODULE=", "CGO_ENABLED=0"});
  base::Result<std::string> result{binary, base::Wrap("cannot build " + main_go + ": ", build_err)};
  if (result.err) result.value.clear();
  // Failures are stored too: later calls with the same path get the same error at once without
  // another build.
  return built[main_go] = result;
}

base::Result<std::string> RunProgram(const std::vector<std::string>& argv, std::string_view input) {
  return Spawn(argv, input, {});
}

// A case must not contain a newline, since each line counts as one case; byte strings go through
// Hex for that reason.
base::Result<std::vector<std::string>> Ask(const std::vector<std::string>& cases) {
  auto [binary, err] = BuildGoProgram(SourcePath("golang/testdata/oracle/main.go"));
  if (err) return {{}, err};
  std::string input;
  for (const auto& c : cases) {
    input += c;
    input += '\n';
  }
  auto [output, run_err] = RunProgram({binary}, input);
  if (run_err) return {{}, run_err};
  std::vector<std::string> answers;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    // Accepts a last line without a newline. Empty lines in between still count as answers, which
    // keeps answers and cases in step.
    if (end == std::string::npos) end = output.size();
    answers.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  // Answers are matched to cases by position alone, so a differing count makes the whole batch
  // unusable.
  if (answers.size() != cases.size()) {
    return {{}, base::Error("oracle gave " + std::to_string(answers.size()) + " answers to " +
                            std::to_string(cases.size()) + " cases")};
  }
  return {std::move(answers), base::Error()};
}

// The leading x keeps an empty string visible as a field of its own: "" becomes "x" and "a"
// becomes "x61".
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "x";
  for (const unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

base::Result<std::string> Unhex(std::string_view field) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  // One x plus two digits per byte always makes an odd length, so an even length means half a byte
  // is missing. With this check field[i + 1] below stays in range.
  if (field.empty() || field[0] != 'x' || field.size() % 2 != 1) {
    return {"", base::Error("malformed oracle field: " + std::string(field))};
  }
  std::string out;
  for (size_t i = 1; i < field.size(); i += 2) {
    const int hi = nibble(field[i]), lo = nibble(field[i + 1]);
    if (hi < 0 || lo < 0) return {"", base::Error("malformed oracle field: " + std::string(field))};
    out += static_cast<char>(hi * 16 + lo);
  }
  return {std::move(out), base::Error()};
}

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    // Trailing blanks leave i and j equal at the end of the line, and no empty field is added.
    if (j > i) fields.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return fields;
}

}  // namespace golang::oracle
