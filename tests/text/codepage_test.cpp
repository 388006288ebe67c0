#include "text/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jixia {
namespace {

constexpr std::string_view kFffd = "\xEF\xBF\xBD";

TEST(Codepage, ChineseRoundTripsThroughUtf8AndUtf16) {
  const Text gbk = Utf8ToGbk("获取 a€");
  EXPECT_EQ(gbk, "\xBB\xF1\xC8\xA1 a\x80");  // CP936 holds the euro sign at 0x80
  EXPECT_EQ(GbkToUtf8(gbk), "获取 a€");
  const Bytes utf16 = GbkToUtf16(gbk);
  EXPECT_EQ(utf16, std::string("\xB7\x83\xD6\x53\x20\x00\x61\x00\xAC\x20\x00\x00", 12));
  EXPECT_EQ(GbkToUtf16(gbk, true), utf16.substr(0, 10));
  EXPECT_EQ(Utf16ToGbk(utf16), gbk);
  EXPECT_EQ(GbkToUtf16(""), "");
}

TEST(Codepage, BadGbkBytesBecomeReplacementAndTheRestIsKept) {
  struct Case {
    std::string gbk;
    std::string utf8;
  } const kCases[] = {
      {"a\xB0", "a" + std::string(kFffd)},                           // lead byte cut off
      {"\xB0 b\xB0\xA1", std::string(kFffd) + " b啊"},               // lead byte before ASCII
      {"\xFF\xFFz", std::string(kFffd) + std::string(kFffd) + "z"},  // never a lead byte
      {std::string("x\0y", 3), std::string("x\0y", 3)},              // NUL is kept
      {"<\x81\x40>", "<丂>"},                                        // ASCII trail byte
      {"\xB0\xA1\x81", "啊" + std::string(kFffd)},  // lead byte cut off after a character
      {"\xB0\xA1\xB0 \xB0\xA1", "啊" + std::string(kFffd) + " 啊"},  // bad pair between characters
      {"\x94\x39\xFC", std::string(kFffd) + "9" + std::string(kFffd)},  // four bytes cut off
      {"\x94\x39\xFC\x36x", "😀x"},
      {"\x81\x30\x41", std::string(kFffd) + "0A"},  // four-byte shape cut short
      {"\x80\xA1\xA1z", "€\u3000z"},                // one-byte euro sign, then a pair
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.gbk);
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
  }
}

// Every two-byte code of code page 936 (and its one-byte euro sign) keeps its
// bytes through UTF-8 and UTF-16 and back. A2E3, GB18030's own euro sign,
// is written back as code page 936 writes the euro sign.
TEST(Codepage, EveryGbkCodeKeepsItsBytes) {
  std::vector<std::string> codes{"\x80"};
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail != 0x7F) codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  // Each code is tested alone and inside a run of codes, as page text holds them.
  int gbkCodes = 0;
  std::string run;
  for (const std::string& code : codes) {
    const std::string utf8 = GbkToUtf8(code);
    if (utf8 == kFffd || code == "\xA2\xE3") continue;  // undefined in both / GB18030 only
    ++gbkCodes;
    run += code + "a";
    SCOPED_TRACE(::testing::PrintToString(code));
    ASSERT_EQ(Utf8ToGbk(utf8), code);
    ASSERT_EQ(Utf16ToGbk(GbkToUtf16(code)), code);
  }
  EXPECT_GE(gbkCodes, 21791 + 1);
  EXPECT_EQ(Utf8ToGbk(GbkToUtf8(run)), run);
  EXPECT_EQ(GbkToUtf8("\x80"), "€");
  EXPECT_EQ(Utf8ToGbk("€"), "\x80");
  EXPECT_EQ(Utf8ToGbk(GbkToUtf8("\xA2\xE3")), "\x80");
}

TEST(Codepage, CharactersOutsideGbkBecomeFourByteSequences) {
  struct Case {
    std::string utf8;
    std::string gb18030;
  } const kCases[] = {
      {"a😀b",
       "a\x94\x39\xFC\x36"
       "b"},                                              // outside the BMP
      {"𠀀", "\x95\x32\x82\x36"},                         // CJK extension B
      {"x한y", "x\x83\x36\x84\x33y"},                     // Hangul syllable
      {"™", "\x81\x36\xBE\x34"},                          // not in code page 936
      {"🧧话费满30减5元✅仅限今天🔥", ""},  // round trip only
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.utf8);
    const Text text = Utf8ToGbk(c.utf8);
    if (!c.gb18030.empty()) {
      EXPECT_EQ(text, c.gb18030);
    }
    EXPECT_EQ(text.find('?'), std::string::npos);
    EXPECT_EQ(GbkToUtf8(text), c.utf8);
    EXPECT_EQ(Utf16ToGbk(GbkToUtf16(text)), text);
  }
  // U+1F600 as a UTF-16 surrogate pair.
  EXPECT_EQ(GbkToUtf16(Utf8ToGbk("😀"), true), std::string("\x3D\xD8\x00\xDE", 4));
}

TEST(Codepage, UnencodableAndBrokenInputBecomeQuestionMarks) {
  struct Case {
    std::string utf8;
    std::string gbk;
  } const kCases[] = {
      {"\xC3(中", "?(\xD6\xD0"},  // broken UTF-8: one "?" per bad byte
      {"\xE4\xB8", "??"},         // cut-off sequence
      {"\xED\xA0\x80", "???"},    // an encoded surrogate is not UTF-8
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk);
  }
}

TEST(Codepage, Utf16StopsAtNulAndMarksUnpairedSurrogates) {
  EXPECT_EQ(Utf16ToGbk(std::string("a\0\0\0b\0", 6)), "a");
  EXPECT_EQ(Utf16ToGbk(std::string("\x00\xD8q\0", 4)), "?q");
  EXPECT_EQ(Utf16ToGbk(std::string("\x3D\xD8\x00\xDE", 4)), Utf8ToGbk("😀"));
  EXPECT_EQ(Utf16ToGbk(std::string("\x00\xDE\x3D\xD8", 4)), "??");  // pair in the wrong order
}

TEST(Codepage, DeclaredCharsetsDecodeToGbk) {
  Text out = "untouched";
  EXPECT_TRUE(DecodeCharsetToGbk("中文", "UTF-8", &out));
  EXPECT_EQ(out, Utf8ToGbk("中文"));
  // 镕 exists only in GBK; a page that says gb2312 is still read as CP936.
  const Text gbkOnly = Utf8ToGbk("镕");
  EXPECT_TRUE(DecodeCharsetToGbk(gbkOnly, "gb2312", &out));
  EXPECT_EQ(out, gbkOnly);
  EXPECT_TRUE(DecodeCharsetToGbk("ok\xFF", "utf-8", &out));
  EXPECT_EQ(out, Utf8ToGbk("ok\uFFFD"));
  EXPECT_TRUE(DecodeCharsetToGbk("\xF0\x9F\x98\x80™", "UTF-8", &out));
  EXPECT_EQ(out, Utf8ToGbk("😀™"));
  for (const char* name : {"GBK", "GB18030", "gb2312"}) {
    SCOPED_TRACE(name);
    const Text text = "\x80" + Utf8ToGbk("镕😀");
    EXPECT_TRUE(DecodeCharsetToGbk(text, name, &out));
    EXPECT_EQ(out, text);
  }
  EXPECT_TRUE(DecodeCharsetToGbk("\xA4\xA4", "big5", &out));
  EXPECT_EQ(out, Utf8ToGbk("中"));

  out = "untouched";
  for (const char* name : {"x-gbk", "", "utf-8//IGNORE", "no such charset"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(DecodeCharsetToGbk("abc", name, &out));
    EXPECT_EQ(out, "untouched");
  }
}

}  // namespace
}  // namespace jixia
