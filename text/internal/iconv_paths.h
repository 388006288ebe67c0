// The conversions of text/codepage.h done by the platform's converter (glibc
// iconv) alone, with the program's own readings where the converter stops
// (see text/codepage.h). text/codepage_iconv.cpp reads and writes most
// characters through tables filled from these and sends the rest here; the
// tests compare the two for every character.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "text/text.h"

namespace jixia::iconv_paths {

// Program text -> UTF-8 as GbkToUtf8 defines it, every stretch of non-ASCII
// characters read by the converter. Never fails.
std::string GbkToUtf8ByConverter(std::string_view gbk);

// The one character that starts with the non-ASCII byte gbk[i], read as
// GbkToUtf8ByConverter reads it there, appended to `out`. Returns the bytes it
// read (one, two or four).
size_t ReadCharacterByConverter(std::string_view gbk, size_t i, std::string& out);

// UTF-8 -> program text as Utf8ToGbk defines it: characters outside the BMP
// worked out (SupplementaryCode), the stretches between them through the
// converter. Never fails; each byte of invalid UTF-8 becomes "?".
Text Utf8ToGbkByConverter(std::string_view utf8);

// The GB18030 four-byte code of a character from U+10000 to U+10FFFF.
std::array<char, 4> SupplementaryCode(char32_t codePoint);

// Bytes in the charset the converter knows as `name` -> UTF-8, each byte it
// cannot read as U+FFFD. Returns false, *out untouched, when the converter
// does not know the name.
bool CharsetToUtf8ByConverter(std::string_view bytes, const char* name, std::string* out);

}  // namespace jixia::iconv_paths
