// The conversions of text/codepage.h, a character at a time through tables
// (text/internal/code_tables.h) filled from the platform's converter
// (text/internal/iconv_paths.h). ASCII bytes stand for themselves in both
// encodings and are copied eight at a time. What the tables do not hold goes
// through the converter as it stands, so every result equals the converter's.
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/codepage.h"
#include "text/internal/code_tables.h"
#include "text/internal/iconv_paths.h"
#include "text/utf8.h"

namespace jixia {
namespace {

constexpr const char* kGb18030Name = "GB18030";

// The text a conversion writes, a few bytes at a time through a cursor into a
// buffer on the stack that moves into the text when it fills up: each step of
// a conversion checks for room once, not at each byte it writes.
class OutputBuffer {
 public:
  // Bytes a cursor from Start() or Room() has room for.
  static constexpr size_t kRoom = 16;

  explicit OutputBuffer(size_t expected) { text_.reserve(expected); }

  // The cursor to write at first.
  char* Start() { return buffer_; }

  // `at`, or the start of the buffer again once what was written up to `at`
  // moved into the text, when `at` has less than kRoom bytes of room.
  char* Room(char* at) { return at <= buffer_ + sizeof buffer_ - kRoom ? at : Flush(at); }

  // Appends what was written up to `at`, then `bytes`. Returns the cursor to
  // write at next.
  char* Append(char* at, std::string_view bytes) {
    Flush(at);
    text_.append(bytes);
    return buffer_;
  }

  // The text, ending with what was written up to `at`.
  std::string Take(char* at) && {
    Flush(at);
    return std::move(text_);
  }

 private:
  [[gnu::noinline]] char* Flush(char* at) {
    text_.append(buffer_, static_cast<size_t>(at - buffer_));
    return buffer_;
  }

  std::string text_;
  char buffer_[1024];
};

// Copies the run of ASCII bytes from `in` on to the cursor `at`, a machine
// word at a time, and moves the cursor past them. Returns the end of the run:
// the first byte from 0x80 up, or `end`.
[[gnu::always_inline]] inline const char* CopyAscii(const char* in, const char* end, char*& at,
                                                    OutputBuffer& out) {
  constexpr uint64_t kHighBits = 0x8080808080808080;
  for (; end - in >= 8; in += 8, at += 8) {
    at = out.Room(at);
    uint64_t word;
    std::memcpy(&word, in, 8);
    std::memcpy(at, &word, 8);
    if (const uint64_t high = word & kHighBits; high != 0) {
      const int ascii = (std::endian::native == std::endian::little ? std::countr_zero(high)
                                                                    : std::countl_zero(high)) /
                        8;
      at += ascii;
      return in + ascii;
    }
  }
  at = out.Room(at);
  while (in != end && static_cast<unsigned char>(*in) < 0x80) *at++ = *in++;
  return in;
}

// The end of the malformed stretch of UTF-8 that starts at utf8[i]: the bytes
// from there on that start no character.
size_t MalformedStretchEnd(std::string_view utf8, size_t i) {
  do {
    ++i;
  } while (i < utf8.size() && !DecodeUtf8Char(utf8.substr(i)).valid);
  return i;
}

void AppendUtf16(unsigned cp, Bytes& out) {
  const auto unit = [&](unsigned u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  };
  if (cp >= 0x10000) {
    cp -= 0x10000;
    unit(0xD800 | (cp >> 10));
    unit(0xDC00 | (cp & 0x3FF));
  } else {
    unit(cp);
  }
}

// The iconv name for a declared charset: the page names gb2312 and gbk stand
// for code page 936 (the strict GB2312 converter rejects GBK-only characters).
// Empty for names that could smuggle iconv suffixes such as "//IGNORE".
std::string IconvCharsetName(std::string_view charset) {
  const auto sameName = [&](std::string_view alias) {
    if (charset.size() != alias.size()) return false;
    for (size_t i = 0; i < alias.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(charset[i])) != alias[i]) return false;
    }
    return true;
  };
  if (sameName("gbk") || sameName("gb2312") || sameName("gb18030")) return kGb18030Name;
  for (char c : charset) {
    if (c == '/' || c == ',' || static_cast<unsigned char>(c) <= 0x20) return {};
  }
  return std::string(charset);  // glibc compares names without regard to case
}

// The non-ASCII character at gbk[i] that the table gave no entry for: a
// two-byte code not filled yet, or one the converter reads. Appends its UTF-8
// to `out`; returns the bytes read.
size_t ReadUntabulatedCharacter(std::string_view gbk, size_t i, TwoByteCodes& codes,
                                std::string& out) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(gbk[k]); };
  if (i + 1 < gbk.size() && TwoByteCodes::HoldsLead(byte(i)) &&
      TwoByteCodes::HoldsTrail(byte(i + 1))) {
    if (const TwoByteCodes::Entry entry = codes.Of(byte(i), byte(i + 1)); entry != 0) {
      char bytes[sizeof entry];
      std::memcpy(bytes, &entry, sizeof entry);
      out.append(bytes, TwoByteCodes::Length(entry));
      return 2;
    }
  }
  return iconv_paths::ReadCharacterByConverter(gbk, i, out);
}

}  // namespace

// Each two-byte code is looked up. The rest (the one-byte 0x80 and FF,
// four-byte codes, a lead byte before a byte that is no trail, a lead byte cut
// off) is read one character at a time by the converter; it reads every
// character the same wherever it stands.
std::string GbkToUtf8(std::string_view gbk) {
  TwoByteCodes& codes = TwoByteCodes::Get();
  OutputBuffer out(gbk.size() + gbk.size() / 2);
  char* at = out.Start();
  const char* in = gbk.data();
  const char* const end = in + gbk.size();
  const auto byte = [](const char* p) { return static_cast<unsigned char>(*p); };
  while ((in = CopyAscii(in, end, at, out)) != end) {
    do {  // the characters up to the next ASCII byte that starts one
      const TwoByteCodes::Entry entry = end - in >= 2 ? codes.Peek(byte(in), byte(in + 1)) : 0;
      if (entry != 0) {
        at = out.Room(at);
        std::memcpy(at, &entry, sizeof entry);
        at += TwoByteCodes::Length(entry);
        in += 2;
      } else {
        std::string read;
        in += ReadUntabulatedCharacter(gbk, static_cast<size_t>(in - gbk.data()), codes, read);
        at = out.Append(at, read);
      }
    } while (in != end && byte(in) >= 0x80);
  }
  return std::move(out).Take(at);
}

// Each character of the BMP is looked up, each outside it worked out. A
// malformed stretch goes through the converter on its own: the converter
// reads no sequence across the byte that ends it (ASCII or a lead byte, never
// a continuation byte), and a sequence that is malformed in the text stays
// malformed cut off there, so the stretch reads as it does in the whole text.
Text Utf8ToGbk(std::string_view utf8) {
  BmpCodes& codes = BmpCodes::Get();
  OutputBuffer out(utf8.size());
  char* at = out.Start();
  const char* in = utf8.data();
  const char* const end = in + utf8.size();
  while ((in = CopyAscii(in, end, at, out)) != end) {
    const size_t i = static_cast<size_t>(in - utf8.data());
    const Utf8Char c = DecodeUtf8Char(utf8.substr(i));
    if (!c.valid) {
      const size_t stretchEnd = MalformedStretchEnd(utf8, i);
      at = out.Append(at, iconv_paths::Utf8ToGbkByConverter(utf8.substr(i, stretchEnd - i)));
      in = utf8.data() + stretchEnd;
      continue;
    }
    if (c.length == 4) {
      at = out.Room(at);
      std::memcpy(at, iconv_paths::SupplementaryCode(c.codePoint).data(), 4);
      at += 4;
    } else if (const BmpCodes::Code code = codes.Of(c.codePoint); code.tabulated) {
      at = out.Room(at);
      std::memcpy(at, &code.bytes, sizeof code.bytes);
      at += code.length;
    } else {
      at = out.Append(at, iconv_paths::Utf8ToGbkByConverter(utf8.substr(i, c.length)));
    }
    in += c.length;
  }
  return std::move(out).Take(at);
}

Bytes GbkToUtf16(std::string_view gbk, bool dropTerminator) {
  Bytes out;
  if (gbk.empty()) return out;
  const std::string utf8 = GbkToUtf8(gbk);
  out.reserve(utf8.size() * 2 + 2);
  // iconv writes valid UTF-8; a bad byte would still give U+FFFD.
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Char c = DecodeUtf8Char(std::string_view(utf8).substr(i));
    AppendUtf16(c.codePoint, out);
    i += c.length;
  }
  if (!dropTerminator) out.append(2, '\0');
  return out;
}

Text Utf16ToGbk(std::string_view utf16le) {
  std::string utf8;
  utf8.reserve(utf16le.size());
  const size_t units = utf16le.size() / 2;
  const auto unit = [&](size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(utf16le[2 * i])) |
           (static_cast<unsigned>(static_cast<unsigned char>(utf16le[2 * i + 1])) << 8);
  };
  for (size_t i = 0; i < units; ++i) {
    const unsigned u = unit(i);
    if (u == 0) break;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
        unit(i + 1) <= 0xDFFF) {
      AppendUtf8(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00), utf8);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      utf8.push_back('?');  // unpaired surrogate
    } else {
      AppendUtf8(u, utf8);
    }
  }
  return Utf8ToGbk(utf8);
}

bool DecodeCharsetToGbk(std::string_view bytes, std::string_view charset, Text* out) {
  const std::string name = IconvCharsetName(charset);
  if (name.empty()) return false;
  if (name == kGb18030Name) {
    *out = Text(bytes);  // already the program's own text, kept as it arrived
    return true;
  }
  std::string utf8;
  if (!iconv_paths::CharsetToUtf8ByConverter(bytes, name.c_str(), &utf8)) return false;
  *out = Utf8ToGbk(utf8);
  return true;
}

}  // namespace jixia
