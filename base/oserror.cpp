#include "base/oserror.h"

#include <cstring>

namespace base {
namespace {

// glibc's English descriptions begin with a capital ("No such file or
// directory"); Go prints the same words in lower case. Only ASCII is touched,
// so the locale plays no part.
std::string LowerFirst(const char* description) {
  std::string text = description;
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

}  // namespace

std::string ErrnoText(int errnum) {
  // strerrordesc_np, unlike strerror, neither follows the locale nor writes
  // into a shared buffer.
  if (const char* description = strerrordesc_np(errnum)) return LowerFirst(description);
  return "errno " + std::to_string(errnum);
}

std::string SignalText(int signum) {
  if (const char* description = sigdescr_np(signum)) return LowerFirst(description);
  return "signal " + std::to_string(signum);
}

Error PathError(std::string_view op, std::string_view path, int errnum) {
  std::string text(op);
  text += ' ';
  text += path;
  text += ": ";
  text += ErrnoText(errnum);
  return Error(std::move(text));
}

}  // namespace base
