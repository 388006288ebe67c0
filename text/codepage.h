// Conversions between the program's texts and Unicode. The one place that
// knows the platform's converter (glibc iconv here); every conversion in the
// program goes through it. The program's texts are GB18030 (see text/text.h):
// the functions named "Gbk" read and write every code-page-936 byte sequence
// exactly as code page 936 does (0x80 is the euro sign) and every other
// character as its GB18030 four-byte sequence. Where the 2022 edition of
// GB18030 moved a character to another code (U+9FB4..U+9FBB, U+FE10..U+FE19
// and the private-use characters U+E78D..U+E796, U+E816..U+E864 that held
// their two-byte codes before), the program reads and writes the code of the
// 2000 and 2005 editions, so every character keeps a code that reads back.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace jixia {

// Program text -> UTF-8. Never fails. Every well-formed two-byte code (lead
// 81..FE, trail 40..7E or 80..FE) and four-byte code (81..FE, 30..39, 81..FE,
// 30..39) reads as one character, U+FFFD for a code no edition assigns; the
// next character starts after its last byte. Each other byte that does not
// start a character (including a code cut off) becomes U+FFFD and the
// conversion goes on with the next byte. The result is always well-formed
// UTF-8 (the regex matcher relies on it).
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 -> program text. Never fails: a character that code page 936 holds
// keeps its code-page-936 bytes, any other its GB18030 bytes (see above for
// the 42 whose codes moved); each byte of invalid UTF-8 becomes "?". Every
// character reads back as itself through GbkToUtf8.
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
// "big5", any letter case) into program text. Bytes declared "gb2312", "gbk"
// or "gb18030" are the program's own text already and are kept as they are.
// Returns false and leaves *out untouched when the converter does not know the
// name. Bad input bytes of other charsets become U+FFFD before re-encoding, so
// the result is always complete.
bool DecodeCharsetToGbk(std::string_view bytes, std::string_view charset, Text* out);

}  // namespace jixia
