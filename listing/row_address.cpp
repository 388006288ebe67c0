#include "listing/row_address.h"

#include "net/url_parts.h"
#include "text/html_references.h"

namespace jixia {

Text RowAddress(const ListingSource& source, const ReportList& list, int row) {
  // Pages write "&" in an address as "&amp;": decoded as a browser reads the
  // link, before the prefix makes a relative address whole.
  const Text joined =
      source.openPrefix + DecodeAddressReferences(list.Cell(row, source.openColumn));
  if (joined.empty()) return Text();
  const Text address = IsWebAddress(joined) ? joined : ResolveAddress(source.urlPrefix, joined);
  return IsWebAddress(address) ? address : Text();
}

}  // namespace jixia
