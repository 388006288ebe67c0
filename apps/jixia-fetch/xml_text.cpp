/*
 * Escapes UTF-8 for XML one decoded character at a time. Markup characters become references,
 * forbidden code points are dropped and invalid bytes are replaced.
 */
#include "apps/jixia-fetch/xml_text.h"

#include "text/utf8.h"

namespace jixia::fetch_tool {
namespace {

bool AllowedInXml(char32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

}  // namespace

std::string XmlEscaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const Utf8Char c = DecodeUtf8Char(utf8.substr(at));
    switch (c.codePoint) {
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
      // CR is matched here because AllowedInXml would otherwise let it through raw.
      case '\r':
        out += "&#13;";
        break;
      default:
        if (!c.valid) {
          AppendUtf8(kReplacementCharacter, out);
        } else if (AllowedInXml(c.codePoint)) {
          // Valid, allowed characters are copied as their original bytes; for example a, U+0001, <
          // becomes a&lt;.
          out.append(utf8.substr(at, c.length));
        }
    }
    at += c.length;
  }
  return out;
}

}  // namespace jixia::fetch_tool
