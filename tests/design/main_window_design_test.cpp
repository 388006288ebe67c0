// The design tables against the source rows: the list name is the one key
// joining a board's source row to its page, so every row must find its page
// and agree with it.
#include "design/main_window_design.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "listing/source_table.h"
#include "text/codepage.h"

namespace jixia {
namespace {

Text NameOrEmpty(const char* utf8) {
  return utf8 ? Utf8ToGbk(utf8) : Text();
}

TEST(MainWindowDesign, EverySourceRowFindsItsBoardPageAndAgreesWithIt) {
  std::set<const BoardPage*> used;
  for (const ListingSource& source : BuildSourceTable(BuildTimeHosts())) {
    SCOPED_TRACE(GbkToUtf8(source.listView));
    const BoardPage* board = FindBoardPage(source.listView);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(used.insert(board).second) << "two source rows name one list";
    EXPECT_EQ(Utf8ToGbk(board->caption), source.board);
    EXPECT_EQ(Utf8ToGbk(SitePages()[board->site].caption), source.site);
    EXPECT_EQ(NameOrEmpty(board->pageCountBox), source.pageCountBox);
    EXPECT_EQ(NameOrEmpty(board->progressBar), source.progressBar);
    const int columns = static_cast<int>(Columns(*board).size());
    EXPECT_LT(source.openColumn, columns);
    for (const FieldRule& field : source.fields) {
      EXPECT_GT(field.column, 0);
      EXPECT_LT(field.column, columns);
    }
  }
}

TEST(MainWindowDesign, ListNamesAreUniqueAndEveryListHasColumns) {
  std::set<std::string> names;
  for (const BoardPage& board : BoardPages()) {
    SCOPED_TRACE(board.list);
    EXPECT_TRUE(names.insert(board.list).second);
    const std::vector<ListColumn> columns = Columns(board);
    ASSERT_GE(columns.size(), 2u);
    EXPECT_EQ(columns.front().caption, Utf8ToGbk("序号"));
    for (const ListColumn& column : columns) EXPECT_GT(column.width, 0);
  }
  EXPECT_EQ(FindBoardPage(Utf8ToGbk("超级列表框99")), nullptr);
  EXPECT_TRUE(BoardColumns(Utf8ToGbk("超级列表框99")).empty());
}

}  // namespace
}  // namespace jixia
