// libcurl's URL parser resolves by RFC 3986; the WHATWG rules it lacks for
// an href are applied around it here.
#include "net/internal/href_parser.h"

#include <curl/curl.h>
#include <idn2.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/percent_encoding.h"
#include "net/url_parts.h"
#include "text/codepage.h"
#include "text/search.h"

namespace jixia {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

constexpr unsigned kSetFlags = CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE;

unsigned char Byte(char c) {
  return static_cast<unsigned char>(c);
}

// A part of `url` as curl writes it; empty when it has none.
std::string Part(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* value = nullptr;
  if (curl_url_get(url, part, &value, flags) != CURLUE_OK || value == nullptr) return {};
  std::string out(value);
  curl_free(value);
  return out;
}

bool IsWebScheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https";
}

// `href` as the URL parser reads it: C0 controls and spaces cut at both ends,
// tabs, LF and CR removed inside (none of them is ever a trail byte).
Text CleanedHref(std::string_view href) {
  size_t first = 0;
  size_t last = href.size();
  while (first < last && Byte(href[first]) <= 0x20) ++first;
  while (last > first && Byte(href[last - 1]) <= 0x20) --last;
  Text out;
  for (const char c : href.substr(first, last - first)) {
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

// A reference cut at its first "#" and at the first "?" before that (neither
// byte is ever a trail byte, so program text is cut as its characters are).
struct HrefParts {
  std::string_view beforeQuery;
  std::optional<std::string_view> query;     // without its "?"
  std::optional<std::string_view> fragment;  // without its "#"
};
HrefParts SplitHref(std::string_view href) {
  HrefParts parts;
  if (const size_t hash = href.find('#'); hash != std::string_view::npos) {
    parts.fragment = href.substr(hash + 1);
    href = href.substr(0, hash);
  }
  if (const size_t question = href.find('?'); question != std::string_view::npos) {
    parts.query = href.substr(question + 1);
    href = href.substr(0, question);
  }
  parts.beforeQuery = href;
  return parts;
}

// The scheme `text` begins with, lower-cased; empty when it begins with none.
std::string SchemeOf(std::string_view text) {
  return AsciiLower(text.substr(0, SchemeLength(text)));
}

// `path` with each segment "%2e" (any case) written ".", and ".%2e", "%2e."
// and "%2e%2e" written "..", so that they are removed as dot segments.
std::string WithDotSegments(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    const Text segment = AsciiLower(path.substr(start, end - start));
    if (segment == "%2e") {
      out += '.';
    } else if (segment == "%2e%2e" || segment == ".%2e" || segment == "%2e.") {
      out += "..";
    } else {
      out += path.substr(start, end - start);
    }
    if (end < path.size()) out += '/';
    start = end + 1;
  }
  return out;
}

// The part of a reference before its query, as UTF-8 ready for curl: "\" read
// as "/"; "http:" or "https:" dropped when it is `baseScheme` (the rest is
// then relative), else followed by exactly two slashes; the authority kept as
// written; the path percent-encoded. nullopt for any other scheme.
std::optional<std::string> PreparedBeforeQuery(std::string_view beforeQuery,
                                               std::string_view baseScheme) {
  std::string utf8 = GbkToUtf8(beforeQuery);
  const std::string scheme = SchemeOf(utf8);
  if (!scheme.empty() && !IsWebScheme(scheme)) return std::nullopt;
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  std::string_view rest = utf8;
  std::string head;  // "scheme://authority", "//authority" or nothing
  if (!scheme.empty()) {
    rest.remove_prefix(scheme.size() + 1);
    if (scheme != baseScheme) {
      while (rest.starts_with('/')) rest.remove_prefix(1);
      head = scheme + "://";
    }
  }
  if (!head.empty() || rest.starts_with("//")) {
    const size_t pathStart = std::min(rest.find('/', head.empty() ? 2 : 0), rest.size());
    head += rest.substr(0, pathStart);
    rest.remove_prefix(pathStart);
  }
  return head + WithDotSegments(PercentEncoded(rest, EncodeSet::kPath));
}

// `host` (UTF-8) as it goes into an address: ASCII lower-cased, an
// international name in its ASCII form by IDNA 2008 with the UTS #46 mapping,
// and where that fails by the transitional mapping, as libcurl converts it.
// Empty when it cannot be converted.
std::string AsciiHost(const std::string& host) {
  if (std::all_of(host.begin(), host.end(), [](char c) { return Byte(c) < 0x80; })) {
    return AsciiLower(host);
  }
  const auto lookup = [&](int flags, char** ascii) {
    return idn2_lookup_u8(reinterpret_cast<const uint8_t*>(host.c_str()),
                          reinterpret_cast<uint8_t**>(ascii), flags);
  };
  char* ascii = nullptr;
  if (lookup(IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL, &ascii) != IDN2_OK &&
      lookup(IDN2_TRANSITIONAL, &ascii) != IDN2_OK) {
    return {};
  }
  std::string out(ascii);
  idn2_free(ascii);
  return out;
}

// `url` written out when it is an http(s) address: its host by AsciiHost, a
// default port dropped. Empty for any other scheme, a host that cannot be
// converted, or a result that is not printable ASCII.
std::string SerializedWebAddress(CURLU* url) {
  if (!IsWebScheme(Part(url, CURLUPART_SCHEME))) return {};
  const std::string host = AsciiHost(Part(url, CURLUPART_HOST));
  if (host.empty() || curl_url_set(url, CURLUPART_HOST, host.c_str(), 0) != CURLUE_OK) return {};
  std::string address = Part(url, CURLUPART_URL, CURLU_NO_DEFAULT_PORT);
  for (const char c : address) {
    if (Byte(c) <= 0x20 || Byte(c) >= 0x7F) return {};
  }
  return address;
}

// `address` read as an absolute http(s) address, its query encoded for a page
// in `charset` and its fragment left out; null when it is not one.
Url ParsedWebAddress(const Text& address, PageCharset charset) {
  const Text cleaned = CleanedHref(address);
  const HrefParts parts = SplitHref(cleaned);
  if (!IsWebScheme(SchemeOf(parts.beforeQuery))) return nullptr;
  std::string absolute = *PreparedBeforeQuery(parts.beforeQuery, "");
  if (parts.query) (absolute += '?') += EncodedQuery(*parts.query, charset);
  Url url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, absolute.c_str(), kSetFlags) != CURLUE_OK) {
    return nullptr;
  }
  return url;
}

// ParsedWebAddress of `base`, a copy of the last one parsed on this thread
// when it is the same: a page's rows are all resolved against one base.
Url ParsedBase(const Text& base, PageCharset charset) {
  thread_local Text lastBase;
  thread_local PageCharset lastCharset = PageCharset::kUtf8;
  thread_local Url last;
  if (!last || base != lastBase || charset != lastCharset) {
    last = ParsedWebAddress(base, charset);
    lastBase = base;
    lastCharset = charset;
    if (!last) return nullptr;
  }
  return Url(curl_url_dup(last.get()));
}

}  // namespace

Text ResolveHrefByParser(const Text& base, const Text& href, PageCharset charset) {
  const Url url = ParsedBase(base, charset);
  const Text cleaned = CleanedHref(href);
  if (!url || cleaned.empty()) return Text();
  const HrefParts parts = SplitHref(cleaned);
  const std::optional<std::string> before =
      PreparedBeforeQuery(parts.beforeQuery, Part(url.get(), CURLUPART_SCHEME));
  if (!before) return Text();
  std::string reference = *before;
  if (parts.query) (reference += '?') += EncodedQuery(*parts.query, charset);
  // libcurl resolves "#f" against the base's folder; a browser keeps the
  // base's path and query, so the fragment is added here, after them.
  if (reference.empty()) {
    curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);
  } else if (curl_url_set(url.get(), CURLUPART_URL, reference.c_str(), kSetFlags) != CURLUE_OK) {
    return Text();
  }
  std::string resolved = SerializedWebAddress(url.get());
  if (resolved.empty()) return Text();
  if (parts.query && parts.query->empty()) resolved += '?';  // libcurl drops an empty query
  if (parts.fragment) {
    (resolved += '#') += PercentEncoded(GbkToUtf8(*parts.fragment), EncodeSet::kFragment);
  }
  return resolved;
}

std::string SerializedBase(const Text& base, PageCharset charset) {
  const Url url = ParsedWebAddress(base, charset);
  return url ? SerializedWebAddress(url.get()) : std::string();
}

}  // namespace jixia
