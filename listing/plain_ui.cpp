#include "listing/plain_ui.h"

#include <algorithm>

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
  if (static_cast<size_t>(column) >= cells.size()) cells.resize(column + 1);
  cells[column] = text;
}

Text PlainReportList::Cell(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0) return {};
  const std::vector<Text>& cells = rows_[row];
  return static_cast<size_t>(column) < cells.size() ? cells[column] : Text();
}

void PlainProgressBar::SetPosition(int position) {
  position_ = std::clamp(position, 0, 100);
}

ListingBindings PlainBoard::Bind(PageFetcher fetch) {
  ListingBindings b;
  b.list = &list;
  b.pageCountText = [this] { return pageCount; };
  b.progressBar = &bar;
  b.caption = &caption;
  b.fetch = std::move(fetch);
  return b;
}

}  // namespace jixia
