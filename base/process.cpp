#include "base/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/oserror.h"
#include "base/path.h"
#include "base/unique_fd.h"

extern char** environ;

namespace base {
namespace {

std::string Quoted(std::string_view name) {
  std::string text = "\"";
  text += name;
  text += '"';
  return text;
}

// Success when the path names a file that is not a folder and has an execute
// bit; else the stat error ("stat x: no such file or directory") or
// "permission denied", as Go's lookup reports them.
Error CheckExecutable(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return PathError("stat", path, errno);
  if (S_ISDIR(info.st_mode) || (info.st_mode & 0111) == 0) return Error(ErrnoText(EACCES));
  return Error();
}

// A pipe whose both ends are close-on-exec, so that a child started by
// another thread in the meantime does not inherit them (the reader would
// then wait for that unrelated child), and whose ends are above the standard
// descriptors, so that the child's dup2 onto 0, 1 or 2 always happens.
Error MakePipe(UniqueFd& read_end, UniqueFd& write_end) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return Error("pipe2: " + ErrnoText(errno));
  read_end = UniqueFd(fds[0]);
  write_end = UniqueFd(fds[1]);
  for (UniqueFd* end : {&read_end, &write_end}) {
    if (end->Get() > STDERR_FILENO) continue;
    const int moved = fcntl(end->Get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (moved < 0) return Error("fcntl: " + ErrnoText(errno));
    *end = UniqueFd(moved);
  }
  return Error();
}

// posix_spawn's attribute and file-action objects, destroyed on every path.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  bool actions_ready = false;
  bool attributes_ready = false;
  ~SpawnSetup() {
    if (actions_ready) posix_spawn_file_actions_destroy(&actions);
    if (attributes_ready) posix_spawnattr_destroy(&attributes);
  }
};

// Reads both pipes until both are at their end; a child that fills one pipe
// while the other is being waited on would otherwise block forever.
Error ReadAll(UniqueFd& out, std::string& out_text, UniqueFd& err, std::string& err_text) {
  char buffer[65536];
  while (out.Valid() || err.Valid()) {
    pollfd fds[2];
    UniqueFd* owners[2];
    std::string* texts[2];
    nfds_t count = 0;
    if (out.Valid()) {
      fds[count] = {out.Get(), POLLIN, 0};
      owners[count] = &out;
      texts[count++] = &out_text;
    }
    if (err.Valid()) {
      fds[count] = {err.Get(), POLLIN, 0};
      owners[count] = &err;
      texts[count++] = &err_text;
    }
    if (poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      return Error("poll: " + ErrnoText(errno));
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0) {
        owners[i]->Reset();
      } else if (errno != EINTR && errno != EAGAIN) {
        return Error("read: " + ErrnoText(errno));
      }
    }
  }
  return Error();
}

}  // namespace

Result<std::string> LookPath(std::string_view name) {
  const std::string file(name);
  if (file.find('/') != std::string::npos) {
    if (Error err = CheckExecutable(file)) return {"", Wrap("exec: " + Quoted(name) + ": ", err)};
    return {file, Error()};
  }
  const char* path_list = std::getenv("PATH");
  for (std::string dir : SplitList(path_list != nullptr ? path_list : "")) {
    if (dir.empty()) dir = ".";
    const std::string candidate = Join({dir, file});
    if (CheckExecutable(candidate)) continue;
    if (!IsAbs(candidate)) {
      return {candidate,
              Error("exec: " + Quoted(name) + ": cannot run executable found relative to current directory")};
    }
    return {candidate, Error()};
  }
  return {"", Error("exec: " + Quoted(name) + ": executable file not found in $PATH")};
}

ProcessResult Run(const std::vector<std::string>& argv, StderrMode mode) {
  ProcessResult result;
  if (argv.empty()) {
    result.err = Error("exec: no command");
    return result;
  }
  std::string path = argv[0];
  if (path.find('/') == std::string::npos) {
    auto [found, err] = LookPath(path);
    if (err) {
      result.err = err;
      return result;
    }
    path = std::move(found);
  }

  UniqueFd out_read, out_write, err_read, err_write;
  if (Error err = MakePipe(out_read, out_write)) {
    result.err = err;
    return result;
  }
  if (mode == StderrMode::Capture) {
    if (Error err = MakePipe(err_read, err_write)) {
      result.err = err;
      return result;
    }
  }

  SpawnSetup setup;
  int failure = posix_spawn_file_actions_init(&setup.actions);
  setup.actions_ready = failure == 0;
  if (failure == 0) failure = posix_spawnattr_init(&setup.attributes);
  setup.attributes_ready = setup.actions_ready && failure == 0;
  if (failure == 0) {
    failure = posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (failure == 0) failure = posix_spawn_file_actions_adddup2(&setup.actions, out_write.Get(), STDOUT_FILENO);
  if (failure == 0) {
    switch (mode) {
      case StderrMode::Capture:
        failure = posix_spawn_file_actions_adddup2(&setup.actions, err_write.Get(), STDERR_FILENO);
        break;
      case StderrMode::Merge:
        failure = posix_spawn_file_actions_adddup2(&setup.actions, out_write.Get(), STDERR_FILENO);
        break;
      case StderrMode::Discard:
        failure = posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        break;
    }
  }
  // The calling thread may block signals; the child starts with none blocked.
  if (failure == 0) {
    sigset_t none;
    sigemptyset(&none);
    failure = posix_spawnattr_setsigmask(&setup.attributes, &none);
  }
  if (failure == 0) failure = posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK);
  if (failure != 0) {
    result.err = Error("posix_spawn: " + ErrnoText(failure));
    return result;
  }

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_t pid = -1;
  // glibc reports a failed exec as posix_spawn's result, and reaps that child.
  failure = posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attributes, args.data(), environ);
  if (failure != 0) {
    result.err = Error("fork/exec " + path + ": " + ErrnoText(failure));
    return result;
  }
  // Only the child may hold the write ends, so that the pipes end with it.
  out_write.Reset();
  err_write.Reset();

  Error read_err = ReadAll(out_read, result.stdout_text, err_read, result.stderr_text);
  // Closing the read ends early lets a child that still writes get SIGPIPE
  // instead of blocking, so the wait below cannot hang after a read failure.
  out_read.Reset();
  err_read.Reset();

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      result.err = Error("wait: " + ErrnoText(errno));
      return result;
    }
  }
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
    if (result.exit_code != 0) result.err = Error("exit status " + std::to_string(result.exit_code));
  } else if (WIFSIGNALED(status)) {
    std::string text = "signal: " + SignalText(WTERMSIG(status));
    if (WCOREDUMP(status)) text += " (core dumped)";
    result.err = Error(std::move(text));
  }
  if (!result.err && read_err) result.err = read_err;
  return result;
}

}  // namespace base
