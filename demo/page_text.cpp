/*
 * Helpers the replica's page builders share. Fill puts values into markup patterns, and HtmlEscape
 * writes markup characters as references. SendPage turns a finished UTF-8 page into a response,
 * converting it to GBK for GBK sites, and SendGzipPage also compresses the encoded body. SiteRoot,
 * IdNumber and PageNumber read request data, and SendNotFound builds a 404 page through PageText
 * and SendPage.
 */
#include "demo/page_text.h"

#include <zlib.h>

#include <algorithm>

#include "demo/gbk.h"
#include "demo/post_records.h"

namespace jixia::demo {

std::string Fill(std::string_view pattern, std::initializer_list<Slot> values) {
  std::string out;
  out.reserve(pattern.size() + 64);
  size_t at = 0;
  while (at < pattern.size()) {
    // Scans left to right; an unknown name writes only its '{' and resumes one byte later, so in
    // "f(){ {x} }" the first brace is kept and {x} is still found.
    const size_t open = pattern.find('{', at);
    if (open == std::string_view::npos) break;
    const size_t close = pattern.find('}', open);
    if (close == std::string_view::npos) break;
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    const Slot* slot = nullptr;
    for (const Slot& candidate : values) {
      // No break: when a name appears twice in values, the last one wins.
      if (candidate.name == name) slot = &candidate;
    }
    out += pattern.substr(at, open - at);
    if (slot) {
      out += slot->value;
      at = close + 1;
    } else {
      out += '{';
      at = open + 1;
    }
  }
  out += pattern.substr(at);
  return out;
}

std::string HtmlEscape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // Byte by byte is enough for UTF-8: every byte of a multi-byte character is 0x80 or above and
  // never matches these ASCII cases.
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void SendPage(httplib::Response& response, const std::string& utf8, PageCharset charset,
              int status) {
  response.status = status;
  const std::string type = std::string("text/html; charset=") + charset.metaName;
  response.set_content(charset.utf8 ? utf8 : Utf8ToGbkHtml(utf8), type.c_str());
}

namespace {

// `bytes` as one gzip member (RFC 1952), best compression.
std::string Gzip(const std::string& bytes) {
  z_stream stream{};
  // windowBits 15 + 16 asks zlib for a gzip wrapper instead of its own zlib header; memLevel 9 is
  // the largest.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    return bytes;
  }
  // deflateBound sizes the buffer for the parameters set above, so the single Z_FINISH call below
  // can finish the whole stream.
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

void SendGzipPage(httplib::Response& response, const std::string& utf8, PageCharset charset) {
  SendPage(response, utf8, charset);
  // Compresses the already encoded body, so for GBK sites the gzip data holds GBK bytes; the
  // Content-Type set by SendPage stays.
  response.body = Gzip(response.body);
  response.set_header("Content-Encoding", "gzip");
}

std::string SiteRoot(const httplib::Request& request, bool tls, std::string_view fallbackHost) {
  std::string host = request.get_header_value("Host");
  // Only host[:port] characters, so that a strange Host line cannot put
  // markup into the pages.
  for (char c : host) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    // One bad character discards the whole value rather than filtering it, so the fallback host is
    // used instead.
    if (!ok) {
      host.clear();
      break;
    }
  }
  if (host.empty()) host = fallbackHost;
  return (tls ? "https://" : "http://") + host;
}

int IdNumber(std::string_view text) {
  // Nine digits at most keep 999999999 below the int limit; leading zeros are accepted here, so
  // "007" reads as 7, while "" and "0" both give 0.
  if (text.empty() || text.size() > 9) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

int PageNumber(std::string_view text) {
  // Rejects leading zeros ("07" gives 0) and clamps large numbers: "120" reads as kMostPages, 80.
  if (text.size() > 1 && text[0] == '0') return 0;
  const int page = IdNumber(text);
  return std::min(page, kMostPages);
}

void SendNotFound(httplib::Response& response, PageCharset charset) {
  PageText page(kCrLf);
  page.Line("<!DOCTYPE html>")
      .Line(std::string("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                        "charset=") +
            charset.metaName + "\" /><title>404</title></head>")
      .Line("<body><h1>404</h1><p>您访问的页面不存在。</p></body></html>");
  SendPage(response, page.Utf8(), charset, 404);
}

}  // namespace jixia::demo
