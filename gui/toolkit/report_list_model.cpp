/*
 * Table model whose rows hold cells, each with its GBK text, its shown UTF-8 text and a sort key,
 * plus a row address, a bold mark and a watched flag. The captions fix the column count.
 * SetCaptions resets everything; rows are added by AppendRow or AppendRows and removed only by
 * Clear. A row is watched when its title, the shown texts of titleColumns_ joined by spaces,
 * contains any watch word after ASCII lowering. watchedRows_ is kept in step as rows, cells and
 * words change. data serves the text, bold for marked rows and the watched background.
 */
#include "gui/toolkit/report_list_model.h"

#include <QBrush>
#include <QDateTime>
#include <QFont>

#include "gui/toolkit/report_list_order.h"
#include "gui/toolkit/style.h"
#include "gui/toolkit/toolkit.h"
#include "listing/shown_cell.h"

namespace jixia {

ReportListModel::ReportListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportListModel::SetCaptions(const QStringList& captions) {
  beginResetModel();
  captions_ = captions;
  rows_.clear();
  // The watched count must drop with the rows, or WatchedRowCount would count rows that are gone.
  watchedRows_ = 0;
  endResetModel();
}

void ReportListModel::Clear() {
  if (rows_.empty()) return;
  // Returns early when empty, since the last row would be -1 and make an invalid range.
  beginRemoveRows({}, 0, static_cast<int>(rows_.size()) - 1);
  rows_.clear();
  watchedRows_ = 0;
  endRemoveRows();
}

int ReportListModel::AppendRow() {
  const int row = static_cast<int>(rows_.size());
  beginInsertRows({}, row, row);
  rows_.push_back(Row{std::vector<CellData>(captions_.size()), Text()});
  endInsertRows();
  return row;
}

void ReportListModel::AppendRows(std::vector<FeedRow> rows) {
  if (rows.empty()) return;
  const int first = static_cast<int>(rows_.size());
  // One insert notice covers the whole batch: with 3 rows already present and 2 added, rows 3..4
  // are announced.
  beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
  for (FeedRow& cells : rows) {
    Row& row = rows_.emplace_back(Row{std::vector<CellData>(captions_.size()), Text()});
    // Feed cells beyond the captions are dropped, and missing ones stay empty.
    for (size_t c = 0; c < cells.size() && c < row.cells.size(); ++c) {
      row.cells[c] = {std::move(cells[c].gbk), QString::fromStdString(cells[c].shown),
                      cells[c].key};
    }
    // The check runs after all cells are filled, since the title can span several columns.
    row.watched = Watches(row);
    watchedRows_ += row.watched ? 1 : 0;
  }
  endInsertRows();
}

void ReportListModel::SetCell(int row, int column, const Text& gbk) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
  CellData& cell = rows_[row].cells[column];
  const std::string shown = ListedCellUtf8(gbk, column == addressColumn_);
  cell.gbk = gbk;
  cell.text = QString::fromStdString(shown);
  cell.key = SortKeyOf(gbk, shown, QDateTime::currentSecsSinceEpoch());
  // The changed cell may belong to the title. The count moves by one only when the flag flips.
  const bool watched = Watches(rows_[row]);
  if (watched != rows_[row].watched) {
    rows_[row].watched = watched;
    watchedRows_ += watched ? 1 : -1;
  }
  const QModelIndex at = index(row, column);
  emit dataChanged(at, at, {Qt::DisplayRole});
}

Text ReportListModel::Cell(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return Text();
  return rows_[row].cells[column].gbk;
}

QString ReportListModel::CellText(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return QString();
  return rows_[row].cells[column].text;
}

const CellSortKey& ReportListModel::SortKey(int row, int column) const {
  // at() makes an out-of-range row or column throw, unlike the other accessors, which return empty
  // values.
  return rows_.at(row).cells.at(column).key;
}

void ReportListModel::SetRowAddress(int row, const Text& address) {
  if (row >= 0 && row < static_cast<int>(rows_.size())) rows_[row].address = address;
}

Text ReportListModel::RowAddress(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row].address : Text();
}

void ReportListModel::SetRowMarked(int row, bool marked) {
  // An unchanged mark is skipped; otherwise the whole row is repainted for its font.
  if (row < 0 || row >= rowCount() || rows_[row].marked == marked) return;
  rows_[row].marked = marked;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::FontRole});
}

bool ReportListModel::RowMarked(int row) const {
  return row >= 0 && row < rowCount() && rows_[row].marked;
}

QString ReportListModel::TitleOf(const Row& row) const {
  QStringList parts;
  // Title columns outside the row are skipped; columns 1 and 3 holding "A" and "B" give "A B".
  for (const int column : titleColumns_) {
    if (column >= 0 && column < static_cast<int>(row.cells.size())) {
      parts << row.cells[column].text;
    }
  }
  return parts.join(QLatin1Char(' '));
}

QString ReportListModel::RowTitle(int row) const {
  return row >= 0 && row < rowCount() ? TitleOf(rows_[row]) : QString();
}

bool ReportListModel::Watches(const Row& row) const {
  if (watchWords_.isEmpty()) return false;
  // Both sides are ASCII-lowered, so only Latin letter case is ignored; other text must match
  // exactly.
  const QString title = AsciiLower(TitleOf(row));
  for (const QString& word : watchWords_) {
    if (title.contains(word)) return true;
  }
  return false;
}

void ReportListModel::SetWatchWords(const QStringList& words) {
  QStringList lowered;
  for (const QString& word : words) {
    if (!word.isEmpty()) lowered << AsciiLower(word);
  }
  // Words equal after dropping empties and lowering, such as "Foo" after "foo", cause no recount
  // or repaint.
  if (lowered == watchWords_) return;
  watchWords_ = lowered;
  watchedRows_ = 0;
  for (Row& row : rows_) {
    row.watched = Watches(row);
    watchedRows_ += row.watched ? 1 : 0;
  }
  if (!rows_.empty()) {
    // One notice over the whole table repaints every background.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
  }
}

bool ReportListModel::RowWatched(int row) const {
  return row >= 0 && row < rowCount() && rows_[row].watched;
}

int ReportListModel::rowCount(const QModelIndex& parent) const {
  // The model is a flat table, so a valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReportListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Row& row = rows_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return row.cells[index.column()].text;
    case Qt::FontRole:
      if (row.marked) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    case Qt::BackgroundRole:
      return row.watched ? QVariant(QBrush(style::kWatched)) : QVariant();
    default:
      return {};
  }
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < captions_.size()) {
    return captions_[section];
  }
  return {};
}

}  // namespace jixia
