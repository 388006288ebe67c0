#include "text/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>
#include <vector>

#include "text/utf8.h"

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

// Whether the platform's code page 936 converter reads `code` as one character.
bool IsGbkCode(const std::string& code) {
  const iconv_t cd = iconv_open("UTF-8", "CP936");
  char out[8];
  char* in = const_cast<char*>(code.data());
  size_t inLeft = code.size();
  char* outPtr = out;
  size_t outLeft = sizeof out;
  const bool ok = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  return ok && inLeft == 0;
}

// Every two-byte code of code page 936 (and its one-byte euro sign) keeps its
// bytes through UTF-8 and UTF-16 and back and reads as code page 936 reads it.
TEST(Codepage, EveryGbkCodeKeepsItsBytes) {
  std::vector<std::string> codes{"\x80"};
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      if (IsGbkCode(code)) codes.push_back(code);
    }
  }
  ASSERT_EQ(codes.size(), 21791u + 1);
  // Each code is tested alone and inside a run of codes, as page text holds them.
  std::string run;
  for (const std::string& code : codes) {
    SCOPED_TRACE(::testing::PrintToString(code));
    const std::string utf8 = GbkToUtf8(code);
    ASSERT_NE(utf8, kFffd);
    ASSERT_EQ(Utf8ToGbk(utf8), code);
    ASSERT_EQ(Utf16ToGbk(GbkToUtf16(code)), code);
    run += code + "a";
  }
  EXPECT_EQ(Utf8ToGbk(GbkToUtf8(run)), run);
  EXPECT_EQ(GbkToUtf8("\x80"), "€");
  EXPECT_EQ(Utf8ToGbk("€"), "\x80");
}

// Characters outside the BMP are GB18030 four-byte sequences in order from
// 90 30 81 30, the tag characters of flag sequences included.
TEST(Codepage, EveryCharacterOutsideTheBmpKeepsItsSequence) {
  for (unsigned cp = 0x10000; cp <= 0x10FFFF; ++cp) {
    const std::string utf8{
        static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
        static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    const Text text = Utf8ToGbk(utf8);
    ASSERT_EQ(text.size(), 4u) << std::hex << cp;
    ASSERT_EQ(GbkToUtf8(text), utf8) << std::hex << cp;
  }
  EXPECT_EQ(Utf8ToGbk("\U00010000"), "\x90\x30\x81\x30");
  EXPECT_EQ(Utf8ToGbk("\U0010FFFF"), "\xE3\x32\x9A\x35");
  EXPECT_EQ(Utf8ToGbk("🏴\U000E0067\U000E007F").size(), 12u);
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

// The GB18030 four-byte code with the given index: codes count from
// 81 30 81 30 (index 0) up, the last byte fastest.
std::string FourByteCode(unsigned index) {
  std::string code(4, '\0');
  code[3] = static_cast<char>(0x30 + index % 10);
  code[2] = static_cast<char>(0x81 + index / 10 % 126);
  code[1] = static_cast<char>(0x30 + index / 1260 % 10);
  code[0] = static_cast<char>(0x81 + index / 12600);
  return code;
}

// The one character `utf8` holds, or nullopt when it holds none or more.
std::optional<char32_t> OnlyCharacter(std::string_view utf8) {
  const Utf8Char c = DecodeUtf8Char(utf8);
  if (!c.valid || c.length != utf8.size()) return std::nullopt;
  return c.codePoint;
}

TEST(Codepage, FourByteCodesOfTheEarlierEditionsReadAsTheirCharacters) {
  EXPECT_EQ(GbkToUtf8("\x82\x35\x90\x37\x94\x39\xFC\x36\xBA\xC3"), "\u9FB4😀好");
  // Codes count the characters they stand for in order, so each run of codes
  // the converter leaves out continues the character of the code before it;
  // the codes around each run are the converter's own.
  const struct {
    const char* name;
    unsigned firstIndex;
    char32_t firstCharacter;
    unsigned count;
  } kRuns[] = {
      {"CJK components", 19057, 0x9FB4, 8},
      {"vertical forms", 39076, 0xFE10, 10},
  };
  for (const auto& run : kRuns) {
    SCOPED_TRACE(run.name);
    EXPECT_EQ(OnlyCharacter(GbkToUtf8(FourByteCode(run.firstIndex - 1))), run.firstCharacter - 1);
    EXPECT_EQ(OnlyCharacter(GbkToUtf8(FourByteCode(run.firstIndex + run.count))),
              run.firstCharacter + run.count);
    for (unsigned k = 0; k < run.count; ++k) {
      const std::string code = FourByteCode(run.firstIndex + k);
      EXPECT_EQ(OnlyCharacter(GbkToUtf8(code)), run.firstCharacter + k);
      EXPECT_EQ(Utf16ToGbk(GbkToUtf16(code)), code);
    }
  }
  EXPECT_EQ(FourByteCode(19057), "\x82\x35\x90\x37");
  EXPECT_EQ(FourByteCode(39076 + 9), "\x84\x31\x83\x35");
}

// No code of the BMP's four-byte range changes how the bytes after it read:
// each is one character, and it writes back as the same code.
TEST(Codepage, EveryFourByteCodeOfTheBmpRangeIsOneCharacter) {
  const std::string after = "A\xBA\xC3";  // A好
  for (unsigned index = 0; FourByteCode(index) <= "\x84\x31\xA4\x39"; ++index) {
    const std::string code = FourByteCode(index);
    SCOPED_TRACE(::testing::PrintToString(code));
    const std::string utf8 = GbkToUtf8(code + after);
    ASSERT_TRUE(utf8.ends_with("A好"));
    const std::optional<char32_t> c = OnlyCharacter(utf8.substr(0, utf8.size() - 4));
    ASSERT_TRUE(c.has_value());
    ASSERT_EQ(Utf8ToGbk(utf8), code + after);  // U+FFFD too: it is 84 31 A4 37
  }
}

// Well-formed codes no edition assigns, above the BMP range and above
// U+10FFFF, are one U+FFFD each; so is each byte of a code cut short.
TEST(Codepage, UnassignedFourByteCodesAreOneReplacementEach) {
  const struct {
    const char* name;
    std::string text;
    std::string utf8;
  } kCases[] = {
      {"after the BMP range",
       "\x84\x31\xA5\x30"
       "A",
       "\uFFFDA"},
      {"below the supplementary planes", "\x8F\x39\xFE\x39\x8F\x39\xFE\x39", "\uFFFD\uFFFD"},
      {"after U+10FFFF",
       "\xE3\x32\x9A\x36"
       "5",
       "\uFFFD"
       "5"},
      {"last code", "\xFE\x39\xFE\x39\xBA\xC3", "\uFFFD好"},
      {"cut short", "\x84\x31\xA5",
       "\uFFFD"
       "1\uFFFD"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GbkToUtf8(c.text), c.utf8);
  }
}

// Every well-formed two-byte code is one character that writes back as the
// same code (but for a second code of the euro sign), the private-use
// readings of the earlier editions included.
TEST(Codepage, EveryTwoByteCodeIsOneCharacter) {
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      SCOPED_TRACE(::testing::PrintToString(code));
      const std::string utf8 = GbkToUtf8(code + "A");
      ASSERT_TRUE(utf8.ends_with("A"));
      const std::optional<char32_t> c = OnlyCharacter(utf8.substr(0, utf8.size() - 1));
      ASSERT_TRUE(c.has_value());
      ASSERT_NE(*c, 0xFFFDu);
      // The euro sign's GB18030 code; the program writes it as 0x80.
      ASSERT_EQ(Utf8ToGbk(utf8), code == "\xA2\xE3" ? "\x80"
                                                      "A"
                                                    : code + "A");
    }
  }
  EXPECT_EQ(GbkToUtf8("\xA6\xD9\xFE\x51"), "\uE78D\uE816");
}

// Every character of the BMP survives UTF-8 -> program text -> UTF-8, the
// private-use characters whose codes the converter lost included.
TEST(Codepage, EveryBmpCharacterRoundTrips) {
  for (char32_t cp = 1; cp <= 0xFFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string utf8;
    AppendUtf8(cp, utf8);
    const Text text = Utf8ToGbk(utf8);
    ASSERT_TRUE(cp == '?' || text != "?") << std::hex << static_cast<unsigned>(cp);
    ASSERT_EQ(GbkToUtf8(text), utf8) << std::hex << static_cast<unsigned>(cp);
  }
  const struct {
    const char* name;
    std::string utf8;
    std::string text;
  } kCases[] = {
      {"vertical comma, private use", "\uE78D", "\xA6\xD9"},
      {"vertical comma", "\uFE10", "\x84\x31\x82\x36"},
      {"component, private use", "\uE81E", "\xFE\x59"},
      {"component", "\u9FB4", "\x82\x35\x90\x37"},
      {"duplicate of extension B, private use", "\uE816", "\xFE\x51"},
      {"extension B", "\U00020087", "\x95\x32\x90\x31"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.text);
  }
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
    const Text text = "\x80" + Utf8ToGbk("镕😀") + "\xFF";  // a bad byte stays too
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
