// The search rule and the marker helpers over random GBK texts: results must
// lie inside the text, start at character starts and agree with the needle.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "text/markers.h"
#include "text/search.h"

namespace {

using jixia::fuzz::Check;

// Bytes of the character at 1-based position p: four for a GB18030 four-byte
// sequence (lead, digit, lead, digit), two for another lead byte, else one.
int CharBytes(const std::string& text, int p) {
  // Counts bytes the way GBK and GB18030 lay them out: a byte of 0x80 or more starts a multibyte
  // character. For example, a lead byte, '3', a lead byte, '0' is one four-byte character, and a
  // lead byte followed by 'a' is a two-byte one. A lead byte in the last place still counts as
  // two, so a walk can step past the end of the text.
  const auto lead = [&](int q) { return static_cast<unsigned char>(text[q - 1]) >= 0x80; };
  const auto digit = [&](int q) { return text[q - 1] >= '0' && text[q - 1] <= '9'; };
  if (!lead(p)) return 1;
  const int length = static_cast<int>(text.size());
  if (p + 3 <= length && digit(p + 1) && lead(p + 2) && digit(p + 3)) return 4;
  return 2;
}

// Whether a walk character by character from byte `from` reaches `position`.
bool IsCharStart(const std::string& text, int from, int position) {
  // The walk starts at `from`, so a character boundary is measured from where the search began.
  // Stepping past `position` without landing on it gives false.
  int p = from;
  while (p < position) p += CharBytes(text, p);
  return p == position;
}

// Only A to Z fold, so the bytes of multibyte characters always compare exactly.
char Fold(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameAt(const std::string& text, int position, const std::string& needle, bool ignoreCase) {
  // The match must fit inside the text. With a 5-byte text and a 2-byte needle, position 4 ends at
  // byte 5 and fits; position 5 would end at byte 6 and fails.
  if (position < 1 || position - 1 + needle.size() > text.size()) return false;
  for (size_t i = 0; i < needle.size(); ++i) {
    char a = text[position - 1 + i], b = needle[i];
    if (ignoreCase ? Fold(a) != Fold(b) : a != b) return false;
  }
  return true;
}

// An empty result always counts as part of the text.
bool IsPart(const std::string& whole, const std::string& part) {
  return part.empty() || whole.find(part) != std::string::npos;
}

}  // namespace

// The input is text, needle, replacement, start and case flag, in that order and separated by NUL
// bytes; Int keeps the start within plus or minus a million.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  jixia::fuzz::FuzzInput in(data, size);
  std::string text = in.Text();
  std::string needle = in.Text();
  std::string other = in.Text();
  int start = in.Int();
  bool ignoreCase = in.Flag();
  const int length = static_cast<int>(text.size());

  int found = jixia::FindText(text, needle, start, ignoreCase);
  if (found != -1) {
    // A start of zero or below is searched from byte 1, so results are compared against max(start,
    // 1).
    Check(found >= std::max(start, 1), "FindText before start");
    Check(IsCharStart(text, std::max(start, 1), found), "FindText inside a character");
    Check(SameAt(text, found, needle, ignoreCase), "FindText position does not match");
  }
  int back = jixia::FindTextBackward(text, needle, start, ignoreCase);
  if (back != -1) {
    // A backward match must end before `start`. With start 5 and a 2-byte needle, `back` can be at
    // most 3, which covers bytes 3 and 4.
    Check(back - 1 + static_cast<int>(needle.size()) <= std::min(start - 1, length),
          "FindTextBackward match outside the searched bytes");
    Check(IsCharStart(text, 1, back), "FindTextBackward inside a character");
    Check(SameAt(text, back, needle, ignoreCase), "FindTextBackward position does not match");
  }
  Check(jixia::ContainsText(text, needle, ignoreCase) ==
            (jixia::FindText(text, needle, 1, ignoreCase) != -1),
        "ContainsText disagrees with FindText");

  Check(IsPart(text, jixia::TextBetween(text, needle, other, start, ignoreCase)),
        "TextBetween result not part of the text");
  std::string after = jixia::TextAfterLast(text, needle);
  Check(after.size() <= text.size() && text.ends_with(after), "TextAfterLast not a suffix");
  // Only called to catch crashes; the result is not checked.
  jixia::TextAfterLast(text, needle, start, ignoreCase);
  std::string before = jixia::TextBefore(text, needle, start, ignoreCase);
  Check(text.starts_with(before), "TextBefore not a prefix");
  jixia::QuoteMarker(text);

  std::string replaced = jixia::ReplaceAllText(text, needle, other, ignoreCase);
  // With ignoreCase, a match may differ in case from the needle, so replacing the needle by itself
  // can change the text; that case is left unchecked.
  if (needle == other && !ignoreCase) Check(replaced == text, "ReplaceAllText changed the text");
  Check(IsPart(text, jixia::TrimBlanks(text)), "TrimBlanks result not part of the text");
  Check(jixia::RemoveBlanks(text).size() <= text.size(), "RemoveBlanks grew the text");
  Check(jixia::AsciiLower(text).size() == text.size(), "AsciiLower changed the length");
  jixia::TextToInt(text);

  if (!needle.empty()) {
    std::string joined;
    std::vector<std::string> pieces = jixia::SplitText(text, needle);
    // The pieces are rejoined with the needle between them. A text that ends in the needle, such
    // as "a,b," split on ",", may come back without its last piece, so one trailing needle is
    // allowed.
    for (size_t i = 0; i < pieces.size(); ++i) joined += (i ? needle : "") + pieces[i];
    Check(joined == text || joined + needle == text, "SplitText pieces do not rebuild the text");
  }
  return 0;
}
