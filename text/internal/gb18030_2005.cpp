#include "text/internal/gb18030_2005.h"

#include <array>

namespace jixia::gb18030 {
namespace {

struct TwoByteCode {
  unsigned code;  // lead * 256 + trail
  char32_t privateUse;
};

// The 2005 edition's private-use readings of two-byte codes that the
// converter reads as U+FE10..U+FE19, U+9FB4..U+9FBB or CJK extension B.
constexpr std::array<TwoByteCode, 24> kPrivateUse{{
    {0xA6D9, 0xE78D}, {0xA6DA, 0xE78E}, {0xA6DB, 0xE78F}, {0xA6DC, 0xE790}, {0xA6DD, 0xE791},
    {0xA6DE, 0xE792}, {0xA6DF, 0xE793}, {0xA6EC, 0xE794}, {0xA6ED, 0xE795}, {0xA6F3, 0xE796},
    {0xFE51, 0xE816}, {0xFE52, 0xE817}, {0xFE53, 0xE818}, {0xFE59, 0xE81E}, {0xFE61, 0xE826},
    {0xFE66, 0xE82B}, {0xFE67, 0xE82C}, {0xFE6C, 0xE831}, {0xFE6D, 0xE832}, {0xFE76, 0xE83B},
    {0xFE7E, 0xE843}, {0xFE90, 0xE854}, {0xFE91, 0xE855}, {0xFEA0, 0xE864},
}};

// Four-byte codes count the characters of the BMP they stand for in order:
// a code's index is its place in that count, from 81 30 81 30 on. These runs
// of codes are unknown to the converter.
struct FourByteRun {
  unsigned firstIndex;
  char32_t firstCharacter;
  unsigned count;
};
constexpr std::array<FourByteRun, 2> kUnknownRuns{{
    {19057, 0x9FB4, 8},   // 82 35 90 37 ..
    {39076, 0xFE10, 10},  // 84 31 82 36 ..
}};

unsigned Byte(std::string_view bytes, size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

bool IsLead(unsigned b) {
  return b >= 0x81 && b <= 0xFE;
}

bool IsDigit(unsigned b) {
  return b >= 0x30 && b <= 0x39;
}

unsigned FourByteIndex(std::string_view bytes) {
  return (Byte(bytes, 0) - 0x81) * 12600 + (Byte(bytes, 1) - 0x30) * 1260 +
         (Byte(bytes, 2) - 0x81) * 10 + (Byte(bytes, 3) - 0x30);
}

std::string FourByteCodeOfIndex(unsigned index) {
  std::string code(4, '\0');
  code[3] = static_cast<char>(0x30 + index % 10);
  index /= 10;
  code[2] = static_cast<char>(0x81 + index % 126);
  index /= 126;
  code[1] = static_cast<char>(0x30 + index % 10);
  code[0] = static_cast<char>(0x81 + index / 10);
  return code;
}

}  // namespace

bool IsTwoByteCode(std::string_view bytes) {
  if (bytes.size() < 2 || !IsLead(Byte(bytes, 0))) return false;
  const unsigned trail = Byte(bytes, 1);
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

bool IsFourByteCode(std::string_view bytes) {
  return bytes.size() >= 4 && IsLead(Byte(bytes, 0)) && IsDigit(Byte(bytes, 1)) &&
         IsLead(Byte(bytes, 2)) && IsDigit(Byte(bytes, 3));
}

char32_t PrivateUseOfTwoByteCode(std::string_view bytes) {
  // Every such code has the lead A6 or FE; most text has neither.
  if (bytes.empty() || (Byte(bytes, 0) != 0xA6 && Byte(bytes, 0) != 0xFE)) return 0;
  if (!IsTwoByteCode(bytes)) return 0;
  const unsigned code = Byte(bytes, 0) << 8 | Byte(bytes, 1);
  for (const TwoByteCode& entry : kPrivateUse) {
    if (entry.code == code) return entry.privateUse;
  }
  return 0;
}

char32_t CharacterOfUnknownFourByteCode(std::string_view bytes) {
  if (!IsFourByteCode(bytes)) return 0;
  const unsigned index = FourByteIndex(bytes);
  for (const FourByteRun& run : kUnknownRuns) {
    if (index >= run.firstIndex && index - run.firstIndex < run.count) {
      return run.firstCharacter + (index - run.firstIndex);
    }
  }
  return 0;
}

std::string Edition2005Code(char32_t codePoint) {
  for (const TwoByteCode& entry : kPrivateUse) {
    if (entry.privateUse == codePoint) {
      return {static_cast<char>(entry.code >> 8), static_cast<char>(entry.code & 0xFF)};
    }
  }
  for (const FourByteRun& run : kUnknownRuns) {
    if (codePoint >= run.firstCharacter && codePoint - run.firstCharacter < run.count) {
      return FourByteCodeOfIndex(run.firstIndex + (codePoint - run.firstCharacter));
    }
  }
  return {};
}

}  // namespace jixia::gb18030
