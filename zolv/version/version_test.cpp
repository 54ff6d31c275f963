/*
 * Checks the version text and its time format against fixed Unix times, from year 1 to the end of
 * year 9999. The last test compares the version without arguments with the one given the build
 * settings.
 */
#include "zolv/version/version.h"

#include <gtest/gtest.h>

#include "zolv/version/settings.h"

namespace zolv::version {
namespace {

// Negative, so it also takes the formatter through days before 1970, and its year must be padded
// to 0001.
constexpr int64_t kZeroTime = -62135596800;  // 0001-01-01 00:00:00 UTC

TEST(Version, Texts) {
  struct Case {
    std::string_view sha;
    int64_t seconds;
    std::string want;
  };
  const Case cases[] = {
      {"", 1700000000, "development\n"},
      {"", kZeroTime, "development\n"},
      {"abc123", kZeroTime, "Build time: Jan  1 00:00:00 0001 UTC\nGit hash:   abc123\n"},
      {"abc123", 0, "Build time: Jan  1 00:00:00 1970 UTC\nGit hash:   abc123\n"},
      {"abc123", 1700000000, "Build time: Nov 14 22:13:20 2023 UTC\nGit hash:   abc123\n"},
      {"abc123", 1709600000, "Build time: Mar  5 00:53:20 2024 UTC\nGit hash:   abc123\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Version(c.sha, c.seconds), c.want) << c.sha << " " << c.seconds;
  }
}

TEST(Version, TimesAroundLeapDaysAndEnds) {
  // Covers both century rules: 1600 and 2000 have a February 29, 2100 does not. Year 1 is a common
  // year, so 31 + 28 = 59 days after its start comes March 1.
  const std::pair<int64_t, std::string_view> cases[] = {
      {-1, "Dec 31 23:59:59 1969 UTC"},
      {951782400, "Feb 29 00:00:00 2000 UTC"},
      {4107542400, "Mar  1 00:00:00 2100 UTC"},  // 2100 is no leap year
      {-11670998400, "Feb 29 00:00:00 1600 UTC"},
      {253402300799, "Dec 31 23:59:59 9999 UTC"},
      {kZeroTime + 86400 * 59, "Mar  1 00:00:00 0001 UTC"},
  };
  for (const auto& [seconds, want] : cases) EXPECT_EQ(FormatUTC(seconds), want) << seconds;
}

TEST(Version, BuildSettings) {
  // The default build carries no hash, so the text is the development one.
  EXPECT_EQ(Version(), Version(kGitSHA, kBuildTime));
  // The fixed text is expected only when the settings carry no hash, so the test also holds for a
  // build that has one.
  if (kGitSHA.empty()) {
    EXPECT_EQ(Version(), "development\n");
  }
}

}  // namespace
}  // namespace zolv::version
