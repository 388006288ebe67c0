#include "listing/row_address.h"

#include "net/url_parts.h"

namespace jixia {

Text RowAddress(const ListingSource& source, const ReportList& list, int row) {
  const Text joined = source.openPrefix + list.Cell(row, source.openColumn);
  if (joined.empty()) return Text();
  const Text address = IsWebAddress(joined) ? joined : ResolveAddress(source.urlPrefix, joined);
  return IsWebAddress(address) ? address : Text();
}

}  // namespace jixia
