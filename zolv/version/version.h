// The text of `zolv version`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zolv::version {

// The version text of this build, from the build settings kGitSHA and
// kBuildTime (settings.h).
std::string Version();

// The version text for a revision hash and a build time in Unix seconds:
// "development\n" when the hash is empty (the time is then not shown),
// otherwise
//   "Build time: Nov 14 22:13:20 2023 UTC\nGit hash:   <sha>\n"
// with the time in UTC: English month abbreviation, day of the month
// right-aligned in two characters, hh:mm:ss, four-digit year. Written by hand
// so that no locale changes it. Times before year 1 or after year 9999 are
// not supported.
std::string Version(std::string_view sha, int64_t unixSeconds);

// The time part of the text alone: "Jan  1 00:00:00 1970 UTC" for 0.
std::string FormatUTC(int64_t unixSeconds);

}  // namespace zolv::version
