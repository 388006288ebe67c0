#include "listing/shown_cell.h"

#include "text/html_references.h"

namespace jixia {

int AddressColumn(const ListingSource& source) {
  return source.opensOnDoubleClick ? source.openColumn : -1;
}

std::string ShownCellUtf8(const ListingSource& source, int column, const Text& cell) {
  return column == AddressColumn(source) ? DecodeAddressReferencesToUtf8(cell)
                                         : DecodeReferencesToUtf8(cell);
}

}  // namespace jixia
