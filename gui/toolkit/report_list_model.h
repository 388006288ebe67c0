// The rows of a report list in the order they were appended, as the listing
// engine writes and reads them: each cell keeps its exact GBK bytes, its text
// for display and the key it sorts by. Rows can be marked (shown in bold).
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "text/text.h"

namespace jixia {

// What a cell sorts by: times before numbers before other text; within a
// kind by value, text by its characters.
struct CellSortKey {
  enum class Kind { Time, Number, Text };
  Kind kind = Kind::Text;
  double value = 0;
};

// The sort key of a cell's display text: a date or time the boards write
// (read as UTC+8, relative ones against `nowSeconds`), a number with an
// optional size unit ("61.56MB", "1.2万"), else text.
CellSortKey SortKeyOf(const Text& cellGbk, const QString& display, qint64 nowSeconds);

class ReportListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ReportListModel(QObject* parent = nullptr);

  // Replaces the column captions (display text) and empties the rows.
  void SetCaptions(const QStringList& captions);
  const QStringList& Captions() const { return captions_; }

  // The column holding web addresses: its cells are shown with references
  // decoded by the rules for attribute values; the others by those for text.
  // -1 (the default) for none.
  void SetAddressColumn(int column) { addressColumn_ = column; }

  void Clear();
  // Appends an empty row; returns its index.
  int AppendRow();
  // Ignored for a row or column out of range.
  void SetCell(int row, int column, const Text& gbk);
  // The GBK bytes last written; empty for a cell out of range.
  Text Cell(int row, int column) const;
  // The display text; empty for a cell out of range.
  QString CellText(int row, int column) const;
  const CellSortKey& SortKey(int row, int column) const;

  // The address a row opens (GBK); ignored / empty out of range.
  void SetRowAddress(int row, const Text& address);
  Text RowAddress(int row) const;

  // Bold rows; out-of-range rows are ignored.
  void SetRowMarked(int row, bool marked);
  bool RowMarked(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct CellData {
    Text gbk;
    QString text;
    CellSortKey key;
  };
  struct Row {
    std::vector<CellData> cells;
    Text address;
    bool marked = false;
  };
  QStringList captions_;
  std::vector<Row> rows_;
  int addressColumn_ = -1;
};

}  // namespace jixia
