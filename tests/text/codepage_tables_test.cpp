// GbkToUtf8 and Utf8ToGbk read most characters from tables and copy ASCII a
// word at a time; these tests hold them to the converter's own results
// (text/internal/iconv_paths.h) for every character, alone and in long texts,
// and for malformed input.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "text/codepage.h"
#include "text/internal/iconv_paths.h"
#include "text/utf8.h"

namespace jixia {
namespace {

using iconv_paths::GbkToUtf8ByConverter;
using iconv_paths::Utf8ToGbkByConverter;

// An ASCII run of `length` bytes; lengths 0 to 17 put the bytes after it on
// each side of a word boundary.
std::string AsciiRun(size_t length) {
  return std::string("<a href=x>1</a>zz").substr(0, length);
}

// Every character from U+0080 to U+FFFF but the surrogates, in UTF-8.
std::vector<std::string> BmpCharacters() {
  std::vector<std::string> all;
  for (char32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    all.emplace_back();
    AppendUtf8(cp, all.back());
  }
  return all;
}

// True when `utf8` is well-formed UTF-8 throughout.
bool WellFormed(std::string_view utf8) {
  for (size_t at = 0; at < utf8.size();) {
    const Utf8Char c = DecodeUtf8Char(utf8.substr(at));
    if (!c.valid) return false;
    at += c.length;
  }
  return true;
}

// The pieces joined with ASCII runs of lengths 0 to 17 in turn between them.
std::string JoinedWithAsciiRuns(const std::vector<std::string>& pieces) {
  std::string text;
  for (size_t k = 0; k < pieces.size(); ++k) text += AsciiRun(k % 18) + pieces[k];
  return text;
}

TEST(CodepageTables, EveryBmpCharacterEncodesAsTheConverterEncodesIt) {
  const std::vector<std::string> all = BmpCharacters();
  std::string packed;
  for (const std::string& c : all) packed += c;
  EXPECT_EQ(Utf8ToGbk(packed), Utf8ToGbkByConverter(packed));
  const std::string spread = JoinedWithAsciiRuns(all);
  EXPECT_EQ(Utf8ToGbk(spread), Utf8ToGbkByConverter(spread));
  for (const std::string& c : all) {
    ASSERT_EQ(Utf8ToGbk(c), Utf8ToGbkByConverter(c)) << ::testing::PrintToString(c);
  }
}

TEST(CodepageTables, MalformedUtf8EncodesAsTheConverterEncodesIt) {
  const struct {
    const char* name;
    std::string utf8;
  } kCases[] = {
      {"two-byte lead cut off", "\xC3"},
      {"three-byte sequence cut off", "\xE4\xB8"},
      {"four-byte sequence cut off", "\xF0\x9F\x98"},
      {"lead before ASCII", "\xE4("},
      {"lead before a lead", "\xE4\xE4\xB8\xAD"},
      {"lead before a four-byte character", "\xE4\xF0\x9F\x98\x80"},
      {"stray continuation bytes", "\x80\xBF\x80"},
      {"overlong NUL", "\xC0\x80"},
      {"overlong two-byte form", "\xC1\xBF"},
      {"overlong three-byte form", "\xE0\x9F\xBF"},
      {"overlong four-byte form", "\xF0\x8F\xBF\xBF"},
      {"encoded surrogate", "\xED\xA0\x80"},
      {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80"},
      {"above U+10FFFF", "\xF4\x90\x80\x80"},
      {"F5 lead", "\xF5\x80\x80\x80"},
      {"five-byte form", "\xF8\x88\x80\x80\x80"},
      {"six-byte form", "\xFC\x84\x80\x80\x80\x80"},
      {"FE and FF", "\xFE\xFF"},
  };
  const std::string contexts[][2] = {
      {"", ""}, {"ab", "cd"}, {"中", "文"}, {"x", "\U0001F600"}, {"0123456789", "0123456789"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const auto& [before, after] : contexts) {
      const std::string text = before + c.utf8 + after;
      EXPECT_EQ(Utf8ToGbk(text), Utf8ToGbkByConverter(text)) << ::testing::PrintToString(text);
    }
  }
}

// Every lead byte with bytes on the edges of the UTF-8 forms after it.
TEST(CodepageTables, EveryLeadByteBeforeEdgeBytesEncodesAsTheConverterEncodesIt) {
  const unsigned char kEdges[] = {0x30, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                  0xA0, 0xBF, 0xC0, 0xC2, 0xED, 0xF4};
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (unsigned char b1 : kEdges) {
      for (unsigned char b2 : kEdges) {
        for (unsigned char b3 : kEdges) {
          const std::string text{static_cast<char>(lead), static_cast<char>(b1),
                                 static_cast<char>(b2), static_cast<char>(b3)};
          ASSERT_EQ(Utf8ToGbk(text), Utf8ToGbkByConverter(text)) << ::testing::PrintToString(text);
        }
      }
    }
  }
}

// Every lead byte with every byte after it: the two-byte codes, and leads
// before bytes that are no trail.
std::vector<std::string> EveryLeadAndByte() {
  std::vector<std::string> pairs;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int second = 0; second <= 0xFF; ++second) {
      pairs.push_back({static_cast<char>(lead), static_cast<char>(second)});
    }
  }
  return pairs;
}

TEST(CodepageTables, EveryTwoByteCodeDecodesAsTheConverterDecodesIt) {
  const std::vector<std::string> pairs = EveryLeadAndByte();
  const std::string spread = JoinedWithAsciiRuns(pairs);
  EXPECT_EQ(GbkToUtf8(spread), GbkToUtf8ByConverter(spread));
  EXPECT_TRUE(WellFormed(GbkToUtf8(spread)));
  for (const std::string& pair : pairs) {
    ASSERT_EQ(GbkToUtf8(pair), GbkToUtf8ByConverter(pair)) << ::testing::PrintToString(pair);
    const std::string text = pair + "A";
    ASSERT_EQ(GbkToUtf8(text), GbkToUtf8ByConverter(text)) << ::testing::PrintToString(text);
  }
}

// The four-byte codes of the BMP one by one and a sample of those above.
TEST(CodepageTables, FourByteCodesDecodeAsTheConverterDecodesThem) {
  std::vector<std::string> codes;
  for (unsigned index = 0; index < 126 * 10 * 126 * 10; index += index < 39420 ? 1 : 97) {
    codes.push_back(
        {static_cast<char>(0x81 + index / 12600), static_cast<char>(0x30 + index / 1260 % 10),
         static_cast<char>(0x81 + index / 10 % 126), static_cast<char>(0x30 + index % 10)});
  }
  const std::string spread = JoinedWithAsciiRuns(codes);
  EXPECT_EQ(GbkToUtf8(spread), GbkToUtf8ByConverter(spread));
}

// Bad bytes and cut-off codes after and before ASCII runs of every length
// around a word, at the end of the text and inside it.
TEST(CodepageTables, BadBytesDecodeAsTheConverterDecodesThem) {
  const std::string kPieces[] = {"",         "\x80",         "\xFF",         "\x81",
                                 "\xB0\xA1", "\x81\x30",     "\x81\x30\x81", "\x81\x30\x81\x30",
                                 "\x81\x7F", "\xFE\xFE\xFF", "\xA6\xD9",     "\x84\x31\xA5\x30"};
  for (const std::string& piece : kPieces) {
    for (size_t before = 0; before <= 17; ++before) {
      for (size_t after = 0; after <= 17; ++after) {
        const std::string text = AsciiRun(before) + piece + AsciiRun(after);
        ASSERT_EQ(GbkToUtf8(text), GbkToUtf8ByConverter(text)) << ::testing::PrintToString(text);
        const std::string twice = text + piece;
        ASSERT_EQ(GbkToUtf8(twice), GbkToUtf8ByConverter(twice)) << ::testing::PrintToString(twice);
        ASSERT_TRUE(WellFormed(GbkToUtf8(twice))) << ::testing::PrintToString(twice);
      }
    }
  }
}

// The tables fill on first use; threads that meet the same empty entries at
// once all read what the converter reads.
TEST(CodepageTables, ThreadsFillingTheTablesAtOnceAgree) {
  const std::string utf8 = [] {
    std::string text;
    for (const std::string& c : BmpCharacters()) text += c;
    return text;
  }();
  const std::string gbk = JoinedWithAsciiRuns(EveryLeadAndByte());
  const Text expectedGbk = Utf8ToGbkByConverter(utf8);
  const std::string expectedUtf8 = GbkToUtf8ByConverter(gbk);
  std::vector<Text> encoded(4);
  std::vector<std::string> decoded(4);
  std::vector<std::thread> threads;
  for (size_t k = 0; k < encoded.size(); ++k) {
    threads.emplace_back([&, k] {
      encoded[k] = Utf8ToGbk(utf8);
      decoded[k] = GbkToUtf8(gbk);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (size_t k = 0; k < encoded.size(); ++k) {
    EXPECT_EQ(encoded[k], expectedGbk);
    EXPECT_EQ(decoded[k], expectedUtf8);
  }
}

}  // namespace
}  // namespace jixia
