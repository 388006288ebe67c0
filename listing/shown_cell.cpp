#include "listing/shown_cell.h"

#include "text/html_references.h"

namespace jixia {

int AddressColumn(const ListingSource& source) {
  return source.opensOnDoubleClick ? source.openColumn : -1;
}

std::string ShownCellUtf8(const Text& cell, bool addressColumn) {
  return addressColumn ? DecodeAddressReferencesToUtf8(cell) : DecodeReferencesToUtf8(cell);
}

std::string ShownCellUtf8(const ListingSource& source, int column, const Text& cell) {
  return ShownCellUtf8(cell, column == AddressColumn(source));
}

std::string ShownTitleUtf8(const ListingSource& source, const std::function<Text(int)>& cellOf) {
  std::string title;
  for (const int column : ColumnsWithRole(source.Columns(), ColumnRole::Title)) {
    title += (title.empty() ? "" : " ") + ShownCellUtf8(source, column, cellOf(column));
  }
  return title;
}

}  // namespace jixia
