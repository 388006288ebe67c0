/*
 * Tests the UTF-8 helpers. DecodeUtf8Char reads one character and reports its code point, byte
 * length and validity. Any malformed start (overlong, surrogate, above U+10FFFF, cut off) reads as
 * U+FFFD of length 1, so a caller steps one byte on, and empty input gives length 0. AppendUtf8 is
 * checked against every code point.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace jixia {
namespace {

TEST(DecodeUtf8Char, ReadsOneCharacterOrOneBadByte) {
  const struct {
    const char* name;
    std::string bytes;
    char32_t codePoint;
    size_t length;
    bool valid;
  } kCases[] = {
      {"ascii", "a好", 'a', 1, true},
      {"nul", std::string("\0x", 2), 0, 1, true},
      {"two bytes", "\xC2\xA9!", 0xA9, 2, true},
      {"three bytes", "好", 0x597D, 3, true},
      {"four bytes", "😀", 0x1F600, 4, true},
      {"largest", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
      {"overlong two", "\xC0\x80", 0xFFFD, 1, false},
      {"overlong three", "\xE0\x80\xAF", 0xFFFD, 1, false},
      {"overlong four", "\xF0\x8F\xBF\xBF", 0xFFFD, 1, false},
      {"surrogate", "\xED\xA0\x80", 0xFFFD, 1, false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0xFFFD, 1, false},
      {"never a lead", "\xF5\x80\x80\x80", 0xFFFD, 1, false},
      {"continuation alone", "\x80x", 0xFFFD, 1, false},
      {"cut off at the end", "\xE5\xA5", 0xFFFD, 1, false},
      {"cut off by ascii", "\xE5\xA5x", 0xFFFD, 1, false},
      {"cut off by a lead", "\xF0\x9F\x98\xE5\xA5\xBD", 0xFFFD, 1, false},
      {"empty", "", 0xFFFD, 0, false},
  };
  // A cut-off sequence is rejected at its first byte, even when a valid character starts right
  // after it.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Utf8Char read = DecodeUtf8Char(c.bytes);
    EXPECT_EQ(read.codePoint, c.codePoint);
    EXPECT_EQ(read.length, c.length);
    EXPECT_EQ(read.valid, c.valid);
  }
}

// Every scalar value is written in its shortest form and read back whole;
// what is no scalar value is written as U+FFFD.
TEST(AppendUtf8, EveryCodePointReadsBack) {
  // Every scalar value from 0 to U+10FFFF except the surrogates must take its shortest length
  // (e.g. U+0800 needs 3 bytes) and decode back whole. ASSERT stops at the first failure instead
  // of reporting up to a million.
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string bytes;
    AppendUtf8(cp, bytes);
    const size_t shortest = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    ASSERT_EQ(bytes.size(), shortest) << std::hex << static_cast<unsigned>(cp);
    const Utf8Char read = DecodeUtf8Char(bytes);
    ASSERT_TRUE(read.valid) << std::hex << static_cast<unsigned>(cp);
    ASSERT_EQ(read.codePoint, cp);
    ASSERT_EQ(read.length, shortest);
  }
  // Both surrogate bounds and the first value past U+10FFFF are written as the three bytes of
  // U+FFFD.
  for (char32_t bad : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string bytes;
    AppendUtf8(bad, bytes);
    EXPECT_EQ(bytes, "\xEF\xBF\xBD") << std::hex << static_cast<unsigned>(bad);
  }
}

}  // namespace
}  // namespace jixia
