/*
 * Builds a request's header text and turns it into the line list given to libcurl. Each Compose
 * function appends every default line of its table whose key the text lacks, then the cookies.
 * HeaderLinesForCurl splits the text into lines, rejects malformed ones and merges same-named
 * headers on request. It also rewrites value-less lines, appends lines that keep libcurl's own
 * headers out, and caches the answer per thread.
 */
#include "net/internal/default_headers.h"

#include <algorithm>
#include <optional>

#include "net/internal/header_block.h"
#include "text/search.h"

namespace jixia::net_internal {
namespace {

struct DefaultLine {
  const char* key;
  bool ignoreCase;
  const char* line;
};

// WebRequest: search key, whether its letter case is ignored, line appended.
// clang-format off
constexpr DefaultLine kWebRequestDefaults[] = {
    {"User-Agent: ",      true,  "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)"},
    {"Accept: ",          true,  "Accept: text/html, application/xhtml+xml, */*"},
    {"Accept-Encoding: ", true,  "Accept-Encoding: gbk, GB2312"},
    {"Accept-Language: ", true,  "Accept-Language: zh-cn"},
    {"Content-Type:",     false, "Content-Type: application/x-www-form-urlencoded"},
    {"Cache-Control: ",   true,  "Cache-Control: no-cache"},
};

// SimpleFetch: search key (letter case counts), line added; the Referer line
// gets the URL appended.
constexpr DefaultLine kSimpleFetchDefaults[] = {
    {"Accept:",          false, "Accept: */*"},
    {"Referer:",         false, "Referer: "},
    {"Accept-Language:", false, "Accept-Language: zh-cn"},
    {"Content-Type:",    false, "Content-Type: application/x-www-form-urlencoded"},
};
// clang-format on

// Headers libcurl would add on its own; a value-less line keeps it out.
constexpr const char* kSuppressedCurlHeaders[] = {"Expect", "Accept", "Accept-Encoding",
                                                  "Proxy-Connection"};

// The name before the first ':', lower-cased and trimmed: " Accept :x" gives "accept"; a line
// without ':' gives the whole line.
std::string HeaderName(const std::string& line) {
  return AsciiLower(TrimBlanks(line.substr(0, line.find(':'))));
}

}  // namespace

Text ComposeWebRequestHeaders(const Text& extraHeaders, const Text& cookies) {
  // Every appended line ends in CR LF, and a non-empty caller text gets one first, so the result
  // always ends in CR LF.
  Text text = extraHeaders.empty() ? Text() : extraHeaders + "\r\n";
  for (const DefaultLine& row : kWebRequestDefaults) {
    if (!ContainsText(text, row.key, row.ignoreCase)) text += std::string(row.line) + "\r\n";
  }
  if (!cookies.empty() && !ContainsText(text, "Cookie: ", true)) {
    text += "Cookie: " + cookies + "\r\n";
  }
  return text;
}

Text ComposeSimpleFetchHeaders(const Text& extraHeaders, const Text& url, const Text& cookies) {
  Text text = extraHeaders;
  for (const DefaultLine& row : kSimpleFetchDefaults) {
    if (ContainsText(text, row.key)) continue;
    std::string line = row.line;
    // Here lines are joined without a trailing CR LF.
    if (line == "Referer: ") line += url;
    text += text.empty() ? line : "\r\n" + line;
  }
  if (!cookies.empty()) {
    // Cookies that already hold "Cookie:" are appended as header text as they are; otherwise they
    // become one Cookie line. Unlike the WebRequest form, they are added even when the text has a
    // Cookie line.
    text += ContainsText(cookies, "Cookie:") ? "\r\n" + cookies : "\r\nCookie: " + cookies;
  }
  return text;
}

namespace {

bool WorkOutHeaderLines(const Text& headerText, bool replaceSameName,
                        std::vector<std::string>* lines) {
  std::vector<std::string> out;
  std::vector<std::string> names;  // HeaderName of each line of `out`
  for (const Text& piece : SplitText(headerText, "\r\n")) {
    if (piece.empty()) continue;
    // Empty pieces from doubled or trailing CR LF are skipped; one bad piece fails the whole text.
    if (piece.find(':') == std::string::npos || HasControlByte(piece)) return false;
    std::string name = HeaderName(piece);
    const auto same = std::find(names.begin(), names.end(), name);
    // A later same-named line overwrites the earlier one in place: "A: 1", "B: 2", "a: 3" gives
    // "a: 3", "B: 2".
    if (replaceSameName && same != names.end()) {
      out[same - names.begin()] = piece;
    } else {
      out.push_back(piece);
      names.push_back(std::move(name));
    }
  }
  std::vector<std::string> suppress;
  for (const char* name : kSuppressedCurlHeaders) {
    if (std::find(names.begin(), names.end(), AsciiLower(name)) == names.end()) {
      suppress.push_back(std::string(name) + ":");
    }
  }
  for (std::string& line : out) {
    // libcurl drops "Name:" lines; "Name;" sends the header with an empty value.
    if (TrimBlanks(line.substr(line.find(':') + 1)).empty()) {
      line = line.substr(0, line.find(':')) + ";";
    }
  }
  // These are appended after the rewrite above, so they stay "Name:" and are not turned into
  // "Name;".
  out.insert(out.end(), suppress.begin(), suppress.end());
  *lines = std::move(out);
  return true;
}

}  // namespace

// The pages of a fetch send one header text: the last answer on this thread
// is kept.
bool HeaderLinesForCurl(const Text& headerText, bool replaceSameName,
                        std::vector<std::string>* lines) {
  struct Last {
    Text headerText;
    bool replaceSameName = false;
    bool ok = false;
    std::vector<std::string> lines;
  };
  // A failed text is cached too, so repeating it fails without parsing again.
  thread_local std::optional<Last> last;
  if (!last || last->headerText != headerText || last->replaceSameName != replaceSameName) {
    Last worked{headerText, replaceSameName, false, {}};
    worked.ok = WorkOutHeaderLines(headerText, replaceSameName, &worked.lines);
    last = std::move(worked);
  }
  // On failure `lines` is left as it was.
  if (last->ok) *lines = last->lines;
  return last->ok;
}

}  // namespace jixia::net_internal
