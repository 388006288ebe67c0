// Board date texts read as China Standard Time, whatever the machine's zone.
#include "listing/post_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "design/main_window_design.h"
#include "text/codepage.h"

namespace jixia::test {
namespace {

// 2024-03-06 10:00:00 in UTC+8 (02:00 UTC).
constexpr std::int64_t kNow = 1709690400;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// Each test runs once per zone parameter. SetUp points TZ at the zone, and TearDown restores the
// previous value, or removes TZ when none was set. The expected seconds must therefore hold in
// every zone.
class PostTime : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    savedZone_ = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("TZ", GetParam(), 1);
    // tzset makes the C library reread TZ after each change.
    tzset();
  }
  void TearDown() override {
    if (savedZone_) {
      setenv("TZ", savedZone_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> savedZone_;
};

TEST_P(PostTime, ReadsEveryBoardFormatAsUtcPlusEight) {
  // kNow is 10:00 in UTC+8, so a date without a time reads as its midnight, kNow minus 10 hours. A
  // month and day with no year take the current year unless that lies far ahead, and then the year
  // before. A date in a span's title wins over the relative text, while a title that is not a date
  // leaves the text to be read.
  const struct {
    const char* cell;  // UTF-8
    std::int64_t expected;
  } kCases[] = {
      {"2024-03-06 10:00", kNow},
      {"2024-3-6 10:00:30", kNow + 30},
      {"2024-03-06", kNow - 10 * kHour},
      {"2024/3/6", kNow - 10 * kHour},
      {"  2024-3-1 08:05 ", 1709251500},
      {"2024-02-29", 1709136000},
      {"2024-01-01 00:00", 1704038400},  // still 2023 in UTC
      {"03-05", kNow - 10 * kHour - kDay},
      {"03-07", kNow + 14 * kHour},  // within a day ahead: this year
      {"12-31 23:00", 1704034800},   // far ahead: last year
      {"03-05 21:47", kNow - 10 * kHour - kDay + 21 * kHour + 47 * 60},
      {"今天 08:00", kNow - 2 * kHour},
      {"昨天 21:47", kNow - 10 * kHour - kDay + 21 * kHour + 47 * 60},
      {"前天 08:00", kNow - 2 * kHour - 2 * kDay},
      {"刚刚", kNow},
      {"半小时前", kNow - 1800},
      {"3 小时前", kNow - 3 * kHour},
      {"3&nbsp;小时前", kNow - 3 * kHour},
      {"5分钟前", kNow - 300},
      {"2 天前", kNow - 2 * kDay},
      {"10 秒前", kNow - 10},
      {"<span title=\"2024-3-1 08:05\">4&nbsp;天前</span>", 1709251500},
      {"<SPAN TITLE=\"2024-03-05\">昨天&nbsp;12:00</SPAN>", kNow - 10 * kHour - kDay},
      {"<span title=\"置顶\">2&nbsp;小时前</span>", kNow - 2 * kHour},
      {"<span>2024-3-2</span>", 1709308800},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(PostTimeSeconds(Utf8ToGbk(c.cell), kNow), c.expected);
  }
}

TEST_P(PostTime, UnreadableOrImpossibleTextsGiveNothing) {
  // Impossible dates or times, malformed numbers, a bare time, incomplete relative texts, trailing
  // characters and an empty span all give no value.
  const char* kCases[] = {
      "",           "置顶",           "2024-02-30",     "2023-02-29",
      "2024-13-01", "2024-3-6 24:00", "2024-3-6 10:60", "13-01",
      "3 小时",     "小时前",         "2024-3-6x",      "20240-3-6",
      "12:00",      "昨天 9",         "1 2 小时前",     "<span title=\"x\"></span>"};
  for (const char* cell : kCases) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(PostTimeSeconds(Utf8ToGbk(cell), kNow), std::nullopt);
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, PostTime,
                         ::testing::Values("UTC", "America/New_York", "Asia/Shanghai"),
                         [](const auto& info) {
                           // Test names may not contain '/', so a zone such as America/New_York is
                           // named America_New_York.
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '/') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace jixia::test
