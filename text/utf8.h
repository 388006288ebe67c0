// The program's one UTF-8 codec: one character read from the front of a byte
// string, one character written. Strict UTF-8: shortest forms only, no
// surrogates, nothing above U+10FFFF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace jixia {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character read from the front of a UTF-8 byte string.
struct Utf8Char {
  char32_t codePoint = kReplacementCharacter;
  size_t length = 0;   // bytes read: 1 to 4; 0 only for empty input
  bool valid = false;  // false: the first byte starts no valid sequence
};

// The character at the front of `bytes`. A byte that does not start a valid
// sequence (a stray continuation byte, C0, C1, F5 to FF, an overlong form, an
// encoded surrogate, a value above U+10FFFF, a sequence cut off by a wrong or
// missing byte) gives U+FFFD with length 1 and valid false: the caller goes
// on with the next byte. Empty input gives length 0.
Utf8Char DecodeUtf8Char(std::string_view bytes);

// Appends `codePoint` as UTF-8. A surrogate or a value above U+10FFFF is
// written as U+FFFD.
void AppendUtf8(char32_t codePoint, std::string& out);

}  // namespace jixia
