/*
 * Builds the version text from a revision hash and a build time. FormatUTC splits the Unix seconds
 * into a day number and a second of the day, civilFromDays turns the day number into a date, and
 * Version puts the lines together. The calendar arithmetic uses neither the C time functions nor
 * the time zone.
 */
#include "zolv/version/version.h"

#include <array>
#include <cstdio>

#include "zolv/version/settings.h"

namespace zolv::version {

namespace {

struct CivilDate {
  int64_t year;
  int month;  // 1..12
  int day;    // 1..31
};

// The proleptic Gregorian date of a day counted from 1970-01-01, by the
// era arithmetic of 400-year cycles (146097 days each).
CivilDate civilFromDays(int64_t days) {
  // Years are counted from March, which puts the leap day last. Day 0 becomes 719468: era 4, day
  // 135080 of the era, year 369, day 306 of that year, shifted month 10. That is January 1, and
  // since January and February belong to the next calendar year, 1600 + 369 + 1 = 1970.
  days += 719468;  // from 0000-03-01
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 = March
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

// Rounds down where "/" rounds toward zero. Second -1 thus falls on day -1 with second of day
// 86399, which is 23:59:59.
int64_t floorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::string FormatUTC(int64_t unixSeconds) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const int64_t days = floorDiv(unixSeconds, 86400);
  const int64_t secondOfDay = unixSeconds - days * 86400;
  const CivilDate date = civilFromDays(days);
  char text[64];
  std::snprintf(text, sizeof text, "%s %2d %02d:%02d:%02d %04lld UTC", kMonths[date.month - 1], date.day,
                static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                static_cast<int>(secondOfDay % 60), static_cast<long long>(date.year));
  return text;
}

std::string Version(std::string_view sha, int64_t unixSeconds) {
  if (sha.empty()) return "development\n";
  std::string text = "Build time: " + FormatUTC(unixSeconds) + "\n";
  text += "Git hash:   ";
  text += sha;
  text += "\n";
  return text;
}

std::string Version() { return Version(kGitSHA, kBuildTime); }

}  // namespace zolv::version
