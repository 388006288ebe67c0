/*
 * Decodes one strict UTF-8 character from the front of a byte string and encodes one code point as
 * UTF-8, with U+FFFD standing for anything rejected.
 */
#include "text/utf8.h"

namespace jixia {

Utf8Char DecodeUtf8Char(std::string_view bytes) {
  Utf8Char bad;
  if (bytes.empty()) return bad;
  // From here every rejection consumes exactly one byte, so the caller goes on with the next byte.
  bad.length = 1;
  const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return {lead, 1, true};
  size_t length;
  char32_t value;
  // C0 and C1 are refused as leads because they only give overlong two-byte forms, so the check
  // below needs only lengths three and four.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
  } else {
    return bad;
  }
  if (bytes.size() < length) return bad;
  for (size_t i = 1; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) return bad;
    value = (value << 6) | (at(i) & 0x3Fu);
  }
  // For example, E0 80 80 decodes to 0, below 0x800, and is rejected.
  const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return bad;
  return {value, length, true};
}

void AppendUtf8(char32_t codePoint, std::string& out) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    codePoint = kReplacementCharacter;
  }
  const auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    // For example, U+4E2D gives E4, then B8 (0x4E2D >> 6 is 0x138, masked 0x38), then AD.
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace jixia
