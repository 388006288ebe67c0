#include "listing/row_address.h"

#include "text/html_references.h"

namespace jixia {

PageOrigin OriginOfPage(const Text& requested, const RequestOutcome& fetched, const Text& page) {
  const PageCharset charset = PageCharsetOf(fetched.charset);
  const Text& address = fetched.finalUrl.empty() ? requested : fetched.finalUrl;
  return {PageBaseAddress(address, page, charset), charset};
}

Text ResolveRowAddress(const Text& cell, const PageOrigin& origin) {
  // Pages write "&" in an address as "&amp;": decoded as a browser reads the
  // link before resolving it.
  const Text href = DecodeAddressReferences(cell);
  if (href.empty()) return Text();
  const Text address = ResolveHref(origin.base, href, origin.charset);
  return IsWebAddress(address) ? address : Text();
}

}  // namespace jixia
