// Local date and time to the second, as text "yyyy-MM-dd HH:mm:ss".
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A local wall-clock date and time, without a time zone. Fields compare in declaration
// order, which is chronological order for valid values. The default value is
// 0001-01-01 00:00:00.
struct DateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  // The current local date and time, or the pinned value while one is pinned.
  static DateTime Now();
  // Makes Now() return `pinned` until it is called again with nothing; for tests and
  // repeatable runs that must not depend on the wall clock.
  static void PinNow(std::optional<DateTime> pinned);

  // Exactly "yyyy-MM-dd HH:mm:ss" with a valid date and time (years 1 to 9999, no leap
  // second); anything else, trailing characters or signs included, gives nothing.
  static std::optional<DateTime> Parse(std::string_view text);

  // "yyyy-MM-dd HH:mm:ss", zero-padded; 19 characters for every valid value.
  std::string Format() const;

  bool IsValid() const;

  // The value `seconds` later (earlier when negative), across days, months and years.
  DateTime AddSeconds(std::int64_t seconds) const;

  // Seconds from `earlier` to this value, negative when `earlier` is later. Every day counts
  // 86400 seconds: the difference of the two wall-clock readings, as daylight-saving
  // changes are not known to a value without a zone. Both values must be valid.
  std::int64_t SecondsSince(const DateTime& earlier) const;

  // NOLINTNEXTLINE(modernize-use-nullptr): the check misreads the defaulted comparison's 0
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

}  // namespace platform
