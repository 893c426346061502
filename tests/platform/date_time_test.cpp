// Tests of the local date and time: text form, order, clock and wall-clock arithmetic.
#include "platform/date_time.h"

#include <chrono>
#include <ctime>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Takes DateTime through its text form, its ordering and its arithmetic, and then checks the
// current time. Most cases are written as text, so Parse and Format serve as the way into and out
// of the other tests, and a fault in them shows up across the file. Values are calendar fields as
// read from a wall clock, and differences between them are counted in seconds. The last two tests
// read Now, once from the real clock and once from a pinned value shared by the whole process.
TEST(DateTimeTest, FormatsZeroPaddedFields) {
  const struct {
    DateTime value;
    std::string_view text;
  } cases[] = {
      {{2024, 3, 9, 17, 5, 42}, "2024-03-09 17:05:42"},
      {{}, "0001-01-01 00:00:00"},
      {{9999, 12, 31, 23, 59, 59}, "9999-12-31 23:59:59"},
      {{987, 10, 1, 0, 0, 7}, "0987-10-01 00:00:07"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(entry.value.Format(), entry.text);
    // Parsing the expected text must give back the same fields, so both directions are held to one
    // table.
    EXPECT_EQ(DateTime::Parse(entry.text), entry.value) << entry.text;
  }
}

TEST(DateTimeTest, ParsesValidCalendarDays) {
  // 2024 is a leap year as a multiple of 4, and 2000 as a multiple of 400; 1900, a multiple of 100
  // but not of 400, is among the refused texts below.
  constexpr std::string_view kValid[] = {"2024-02-29 12:00:00", "2000-02-29 00:00:00", "2023-02-28 23:59:59",
                                         "2024-04-30 08:30:00", "2024-12-31 23:59:59"};
  for (std::string_view text : kValid) {
    const std::optional<DateTime> value = DateTime::Parse(text);
    // Stops the test here on a refused text, since the next line dereferences the optional.
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_EQ(value->Format(), text);
  }
}

TEST(DateTimeTest, RejectsMalformedOrOutOfRangeText) {
  // The entries go from wrong length and stray characters, through wrong separators and signs, to
  // fields out of range. The sign cases have the right length, so they catch a number reader that
  // accepts a plus or minus. The last entry gives its length explicitly so that the view includes
  // the trailing zero byte.
  constexpr std::string_view kInvalid[] = {
      "",
      "2024-03-09",
      "2024-03-09 17:05",
      "2024-03-09 17:05:42 ",
      " 2024-03-09 17:05:42",
      "2024-03-09 17:05:42Z",
      "2024-3-09 17:05:42",
      "2024/03/09 17:05:42",
      "2024-03-09T17:05:42",
      "2024-03-09 17.05.42",
      "+024-03-09 17:05:42",
      "-024-03-09 17:05:42",
      "2024-03-09 17:05:4x",
      "2024-03-09 1 :05:42",
      "0000-01-01 00:00:00",
      "2024-00-10 00:00:00",
      "2024-13-01 00:00:00",
      "2024-01-00 00:00:00",
      "2024-01-32 00:00:00",
      "2024-04-31 00:00:00",
      "2024-02-30 00:00:00",
      "2023-02-29 00:00:00",
      "1900-02-29 00:00:00",
      "2024-03-09 24:00:00",
      "2024-03-09 23:60:00",
      "2024-03-09 23:59:60",
      std::string_view("2024-03-09 17:05:42\0", 20),
  };
  for (std::string_view text : kInvalid) {
    EXPECT_EQ(DateTime::Parse(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(DateTimeTest, OrdersChronologically) {
  const struct {
    // Each pair differs by a carry into a larger field, so that the later value has smaller
    // numbers in the lower fields; comparing the fields from the wrong end would fail.
    std::string_view earlier;
    std::string_view later;
  } cases[] = {
      {"2024-03-09 10:00:59", "2024-03-09 10:01:00"}, {"2024-03-09 09:59:59", "2024-03-09 10:00:00"},
      {"2024-03-09 23:59:59", "2024-03-10 00:00:00"}, {"2024-02-29 12:00:00", "2024-03-01 00:00:00"},
      {"2023-12-31 23:59:59", "2024-01-01 00:00:00"},
  };
  for (const auto& entry : cases) {
    const DateTime earlier = *DateTime::Parse(entry.earlier);
    const DateTime later = *DateTime::Parse(entry.later);
    EXPECT_LT(earlier, later) << entry.earlier;
    EXPECT_GT(later, earlier) << entry.earlier;
    EXPECT_NE(earlier, later) << entry.earlier;
    EXPECT_EQ(earlier, *DateTime::Parse(entry.earlier));
  }
}

TEST(DateTimeTest, CountsSecondsBetweenWallClockReadings) {
  // From 28 February to 1 March is two days in 2024 but one in 2023, and a full year is 366 or 365
  // days accordingly. Every calendar day counts as 86400 seconds, whatever the local time zone
  // does on it. The pair around 1970 crosses zero of the Unix count.
  const struct {
    std::string_view from;
    std::string_view to;
    std::int64_t seconds;
  } cases[] = {
      {"2024-03-09 10:00:00", "2024-03-09 10:00:00", 0},
      {"2024-03-09 10:00:00", "2024-03-09 12:00:00", 2 * 3600},
      {"2024-03-09 10:00:00", "2024-03-09 12:00:01", 2 * 3600 + 1},
      {"2024-03-09 23:59:30", "2024-03-10 00:00:15", 45},
      {"2024-02-28 00:00:00", "2024-03-01 00:00:00", 2 * 86400},
      {"2023-02-28 00:00:00", "2023-03-01 00:00:00", 86400},
      {"2023-12-31 23:00:00", "2024-01-01 01:00:00", 7200},
      {"2023-01-01 00:00:00", "2024-01-01 00:00:00", 365 * 86400},
      {"2024-01-01 00:00:00", "2025-01-01 00:00:00", 366 * 86400},
      {"2024-03-09 12:00:00", "2024-03-09 10:00:00", -2 * 3600},
      {"1969-12-31 23:59:59", "1970-01-01 00:00:00", 1},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(std::string(entry.from) + " to " + std::string(entry.to));
    const DateTime from = *DateTime::Parse(entry.from);
    const DateTime to = *DateTime::Parse(entry.to);
    EXPECT_EQ(to.SecondsSince(from), entry.seconds);
    // Swapping the operands flips the sign, and the two AddSeconds checks below walk the same
    // distance forwards and back.
    EXPECT_EQ(from.SecondsSince(to), -entry.seconds);
    EXPECT_EQ(from.AddSeconds(entry.seconds), to);
    EXPECT_EQ(to.AddSeconds(-entry.seconds), from);
  }
}

TEST(DateTimeTest, NowIsTheLocalWallClock) {
  // Read before Now, so that Now cannot be earlier than the expected value; the upper bound of 2
  // seconds allows for the time passing between the two reads.
  const std::time_t before = std::time(nullptr);
  const DateTime now = DateTime::Now();
  ASSERT_TRUE(now.IsValid()) << now.Format();
  std::tm local{};
  localtime_r(&before, &local);
  // std::tm counts years from 1900 and months from 0, hence the two corrections.
  const DateTime expected{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour,        local.tm_min,     local.tm_sec};
  EXPECT_GE(now.SecondsSince(expected), 0);
  EXPECT_LE(now.SecondsSince(expected), 2);
  EXPECT_EQ(DateTime::Parse(now.Format()), now);
}

TEST(DateTimeTest, PinnedNowStaysUntilReleased) {
  const DateTime pinned{2024, 3, 9, 10, 0, 0};
  DateTime::PinNow(pinned);
  EXPECT_EQ(DateTime::Now(), pinned);
  // Pinning again replaces the earlier value: 7201 seconds are two hours and one second, so
  // 10:00:00 becomes 12:00:01.
  DateTime::PinNow(pinned.AddSeconds(7201));
  EXPECT_EQ(DateTime::Now().Format(), "2024-03-09 12:00:01");
  // The pin is static state that outlives the test body, so it has to be released here or later
  // tests would read a frozen clock.
  DateTime::PinNow(std::nullopt);
  EXPECT_GT(DateTime::Now(), pinned);
}

}  // namespace
}  // namespace platform
