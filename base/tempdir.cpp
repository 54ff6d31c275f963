#include "base/tempdir.h"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/oserror.h"

namespace base {

Result<TempDir> TempDir::Make(std::string_view prefix) {
  if (prefix.find('/') != std::string_view::npos) {
    return {TempDir(), Error("mkdirtemp " + std::string(prefix) + ": pattern contains path separator")};
  }
  const char* tmpdir = std::getenv("TMPDIR");
  std::string pattern = tmpdir != nullptr && tmpdir[0] != '\0' ? tmpdir : "/tmp";
  if (pattern.back() != '/') pattern += '/';
  pattern += prefix;
  pattern += "XXXXXX";
  // mkdtemp creates the folder with mode 0700 and replaces the X's in place.
  if (mkdtemp(pattern.data()) == nullptr) return {TempDir(), PathError("mkdir", pattern, errno)};
  return {TempDir(std::move(pattern)), Error()};
}

TempDir::TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

TempDir& TempDir::operator=(TempDir&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

TempDir::~TempDir() { Remove(); }

void TempDir::Remove() noexcept {
  if (path_.empty()) return;
  try {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  } catch (...) {
    // Only allocation can throw here; a leftover folder is the lesser harm.
  }
  path_.clear();
}

}  // namespace base
