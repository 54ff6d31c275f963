#pragma once

// Test helper: a temporary Go module in which translated code builds
// offline. The module path is the configured module path, and the stand-in
// packages of tests/gosupport (noarch, termios, unix) lie where their
// configured import paths resolve: inside the module when the path lies
// under the module path, else as a module of its own that go.mod replaces
// with the local copy. The go command runs with its caches inside the
// module's folder and never reaches the network.

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/process.h"
#include "base/tempdir.h"

namespace tests::gosupport {

class GoModule {
 public:
  // Sets up the module; check Error() before use.
  GoModule();

  // The first failure of setting up or of a Write, or none.
  const base::Error& Error() const { return error_; }
  const std::string& Path() const { return dir_.Path(); }

  // Writes `text` to the module-relative file `relative`, creating its
  // folders; a failure is kept in Error().
  void Write(const std::string& relative, std::string_view text);

  // Runs `go ARGUMENTS` (the go program found at configure time) in the
  // module's folder; standard error is merged into the output.
  base::ProcessResult Go(const std::vector<std::string>& arguments) const;

 private:
  void place(const std::string& name, const std::string& importPath, std::string& goMod, std::string& replaces);

  base::TempDir dir_;
  base::Error error_;
};

}  // namespace tests::gosupport
