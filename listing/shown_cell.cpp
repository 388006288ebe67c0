/*
 * Produces the text a list shows for a captured cell. References are decoded by the address rules
 * in the column a double-click opens and by the element-text rules elsewhere; tags are then
 * removed. AddressColumn yields -1 for boards that open nothing, so no column matches it.
 */
#include "listing/shown_cell.h"

#include "text/html_references.h"
#include "text/search.h"

namespace jixia {
namespace {

bool OpensTag(std::string_view text, size_t at) {
  // A "<" that ends the text opens no tag.
  if (at + 1 >= text.size()) return false;
  const char next = text[at + 1];
  return IsAsciiLetter(next) || next == '/' || next == '!' || next == '?';
}

}  // namespace

std::string WithoutTags(std::string_view utf8) {
  std::string kept;
  kept.reserve(utf8.size());
  size_t from = 0;
  for (size_t at = utf8.find('<'); at != std::string_view::npos; at = utf8.find('<', at + 1)) {
    // at < from skips a "<" inside a tag already cut. A tag without a later ">" ends the scan and
    // stays as text; "a<b>c" gives "ac".
    if (at < from || !OpensTag(utf8, at)) continue;
    const size_t end = utf8.find('>', at + 1);
    if (end == std::string_view::npos) break;
    kept.append(utf8.substr(from, at - from));
    from = end + 1;
  }
  kept.append(utf8.substr(from));
  return kept;
}

int AddressColumn(const ListingSource& source) {
  return source.opensOnDoubleClick ? source.openColumn : -1;
}

std::string ShownCellUtf8(const Text& cell, bool addressColumn) {
  return addressColumn ? DecodeAddressReferencesToUtf8(cell) : DecodeReferencesToUtf8(cell);
}

std::string ListedCellUtf8(const Text& cell, bool addressColumn) {
  // Tags go after the references are decoded: a page that writes its markup
  // escaped ("&lt;font&gt;") shows no tag either.
  return WithoutTags(ShownCellUtf8(cell, addressColumn));
}

std::string ShownCellUtf8(const ListingSource& source, int column, const Text& cell) {
  return ShownCellUtf8(cell, column == AddressColumn(source));
}

}  // namespace jixia
