// The decoding of the common references without the tokenizer gives, for
// every text, exactly what the tokenizer gives: compared place by place on
// named texts (each common form, each edge of the numbers decoded directly,
// texts that go to the tokenizer) and on generated ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "text/codepage.h"
#include "text/html_references.h"
#include "text/internal/html_tokenizer_references.h"

namespace jixia {
namespace {

using html_tokenizer::Place;
using namespace std::string_literals;

// Compares the three public functions on `textUtf8` (written as program text)
// with the tokenizer's decoding of the same text.
void ExpectSameAsTokenizer(const std::string& textUtf8) {
  const Text text = Utf8ToGbk(textUtf8);
  const std::string utf8 = GbkToUtf8(text);
  EXPECT_EQ(DecodeReferencesToUtf8(text), html_tokenizer::DecodeReferences(utf8, Place::Content));
  const std::string address = html_tokenizer::DecodeReferences(utf8, Place::Attribute);
  EXPECT_EQ(DecodeAddressReferencesToUtf8(text), address);
  EXPECT_EQ(DecodeAddressReferences(text), Utf8ToGbk(address));
}

TEST(HtmlReferencesTokenizer, NamedTextsDecodeAsTheTokenizerDecodesThem) {
  struct Case {
    const char* name;
    std::string text;
  } const kCases[] = {
      {"common names", "&amp;&lt;&gt;&quot;&nbsp;&apos;"},
      {"names before letters, digits, = and ;", "a&amp;b&lt;1&gt;=&quot;;&apos;x&nbsp;="},
      {"decimal", "&#65;&#8211;&#20013;&#128512;"},
      {"hexadecimal either case", "&#x4e2d;&#X4E2D;&#xAbC;&#x1F600;"},
      {"leading zeros", "&#0000000065;&#x00000041;&#00000000000000000000000000160;"},
      {"below and at the space", "&#31;&#32;&#x1F;&#x20;"},
      {"tab, LF, CR as numbers", "&#9;&#10;&#13;&#x0D;"},
      {"around DEL", "&#126;&#127;&#x7E;&#x7F;"},
      {"C1 numbers", "&#128;&#x80;&#x81;&#x8D;&#x9D;&#x9E;&#159;&#x9F;"},
      {"after C1", "&#160;&#xA0;&#xA1;"},
      {"around the surrogates", "&#xD7FF;&#xD800;&#xDBFF;&#xDC00;&#xDFFF;&#xE000;"},
      {"around the noncharacters", "&#xFDCF;&#xFDD0;&#xFDEF;&#xFDF0;&#xFFFD;&#xFFFE;&#xFFFF;"},
      {"noncharacters of other planes", "&#x1FFFD;&#x1FFFE;&#x1FFFF;&#x20000;&#x10FFFE;"},
      {"at and beyond the last", "&#x10FFFD;&#x10FFFF;&#x110000;&#1114111;&#1114112;"},
      {"numbers that would wrap", "&#4294967361;&#x100000041;&#99999999999999999999;"},
      {"NUL as number", "&#0;&#x0;&#00;"},
      {"cell", "Q&amp;A &quot;合集&quot; &lt;新版&gt;"},
      {"date with markup", "<SPAN TITLE=\"x\">昨天&nbsp;21:47</SPAN>"},
      {"addresses", "/soft/html/1.html?from=list&amp;pos=1&#38;a=2&#x26;b=3"},
      {"decoded once", "&amp;amp;&amp;#38;&#38;amp;"},
      {"line ends and blanks", "a&amp;\r\nb\rc\n\t&lt; \f"},
      {"characters outside GBK", "🧧满30减5&#8482;✅&amp;"},
      {"bare ampersands", "Q&A AT&T & co &"},
      // One ampersand a text from here: any one that goes to the tokenizer
      // takes the whole text there.
      {"before a letter that begins no name", "AT&T中文"},
      {"before a run shorter than a name", "&cop x"},
      {"before a digit", "&1a"},
      {"before a run and =", "?a=1&Tx=1"},
      {"before a blank", "a & b"},
      {"at the very end", "AT&"},
      {"before a run that begins not", "&notin"},
      {"before a run that begins copy", "&copyx"},
      {"before a run that begins frac12", "&frac12z"},
      {"before a run that begins THORN", "&THORNy"},
      {"before a run that begins amp", "&ampq"},
      {"before a run closed by ;", "&T;"},
      {"before # and no digit", "&#x"},
      {"ampersand at the end", "a&amp;&"},
      {"unknown and upper-case names", "&foo; &AMP; &Amp; &ampx; &ltimes;"},
      {"legacy names without ;", "&copy2020 &amp &lt &nbsp"},
      {"legacy names in a query", "go?a=1&copy=2&not=3&amp;x&copy"},
      {"numbers without ;", "&#65 &#x41 &#65x &#x41g"},
      {"numbers without digits", "&#; &#x; &#xZZ; &# &#x"},
      {"a later ampersand sends the text on", "&amp;&nbsp;&#65;&#x41;&lt Q&A"},
      {"NUL", "a&amp;\0b"s},
      {"NUL sending the text on", "a&amp;\0b&lt"s},
      {"controls", "a&amp;\x01\x08\x0B\x1F\x7F b"},
      {"controls sending the text on", "a&amp;\x01\x08\x0B\x1F\x7F b&lt"},
      {"C1 controls", "a&amp;\u0080\u0085\u009F b"},
      {"C1 controls sending the text on", "a&amp;\u0080\u0085\u009F b&lt"},
      {"noncharacters", "a&amp;\uFDD0\uFFFE\uFFFF\U0001FFFF b"},
      {"noncharacters sending the text on", "a&amp;\uFDD0\uFFFE\uFFFF\U0001FFFF b&lt"},
      {"a control ends a legacy name", "go?&copy\x01x&copy\x7F="},
      {"empty", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectSameAsTokenizer(c.text);
  }
}

TEST(HtmlReferencesTokenizer, GeneratedTextsDecodeAsTheTokenizerDecodesThem) {
  const std::vector<std::string> kPieces = {
      "&",  "&",    "&",  "#",    "#",    "x",   "X",    ";",      ";",     "0",  "1",  "3",
      "6",  "9",    "F",  "d",    "=",    "a",   "m",    "p",      "l",     "t",  "g",  "q",
      "u",  "o",    "n",  "b",    "s",    "c",   "y",    "<",      "\"",    "\r", "\n", " ",
      "中", "amp;", "lt", "nbsp", "copy", "\0"s, "\x01", "\u0085", "\uFFFE"};
  std::mt19937 random(20240611);
  for (int n = 0; n < 4000; ++n) {
    std::string text;
    for (uint32_t length = random() % 16; length > 0; --length) {
      text += kPieces[random() % kPieces.size()];
    }
    SCOPED_TRACE(testing::PrintToString(text));
    ExpectSameAsTokenizer(text);
  }
}

// A character that is no part of a reference is kept as written, whichever
// way the text is decoded; the tokenizer alone would drop NUL and turn the
// other controls and the noncharacters into U+FFFD.
TEST(HtmlReferencesTokenizer, ControlsAndNoncharactersAreKept) {
  const std::string kept = "\0\x01\x1F\x7F\u0085\uFDD0\uFFFF"s;
  for (const std::string& around : {"&lt;"s, "&lt"s}) {
    SCOPED_TRACE(around);
    const Text text = Utf8ToGbk(around + kept + around);
    EXPECT_EQ(DecodeReferencesToUtf8(text), "<" + kept + "<");
    EXPECT_EQ(DecodeAddressReferencesToUtf8(text), "<" + kept + "<");
  }
}

}  // namespace
}  // namespace jixia
