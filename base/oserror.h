// Operating-system error texts in the form Go prints them: errno and signal
// descriptions in lower case, file errors as "open x.c: no such file or
// directory".
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"

namespace base {

// The description of `errnum` with its first letter in lower case: "no such
// file or directory", "permission denied". An unknown number gives
// "errno N". Thread-safe and independent of the locale.
std::string ErrnoText(int errnum);

// The description of signal `signum` in lower case: "killed", "terminated",
// "segmentation fault". An unknown number gives "signal N".
std::string SignalText(int signum);

// "<op> <path>: <ErrnoText(errnum)>", the path as given.
Error PathError(std::string_view op, std::string_view path, int errnum);

}  // namespace base
