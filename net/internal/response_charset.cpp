#include "net/internal/response_charset.h"

#include <string_view>

#include "text/codepage.h"
#include "text/regex_matcher.h"
#include "text/search.h"

namespace jixia::net_internal {
namespace {

// `body` without the byte-order mark that `charset` (lower case) allows.
std::string_view WithoutByteOrderMark(std::string_view body, const Text& charset) {
  const auto drop = [&](std::string_view mark) {
    return body.substr(0, mark.size()) == mark ? body.substr(mark.size()) : body;
  };
  if (charset == "utf-8" || charset == "utf8") return drop("\xef\xbb\xbf");
  if (charset == "utf-16le") return drop("\xff\xfe");
  if (charset == "utf-16be") return drop("\xfe\xff");
  return body;  // plain "utf-16" reads its mark to learn the byte order
}

// *text becomes `body` decoded from `charset`, up to its first NUL. Returns
// whether the converter knew the name (false: *text untouched).
bool Decode(const Bytes& body, const Text& charset, Text* text) {
  Text decoded;
  if (!DecodeCharsetToGbk(WithoutByteOrderMark(body, AsciiLower(charset)), charset, &decoded)) {
    return false;
  }
  *text = decoded.substr(0, decoded.find('\0'));
  return true;
}

}  // namespace

bool DecodeDeclaredCharset(const Bytes& body, Text* text, Text* charset) {
  // Every page is read with the same pattern: compiled once a thread.
  thread_local RegexMatcher matcher;
  if (!matcher.Create("<meta.+?charset=[^\\w]?([-\\w]+)", text->substr(0, 1024)) ||
      matcher.MatchCount() < 1) {
    return false;
  }
  const Text name = matcher.SubMatch(1, 1);
  bool readAsNamed = name == "gbk" || name == "gb2312";
  // Other letter cases of GBK and GB2312 are read as code page 936 by the
  // converter, so GBK-only characters in a page declared gb2312 survive.
  if (!readAsNamed && !name.empty()) readAsNamed = Decode(body, name, text);
  if (charset != nullptr) *charset = readAsNamed ? name : Text();
  return true;
}

Text HeaderCharset(const Text& headerBlock) {
  for (const Text& line : SplitText(headerBlock, "\r\n")) {
    if (AsciiLower(line.substr(0, 13)) != "content-type:") continue;
    const Text lower = AsciiLower(line);
    const size_t at = lower.find("charset=");
    if (at == std::string::npos) continue;
    Text name = line.substr(at + 8);
    name = name.substr(0, name.find_first_of(";, \t"));
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'')) {
      name = name.substr(1, name.find(name.front(), 1) - 1);
    }
    return name;
  }
  return Text();
}

Text DecodeHeaderCharset(const Bytes& body, const Text& charset, Text* text) {
  const Text name = AsciiLower(charset);
  if (name.empty()) return Text();
  if (name == "gbk" || name == "gb2312" || name == "cp936") return charset;
  return Decode(body, charset, text) ? charset : Text();
}

}  // namespace jixia::net_internal
