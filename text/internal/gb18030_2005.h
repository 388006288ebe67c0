// The 42 characters whose GB18030 codes the platform's converter (glibc,
// following the 2022 edition) reads or writes otherwise than the 2000 and 2005
// editions did, with the codes of those editions, which the program keeps:
// - U+9FB4..U+9FBB and U+FE10..U+FE19 are four-byte codes there
//   (82 35 90 37..82 35 91 34, 84 31 82 36..84 31 83 35); the converter knows
//   these codes not at all and writes the characters as two-byte codes
//   (FE59 ..., A6D9 ...);
// - those two-byte codes, and six more that the converter reads as characters
//   of CJK extension B (FE51 ...), are the private-use characters U+E78D..U+E796
//   and U+E816..U+E864 there, which the converter cannot write at all.
// Read and written by the earlier editions, every one of them keeps its code
// and its character.
#pragma once

#include <string>
#include <string_view>

namespace jixia::gb18030 {

// True for a well-formed two-byte code at the front of `bytes`: lead 81..FE,
// trail 40..7E or 80..FE.
bool IsTwoByteCode(std::string_view bytes);

// True for a well-formed four-byte code at the front of `bytes`: 81..FE,
// 30..39, 81..FE, 30..39.
bool IsFourByteCode(std::string_view bytes);

// The private-use character the two-byte code at the front of `bytes` stands
// for in the 2005 edition where the converter reads that code as another
// character; 0 for every other code.
char32_t PrivateUseOfTwoByteCode(std::string_view bytes);

// The character the four-byte code at the front of `bytes` stands for in the
// 2005 edition where the converter does not know that code; 0 for every
// other code.
char32_t CharacterOfUnknownFourByteCode(std::string_view bytes);

// The 2005 edition's code for `codePoint` where the converter writes another
// one or none; empty for every other character.
std::string Edition2005Code(char32_t codePoint);

}  // namespace jixia::gb18030
