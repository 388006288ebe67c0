// Code-page conversions on glibc iconv. iconv stops at the first bad sequence,
// so every conversion runs an explicit loop that writes a replacement for the
// bad bytes and carries on with the rest.
//
// The program's texts are GB18030. Its decoder reads every two-byte code of
// code page 936 as code page 936 does; the one-byte 0x80 (the euro sign of code
// page 936) is handled here. Encoding tries code page 936 first, so every
// character it holds keeps its bytes (the euro sign stays 0x80), and falls back
// to GB18030 for the rest (four-byte sequences, and the two-byte codes code
// page 936 leaves undefined).
//
// The converter follows the 2022 edition of GB18030; for the 42 characters
// whose codes that edition moved, the program keeps the codes of the earlier
// editions (text/internal/gb18030_2005.h), so every well-formed sequence reads
// as one character and every character of Unicode has a code that reads back.
#include "text/internal/iconv_paths.h"

#include <errno.h>
#include <iconv.h>

#include <functional>

#include "text/internal/gb18030_2005.h"
#include "text/utf8.h"

namespace jixia::iconv_paths {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD
constexpr const char* kGbkName = "CP936";
constexpr const char* kGb18030Name = "GB18030";

// One iconv descriptor, closed on destruction.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `in` whole. At a bad or cut-off sequence `onBad` appends its
  // replacement to the output and returns how many input bytes to skip (at
  // least one), so the conversion always reaches the end of the input.
  std::string Run(std::string_view in,
                  const std::function<size_t(std::string_view rest, std::string& out)>& onBad) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(in.size() * 3 / 2 + 16);
    char buffer[8192];
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      const size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<size_t>(outPtr - buffer));
      if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
      size_t skip = onBad(std::string_view(inPtr, inLeft), out);
      if (skip < 1) skip = 1;
      if (skip > inLeft) skip = inLeft;
      inPtr += skip;
      inLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    return out;
  }

 private:
  iconv_t cd_;
};

// Decoding program text, at what the converter does not read: the lone byte
// 0x80 is the euro sign, as in code page 936; a well-formed four-byte code is
// the character the earlier editions gave it, or U+FFFD; a well-formed
// two-byte code is one U+FFFD; any other byte is one U+FFFD. The next
// character starts after the bytes consumed.
size_t ReadUnconvertedCharacter(std::string_view rest, std::string& out) {
  if (static_cast<unsigned char>(rest[0]) == 0x80) {
    AppendUtf8(0x20AC, out);
    return 1;
  }
  if (gb18030::IsFourByteCode(rest)) {
    const char32_t c = gb18030::CharacterOfUnknownFourByteCode(rest);
    AppendUtf8(c != 0 ? c : kReplacementCharacter, out);
    return 4;
  }
  out.append(kReplacementUtf8);
  return gb18030::IsTwoByteCode(rest) ? 2 : 1;
}

// Decoding a foreign charset: one U+FFFD per bad byte.
size_t ReplaceEveryBadByte(std::string_view, std::string& out) {
  out.append(kReplacementUtf8);
  return 1;
}

Converter& Gb18030ToUtf8Converter() {
  thread_local Converter converter("UTF-8", kGb18030Name);
  return converter;
}

Converter& Utf8ToGbkConverter() {
  thread_local Converter converter(kGbkName, "UTF-8");
  return converter;
}

Converter& Utf8ToGb18030Converter() {
  thread_local Converter converter(kGb18030Name, "UTF-8");
  return converter;
}

// Encoding from UTF-8, at a character of the BMP code page 936 cannot hold:
// the earlier editions' code where the converter's differs, else its GB18030
// bytes, or one "?" when GB18030 cannot hold it either; one "?" per byte of
// invalid UTF-8.
size_t EncodeOutsideGbk(std::string_view rest, std::string& out) {
  const Utf8Char c = DecodeUtf8Char(rest);
  if (!c.valid) {
    out.push_back('?');
    return 1;
  }
  if (const std::string code = gb18030::Edition2005Code(c.codePoint); !code.empty()) {
    out.append(code);
    return c.length;
  }
  bool held = true;
  const std::string bytes = Utf8ToGb18030Converter().Run(
      rest.substr(0, c.length), [&held](std::string_view, std::string&) -> size_t {
        held = false;
        return 4;
      });
  out.append(held ? bytes : std::string("?"));
  return c.length;
}

// Bytes of the character that starts with the non-ASCII byte at index i, by
// its shape alone: four for lead, digit, lead, digit; one for 0x80 and 0xFF
// (never leads); else two. Whether it reads as a character is decided when
// it is converted.
size_t NonAsciiCharLength(std::string_view text, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  if (at(i) == 0x80 || at(i) == 0xFF || i + 1 == text.size()) return 1;
  const auto digit = [&](size_t k) { return at(k) >= '0' && at(k) <= '9'; };
  if (i + 3 < text.size() && digit(i + 1) && at(i + 2) >= 0x81 && digit(i + 3)) return 4;
  return 2;
}

}  // namespace

// ASCII bytes stand for themselves in both encodings, so runs of them are
// copied as they are and only the stretches of characters in between go
// through the converter. A stretch ends where an ASCII byte starts the next
// character (a trail byte, even an ASCII one, stays with its lead), or at a
// two-byte code the program reads otherwise than the converter, so the result
// equals reading the whole text one character after the other.
std::string GbkToUtf8ByConverter(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() + gbk.size() / 2);
  const auto ascii = [&](size_t i) { return static_cast<unsigned char>(gbk[i]) < 0x80; };
  size_t i = 0;
  while (i < gbk.size()) {
    const size_t runStart = i;
    while (i < gbk.size() && ascii(i)) ++i;
    out.append(gbk.substr(runStart, i - runStart));
    const size_t stretchStart = i;
    char32_t privateUse = 0;
    while (i < gbk.size() && !ascii(i)) {
      const size_t length = NonAsciiCharLength(gbk, i);
      if (length == 2 && (privateUse = gb18030::PrivateUseOfTwoByteCode(gbk.substr(i))) != 0) {
        break;
      }
      i += length;
    }
    if (i > stretchStart) {
      out.append(Gb18030ToUtf8Converter().Run(gbk.substr(stretchStart, i - stretchStart),
                                              ReadUnconvertedCharacter));
    }
    if (privateUse != 0) {
      AppendUtf8(privateUse, out);
      i += 2;
    }
  }
  return out;
}

size_t ReadCharacterByConverter(std::string_view gbk, size_t i, std::string& out) {
  const size_t length = NonAsciiCharLength(gbk, i);
  out.append(GbkToUtf8ByConverter(gbk.substr(i, length)));
  return length;
}

Text Utf8ToGbkByConverter(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  size_t stretchStart = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (static_cast<unsigned char>(utf8[i]) < 0xF0) continue;
    const Utf8Char c = DecodeUtf8Char(utf8.substr(i));
    if (c.length != 4) continue;
    out += Utf8ToGbkConverter().Run(utf8.substr(stretchStart, i - stretchStart), EncodeOutsideGbk);
    out.append(SupplementaryCode(c.codePoint).data(), 4);
    i += 3;
    stretchStart = i + 1;
  }
  out += Utf8ToGbkConverter().Run(utf8.substr(stretchStart), EncodeOutsideGbk);
  return out;
}

// The GB18030 four-byte sequences from 90 30 81 30 count the code points from
// U+10000 in order. Worked out here rather than by iconv, which drops some
// (the tag characters U+E0000 to U+E007F) without a word.
std::array<char, 4> SupplementaryCode(char32_t codePoint) {
  unsigned n = codePoint - 0x10000;
  std::array<char, 4> bytes;
  bytes[3] = static_cast<char>(0x30 + n % 10);
  n /= 10;
  bytes[2] = static_cast<char>(0x81 + n % 126);
  n /= 126;
  bytes[1] = static_cast<char>(0x30 + n % 10);
  n /= 10;
  bytes[0] = static_cast<char>(0x90 + n);
  return bytes;
}

bool CharsetToUtf8ByConverter(std::string_view bytes, const char* name, std::string* out) {
  Converter converter("UTF-8", name);
  if (!converter.ok()) return false;
  *out = converter.Run(bytes, ReplaceEveryBadByte);
  return true;
}

}  // namespace jixia::iconv_paths
