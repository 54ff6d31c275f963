#include "tests/gosupport/go_module.h"

#include <filesystem>

#include "base/file.h"
#include "zolv/version/settings.h"

namespace tests::gosupport {

namespace fs = std::filesystem;
namespace version = zolv::version;

GoModule::GoModule() {
  auto [dir, err] = base::TempDir::Make("zolv-go-module");
  error_ = err;
  if (err) return;
  dir_ = std::move(dir);
  const std::string module(version::kModulePath);
  std::string goMod = "module " + module + "\n\ngo 1.19\n";
  // Collected apart from goMod so that in the finished file the require lines come before the
  // replace lines.
  std::string replaces;
  place("noarch", module + "/noarch", goMod, replaces);
  place("termios", std::string(version::kTermiosPath), goMod, replaces);
  place("unix", std::string(version::kUnixPath), goMod, replaces);
  Write("go.mod", goMod + replaces);
}

void GoModule::Write(const std::string& relative, std::string_view text) {
  const fs::path file = fs::path(Path()) / relative;
  // ec only keeps create_directories from throwing; the failure that gets recorded is that of the
  // write.
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (base::Error err = base::WriteFile(file.string(), text); err && !error_) error_ = err;
}

base::ProcessResult GoModule::Go(const std::vector<std::string>& arguments) const {
  // env changes folder and sets the variables for this one command, so the test process keeps its
  // own. GOENV=off and GOWORK=off keep the user's go settings and a go.work in a parent folder
  // from changing the build.
  std::vector<std::string> argv = {"env",
                                   "-C",
                                   Path(),
                                   "GOCACHE=" + Path() + "/.cache/go-build",
                                   "GOPATH=" + Path() + "/.cache/gopath",
                                   "GOPROXY=off",
                                   "GOFLAGS=-mod=mod",
                                   "GO111MODULE=on",
                                   "GOWORK=off",
                                   "GOENV=off",
                                   ZOLV_GO};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return base::Run(argv, base::StderrMode::Merge);
}

void GoModule::place(const std::string& name, const std::string& importPath, std::string& goMod,
                     std::string& replaces) {
  const std::string module(version::kModulePath);
  std::string relative;
  // The slash matters: with module "a/b", "a/b/noarch" gives "noarch", while "a/bc" is a module of
  // its own.
  if (importPath.starts_with(module + "/")) {
    relative = importPath.substr(module.size() + 1);
  } else {
    relative = "_standin/" + name;
    Write(relative + "/go.mod", "module " + importPath + "\n\ngo 1.19\n");
    goMod += "\nrequire " + importPath + " v0.0.0\n";
    replaces += "\nreplace " + importPath + " => ./" + relative + "\n";
  }
  const fs::path source = fs::path(ZOLV_GOSUPPORT_DIR) / name;
  std::error_code ec;
  // A folder that cannot be opened sets ec and yields an empty loop, so ec is checked after it.
  for (const fs::directory_entry& entry : fs::directory_iterator(source, ec)) {
    if (entry.path().extension() != ".go") continue;
    auto [text, err] = base::ReadFile(entry.path().string());
    if (err && !error_) error_ = err;
    Write(relative + "/" + entry.path().filename().string(), text);
  }
  if (ec && !error_) error_ = base::Error("cannot list " + source.string() + ": " + ec.message());
}

}  // namespace tests::gosupport
