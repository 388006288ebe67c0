/*
 * Splits and joins web addresses by plain text search. UrlHost lower-cases the address and cuts
 * out its host either by scheme and slash or by counting dots, UrlPort and UrlPath build on it,
 * SchemeLength and IsWebAddress test the scheme, and ResolveAddress joins a reference to a base by
 * finding the ends of its scheme, authority, path and query.
 */
#include "net/url_parts.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "text/markers.h"
#include "text/search.h"

namespace jixia {
namespace {

// Position of the last "." before position p, or -1 when there is none or p
// is -1.
int LastDotBefore(const Text& text, int p) {
  if (p == -1) return -1;
  return FindTextBackward(text, ".", p);
}

// The text after 1-based position p.
Text After(const Text& text, int p) {
  return text.substr(static_cast<size_t>(p));
}

Text CutPort(const Text& host, bool keepPort) {
  if (keepPort || !ContainsText(host, ":")) return host;
  return TextBefore(host, ":");
}

}  // namespace

Text HeaderValue(const Text& line) {
  const int colon = FindText(line, ":");
  // The position is 1-based, so substr starts just past the colon: "Location: /a" gives " /a",
  // trimmed to "/a".
  if (colon == -1) return Text();
  return TrimBlanks(std::string_view(line).substr(static_cast<size_t>(colon)));
}

Text UrlHost(const Text& url, bool mainDomain, bool keepPort, std::optional<int> levels) {
  Text u = AsciiLower(url);
  if (!levels) {
    if (u.empty() || u.back() != '/') u += '/';
    Text host;
    if (u.starts_with("https://")) {
      host = TextBetween(u, "https://", "/");
    } else {
      if (!ContainsText(u, "http://")) u = "http://" + u;
      host = TextBetween(u, "http://", "/");
    }
    if (mainDomain) {
      const std::vector<Text> labels = SplitText(host, ".");
      if (labels.size() >= 2) host = labels[labels.size() - 2] + "." + labels.back();
    }
    return CutPort(host, keepPort);
  }

  // Scheme markers are removed wherever they appear, then everything from the first "/" is
  // dropped.
  u = ReplaceAllText(ReplaceAllText(u, "http://", ""), "https://", "");
  if (ContainsText(u, "/")) u = TextBefore(u, "/");
  int g = static_cast<int>(u.size());
  // Steps back one dot per level from the end, stopping at -1 once the dots run out; h is the dot
  // before that, and without mainDomain one more label is kept.
  for (int i = 0; i < *levels && g != -1; ++i) g = LastDotBefore(u, g);
  const int h = LastDotBefore(u, g);
  if (mainDomain) {
    if (h != -1) u = After(u, h);
  } else {
    const int h2 = LastDotBefore(u, h);
    if (h2 != -1) u = After(u, h2);
  }
  return CutPort(u, keepPort);
}

int UrlPort(const Text& url) {
  const Text hostAndPort = UrlHost(url, false, true);
  if (ContainsText(hostAndPort, ":")) {
    long long port = 0;
    for (char c : TextAfterLast(hostAndPort, ":")) {
      if (c < '0' || c > '9') break;
      port = port * 10 + (c - '0');
      // Digits are read up to the first non-digit ("h:8080x" gives 8080, "h:" gives 0) and a
      // longer number is clamped to INT_MAX.
      if (port > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(port);
  }
  return AsciiLower(url.substr(0, 5)) == "https" ? 443 : 80;
}

Text UrlPath(const Text& url) {
  const Text host = UrlHost(url);
  const int a = FindText(url, host, 1, true);
  const int b = FindText(url, "/", a);
  if (b == -1) return "/";
  return url.substr(static_cast<size_t>(b - 1));
}

bool IsWebAddress(std::string_view address) {
  return StartsWithIgnoringCase(address, "http://") || StartsWithIgnoringCase(address, "https://");
}

size_t SchemeLength(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') return i;
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    // The first character must be a letter, later ones may also be digits, "+", "-" or ".";
    // "mailto:x" gives 6, "a/b:c" and a text with no colon give 0.
    if (!IsAsciiLetter(c) && !(i > 0 && other)) return 0;
  }
  return 0;
}

Text ResolveAddress(const Text& base, const Text& reference) {
  if (reference.empty()) return Text();
  if (SchemeLength(reference) > 0) return reference;
  const size_t schemeEnd = base.find("://");
  if (schemeEnd == Text::npos) return reference;
  const size_t authorityStart = schemeEnd + 3;
  const size_t pathStart = std::min(base.find_first_of("/?#", authorityStart), base.size());
  if (reference.starts_with("//")) return base.substr(0, schemeEnd + 1) + reference;
  if (reference[0] == '/') return base.substr(0, pathStart) + reference;
  // A fragment replaces any fragment of the base and keeps its query.
  if (reference[0] == '#') return base.substr(0, std::min(base.find('#'), base.size())) + reference;
  const size_t queryStart = std::min(base.find_first_of("?#", pathStart), base.size());
  if (reference[0] == '?') return base.substr(0, queryStart) + reference;
  const size_t folderEnd = base.rfind('/', queryStart == 0 ? 0 : queryStart - 1);
  if (folderEnd == Text::npos || folderEnd < pathStart)
    return base.substr(0, pathStart) + "/" + reference;
  return base.substr(0, folderEnd + 1) + reference;
}

}  // namespace jixia
