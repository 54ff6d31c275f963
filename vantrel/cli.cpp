/*
 * Turns two command-line arguments into one converted image file. The arguments are checked before
 * any input is read, the whole image is then built in memory, and the output path is opened last.
 * A failed conversion therefore leaves a file already at that path untouched, even when it is the
 * input itself.
 */
#include "vantrel/cli.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/oserror.h"
#include "vantrel/libvantrel/convert.h"
#include "vantrel/libvantrel/options.h"

namespace vantrel {
namespace {

// Creates or truncates `path` (mode 0666 before the umask) and writes all of
// `bytes`, with the system's error text on any failure of open, write or close.
base::Error WriteOutput(const std::string& path, std::string_view bytes) {
  int fd;
  // A signal can interrupt the open before it succeeds, so EINTR means try again, not failure.
  do {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return base::PathError("open", path, errno);
  base::Error err;
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = base::PathError("write", path, errno);
      break;
    }
    bytes.remove_prefix(static_cast<size_t>(n));  // a short write goes on with the rest
  }
  // The descriptor is closed after a failed write too. A close can itself report lost data, but an
  // earlier write error is kept because it names the first cause.
  if (close(fd) != 0 && !err) err = base::PathError("close", path, errno);
  return err;
}

}  // namespace

std::string OutputPath(std::string_view input, std::string_view format) {
  const size_t slash = input.rfind('/');
  const size_t dot = input.rfind('.');
  std::string_view stem = input;
  // A dot before the last slash belongs to a folder: "a.b/sticker" has its dot at 1 and its slash
  // at 3, so the stem stays whole and gif gives "a.b/sticker.gif".
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    stem = input.substr(0, dot);
  }
  std::string path(stem);
  path += '.';
  path += format;
  return path;
}

int Run(std::span<const std::string> args, std::ostream& out) {
  return Run(args, out, libvantrel::ConversionSettings{});
}

int Run(std::span<const std::string> args, std::ostream& out, const libvantrel::ConversionSettings& settings) {
  if (args.size() != 2) {
    out << "Usage: vantrel path/to/tgs format (apng, gif, png, webp)\n";
    return 1;
  }
  const std::string& input = args[0];
  const std::string& format = args[1];
  if (!libvantrel::SupportsExtension(format)) {
    out << "Unsupported extension: " << format << "\n";
    return 2;
  }
  auto options = libvantrel::NewConverterOptions();
  options->SetExtension(format);

  auto [image, err] = libvantrel::ImportFromFile(input, *options, settings);
  if (err) {
    out << "Error in vantrel.ImportFromFile:" << err.Text() << "\n";
    return 3;
  }
  if (base::Error write_err = WriteOutput(OutputPath(input, format), image)) {
    out << "Error when writing file:" << write_err.Text() << "\n";
    return 4;
  }
  return 0;
}

}  // namespace vantrel
