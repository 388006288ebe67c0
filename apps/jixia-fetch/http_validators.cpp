/*
 * Formats and parses the HTTP header values the feed server needs: HTTP-dates to and from Unix
 * seconds, the comma lists of Accept-Encoding and If-None-Match, and the q-values inside them.
 * AcceptsGzip and NotModified both split a header with Items, which trims spaces and tabs and
 * drops empty entries. Codings are compared without regard to letter case, and entity tags without
 * their "W/" mark.
 */
#include "apps/jixia-fetch/http_validators.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace jixia::fetch_tool {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The comma-separated items of a header value, trimmed, empty ones left out.
std::vector<std::string_view> Items(std::string_view value) {
  std::vector<std::string_view> items;
  while (!value.empty()) {
    const size_t comma = value.find(',');
    const std::string_view item = Trimmed(value.substr(0, comma));
    if (!item.empty()) items.push_back(item);
    // With no comma, substr(0, npos) has taken the rest, and the value is emptied so the loop
    // ends; "a,,b" gives "a" and "b".
    value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
  }
  return items;
}

bool SameLetters(std::string_view a, std::string_view b) {
  // The sizes are compared first, so "gzipx" never equals "gzip", and neither view needs a
  // terminating null.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The q-value of a coding item ("gzip;q=0.5"); 1 without one.
double QualityOf(std::string_view item) {
  const size_t semicolon = item.find(';');
  if (semicolon == std::string_view::npos) return 1;
  const std::string_view parameter = Trimmed(item.substr(semicolon + 1));
  // Any first parameter other than q= leaves the quality at 1, so "gzip;level=1" counts as
  // accepted.
  if (parameter.size() < 2 || (parameter[0] != 'q' && parameter[0] != 'Q') || parameter[1] != '=') {
    return 1;
  }
  // strtod reads the longest numeric prefix and gives 0 when there is none, so "q=0", "q=0.000"
  // and "q=x" all mean refused.
  return std::strtod(std::string(parameter.substr(2)).c_str(), nullptr);
}

// An entity tag without its weakness mark "W/".
std::string_view Opaque(std::string_view tag) {
  return tag.substr(0, 2) == "W/" ? tag.substr(2) : tag;
}

}  // namespace

std::string HttpDate(std::int64_t seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&when, &parts);
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[40];
  // tm_wday counts from Sunday and tm_mon from January, matching the tables; the result has 29
  // characters, well within the buffer.
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday],
                parts.tm_mday, kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour,
                parts.tm_min, parts.tm_sec);
  return text;
}

std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
  const std::string copy(Trimmed(text));
  std::tm parts{};
  // The whole trimmed text must be consumed, so any trailing characters reject the date.
  const char* end = strptime(copy.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
  if (end == nullptr || *end != '\0') return std::nullopt;
  // timegm reads the fields as UTC, so the local time zone plays no part.
  return static_cast<std::int64_t>(timegm(&parts));
}

bool AcceptsGzip(std::string_view acceptEncoding) {
  // A coding named outright decides before "*".
  std::optional<double> any;
  for (const std::string_view item : Items(acceptEncoding)) {
    const std::string_view coding = Trimmed(item.substr(0, item.find(';')));
    // The first gzip item returns at once, so "*;q=0, gzip" gives true and "gzip;q=0, *" gives
    // false. When several "*" items appear, the last one's quality is kept.
    if (SameLetters(coding, "gzip") || SameLetters(coding, "x-gzip")) return QualityOf(item) > 0;
    if (coding == "*") any = QualityOf(item);
  }
  // No gzip item and no "*", an empty header included, means 0 and so no gzip.
  return any.value_or(0) > 0;
}

bool NotModified(const char* ifNoneMatch, const char* ifModifiedSince,
                 const std::vector<std::string_view>& etags, std::int64_t lastModified) {
  if (ifNoneMatch != nullptr) {
    for (const std::string_view tag : Items(ifNoneMatch)) {
      if (tag == "*") return true;
      for (const std::string_view ours : etags) {
        // Weak comparison: "W/" is stripped from both sides, so W/"a" matches "a".
        if (Opaque(tag) == Opaque(ours)) return true;
      }
    }
    // When If-None-Match is present and nothing matched, If-Modified-Since is not consulted.
    return false;
  }
  if (ifModifiedSince == nullptr) return false;
  const std::optional<std::int64_t> since = ParseHttpDate(ifModifiedSince);
  // An unreadable date gives no 304; a date equal to lastModified counts as unchanged.
  return since && *since >= lastModified;
}

}  // namespace jixia::fetch_tool
