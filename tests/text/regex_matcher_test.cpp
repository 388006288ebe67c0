/*
 * Tests RegexMatcher, which Create()s a pattern against a program-text subject and stores every
 * match; MatchCount, MatchText, SubMatch, Pattern and Replace then answer from that stored state
 * until the next Create. The cases pin down the defaults (letter case ignored, "." stopping only
 * at "\n", "^" at each line start), one-based indices with "" for any index out of range, and a
 * failed Create that empties every answer. They also cover whole-character matching of two- and
 * four-byte characters, empty matches, "$" references in Replace, and bounded time on pages where
 * backtracking could explode.
 */
#include "text/regex_matcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "text/codepage.h"

namespace jixia {
namespace {

// Tests write subjects as readable UTF-8 literals; the matcher takes and returns program text, so
// every non-ASCII subject, pattern and expected value goes through this conversion.
Text G(std::string_view utf8) {
  return Utf8ToGbk(utf8);
}

// A fresh matcher for each call, so no state carries over between cases; a failed Create is
// reported with its pattern, and the count it then returns is 0.
int CountMatches(const Text& pattern, const Text& subject) {
  RegexMatcher m;
  EXPECT_TRUE(m.Create(pattern, subject)) << pattern;
  return m.MatchCount();
}

// With no options, "a.b" matches "AxB", "\r" counts for ".", and "^" matches after each "\n", so
// "^b" finds 2 in "a\nb\nb".
TEST(RegexMatcher, DefaultsIgnoreCaseAndDotStopsOnlyAtLineFeed) {
  struct Case {
    std::string pattern, subject;
    int count;
  } const kCases[] = {
      {"a.b", "aXb", 1},         {"a.b", "AxB", 1},    {"a.b", "a\nb", 0}, {"a.b", "a\rb", 1},
      {"a[\\s\\S]b", "a\nb", 1}, {"^b", "a\nb\nb", 2},  // anchors at every line start
      {"\\w+", G("中文ab"), 1},                         // \w is ASCII only
      {"\\<\\]\\?", "<]?", 1},                          // escaped punctuation is literal
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern + " / " + c.subject);
    EXPECT_EQ(CountMatches(c.pattern, c.subject), c.count);
  }
}

// Matches are numbered 1..MatchCount and groups 1..SubMatchCount; an optional group that takes no
// part also reads "", so "" cannot tell an absent group from an empty one.
TEST(RegexMatcher, MatchAndGroupNumbersAreOneBased) {
  RegexMatcher m;
  ASSERT_TRUE(m.Create("<(\\w)(\\d)?>", "<a1><b><c3>"));
  EXPECT_EQ(m.MatchCount(), 3);
  EXPECT_EQ(m.SubMatchCount(), 2);
  EXPECT_EQ(m.MatchText(1), "<a1>");
  EXPECT_EQ(m.MatchText(2), "<b>");
  EXPECT_EQ(m.MatchText(3), "<c3>");
  EXPECT_EQ(m.SubMatch(1, 1), "a");
  EXPECT_EQ(m.SubMatch(2, 2), "");  // optional group absent
  EXPECT_EQ(m.SubMatch(3, 2), "3");
  // Match 0, match 4 of 3, group 0, group 3 of 2 and negative indices all give "", not an error.
  for (const auto& [i, j] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 3}, {-1, -1}}) {
    SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
    EXPECT_EQ(m.SubMatch(i, j), "");
  }
  EXPECT_EQ(m.MatchText(0), "");
  EXPECT_EQ(m.MatchText(4), "");
}

// A failed Create still records its pattern but drops the earlier matches: counts are 0, texts
// empty, and Replace gives "", not the subject; a never-created matcher answers the same.
TEST(RegexMatcher, BadPatternGivesFalseAndEmptyAnswers) {
  RegexMatcher m;
  ASSERT_TRUE(m.Create("(a)", "a a"));
  EXPECT_FALSE(m.Create("(abc", "abc"));
  EXPECT_EQ(m.Pattern(), "(abc");
  EXPECT_EQ(m.MatchCount(), 0);
  EXPECT_EQ(m.SubMatchCount(), 0);
  EXPECT_EQ(m.MatchText(1), "");
  EXPECT_EQ(m.SubMatch(1, 1), "");
  EXPECT_EQ(m.Replace("x"), "");

  RegexMatcher fresh;
  EXPECT_EQ(fresh.Pattern(), "");
  EXPECT_EQ(fresh.MatchCount(), 0);
  EXPECT_EQ(fresh.Replace("x"), "");
}

TEST(RegexMatcher, SecondCreateAnswersOnlyForTheSecondSubject) {
  RegexMatcher m;
  ASSERT_TRUE(m.Create("(\\d)", "1 2 3"));
  ASSERT_TRUE(m.Create("([a-z])", "x"));
  EXPECT_EQ(m.Pattern(), "([a-z])");
  EXPECT_EQ(m.MatchCount(), 1);
  EXPECT_EQ(m.SubMatch(1, 1), "x");
  EXPECT_EQ(m.MatchText(2), "");
  ASSERT_TRUE(m.Create("nothing", "x"));
  EXPECT_EQ(m.MatchCount(), 0);
}

TEST(RegexMatcher, SamePatternOnANewSubjectKeepsItsOptionsAndGroups) {
  // A fetch matches one pattern on page after page: each Create answers for
  // its own subject and options, whether or not the pattern is compiled anew.
  RegexMatcher m;
  ASSERT_TRUE(m.Create("a(b)", "ab AB"));
  EXPECT_EQ(m.MatchCount(), 2);
  ASSERT_TRUE(m.Create("a(b)", "xx ab"));
  EXPECT_EQ(m.MatchCount(), 1);
  EXPECT_EQ(m.SubMatch(1, 1), "b");
  // A true third argument makes letter case count, so only the lowercase "ab" matches; the next
  // Create without it counts both again.
  ASSERT_TRUE(m.Create("a(b)", "ab AB", true));
  EXPECT_EQ(m.MatchCount(), 1);
  ASSERT_TRUE(m.Create("a(b)", "ab AB"));
  EXPECT_EQ(m.MatchCount(), 2);
  // Each match becomes "[" + group 1 + "]" and the text between matches is kept: "ab AB" gives
  // "[b] [B]".
  EXPECT_EQ(m.Replace("[$1]"), "[b] [B]");
  ASSERT_TRUE(m.Create(G("a#引号"), "a\"", false, true, true, true));
  EXPECT_EQ(m.MatchCount(), 1);
  // Creating the same bad pattern twice fails both times, and a good Create after it answers with
  // its own group count.
  EXPECT_FALSE(m.Create("(a", "a"));
  EXPECT_FALSE(m.Create("(a", "a"));
  ASSERT_TRUE(m.Create("a(b)", "ab"));
  EXPECT_EQ(m.SubMatchCount(), 1);
}

TEST(RegexMatcher, ChineseSubjectComesBackAsTheSameGbk) {
  const Text subject = G("<li>标题一</li>\r\n<li>镕喆 ok</li><p>作者：张三</p>");
  RegexMatcher m;
  ASSERT_TRUE(m.Create("<li>(.*?)</li>", subject));
  ASSERT_EQ(m.MatchCount(), 2);
  EXPECT_EQ(m.SubMatch(1, 1), G("标题一"));
  EXPECT_EQ(m.SubMatch(2, 1), G("镕喆 ok"));
  // "." takes a whole two-byte character, so the two groups capture 张 and 三, never half a
  // character.
  ASSERT_TRUE(m.Create(G("作者：(.)(.)"), subject));  // one "." is one Chinese character
  EXPECT_EQ(m.SubMatch(1, 1), G("张"));
  EXPECT_EQ(m.SubMatch(1, 2), G("三"));
  // A bad byte in the page does not stop matching; it comes back as U+FFFD.
  ASSERT_TRUE(m.Create("a(.)b",
                       "a\xFF"
                       "b"));
  EXPECT_EQ(m.SubMatch(1, 1), G("\uFFFD"));
}

// Characters outside code page 936 are four-byte sequences in the subject: one
// "." still takes one whole character, and a pattern may name them.
TEST(RegexMatcher, FourByteCharactersMatchAsOneCharacter) {
  const Text subject = G("<a>🧧话费满30减5元✅仅限今天🔥</a><b>𠀀™</b>");
  RegexMatcher m;
  ASSERT_TRUE(m.Create("<a>(.)(.*?)(.)</a>", subject));
  EXPECT_EQ(m.SubMatch(1, 1), G("🧧"));
  EXPECT_EQ(m.SubMatch(1, 2), G("话费满30减5元✅仅限今天"));
  EXPECT_EQ(m.SubMatch(1, 3), G("🔥"));
  ASSERT_TRUE(m.Create(G("<b>𠀀(.)"), subject));
  EXPECT_EQ(m.SubMatch(1, 1), G("™"));
  ASSERT_TRUE(m.Create("\\d+", subject));  // the digit bytes inside a sequence are no digits
  ASSERT_EQ(m.MatchCount(), 2);
  EXPECT_EQ(m.MatchText(1), "30");
  EXPECT_EQ(m.Replace(G("✓")),
            G("<a>🧧话费满✓减✓元✅仅限今天🔥</a><b>𠀀™</b>"));
}

// The options are positional: third true makes case count, fourth false anchors "^" only at the
// subject's start, fifth false keeps only the first match, sixth true reads the marker #引号 in the
// pattern as a double quote.
TEST(RegexMatcher, OptionsOfCreate) {
  RegexMatcher m;
  ASSERT_TRUE(m.Create("abc", "ABC abc", true));
  EXPECT_EQ(m.MatchCount(), 1);
  ASSERT_TRUE(m.Create("^b", "a\nb", false, false));
  EXPECT_EQ(m.MatchCount(), 0);
  ASSERT_TRUE(m.Create("b", "bbb", false, true, false));
  EXPECT_EQ(m.MatchCount(), 1);
  const Text quoted = G("name=#引号(.*?)#引号");
  ASSERT_TRUE(m.Create(quoted, "name=\"v\"", false, true, true, true));
  EXPECT_EQ(m.Pattern(), "name=\"(.*?)\"");
  EXPECT_EQ(m.SubMatch(1, 1), "v");
  // Without the sixth option the marker stays literal text, so nothing matches.
  ASSERT_TRUE(m.Create(quoted, "name=\"v\""));
  EXPECT_EQ(m.MatchCount(), 0);
}

// After an empty match the search moves on one whole character: "x*" on "axb" finds "", "x", "",
// "" for 4, and "$" in "a\nb" matches before "\n" and at the end for 2.
TEST(RegexMatcher, EmptyMatchesAdvanceOneCharacter) {
  struct Case {
    std::string pattern, subject;
    int count;
  } const kCases[] = {
      {"x*", "axb", 4},    // "", "x", "", ""
      {"", G("中文"), 3},  // between characters, never inside one
      {"$", "a\nb", 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern + " / " + c.subject);
    EXPECT_EQ(CountMatches(c.pattern, c.subject), c.count);
  }
  RegexMatcher m;
  ASSERT_TRUE(m.Create("x*", "axb"));
  EXPECT_EQ(m.MatchText(2), "x");
}

// On "a1 b2": "$`" replaces "a1" with "" and "b2" with "a1 ", giving " a1 "; "$'" gives " b2" and
// "" for " b2 ". A lone "$" or "$3" past the group count stays literal, and with two groups "$12"
// reads as group 1 followed by "2".
TEST(RegexMatcher, ReplaceExpandsDollarReferences) {
  struct Case {
    std::string replacement, expected;
  } const kCases[] = {
      {"[$2$1]", "[1a] [2b]"}, {"$&$&", "a1a1 b2b2"}, {"$$", "$ $"},  {"$", "$ $"},
      {"$3", "$3 $3"},         {"$12", "a2 b2"},      {"$`", " a1 "}, {"$'", " b2 "},
  };
  RegexMatcher m;
  ASSERT_TRUE(m.Create("([a-z])(\\d)", "a1 b2"));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.replacement);
    EXPECT_EQ(m.Replace(c.replacement), c.expected);
  }
  EXPECT_EQ(m.MatchText(1), "a1");  // the stored matches stay

  ASSERT_TRUE(m.Create("(\\d)", "1 2", false, true, false));
  EXPECT_EQ(m.Replace("<$1>"), "<1> 2");
  ASSERT_TRUE(m.Create(G("标(.)"), G("标题 标签")));
  EXPECT_EQ(m.Replace(G("「$1」")), G("「题」 「签」"));
  // With no match, Replace returns the subject as it was.
  ASSERT_TRUE(m.Create("z", G("中")));
  EXPECT_EQ(m.Replace("y"), G("中"));
}

// A listing row of forum A and its main pattern.
const std::string kRowPattern =
    "<em>\\[\\<a href=\".*?\">(.*?)\\]\\</em> <a href=\"(.*?)\" onclick=\"atarget\\(this\\)\" "
    "class=\"s xst\">(.*?)</a>[\\s\\S]*?\r\n<a href=\".*?\" c=\"1\" "
    "style=\"(.*?)</a></cite>\r\n<em>(.*?)</em>\r\n</td>\r";
const std::string kRowStart =
    "<em>[<a href=\"t\">kind]</em> <a href=\"u\" onclick=\"atarget(this)\" class=\"s xst\">T</a>";
// kRowStart ends at a row's title link; kRow completes it with the c="1" link, cite, date and cell
// end that the pattern requires.
const std::string kRow =
    kRowStart + "\r\n<a href=\"q\" c=\"1\" style=\"s</a></cite>\r\n<em>d</em>\r\n</td>\r\n";

// Three complete rows, then rows cut off at a c="2" link that the pattern's c="1" never matches,
// up to a megabyte. Each cut row begins a candidate whose lazy span can run on through the later
// rows; the test requires the three complete rows and an end within three seconds.
TEST(RegexMatcher, PageWhoseTailNeverCompletesEndsInBoundedTime) {
  std::string page;
  for (int i = 0; i < 3; ++i) page += kRow;
  const std::string broken = kRowStart + "\r\n<a href=\"q\" c=\"2\">\r\n";
  while (page.size() < 1'000'000) page += broken;

  const auto begin = std::chrono::steady_clock::now();
  RegexMatcher m;
  ASSERT_TRUE(m.Create(kRowPattern, page));
  const auto elapsed = std::chrono::steady_clock::now() - begin;
  EXPECT_EQ(m.MatchCount(), 3);
  EXPECT_LT(elapsed, std::chrono::seconds(3));
}

TEST(RegexMatcher, MatchLimitKeepsTheMatchesFoundBeforeIt) {
  // Exponential backtracking on the run of "a"s after the first match.
  RegexMatcher m;
  // The final "ac" would match as well, yet the count is 1: once the limit stops the search,
  // Create still succeeds and only the matches found before it are kept.
  ASSERT_TRUE(m.Create("(?:a|a)+[bc]", "ab " + std::string(40, 'a') + "!ac"));
  EXPECT_EQ(m.MatchCount(), 1);
  EXPECT_EQ(m.MatchText(1), "ab");
}

TEST(RegexMatcher, LongLazySpanWithinARowStillMatches) {
  const std::string filler(50'000, 'x');
  RegexMatcher m;
  // A lazy span of 50,000 bytes across a line break still completes, so whatever stops the runaway
  // cases above does not cut off a long but linear span.
  ASSERT_TRUE(m.Create("<b>([\\s\\S]*?)</b>", "<b>" + filler + "\r\n</b><b>2</b>"));
  EXPECT_EQ(m.MatchCount(), 2);
  EXPECT_EQ(m.SubMatch(2, 1), "2");
}

}  // namespace
}  // namespace jixia
