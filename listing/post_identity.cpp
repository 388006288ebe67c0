/*
 * Removes the query items that a listing source names from a post's address, so that one post
 * gives one identity across fetches. PostIdentity splits the query between "?" and the fragment on
 * "&". It asks NamesListing about each item, then rebuilds the address from the prefix, the kept
 * items and the fragment.
 */
#include "listing/post_identity.h"

#include <algorithm>

namespace jixia {
namespace {

// An item's name is its text before the first "="; an item without "=" is compared whole. The
// comparison is exact and case sensitive.
bool NamesListing(const ListingSource& source, std::string_view item) {
  const std::string_view name = item.substr(0, item.find('='));
  return std::find(source.listingParameters.begin(), source.listingParameters.end(), name) !=
         source.listingParameters.end();
}

}  // namespace

// Example with {"from","pos"}: "t.php?id=3&from=list&pos=7#c" gives "t.php?id=3#c", and
// "t.php?from=list#c" gives "t.php#c".
Text PostIdentity(const ListingSource& source, const Text& address) {
  const size_t query = address.find('?');
  if (query == Text::npos || source.listingParameters.empty()) return address;
  // With no "#" after the "?", fragment equals the size, so the final substr appends nothing.
  const size_t fragment = std::min(address.find('#', query), address.size());
  const std::string_view items(address.data() + query + 1, fragment - query - 1);
  Text kept;
  size_t start = 0;
  // Running while start <= size visits a trailing empty item. Empty items, as from "&&" or a
  // closing "&", are dropped, so the rebuilt query has no stray "&".
  while (start <= items.size()) {
    const size_t end = std::min(items.find('&', start), items.size());
    const std::string_view item = items.substr(start, end - start);
    if (!item.empty() && !NamesListing(source, item)) {
      kept += (kept.empty() ? "" : "&") + std::string(item);
    }
    start = end + 1;
  }
  return address.substr(0, query) + (kept.empty() ? "" : "?" + kept) + address.substr(fragment);
}

}  // namespace jixia
