/*
 * Reads the current local time and writes it as a GBK date label whose time part stops at the last
 * non-zero unit.
 */
#include "startup/date_label.h"

#include <ctime>
#include <string>

#include "text/codepage.h"

namespace jixia {

LocalTime NowLocal() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0; both are shifted to calendar values.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Text DateLabel(const LocalTime& t) {
  using std::to_string;
  std::string utf8 = to_string(t.year) + "年" + to_string(t.month) + "月" + to_string(t.day) + "日";
  // A non-zero second brings in the hour and minute even when they are zero: 8:00:05 gives
  // "8时0分5秒".
  if (t.second != 0) {
    utf8 += to_string(t.hour) + "时" + to_string(t.minute) + "分" + to_string(t.second) + "秒";
  } else if (t.minute != 0) {
    utf8 += to_string(t.hour) + "时" + to_string(t.minute) + "分";
  } else if (t.hour != 0) {
    utf8 += to_string(t.hour) + "时";
  }
  return Utf8ToGbk(utf8);
}

}  // namespace jixia
