// The report list of a board as the listing engine sees it. The main window
// implements it over its list widget; jixia-fetch and the tests over plain
// data (listing/plain_ui.h).
#pragma once

#include <optional>
#include <vector>

#include "text/text.h"

namespace jixia {

// What a column of a board's list holds. Everything that reads a column for a
// meaning (the title of a row, its author, when it was posted, the address it
// opens) takes it by its role, never by its caption.
enum class ColumnRole {
  Number,       // the sequence number the engine writes
  Title,        // what the row is about; a list may join several (a name and an action)
  Author,       // who posted it
  PostTime,     // when it was posted (never a last-reply or expiry time)
  OpenAddress,  // the web address a double-click opens
  Other,
};

// One column of a report list.
struct ListColumn {
  Text caption;  // GBK
  int width;     // pixels
  ColumnRole role = ColumnRole::Other;
};

// The 0-based index of the first column with `role`; nullopt when none has it.
inline std::optional<int> ColumnWithRole(const std::vector<ListColumn>& columns, ColumnRole role) {
  for (size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].role == role) return static_cast<int>(c);
  }
  return std::nullopt;
}

// Every column with `role`, in list order.
inline std::vector<int> ColumnsWithRole(const std::vector<ListColumn>& columns, ColumnRole role) {
  std::vector<int> found;
  for (size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].role == role) found.push_back(static_cast<int>(c));
  }
  return found;
}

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
  // The web address the row opens, as the listing engine resolved it when it
  // wrote the row (GBK, ASCII in practice); ignored for a row out of range.
  virtual void SetRowAddress(int row, const Text& address) = 0;
  // Empty for a row without one or out of range.
  virtual Text RowAddress(int row) const = 0;
};

}  // namespace jixia
