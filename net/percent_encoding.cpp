/*
 * Percent-encodes bytes by one of three encode sets and writes a link's query as a page in a given
 * charset would. PageCharsetOf maps a charset label to one of three page charsets; EncodedQuery
 * turns the program text into UTF-8 and either encodes it whole (UTF-8 pages) or walks it one
 * character at a time, sending ASCII through PercentEncoded and every other character through
 * EncodedCharacter.
 */
#include "net/percent_encoding.h"

#include "text/codepage.h"
#include "text/search.h"
#include "text/utf8.h"

namespace jixia {
namespace {

bool InSet(unsigned char c, EncodeSet set) {
  // Control bytes and 7F..FF are encoded whatever the set, e.g. byte E4 becomes "%E4".
  if (c < 0x20 || c > 0x7E) return true;
  std::string_view also;
  switch (set) {
    case EncodeSet::kPath:
      also = " \"#<>?^`{}";
      break;
    case EncodeSet::kQuery:
      also = " \"#<>'";
      break;
    case EncodeSet::kFragment:
      also = " \"<>`";
      break;
  }
  // None of the sets lists "%", so an existing escape such as "%20" passes through unchanged.
  return also.find(static_cast<char>(c)) != std::string_view::npos;
}

// The bytes of one non-ASCII character (UTF-8) in a GBK or GB18030 page's
// query, already percent-encoded.
std::string EncodedCharacter(std::string_view utf8, char32_t codePoint, PageCharset charset) {
  if (charset == PageCharset::kGb18030 && codePoint == 0x20AC) return "%A2%E3";
  const Text bytes = Utf8ToGbk(utf8);
  // A four-byte result marks a character outside two-byte GBK: U+1F600 goes out as
  // "%26%23128512%3B", that is "&#128512;" encoded.
  if (charset == PageCharset::kGbk && bytes.size() == 4) {
    return "%26%23" + std::to_string(codePoint) + "%3B";
  }
  return PercentEncoded(bytes, EncodeSet::kQuery);
}

}  // namespace

PageCharset PageCharsetOf(std::string_view name) {
  const Text label = AsciiLower(TrimBlanks(name));
  // The empty label is in the list, so a blank or all-space name gives kGbk.
  for (std::string_view gbk :
       {"", "gbk", "gb2312", "x-gbk", "cp936", "windows-936", "ms936", "chinese", "csgb2312",
        "csiso58gb231280", "gb_2312", "gb_2312-80", "iso-ir-58"}) {
    if (label == gbk) return PageCharset::kGbk;
  }
  return label == "gb18030" ? PageCharset::kGb18030 : PageCharset::kUtf8;
}

std::string PercentEncoded(std::string_view bytes, EncodeSet set) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char b : bytes) {
    const auto c = static_cast<unsigned char>(b);
    if (InSet(c, set)) {
      out += '%';
      // High nibble first, then low: E4 gives '%', 'E', '4'.
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += b;
    }
  }
  return out;
}

std::string EncodedQuery(std::string_view query, PageCharset charset) {
  // The query arrives as program text, so it is converted first for DecodeUtf8Char to read.
  const std::string utf8 = GbkToUtf8(query);
  if (charset == PageCharset::kUtf8) return PercentEncoded(utf8, EncodeSet::kQuery);
  std::string out;
  out.reserve(utf8.size() * 2);
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Char c = DecodeUtf8Char(std::string_view(utf8).substr(i));
    // The character's bytes are handed on in one piece so that EncodedCharacter converts whole
    // characters.
    const std::string_view character = std::string_view(utf8).substr(i, c.length);
    out += c.codePoint < 0x80 ? PercentEncoded(character, EncodeSet::kQuery)
                              : EncodedCharacter(character, c.codePoint, charset);
    i += c.length;
  }
  return out;
}

}  // namespace jixia
