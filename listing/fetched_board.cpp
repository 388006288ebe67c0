/*
 * FetchedRows builds each row as its page is read. It takes the engine's cells and address out of
 * the plain list and derives the shown texts, identity and post time. FetchedBoard then takes over
 * the columns and rows and keeps a pointer to the same source. The board's queries read those
 * prepared rows, and identities decide which rows count as distinct posts.
 */
#include "listing/fetched_board.h"

#include <utility>

#include "listing/post_identity.h"
#include "listing/post_time.h"
#include "listing/row_address.h"
#include "listing/shown_cell.h"

namespace jixia {
FetchedRows::FetchedRows(const ListingSource& source, std::int64_t fetchedAt)
    : source_(source),
      fetchedAt_(fetchedAt),
      columns_(source.Columns()),
      timeColumn_(ColumnWithRole(columns_, ColumnRole::PostTime)) {}

void FetchedRows::Take(PlainReportList& list, int first, int count, int page) {
  const int addressColumn = AddressColumn(source_);
  for (int r = first; r < first + count; ++r) {
    FetchedRow& row = rows_.emplace_back();
    row.cells = list.TakeCells(r);
    // Pads short rows with empty cells and cuts long ones, so every row has one cell per column.
    row.cells.resize(columns_.size());
    row.shown.reserve(columns_.size());
    for (size_t c = 0; c < columns_.size(); ++c) {
      row.shown.push_back(ShownCellUtf8(row.cells[c], static_cast<int>(c) == addressColumn));
    }
    row.address = list.TakeAddress(r);
    row.identity = PostIdentity(source_, row.address);
    // Relative times are read against the fetch's start, the same for every page.
    if (timeColumn_) row.postTime = PostTimeSeconds(row.cells[*timeColumn_], fetchedAt_);
    row.page = page;
  }
}

FetchedBoard::FetchedBoard(FetchedRows rows, FetchReport report)
    : source_(&rows.source_),
      columns_(std::move(rows.columns_)),
      rows_(std::move(rows.rows_)),
      report_(std::move(report)),
      fetchedAt_(rows.fetchedAt_) {}

const std::string& FetchedBoard::ShownCell(int row, int column) const {
  static const std::string kNone;
  if (row < 0 || row >= static_cast<int>(rows_.size())) return kNone;
  const std::vector<std::string>& shown = rows_[row].shown;
  if (column < 0 || column >= static_cast<int>(shown.size())) return kNone;
  return shown[column];
}

std::string FetchedBoard::Title(int row) const {
  std::string title;
  for (const int column : ColumnsWithRole(columns_, ColumnRole::Title)) {
    // A space separates parts only once some text is there, so an empty first title column adds no
    // leading blank.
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
    // Rows without an identity are all kept; of rows sharing one, only the first.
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
    // A row is new when its identity is non-empty, this is that identity's first occurrence in the
    // board, and it is absent from `before`.
    marks[r] = !identity.empty() && seen.insert(identity).second && !before.contains(identity);
  }
  return marks;
}

}  // namespace jixia
