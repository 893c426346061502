// Local date and time: the clock, the text form and wall-clock arithmetic.
#include "platform/date_time.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "platform/runtime.h"

namespace platform {
namespace {

// Converts local times between fields, text and a count of seconds. Now() takes the current
// runtime's pinned value before the system clock. Parse() checks shape, digits and ranges in that
// order, each step relying on the one before. Arithmetic goes through the count of seconds and
// back, so carries across days, months and years come from the calendar conversion.
constexpr std::int64_t kSecondsPerDay = 86400;

// Each runtime keeps its own pinned time.
struct PinnedClock {
  std::optional<DateTime> pinned;
};

// Returns a reference, so PinNow() writes the same slot that Now() reads.
std::optional<DateTime>& PinnedNow() { return Runtime::Current().Extension<PinnedClock>().pinned; }

std::chrono::year_month_day CalendarDate(const DateTime& value) {
  return std::chrono::year_month_day{std::chrono::year{value.year},
                                     std::chrono::month{static_cast<unsigned>(value.month)},
                                     std::chrono::day{static_cast<unsigned>(value.day)}};
}

// Seconds since 1970-01-01 00:00:00 of the same calendar, ignoring any zone.
std::int64_t WallClockSeconds(const DateTime& value) {
  // 1970-01-02 01:00:00 is day 1, giving 86400 + 3600 = 90000. The day count is widened first so
  // the product is computed in 64 bits.
  const std::chrono::sys_days days{CalendarDate(value)};
  return std::int64_t{days.time_since_epoch().count()} * kSecondsPerDay + value.hour * 3600 + value.minute * 60 +
         value.second;
}

DateTime FromWallClockSeconds(std::int64_t seconds) {
  const std::chrono::sys_seconds point{std::chrono::seconds{seconds}};
  // Floor, not truncation, keeps the time of day non-negative before 1970: -1 falls on day -1 with
  // 86399 seconds left, which is 1969-12-31 23:59:59.
  const auto days = std::chrono::floor<std::chrono::days>(point);
  const std::chrono::year_month_day date{days};
  const std::chrono::hh_mm_ss time{point - days};
  return DateTime{static_cast<int>(date.year()),
                  static_cast<int>(static_cast<unsigned>(date.month())),
                  static_cast<int>(static_cast<unsigned>(date.day())),
                  static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count())};
}

std::tm LocalCalendarTime(std::time_t time) {
  std::tm local{};
#if defined(_WIN32)
  // The Windows function takes its arguments in the opposite order to localtime_r; both fill the
  // caller's buffer.
  localtime_s(&local, &time);
#else
  localtime_r(&time, &local);
#endif
  return local;
}

// Reads `count` decimal digits at `offset`; nothing when any of them is not a digit.
std::optional<int> Digits(std::string_view text, std::size_t offset, std::size_t count) {
  int value = 0;
  // There is no bounds check here: the caller must ensure that offset + count lies within the
  // text, as Parse() does by comparing sizes first.
  for (std::size_t i = offset; i < offset + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

DateTime DateTime::Now() {
  if (PinnedNow()) return *PinnedNow();
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  const std::tm local = LocalCalendarTime(now);
  // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday,        local.tm_hour,
                  local.tm_min,         local.tm_sec > 59 ? 59 : local.tm_sec};  // a leap second reads as :59
}

void DateTime::PinNow(std::optional<DateTime> pinned) { PinnedNow() = pinned; }

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  constexpr std::string_view kPattern = "dddd-dd-dd dd:dd:dd";
  if (text.size() != kPattern.size()) return std::nullopt;
  for (std::size_t i = 0; i < kPattern.size(); ++i) {
    // Only separators are compared here; the 'd' positions are left to Digits().
    if (kPattern[i] != 'd' && text[i] != kPattern[i]) return std::nullopt;
  }
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2),
             hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  const DateTime value{*year, *month, *day, *hour, *minute, *second};
  // Well-formed text can still name no real date, such as 2023-02-29.
  if (!value.IsValid()) return std::nullopt;
  return value;
}

std::string DateTime::Format() const {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

bool DateTime::IsValid() const {
  // Plain ranges come first because chrono's month and day hold only small values: a month of 257
  // could otherwise wrap to 1 and pass.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  // Catches days past the month's end: 2024-02-29 passes, 2023-02-29 does not.
  if (!CalendarDate(*this).ok()) return false;
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
  // 2024-02-28 23:59:59 plus 2 gives 2024-02-29 00:00:01.
  return FromWallClockSeconds(WallClockSeconds(*this) + seconds);
}

std::int64_t DateTime::SecondsSince(const DateTime& earlier) const {
  return WallClockSeconds(*this) - WallClockSeconds(earlier);
}

}  // namespace platform
