// Conversions between the program's texts and Unicode. The one place that
// knows the platform's converter (glibc iconv here); every conversion in the
// program goes through it. The program's texts are GB18030 (see text/text.h):
// the functions named "Gbk" read and write every code-page-936 byte sequence
// exactly as code page 936 does (0x80 is the euro sign) and every other
// character as its GB18030 four-byte sequence.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace jixia {

// Program text -> UTF-8. Never fails: each byte that does not start a valid
// sequence (including one cut off at the end) becomes U+FFFD and the
// conversion goes on with the next byte.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 -> program text. Never fails: a character that code page 936 holds
// keeps its code-page-936 bytes, any other its GB18030 bytes; the few private
// use characters GB18030 cannot hold become "?", and so does each byte of
// invalid UTF-8.
Text Utf8ToGbk(std::string_view utf8);

// Program text -> UTF-16LE bytes, the whole text plus a two-byte terminator
// unless dropTerminator is true. The empty text gives empty Bytes (no
// terminator). Characters outside the BMP become surrogate pairs; bad bytes
// map as in GbkToUtf8.
Bytes GbkToUtf16(std::string_view gbk, bool dropTerminator = false);

// UTF-16LE bytes -> program text, taken up to the first NUL character.
// Unpaired surrogates become "?"; everything else as in Utf8ToGbk.
Text Utf16ToGbk(std::string_view utf16le);

// Decodes bytes declared in `charset` (an iconv name such as "utf-8" or
// "big5", any letter case; "gb2312", "gbk" and "gb18030" are read as the
// program's own text) into program text. Returns false and leaves *out
// untouched when the converter does not know the name. Bad input bytes become
// U+FFFD before re-encoding, so the result is always complete.
bool DecodeCharsetToGbk(std::string_view bytes, std::string_view charset, Text* out);

}  // namespace jixia
