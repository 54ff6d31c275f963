// The process-wide cache of compiled patterns: every pattern text of the
// program is compiled at most once per run.
//
// Dump-line readers build their pattern texts at every call and rely on this
// cache, from several threads at once. A lookup of a known text takes a
// shared lock only.
#pragma once

#include <cstdint>
#include <string_view>

#include "zolv/util/regex.h"

namespace zolv::util {

// The compiled form of `pattern`, compiled on first use. The reference stays
// valid for the whole run and is the same for every caller of one text. An
// invalid pattern raises base::Panic with RE2's message; nothing is stored, so
// a later call with the same text panics again. Safe to call from any thread
// and during static initialisation.
const Regex& GetRegex(std::string_view pattern);

// How many patterns the cache has compiled so far (tests observe "compiled
// once" through it).
uint64_t RegexCompileCount();

}  // namespace zolv::util
