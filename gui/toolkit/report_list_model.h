// The rows of a report list in the order they were appended, as the listing
// engine writes and reads them: each cell keeps its exact GBK bytes, its text
// for display and the key it sorts by. Rows can be marked (new since the last
// fetch: bold) and watched (their title holds a watched word: highlighted).
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "listing/board_feed.h"
#include "listing/cell_sort_key.h"
#include "text/text.h"

namespace jixia {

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
  // The columns a row's title is read from for the watched words; none by
  // default.
  void SetTitleColumns(std::vector<int> columns) { titleColumns_ = std::move(columns); }

  void Clear();
  // Appends an empty row; returns its index.
  int AppendRow();
  // Appends rows prepared for showing (listing/board_feed.h) in one insertion;
  // cells beyond the columns are dropped, missing ones are empty.
  void AppendRows(std::vector<FeedRow> rows);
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

  // The display text of the row's title columns joined by a blank; empty
  // for a row out of range or a list without title columns.
  QString RowTitle(int row) const;

  // Rows whose title (the title columns' display text) holds one of `words`,
  // ASCII letters ignoring case, are highlighted; no words, no highlight.
  void SetWatchWords(const QStringList& words);
  bool RowWatched(int row) const;
  int WatchedRowCount() const { return watchedRows_; }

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
    bool watched = false;
  };
  QString TitleOf(const Row& row) const;
  // Whether `row`'s title holds a watched word.
  bool Watches(const Row& row) const;

  QStringList captions_;
  std::vector<Row> rows_;
  int addressColumn_ = -1;
  std::vector<int> titleColumns_;
  QStringList watchWords_;  // ASCII letters lowered
  int watchedRows_ = 0;
};

}  // namespace jixia
