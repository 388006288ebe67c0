/*
 * Provides a report list's shown order and filter as a proxy over ReportListModel. Rows compare by
 * their CellSortKey, and ties fall back to append order. The find text, lowered by AsciiLower,
 * keeps only rows where some cell's lowered display text contains it.
 */
#include "gui/toolkit/report_list_order.h"

#include "gui/toolkit/report_list_model.h"

namespace jixia {

QString AsciiLower(const QString& text) {
  QString lowered = text;
  for (QChar& c : lowered) {
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
  }
  return lowered;
}

ReportListOrder::ReportListOrder(ReportListModel* rows, QObject* parent)
    : QSortFilterProxyModel(parent), rows_(rows) {
  setSourceModel(rows);
  // Dynamic sorting places and filters appended rows and changed cells at once, with no new sort
  // call.
  setDynamicSortFilter(true);
}

void ReportListOrder::SetFindText(const QString& text) {
  const QString lowered = AsciiLower(text);
  // The text is compared after lowering, so setting "Abc" after "abc" refilters nothing.
  if (lowered == findText_) return;
  findText_ = lowered;
  invalidateRowsFilter();
}

// Qt passes source indexes here, so row() is the append-order row the model's keys are stored
// under.
bool ReportListOrder::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const CellSortKey& a = rows_->SortKey(left.row(), left.column());
  const CellSortKey& b = rows_->SortKey(right.row(), right.column());
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.kind == CellSortKey::Kind::Text) {
    const int order = QString::compare(rows_->CellText(left.row(), left.column()),
                                       rows_->CellText(right.row(), right.column()));
    if (order != 0) return order < 0;
  } else if (a.value != b.value) {
    return a.value < b.value;
  }
  // Equal keys keep the fetch order (whichever way the column is sorted).
  return sortOrder() == Qt::AscendingOrder ? left.row() < right.row() : left.row() > right.row();
}

bool ReportListOrder::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  // An empty find text accepts every row without reading any cell.
  if (findText_.isEmpty()) return true;
  for (int c = 0; c < rows_->columnCount(); ++c) {
    if (AsciiLower(rows_->CellText(sourceRow, c)).contains(findText_)) return true;
  }
  return false;
}

}  // namespace jixia
