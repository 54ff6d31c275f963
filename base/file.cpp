/*
 * Reads and writes whole files through raw descriptors. An open, read or write interrupted by a
 * signal is repeated, and any other failure of these calls becomes an Error naming the operation
 * and the path.
 */
#include "base/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/oserror.h"
#include "base/unique_fd.h"

namespace base {
Result<std::string> ReadFile(const std::string& path) {
  int raw;
  do {
    raw = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (raw < 0 && errno == EINTR);
  if (raw < 0) return {"", PathError("open", path, errno)};
  UniqueFd fd(raw);

  std::string content;
  struct stat info {};
  // The size is only a hint for the allocation. The loop below reads until end of file, so the
  // content does not depend on fstat succeeding or on the size staying the same.
  if (fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    content.reserve(static_cast<size_t>(info.st_size));
  }
  char buffer[65536];
  while (true) {
    const ssize_t n = read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {"", PathError("read", path, errno)};
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  return {std::move(content), Error()};
}

Error WriteFile(const std::string& path, std::string_view bytes, unsigned mode) {
  int raw;
  do {
    raw = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (raw < 0 && errno == EINTR);
  if (raw < 0) return PathError("open", path, errno);
  UniqueFd fd(raw);

  // write may accept fewer bytes than offered, so the view shrinks by n until nothing is left.
  // Empty input skips the loop and leaves the file truncated.
  while (!bytes.empty()) {
    const ssize_t n = write(fd.Get(), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return PathError("write", path, errno);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  // Linux releases the descriptor even when close reports EINTR.
  if (fd.Reset() != 0 && errno != EINTR) return PathError("close", path, errno);
  return Error();
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

}  // namespace base
