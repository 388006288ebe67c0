/*
 * Tests the reference decoders, which read program text (GBK) and give UTF-8, or GBK for
 * DecodeAddressReferences. Cells follow the content rules: a legacy name such as copy is decoded
 * even without a semicolon, so "&copy2020" becomes "©2020". Addresses follow the attribute rules:
 * such a name before '=' or a letter stays as written, and it is decoded only where nothing
 * follows it. Every form is decoded once, so "&amp;amp;" yields "&amp;".
 */
#include "text/html_references.h"

#include <gtest/gtest.h>

#include <string>

#include "text/codepage.h"

namespace jixia {
namespace {

// Cells as pages write them, with what a browser shows.
TEST(HtmlReferences, CellsDecodeReferencesOnly) {
  struct Case {
    const char* name;
    std::string cellUtf8;
    // What a browser would show for the cell, as UTF-8.
    std::string shown;
  } const kCases[] = {
      {"named", "Q&amp;A &quot;合集&quot; &lt;新版&gt;", "Q&A \"合集\" <新版>"},
      {"decimal", "5&#8211;10 &#8220;新&#8221;", "5–10 “新”"},
      {"hexadecimal", "&#x4E2D;&#X6587;", "中文"},
      {"outside the BMP", "&#128512; &#x20000;", "😀 𠀀"},
      {"decoded once", "&amp;amp; &amp;lt;", "&amp; &lt;"},
      {"bare ampersand", "AT&T & co &", "AT&T & co &"},
      {"unknown name", "&foo; &nosuch", "&foo; &nosuch"},
      {"malformed numbers", "&#; &#x; &#xZZ;", "&#; &#x; &#xZZ;"},
      {"number out of range", "&#1114112; &#0;", "\uFFFD \uFFFD"},
      {"legacy without semicolon", "&copy2020 &amp", "©2020 &"},
      {"markup stays text", "<SPAN TITLE=\"x\">昨天&nbsp;21:47</SPAN>",
       "<SPAN TITLE=\"x\">昨天\u00A021:47</SPAN>"},
      {"closing tag stays", "源码</a>&amp;", "源码</a>&"},
      {"line ends kept", "a&amp;\r\nb\rc\n", "a&\r\nb\rc\n"},
      {"leading and trailing blanks", "  &lt; \t", "  < \t"},
      {"characters outside GBK", "🧧满30减5&#8482;✅", "🧧满30减5™✅"},
      {"no reference", "<b>plain</b> \r", "<b>plain</b> \r"},
      {"empty", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Cells are written in UTF-8 and converted first, since the decoder takes program text.
    EXPECT_EQ(DecodeReferencesToUtf8(Utf8ToGbk(c.cellUtf8)), c.shown);
  }
}

TEST(HtmlReferences, AddressesFollowTheAttributeRules) {
  struct Case {
    const char* name;
    std::string address;
    std::string decoded;
  } const kCases[] = {
      {"escaped parameters", "thread.php?a=1&amp;tid=5&amp;page=2", "thread.php?a=1&tid=5&page=2"},
      {"already plain", "thread.php?a=1&tid=5", "thread.php?a=1&tid=5"},
      {"legacy name before =", "go?a=1&copy=2&not=3", "go?a=1&copy=2&not=3"},
      {"legacy name before a letter", "go?x&copyz", "go?x&copyz"},
      {"legacy name at the end", "go?x&copy", "go?x©"},
      {"decoded once", "go?a=&amp;amp;", "go?a=&amp;"},
      {"quote and angle brackets", "go?q=&quot;x&quot;<y>\"", "go?q=\"x\"<y>\""},
      {"numeric", "go?q=&#x4E2D;&#47;", "go?q=中/"},
      {"CR kept", "a&amp;\rb", "a&\rb"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each address here is ASCII, which reads the same as program text, so it is passed without
    // conversion.
    EXPECT_EQ(DecodeAddressReferencesToUtf8(c.address), c.decoded);
    // The GBK form must equal the UTF-8 result converted back, so both outputs apply the same
    // rules.
    EXPECT_EQ(DecodeAddressReferences(c.address), Utf8ToGbk(c.decoded));
  }
}

// 81 41 is read as one character before any reference is sought, so its 0x41 trail byte is never
// taken as a separate 'A'.
TEST(HtmlReferences, GbkBytesDecodeBeforeTheReferences) {
  // 丄 (81 41) carries an ASCII trail byte; a bad byte becomes U+FFFD.
  EXPECT_EQ(DecodeReferencesToUtf8("\x81\x41&amp;\xFF"), "丄&\uFFFD");
}

}  // namespace
}  // namespace jixia
