// How a list shows a cell: references decoded, then the tags left in it dropped;
// and what it sorts by: a time, a count (also in parentheses) or its text.
#include "listing/shown_cell.h"

#include <gtest/gtest.h>

#include "listing/cell_sort_key.h"
#include "listing_test_support.h"

namespace jixia::test {
namespace {

TEST(ShownCell, TagsLeftInACellAreDroppedAfterItsReferencesAreDecoded) {
  const struct {
    const char* name;
    const char* cell;  // UTF-8, written as the engine keeps it
    const char* shown;
  } kCases[] = {
      {"closing tag left by a clean step", "网络源码</a>", "网络源码"},
      {"element around the text", "<font color=\"red\">网络源码</font>", "网络源码"},
      {"date in a span", "<SPAN TITLE=\"2024-5-6\">昨天&nbsp;21:47</SPAN>", "昨天\u00a021:47"},
      {"markup written escaped", "&lt;b&gt;新&lt;/b&gt;", "新"},
      {"typed brackets stay", "Q&amp;A <新版> a < b", "Q&A <新版> a < b"},
      {"no closing bracket", "a <b c", "a <b c"},
      {"comment", "x<!-- y -->z", "xz"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ListedCellUtf8(G(c.cell), false), c.shown);
  }
  // The address column decodes by the rules for links and drops tags alike.
  EXPECT_EQ(ListedCellUtf8(G("thread-1.html?a=1&amp;b=2</a>"), true), "thread-1.html?a=1&b=2");
  // What is written out (jixia-fetch's formats) keeps the markup.
  EXPECT_EQ(ShownCellUtf8(G("网络源码</a>"), false), "网络源码</a>");
}

TEST(CellSortKey, CountsSizesAndParenthesesReadAsNumbersTimesAsTimes) {
  const struct {
    const char* shown;
    bool number;
    double value;
  } kCases[] = {
      {"12", true, 12},     {"-3", true, -3},       {"(10)", true, 10},
      {"（4）", true, 4},   {" ( 7 ) ", true, 7},   {"61.56MB", true, 61.56 * 1048576},
      {"3 KB", true, 3072}, {"1.2万", true, 12000}, {"()", false, 0},
      {"(1", false, 0},     {"1.2.3", false, 0},    {"12 楼", false, 0},
      {"abc", false, 0},    {"", false, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.shown);
    double value = 0;
    EXPECT_EQ(ReadCount(c.shown, &value), c.number);
    if (c.number) {
      EXPECT_DOUBLE_EQ(value, c.value);
    }
    const CellSortKey key = SortKeyOf(G(c.shown), c.shown, 0);
    EXPECT_EQ(key.kind, c.number ? CellSortKey::Kind::Number : CellSortKey::Kind::Text);
  }
  const CellSortKey time = SortKeyOf(G("2024-05-06 12:00"), "2024-05-06 12:00", 0);
  EXPECT_EQ(time.kind, CellSortKey::Kind::Time);
  EXPECT_EQ(time.value, 1714968000);  // 12:00 in UTC+8
}

}  // namespace
}  // namespace jixia::test
