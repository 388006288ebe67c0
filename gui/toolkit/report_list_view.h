// A report list: a header row of captioned columns over rows of text cells,
// the widget behind every listing of the main window.
#pragma once

#include <QTreeWidget>
#include <vector>

#include "ports/report_list.h"

namespace jixia {

class ReportListView : public QTreeWidget, public ReportList {
  Q_OBJECT

 public:
  explicit ReportListView(QWidget* parent = nullptr);

  // Replaces the columns (captions GBK, widths in pixels).
  void SetColumns(const std::vector<ListColumn>& columns);
  // Widens the last column to its given width plus `pixels` (none below 0),
  // the room a list grown beyond its design width gives it.
  void SetLastColumnExtra(int pixels);

  void Clear() override;
  int RowCount() const override;
  int AppendRow() override;
  // The column whose cells are web addresses (-1, the default: none). Set it
  // before filling the list.
  void SetAddressColumn(int column) { addressColumn_ = column; }

  // Shows `text` with its character references decoded (by the rules for
  // addresses in the address column; text/html_references.h) and keeps the
  // bytes for Cell. Ignored for a row or column out of range.
  void SetCell(int row, int column, const Text& text) override;
  // The GBK text last written to the cell, byte for byte.
  Text Cell(int row, int column) const override;
  int SelectedRow() const override;

 signals:
  // A double-click anywhere on the list, on a row or not.
  void listDoubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int addressColumn_ = -1;
  int lastColumnWidth_ = 0;
};

}  // namespace jixia
