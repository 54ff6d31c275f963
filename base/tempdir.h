// Temporary folders that remove themselves, like Go's os.MkdirTemp("", prefix)
// followed by a deferred os.RemoveAll.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"

namespace base {

class TempDir {
 public:
  // Creates prefix + six random characters, mode 0700, in $TMPDIR when it is
  // set and not empty, else in /tmp. A prefix holding "/" is refused:
  // "mkdirtemp a/b: pattern contains path separator".
  static Result<TempDir> Make(std::string_view prefix);

  // Owns nothing; needed by Result<TempDir>.
  TempDir() = default;
  TempDir(TempDir&& other) noexcept;
  TempDir& operator=(TempDir&& other) noexcept;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // Removes the folder with everything in it. Never throws; removal errors
  // are ignored, as a deferred RemoveAll ignores them.
  ~TempDir();

  // The folder's path ($TMPDIR as given, then the name); "" when this owns
  // nothing.
  const std::string& Path() const { return path_; }

 private:
  explicit TempDir(std::string path) : path_(std::move(path)) {}
  void Remove() noexcept;

  std::string path_;
};

}  // namespace base
