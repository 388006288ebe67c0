// The design tables and the source rows that point at them: every row has a
// board page of its own that agrees with it, and every list's columns say
// what they hold.
#include "design/main_window_design.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "listing/source_table.h"
#include "text/codepage.h"

namespace jixia {
namespace {

TEST(MainWindowDesign, EverySourceRowHasABoardPageOfItsOwnThatAgreesWithIt) {
  std::set<const BoardPage*> used;
  for (const ListingSource& source : BuildSourceTable(BuildTimeHosts())) {
    SCOPED_TRACE(GbkToUtf8(source.board));
    const BoardPage* board = source.design;
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(used.insert(board).second) << "two source rows share one board page";
    EXPECT_EQ(Utf8ToGbk(board->caption), source.board);
    EXPECT_EQ(Utf8ToGbk(SitePages()[board->site].caption), source.site);
    const std::vector<ListColumn> columns = source.Columns();
    EXPECT_LT(source.openColumn, static_cast<int>(columns.size()));
    // The column a double-click opens is the one the design says holds addresses.
    if (source.opensOnDoubleClick) {
      EXPECT_EQ(ColumnWithRole(columns, ColumnRole::OpenAddress), source.openColumn);
    } else {
      EXPECT_EQ(ColumnWithRole(columns, ColumnRole::OpenAddress), std::nullopt);
    }
    for (const FieldRule& field : source.fields) {
      EXPECT_GT(field.column, 0);
      EXPECT_LT(field.column, static_cast<int>(columns.size()));
    }
  }
}

TEST(MainWindowDesign, BoardPagesStandInTheirIdOrderWithUniqueListsAndNumberedColumns) {
  std::set<std::string> names;
  for (size_t i = 0; i < BoardPages().size(); ++i) {
    const BoardPage& board = BoardPages()[i];
    SCOPED_TRACE(board.list);
    EXPECT_EQ(static_cast<size_t>(board.id), i);
    EXPECT_EQ(&DesignOf(board.id), &board);
    EXPECT_TRUE(names.insert(board.list).second);
    const std::vector<ListColumn> columns = Columns(board);
    ASSERT_GE(columns.size(), 2u);
    EXPECT_EQ(columns.front().caption, Utf8ToGbk("序号"));
    EXPECT_EQ(ColumnsWithRole(columns, ColumnRole::Number), std::vector<int>{0});
    EXPECT_FALSE(ColumnsWithRole(columns, ColumnRole::Title).empty());
    EXPECT_LE(ColumnsWithRole(columns, ColumnRole::Author).size(), 1u);
    EXPECT_LE(ColumnsWithRole(columns, ColumnRole::PostTime).size(), 1u);
    for (const ListColumn& column : columns) EXPECT_GT(column.width, 0);
  }
}

// What each kind of list reads its title, author and posted time from; a
// last-reply or expiry time is never the posted time.
TEST(MainWindowDesign, ColumnRolesNameTheRightCaptions) {
  using B = BoardPageId;
  const struct {
    B board;
    const char* title;     // captions of the title columns, blank-separated
    const char* author;    // empty: none
    const char* postTime;  // empty: none
  } kCases[] = {
      {B::ForumASource, "内容", "作者", "发表时间"},
      {B::ForumBNewest, "标题", "作者", "日期"},
      {B::ForumBPenalties, "用户名 操作行为", "", "操作时间"},
      {B::D2Cash, "标题", "", "更新时间"},
      {B::D1Deals, "标题", "作者", "发布时间"},
      {B::SiteCSoftware, "标题", "", ""},
      {B::D4Games, "标题", "作者", "发布时间"},
  };
  for (const auto& c : kCases) {
    const std::vector<ListColumn> columns = Columns(DesignOf(c.board));
    SCOPED_TRACE(DesignOf(c.board).list);
    std::string titles;
    for (const int column : ColumnsWithRole(columns, ColumnRole::Title)) {
      titles += (titles.empty() ? "" : " ") + GbkToUtf8(columns[column].caption);
    }
    EXPECT_EQ(titles, c.title);
    const auto captionOf = [&](ColumnRole role) {
      const std::optional<int> column = ColumnWithRole(columns, role);
      return column ? GbkToUtf8(columns[*column].caption) : std::string();
    };
    EXPECT_EQ(captionOf(ColumnRole::Author), c.author);
    EXPECT_EQ(captionOf(ColumnRole::PostTime), c.postTime);
  }
}

}  // namespace
}  // namespace jixia
