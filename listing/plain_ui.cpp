/*
 * An in-memory report list keeps each row's cells and its address in two vectors indexed alike.
 * Rows are only appended or cleared, and every row accessor ignores a row out of range, or answers
 * empty for it. The progress bar clamps what it is given. PlainBoard::Bind points a set of
 * bindings at a board's own members.
 */
#include "listing/plain_ui.h"

#include <algorithm>
#include <utility>

namespace jixia {

void PlainReportList::Clear() {
  rows_.clear();
  addresses_.clear();
  selected_ = -1;
}

int PlainReportList::RowCount() const {
  return static_cast<int>(rows_.size());
}

int PlainReportList::AppendRow() {
  rows_.emplace_back();
  // Both vectors grow together, so a row index from AppendRow is valid in addresses_ as well as in
  // rows_.
  addresses_.emplace_back();
  return RowCount() - 1;
}

void PlainReportList::SetRowAddress(int row, const Text& address) {
  if (row >= 0 && row < RowCount()) addresses_[row] = address;
}

Text PlainReportList::RowAddress(int row) const {
  return row >= 0 && row < RowCount() ? addresses_[row] : Text();
}

void PlainReportList::SetCell(int row, int column, const Text& text) {
  if (row < 0 || row >= RowCount() || column < 0) return;
  std::vector<Text>& cells = rows_[row];
  if (static_cast<size_t>(column) >= cells.size()) {
    // Rows are written a cell at a time, left to right: room for a usual
    // row at once rather than a reallocation a cell.
    cells.reserve(std::max<size_t>(column + 1, 8));
    // Writing column 2 of an empty row reserves 8 cells and resizes the row to 3, leaving cells 0
    // and 1 empty.
    cells.resize(column + 1);
  }
  cells[column] = text;
}

std::vector<Text> PlainReportList::TakeCells(int row) {
  // The row itself stays, so the row count and the indices of later rows do not change.
  return row >= 0 && row < RowCount() ? std::move(rows_[row]) : std::vector<Text>();
}

Text PlainReportList::TakeAddress(int row) {
  return row >= 0 && row < RowCount() ? std::move(addresses_[row]) : Text();
}

Text PlainReportList::Cell(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0) return {};
  const std::vector<Text>& cells = rows_[row];
  return static_cast<size_t>(column) < cells.size() ? cells[column] : Text();
}

void PlainProgressBar::SetPosition(int position) {
  // A bar fed RowCount plus a match number can pass 100. For example, 150 shows as 100 and -3 as
  // 0.
  position_ = std::clamp(position, 0, 100);
}

ListingBindings PlainBoard::Bind(PageFetcher fetch) {
  ListingBindings b;
  b.list = &list;
  // This reads pageCount when the fetch asks for it, so a change made after Bind is still seen.
  b.pageCountText = [this] { return pageCount; };
  b.progressBar = &bar;
  b.caption = &caption;
  b.fetch = std::move(fetch);
  return b;
}

}  // namespace jixia
