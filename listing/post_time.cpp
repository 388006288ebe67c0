/*
 * Turns a board's date or age text into seconds since 1970 UTC, reading wall-clock times as UTC+8.
 * PostTimeSeconds decodes the GBK cell and tries the first title attribute as a date. It then
 * falls back to the visible text, which ReadPlain tries as a date and then as a relative phrase.
 * Each parser walks a Reader and fails unless it consumes the whole text. Calendar arithmetic
 * works on day counts, so the machine's time zone plays no part.
 */
#include "listing/post_time.h"

#include <string>

#include "text/codepage.h"
#include "text/search.h"

namespace jixia {
namespace {

constexpr std::int64_t kDay = 24 * 3600;
// Subtracting this from a UTC+8 wall time gives UTC; adding it to a UTC instant gives the UTC+8
// wall clock.
constexpr std::int64_t kChinaOffset = 8 * 3600;

// Days from 1970-01-01 to year-month-day of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, so the leap day falls last: 2024-02-29 is reckoned as day 365 of
  // the March-based year 2023.
  y -= m <= 2;
  // Floor division keeps each 400-year era at exactly 146097 days for negative years too.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day count from 0000-03-01 to 1970-01-01. Tracing 1970-01-01 gives era 4 and doe
  // 135080, and 4*146097+135080-719468 = 0.
  return era * 146097 + doe - 719468;
}

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

// Inverse of DaysFromCivil: day 0 gives 1970-01-01, and day 19723 gives 2024-01-01.
CivilDate CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted in the March-based year, so one year is added back for them.
  return {yoe + era * 400 + (month <= 2), month, day};
}

bool IsLeap(std::int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(std::int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1..12; ChinaInstant checks the month before calling this.
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// A cursor over UTF-8 text.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }

  // Digits (at most `maxDigits`, at least one) as a number.
  std::optional<int> Number(size_t maxDigits) {
    size_t n = 0;
    int value = 0;
    while (pos_ + n < text_.size() && n < maxDigits && text_[pos_ + n] >= '0' &&
           text_[pos_ + n] <= '9') {
      value = value * 10 + (text_[pos_ + n] - '0');
      ++n;
    }
    // Fails with no digit, or when a further digit follows the maxDigits taken, so "20245" read
    // with 4 is rejected rather than split. On failure the cursor stays put.
    if (n == 0 || (pos_ + n < text_.size() && text_[pos_ + n] >= '0' && text_[pos_ + n] <= '9')) {
      return std::nullopt;
    }
    pos_ += n;
    return value;
  }

  bool Take(std::string_view literal) {
    // substr clips at the end of the text, so a remainder shorter than the literal fails.
    // Multi-byte UTF-8 words compare byte for byte.
    if (text_.substr(pos_, literal.size()) != literal) return false;
    pos_ += literal.size();
    return true;
  }

  bool TakeAnyOf(std::string_view chars) {
    if (AtEnd() || chars.find(text_[pos_]) == std::string_view::npos) return false;
    ++pos_;
    return true;
  }

  // Only the ASCII space counts as a blank here; the ends of the text were already trimmed of tabs
  // and line breaks.
  void SkipBlanks() {
    while (!AtEnd() && text_[pos_] == ' ') ++pos_;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

struct ClockTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// "HH:MM[:SS]" to the end of the text, or nothing at all.
std::optional<ClockTime> OptionalClock(Reader& in) {
  in.SkipBlanks();
  ClockTime time;
  // An empty remainder means midnight. Hour and minute take one or two digits, so "8:5" is 08:05.
  if (in.AtEnd()) return time;
  const auto hour = in.Number(2);
  if (!hour || !in.Take(":")) return std::nullopt;
  const auto minute = in.Number(2);
  if (!minute) return std::nullopt;
  std::optional<int> second = 0;
  if (in.Take(":")) second = in.Number(2);
  in.SkipBlanks();
  // A missing second after a colon ("12:34:") leaves second empty and fails, as does anything
  // after the clock.
  if (!second || !in.AtEnd() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  return ClockTime{*hour, *minute, *second};
}

std::optional<std::int64_t> ChinaInstant(std::int64_t year, int month, int day,
                                         const ClockTime& time) {
  // Rejects impossible days such as 2024-2-30. Otherwise it gives the wall time minus 8 hours, so
  // 1970-01-01 08:00 gives 0.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  return DaysFromCivil(year, month, day) * kDay + time.hour * 3600 + time.minute * 60 +
         time.second - kChinaOffset;
}

// "Y-M-D [time]" or "M-D [time]" (the year nearest before now, allowing a day ahead).
std::optional<std::int64_t> ReadDate(std::string_view text, std::int64_t now) {
  Reader in(text);
  // Up to four digits: the year when a third part follows (it must be at least 1000), else the
  // month (at most 12). "-" and "/" may be mixed.
  const auto first = in.Number(4);
  if (!first || !in.TakeAnyOf("-/")) return std::nullopt;
  const auto second = in.Number(2);
  if (!second) return std::nullopt;
  if (in.TakeAnyOf("-/")) {
    const auto third = in.Number(2);
    const auto time = third ? OptionalClock(in) : std::nullopt;
    if (!time || *first < 1000) return std::nullopt;
    return ChinaInstant(*first, *second, *third, *time);
  }
  const auto time = OptionalClock(in);
  if (!time || *first > 12) return std::nullopt;
  // The current year is the UTC+8 year of now. The first of five years back whose date is at most
  // a day after now wins. At 2024-01-01 10:00, "12-31" gives 2023-12-31 and "01-02" gives
  // 2024-01-02. "02-29" passes over years without it.
  const std::int64_t thisYear = CivilFromDays((now + kChinaOffset) / kDay).year;
  for (std::int64_t year = thisYear; year >= thisYear - 4; --year) {
    const auto instant = ChinaInstant(year, *first, *second, *time);
    if (instant && *instant <= now + kDay) return instant;
  }
  return std::nullopt;
}

// "今天/昨天/前天 [time]" and the "… 前" ages.
std::optional<std::int64_t> ReadRelative(std::string_view text, std::int64_t now) {
  // Only these exact texts match; the caller has trimmed the ends.
  if (text == "刚刚") return now;
  if (text == "半小时前") return now - 1800;
  static constexpr struct {
    std::string_view word;
    int daysBack;
  } kDays[] = {{"今天", 0}, {"昨天", 1}, {"前天", 2}};
  for (const auto& named : kDays) {
    Reader in(text);
    if (!in.Take(named.word)) continue;
    const auto time = OptionalClock(in);
    if (!time) return std::nullopt;
    // The UTC+8 calendar day of now, stepped back daysBack days; "昨天 21:47" is 21:47 on the
    // previous UTC+8 day.
    const CivilDate today = CivilFromDays((now + kChinaOffset) / kDay - named.daysBack);
    return ChinaInstant(today.year, today.month, today.day, *time);
  }
  static constexpr struct {
    std::string_view unit;
    std::int64_t seconds;
  } kUnits[] = {{"秒前", 1},      {"秒钟前", 1},      {"分钟前", 60}, {"分前", 60},
                {"小时前", 3600}, {"个小时前", 3600}, {"天前", kDay}};
  Reader in(text);
  // The count takes up to six digits, optionally followed by blanks before the unit.
  const auto count = in.Number(6);
  if (!count) return std::nullopt;
  in.SkipBlanks();
  for (const auto& unit : kUnits) {
    // Each unit is tried on a copy of the cursor, so a failed Take leaves the next try at the
    // unit's start. The unit must end the text.
    Reader rest = in;
    if (rest.Take(unit.unit) && rest.AtEnd()) return now - *count * unit.seconds;
  }
  return std::nullopt;
}

std::optional<std::int64_t> ReadPlain(std::string_view text, std::int64_t now) {
  // Absolute and yearless dates are tried before relative phrases.
  if (const auto date = ReadDate(text, now)) return date;
  return ReadRelative(text, now);
}

std::string Trimmed(std::string text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The value of the first title="…" (or title='…') attribute; empty when none.
std::string TitleAttribute(const std::string& text) {
  // The match is found in a lowercased copy, so "TITLE=" counts too. The value is then cut from
  // the original text at the same positions.
  const std::string lowered = AsciiLower(text);
  const size_t at = lowered.find("title=");
  // Nothing follows the "=".
  if (at == std::string::npos || at + 6 >= text.size()) return std::string();
  const char quote = text[at + 6];
  if (quote != '"' && quote != '\'') return std::string();
  const size_t end = text.find(quote, at + 7);
  if (end == std::string::npos) return std::string();
  return text.substr(at + 7, end - at - 7);
}

// Tags dropped and &nbsp; (any letter case) read as one blank.
std::string VisibleText(const std::string& text) {
  // A "<" starts a tag that runs to the next ">", whatever follows it; an unclosed tag drops the
  // rest. "&nbsp;" is skipped by i += 5 plus the loop's ++i.
  std::string visible;
  bool inTag = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (inTag) {
      inTag = text[i] != '>';
    } else if (text[i] == '<') {
      inTag = true;
    } else if (AsciiLower(text.substr(i, 6)) == "&nbsp;") {
      visible += ' ';
      i += 5;
    } else {
      visible += text[i];
    }
  }
  return visible;
}

}  // namespace

std::optional<std::int64_t> PostTimeSeconds(std::string_view cellGbk, std::int64_t nowSeconds) {
  const std::string cell = GbkToUtf8(cellGbk);
  // A title is read only by ReadDate. For <span title="2024-3-1 08:05">3&nbsp;小时前</span> the
  // result is 2024-03-01 08:05 UTC+8; a title that is no date falls back to the text.
  if (const std::string title = Trimmed(TitleAttribute(cell)); !title.empty()) {
    if (const auto instant = ReadDate(title, nowSeconds)) return instant;
  }
  return ReadPlain(Trimmed(VisibleText(cell)), nowSeconds);
}

}  // namespace jixia
