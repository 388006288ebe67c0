#include "listing/fetched_board.h"

#include <utility>

#include "listing/post_identity.h"
#include "listing/post_time.h"
#include "listing/row_address.h"
#include "listing/shown_cell.h"

namespace jixia {
namespace {

// The page each row was read from: parsed pages append their rows in order.
std::vector<int> RowPages(const FetchReport& report, int rowCount) {
  std::vector<int> pages;
  for (const PageResult& page : report.pages) {
    if (page.parsed) pages.insert(pages.end(), page.posts, page.page);
  }
  pages.resize(rowCount, 0);
  return pages;
}

}  // namespace

FetchedBoard::FetchedBoard(const ListingSource& source, const ReportList& list, FetchReport report,
                           std::int64_t fetchedAt)
    : source_(&source),
      columns_(source.Columns()),
      report_(std::move(report)),
      fetchedAt_(fetchedAt) {
  const std::optional<int> timeColumn = ColumnWithRole(columns_, ColumnRole::PostTime);
  const std::vector<int> pages = RowPages(report_, list.RowCount());
  rows_.reserve(list.RowCount());
  for (int r = 0; r < list.RowCount(); ++r) {
    FetchedRow& row = rows_.emplace_back();
    row.cells.reserve(columns_.size());
    for (size_t c = 0; c < columns_.size(); ++c) row.cells.push_back(list.Cell(r, c));
    row.address = list.RowAddress(r);
    row.identity = PostIdentity(source, row.address);
    if (timeColumn) row.postTime = PostTimeSeconds(row.cells[*timeColumn], fetchedAt);
    row.page = pages[r];
  }
}

std::string FetchedBoard::ShownCell(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return std::string();
  const std::vector<Text>& cells = rows_[row].cells;
  if (column < 0 || column >= static_cast<int>(cells.size())) return std::string();
  return ShownCellUtf8(*source_, column, cells[column]);
}

std::string FetchedBoard::Title(int row) const {
  std::string title;
  for (const int column : ColumnsWithRole(columns_, ColumnRole::Title)) {
    if (!title.empty()) title += ' ';
    title += ShownCell(row, column);
  }
  return title;
}

std::string FetchedBoard::Author(int row) const {
  const std::optional<int> column = ColumnWithRole(columns_, ColumnRole::Author);
  return column ? ShownCell(row, *column) : std::string();
}

std::vector<int> FetchedBoard::PostRows() const {
  std::vector<int> posts;
  std::set<Text> seen;
  for (size_t r = 0; r < rows_.size(); ++r) {
    const Text& identity = rows_[r].identity;
    if (identity.empty() || seen.insert(identity).second) posts.push_back(static_cast<int>(r));
  }
  return posts;
}

std::set<Text> FetchedBoard::Identities() const {
  std::set<Text> identities;
  for (const FetchedRow& row : rows_) {
    if (!row.identity.empty()) identities.insert(row.identity);
  }
  return identities;
}

std::vector<bool> FetchedBoard::NewSince(const std::set<Text>& before) const {
  std::vector<bool> marks(rows_.size(), false);
  std::set<Text> seen;
  for (size_t r = 0; r < rows_.size(); ++r) {
    const Text& identity = rows_[r].identity;
    marks[r] = !identity.empty() && seen.insert(identity).second && !before.contains(identity);
  }
  return marks;
}

}  // namespace jixia
