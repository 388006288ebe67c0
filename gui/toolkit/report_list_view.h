// A report list: a header row of captioned columns over rows of text cells,
// the widget behind every listing of the main window. The listing engine sees
// the rows in the order it appended them (ReportList); the user sees them
// sorted by a clicked column and filtered by a find text, several rows can be
// selected, and Ctrl+C copies the selected rows.
#pragma once

#include <QTreeView>
#include <vector>

#include "listing/board_feed.h"
#include "ports/report_list.h"

namespace jixia {

class ReportListModel;
class ReportListOrder;

class ReportListView : public QTreeView, public ReportList {
  Q_OBJECT

 public:
  explicit ReportListView(QWidget* parent = nullptr);

  // Replaces the columns (captions GBK, widths in pixels) and empties the list.
  void SetColumns(const std::vector<ListColumn>& columns);
  int columnCount() const;
  // Widens the last column to its given width plus `pixels` (none below 0),
  // the room a list grown beyond its design width gives it.
  void SetLastColumnExtra(int pixels);

  void Clear() override;
  int RowCount() const override;
  int AppendRow() override;
  // The column whose cells are web addresses (-1, the default: none). Set it
  // before filling the list.
  void SetAddressColumn(int column);

  // Appends rows prepared for showing off the window's thread
  // (listing/board_feed.h) in one insertion: what a fetch's page added.
  void AppendRows(std::vector<FeedRow> rows);

  // Shows `text` with its character references decoded (by the rules for
  // addresses in the address column; text/html_references.h) and keeps the
  // bytes for Cell. Ignored for a row or column out of range.
  void SetCell(int row, int column, const Text& text) override;
  // The GBK text last written to the cell, byte for byte.
  Text Cell(int row, int column) const override;
  // The row (in append order) of the current row when it is selected, else of
  // the first selected row shown; -1 when none is selected.
  int SelectedRow() const override;
  void SetRowAddress(int row, const Text& address) override;
  Text RowAddress(int row) const override;

  // Sorts the shown rows by `column` (ascending first, the other way on a
  // second call for the same column); column 0, the numbering, or -1 shows
  // the append order again. What a header click does.
  void SortByColumn(int column);
  // Shows only rows holding `text` in some cell (ASCII letters ignoring
  // case); the empty text shows all.
  void SetFindText(const QString& text);
  int ShownRowCount() const;
  // The append-order row shown at place `shownRow`, -1 when out of range.
  int RowAt(int shownRow) const;

  // Shows a row in bold (new since the previous fetch).
  void SetRowMarked(int row, bool marked);
  bool RowMarked(int row) const;

  // The columns a row's title is read from (set before filling the list),
  // and the words that highlight a row whose title holds one (ASCII letters
  // ignoring case; no words: no highlight).
  void SetTitleColumns(std::vector<int> columns);
  void SetWatchWords(const QStringList& words);
  // The row's title as shown: its title columns joined by a blank.
  QString RowTitle(int row) const;
  bool RowWatched(int row) const;
  int WatchedRowCount() const;

  // Keeps the first `pixels` of the list's left edge clear of its header and
  // rows: for a list whose design places it partly outside its page.
  void SetLeftInset(int pixels);

  // Column captions, then every selected row's cells (display text), in the
  // shown order; the text Ctrl+C copies is these joined by tabs and line ends.
  QStringList Captions() const;
  std::vector<QStringList> SelectedRowsText() const;
  std::vector<QStringList> ShownRowsText() const;
  // Copies the selected rows, captions first, as tab-separated lines.
  void CopySelectedRows() const;

 signals:
  // A double-click anywhere on the list, on a row or not.
  void listDoubleClicked();
  // Enter or Return pressed on a selected row.
  void rowOpenRequested();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void updateGeometries() override;

 private:
  std::vector<QStringList> RowsText(const std::vector<int>& shownRows) const;

  ReportListModel* rows_;
  ReportListOrder* order_;
  int lastColumnWidth_ = 0;
  int leftInset_ = 0;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace jixia
