// The pieces of jixia-fetch that need no site: TSV records, XML-safe text and the
// Retry-After header.
#include <gtest/gtest.h>

#include "apps/jixia-fetch/cookie_file.h"
#include "apps/jixia-fetch/output_formats.h"
#include "apps/jixia-fetch/page_requests.h"
#include "apps/jixia-fetch/xml_text.h"

namespace jixia::fetch_tool {
namespace {

TEST(TsvRecord, EscapesBackslashTabAndLineEndsWhereverTheyStand) {
  struct Case {
    const char* name;
    std::vector<std::string> cells;
    std::string record;
  };
  // The escapes sit at different byte offsets: within the first eight bytes, at the eighth, at the
  // ninth, and after multibyte text.
  const Case kCases[] = {
      {"nothing to escape, longer than a word", {"0123456789abcdef标题"}, "0123456789abcdef标题"},
      {"in the first word", {"ab\tcd"}, "ab\\tcd"},
      {"the eighth byte", {"1234567\n"}, "1234567\\n"},
      {"the ninth byte", {"12345678\\x"}, "12345678\\\\x"},
      {"several in a row after text", {"领券活动\r\n\t\\"}, "领券活动\\r\\n\\t\\\\"},
      {"other controls kept as they are",
       {"a\x01"
        "b\x1f"
        "cdefghij\x7f\\"},
       "a\x01"
       "b\x1f"
       "cdefghij\x7f\\\\"},
      {"cells joined by tabs", {"a\tb", "", "c"}, "a\\tb\t\tc"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    // Only backslash, tab, CR and LF are escaped; other control bytes, 0x7f included, pass
    // through. Cells are escaped first and then joined with a raw tab, so an empty cell shows as
    // two tabs in a row.
    EXPECT_EQ(TsvRecord(k.cells), k.record);
  }
}

TEST(XmlEscaped, EscapesMarkupDropsForbiddenCharactersAndRepairsUtf8) {
  const struct {
    const char* name;
    std::string in;
    std::string out;
  } kCases[] = {
      {"markup", "a<b>&\"c\"'d'", "a&lt;b&gt;&amp;&quot;c&quot;&#39;d&#39;"},
      {"cdata end", "]]>", "]]&gt;"},
      {"references stay text", "&amp;&#1;", "&amp;amp;&amp;#1;"},
      {"line ends", "a\tb\nc\rd", "a\tb\nc&#13;d"},
      {"controls", std::string("x\x01\x08\x0b\x1f\x7fy", 7), "x\x7fy"},
      {"nul", std::string("a\0b", 3), "ab"},
      {"noncharacters", "\xEF\xBF\xBE\xEF\xBF\xBF", ""},
      {"chinese and emoji", "中文😀", "中文😀"},
      {"invalid bytes", "\x81\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"cut sequence", "\xE4\xB8", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  // Tab and LF are kept, while CR becomes &#13;. Other C0 controls and NUL are dropped, but 0x7f
  // is kept. U+FFFE and U+FFFF vanish. Each bad byte becomes its own U+FFFD, so the three-byte
  // surrogate gives three replacements and the cut two-byte prefix gives two.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(XmlEscaped(c.in), c.out);
  }
}

TEST(RetryAfter, ReadsSecondsOrADateAndCapsTheWait) {
  constexpr std::int64_t kNow = 1709690400;  // Wed, 06 Mar 2024 02:00:00 GMT
  const struct {
    const char* headers;
    std::optional<std::int64_t> seconds;
  } kCases[] = {
      {"HTTP/1.1 429 Too Many Requests\r\nRetry-After: 7\r\n\r\n", 7},
      {"HTTP/1.1 503 x\r\nretry-after:  0 \r\n\r\n", 0},
      {"HTTP/1.1 503 x\r\nRetry-After: Wed, 06 Mar 2024 02:00:30 GMT\r\n\r\n", 30},
      {"HTTP/1.1 503 x\r\nRetry-After: Wed, 06 Mar 2024 01:00:00 GMT\r\n\r\n", 0},
      {"HTTP/1.1 503 x\r\nRetry-After: soon\r\n\r\n", std::nullopt},
      {"HTTP/1.1 503 x\r\nRetry-After: -5\r\n\r\n", std::nullopt},
      {"HTTP/1.1 503 x\r\nX-Retry-After: 5\r\n\r\n", std::nullopt},
      {"HTTP/1.1 429 x\r\n\r\n", std::nullopt},
  };
  // The header name is matched whatever its case, and the spaces around the value are trimmed. A
  // date 30 s after kNow gives 30; a date in the past gives 0, never a negative. Negative or
  // non-numeric values give nullopt, and so does a header with another name.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.headers);
    EXPECT_EQ(RetryAfterSeconds(c.headers, kNow), c.seconds);
  }
  // The cap is twice the time-out, at most 60; a time-out of 0 gives 60. So 10 gives 20, and 45
  // gives 90 cut to 60.
  EXPECT_EQ(LongestRetryWait(0), 60);
  EXPECT_EQ(LongestRetryWait(10), 20);
  EXPECT_EQ(LongestRetryWait(45), 60);
}

TEST(CookieFile, ReadsABrowsersExportAndSendsWhatMatchesTheRequest) {
  const std::string file =
      "# Netscape HTTP Cookie File\n"
      "\n"
      ".forum.test\tTRUE\t/\tFALSE\t0\tsid\tabc\n"
      "#HttpOnly_forum.test\tFALSE\t/\tTRUE\t4102444800\tauth\ts3cr3t\r\n"
      "forum.test\tFALSE\t/members\tFALSE\t0\tarea\tm\n"
      "forum.test\tFALSE\t/\tFALSE\t1000\told\tgone\n"
      "other.test\tFALSE\t/\tFALSE\t0\tx\ty\n"
      "a line of another shape\n";
  int skipped = 0;
  const std::vector<FileCookie> cookies = ParseCookieFile(file, &skipped);
  // The comment line and the blank line do not count as skipped; only the line of another shape
  // does. The #HttpOnly_ line is read as a cookie, and its CR LF ending is accepted.
  EXPECT_EQ(skipped, 1);
  // The expired cookie and the one for other.test are both kept here; choosing which cookies to
  // send happens in CookiesFor.
  ASSERT_EQ(cookies.size(), 5u);
  constexpr std::int64_t kNow = 1709690400;
  const struct {
    const char* url;
    std::optional<std::string> line;
  } kCases[] = {
      {"https://forum.test/forum-1.html", "sid=abc; auth=s3cr3t"},
      {"http://forum.test/forum-1.html", "sid=abc"},  // auth is for https only
      {"https://www.forum.test/x", "sid=abc"},        // the dotted domain takes subdomains
      {"https://forum.test/members/list?page=2", "sid=abc; auth=s3cr3t; area=m"},
      {"https://forum.test/membership", "sid=abc; auth=s3cr3t"},
      {"https://notforum.test/", std::nullopt},
      {"http://FORUM.test:8080/", "sid=abc"},
  };
  // "old" expires at 1000, before kNow, so it is never sent. The path /members matches
  // /members/list but not /membership. Host matching ignores case and port, and cookies appear in
  // file order.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(CookiesFor(cookies, c.url, kNow), c.line);
  }
}

}  // namespace
}  // namespace jixia::fetch_tool
