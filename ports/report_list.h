// The report list of a board as the listing engine sees it. The main window
// implements it over its list widget; jixia-fetch and the tests over plain
// data (listing/plain_ui.h).
#pragma once

#include "text/text.h"

namespace jixia {

// One column of a report list.
struct ListColumn {
  Text caption;  // GBK
  int width;     // pixels
};

class ReportList {
 public:
  virtual ~ReportList() = default;
  virtual void Clear() = 0;
  virtual int RowCount() const = 0;
  // Appends an empty row at the end and returns its 0-based index.
  virtual int AppendRow() = 0;
  virtual void SetCell(int row, int column, const Text& text) = 0;
  // Empty text for a row or column out of range.
  virtual Text Cell(int row, int column) const = 0;
  // 0-based index of the selected row, -1 when none.
  virtual int SelectedRow() const = 0;
};

}  // namespace jixia
