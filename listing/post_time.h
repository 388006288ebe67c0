// The instant a board's date or time text stands for. The boards write their
// dates in China Standard Time (UTC+8) without saying so; these functions read
// them that way whatever the machine's zone is.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace jixia {

// Seconds since 1970-01-01 00:00 UTC of the date or time in `cellGbk` (a list
// cell, GBK), read as UTC+8. `nowSeconds` (seconds since 1970, UTC) anchors
// the texts that are relative or lack a year:
//   "2024-05-06 12:34[:56]", "2024-5-6", "2024/5/6"   absolute (time 00:00 when missing)
//   "05-06 [12:34]"        the nearest such day not more than a day after now
//   "今天 12:34", "昨天 21:47", "前天 08:00"   days back from today (UTC+8)
//   "刚刚", "半小时前", "3 小时前", "5分钟前", "2 天前", "10 秒前"
// A cell holding markup such as <span title="2024-3-1 08:05">3&nbsp;小时前</span>
// is read from its title when that is a date, else from its text with tags
// dropped and &nbsp; read as a blank. Leading and trailing blanks are ignored.
// Returns nullopt for any other text and for impossible dates (2024-2-30, 25:00).
std::optional<std::int64_t> PostTimeSeconds(std::string_view cellGbk, std::int64_t nowSeconds);

}  // namespace jixia
