// The order and the filter a report list is shown in, over its rows in fetch
// order: sorted by one column's keys (CellSortKey), ties in fetch order, and
// only rows holding the find text in some cell (ASCII letters ignoring case).
#pragma once

#include <QSortFilterProxyModel>

namespace jixia {

class ReportListModel;

class ReportListOrder : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit ReportListOrder(ReportListModel* rows, QObject* parent = nullptr);

  // Rows holding `text` in any cell are shown; the empty text shows all.
  void SetFindText(const QString& text);
  const QString& FindText() const { return findText_; }

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  ReportListModel* rows_;
  QString findText_;  // ASCII letters lowered
};

// `text` with the ASCII letters A-Z lowered and every other character kept.
QString AsciiLower(const QString& text);

}  // namespace jixia
