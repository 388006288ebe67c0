#include "gui/toolkit/report_list_model.h"

#include <QDateTime>
#include <QFont>

#include "gui/toolkit/toolkit.h"
#include "listing/post_time.h"
#include "listing/shown_cell.h"

namespace jixia {
namespace {

// "12", "61.56MB", "3 KB", "1.2万": the value in units (bytes for sizes);
// false for any other text.
bool ReadNumber(const QString& text, double* value) {
  const QString t = text.trimmed();
  int i = 0;
  while (i < t.size() && (t[i].isDigit() || t[i] == '.' || (i == 0 && t[i] == '-'))) ++i;
  bool ok = false;
  double number = t.left(i).toDouble(&ok);
  if (!ok) return false;
  const QString unit = t.mid(i).trimmed().toUpper();
  static const struct {
    const char* unit;
    double factor;
  } kUnits[] = {{"", 1},
                {"B", 1},
                {"K", 1024},
                {"KB", 1024},
                {"M", 1048576},
                {"MB", 1048576},
                {"G", 1073741824.0},
                {"GB", 1073741824.0},
                {"T", 1099511627776.0},
                {"TB", 1099511627776.0},
                {"万", 1e4},
                {"亿", 1e8}};
  for (const auto& u : kUnits) {
    if (unit == QString::fromUtf8(u.unit)) {
      *value = number * u.factor;
      return true;
    }
  }
  return false;
}

}  // namespace

CellSortKey SortKeyOf(const Text& cellGbk, const QString& display, qint64 nowSeconds) {
  if (const std::optional<std::int64_t> time = PostTimeSeconds(cellGbk, nowSeconds)) {
    return {CellSortKey::Kind::Time, static_cast<double>(*time)};
  }
  double number = 0;
  if (ReadNumber(display, &number)) return {CellSortKey::Kind::Number, number};
  return {};
}

ReportListModel::ReportListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportListModel::SetCaptions(const QStringList& captions) {
  beginResetModel();
  captions_ = captions;
  rows_.clear();
  endResetModel();
}

void ReportListModel::Clear() {
  if (rows_.empty()) return;
  beginRemoveRows({}, 0, static_cast<int>(rows_.size()) - 1);
  rows_.clear();
  endRemoveRows();
}

int ReportListModel::AppendRow() {
  const int row = static_cast<int>(rows_.size());
  beginInsertRows({}, row, row);
  rows_.push_back(Row{std::vector<CellData>(captions_.size()), Text(), false});
  endInsertRows();
  return row;
}

void ReportListModel::SetCell(int row, int column, const Text& gbk) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
  CellData& cell = rows_[row].cells[column];
  cell.gbk = gbk;
  cell.text = QString::fromStdString(ShownCellUtf8(gbk, column == addressColumn_));
  cell.key = SortKeyOf(gbk, cell.text, QDateTime::currentSecsSinceEpoch());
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
  return rows_.at(row).cells.at(column).key;
}

void ReportListModel::SetRowAddress(int row, const Text& address) {
  if (row >= 0 && row < static_cast<int>(rows_.size())) rows_[row].address = address;
}

Text ReportListModel::RowAddress(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row].address : Text();
}

void ReportListModel::SetRowMarked(int row, bool marked) {
  if (row < 0 || row >= rowCount() || rows_[row].marked == marked) return;
  rows_[row].marked = marked;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::FontRole});
}

bool ReportListModel::RowMarked(int row) const {
  return row >= 0 && row < rowCount() && rows_[row].marked;
}

int ReportListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReportListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Row& row = rows_[index.row()];
  if (role == Qt::DisplayRole) return row.cells[index.column()].text;
  if (role == Qt::FontRole && row.marked) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  return {};
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < captions_.size()) {
    return captions_[section];
  }
  return {};
}

}  // namespace jixia
