// ResolveHref and PageBaseAddress (net/url_parts.h). Most links on a listing
// page are plain paths ("thread-7-1-1.html", "/soft/html/1.html?from=list")
// whose address is the base's folder or origin with the link appended; those
// are joined here, every other href goes through the URL parser.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "net/internal/href_parser.h"
#include "net/url_parts.h"
#include "text/base_href.h"
#include "text/search.h"

namespace jixia {
namespace {

// The parts of a serialized base a plain link is appended to.
struct JoinBase {
  std::string origin;     // "https://h.test:8443", userinfo included
  std::string path;       // "/bbs/forum-1.html"
  std::string directory;  // "/bbs/"
};

// `base` as JoinBase, the last one on this thread when it is the same (a
// page's rows all resolve against one base); nullopt when it is no http(s)
// address.
const std::optional<JoinBase>& JoinBaseOf(const Text& base, PageCharset charset) {
  thread_local Text lastBase;
  thread_local PageCharset lastCharset = PageCharset::kUtf8;
  thread_local std::optional<JoinBase> last;
  thread_local bool filled = false;
  if (filled && base == lastBase && charset == lastCharset) return last;
  lastBase = base;
  lastCharset = charset;
  filled = true;
  last.reset();
  const std::string address = SerializedBase(base, charset);
  const size_t authority = address.find("://");
  if (authority == std::string::npos) return last;
  const size_t pathStart = address.find('/', authority + 3);
  if (pathStart == std::string::npos) return last;
  const size_t pathEnd = std::min(address.find('?', pathStart), address.size());
  JoinBase join{address.substr(0, pathStart), address.substr(pathStart, pathEnd - pathStart), {}};
  join.directory = join.path.substr(0, join.path.rfind('/') + 1);
  last = std::move(join);
  return last;
}

// Bytes the parser, a browser and this join all keep as written in a path:
// letters, digits and the unreserved and sub-delimiter marks but ":" (it
// could begin a scheme); never "%", "\\" or a blank.
bool PlainPathByte(char c) {
  if (IsAsciiAlphanumeric(c)) return true;
  return std::string_view("-._~!$&'()*+,;=@/").find(c) != std::string_view::npos;
}
// In a query also ":" and "?", but not "'" (a query encodes it).
bool PlainQueryByte(char c) {
  return (PlainPathByte(c) && c != '\'') || c == ':' || c == '?';
}

bool HasDotSegment(std::string_view path) {
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "." || segment == "..") return true;
    start = end + 1;
  }
  return false;
}

// The address of a plain href: a path ("a/b", "/a/b"; not "//host") with or
// without a non-empty query, or a query alone, every byte kept as written.
// nullopt for any other href.
std::optional<Text> JoinedPlainHref(const JoinBase& base, std::string_view href) {
  const size_t question = std::min(href.find('?'), href.size());
  const std::string_view path = href.substr(0, question);
  const std::string_view query = href.substr(std::min(question + 1, href.size()));
  if (path.starts_with("//") || (path.empty() && query.empty()) ||
      (question < href.size() && query.empty())) {
    return std::nullopt;
  }
  for (const char c : path) {
    if (!PlainPathByte(c)) return std::nullopt;
  }
  for (const char c : query) {
    if (!PlainQueryByte(c)) return std::nullopt;
  }
  if (HasDotSegment(path)) return std::nullopt;
  Text address = base.origin;
  if (path.empty()) {
    address += base.path;
  } else if (!path.starts_with('/')) {
    address += base.directory;
  }
  address += path;
  if (question < href.size()) (address += '?') += query;
  return address;
}

}  // namespace

Text ResolveHref(const Text& base, const Text& href, PageCharset charset) {
  if (const std::optional<JoinBase>& join = JoinBaseOf(base, charset)) {
    if (std::optional<Text> address = JoinedPlainHref(*join, href)) return *address;
  }
  return ResolveHrefByParser(base, href, charset);
}

Text PageBaseAddress(const Text& pageAddress, std::string_view page, PageCharset charset) {
  const std::optional<Text> href = FindBaseHref(page);
  if (!href) return pageAddress;
  const Text base = ResolveHref(pageAddress, *href, charset);
  return base.empty() ? pageAddress : base;
}

}  // namespace jixia
