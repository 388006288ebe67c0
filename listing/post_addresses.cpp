/*
 * Row addresses are filtered by one forward pass with a set of addresses already met, keeping the
 * first row of each address and marking which of those are new against an earlier fetch.
 */
#include "listing/post_addresses.h"

#include "listing/row_address.h"

namespace jixia {

std::vector<Text> RowAddresses(const ListingSource& source, const ReportList& list) {
  std::vector<Text> addresses;
  for (int row = 0; row < list.RowCount(); ++row)
    addresses.push_back(RowAddress(source, list, row));
  return addresses;
}

std::vector<int> FirstRowOfEachAddress(const std::vector<Text>& addresses) {
  std::vector<int> rows;
  std::set<Text> seen;
  for (size_t i = 0; i < addresses.size(); ++i) {
    // An empty address short-circuits past the set, so every row without one is kept. For example,
    // {a, "", a, b} gives rows 0, 1 and 3.
    if (addresses[i].empty() || seen.insert(addresses[i]).second) {
      rows.push_back(static_cast<int>(i));
    }
  }
  return rows;
}

std::vector<bool> NewAddressMarks(const std::set<Text>& seenBefore,
                                  const std::vector<Text>& addresses) {
  std::vector<bool> marks(addresses.size(), false);
  std::set<Text> seen;
  for (size_t i = 0; i < addresses.size(); ++i) {
    const Text& address = addresses[i];
    // The insert runs before the check against seenBefore, so a later repeat is never marked. For
    // example, {a, a} against an empty set gives true, false.
    marks[i] = !address.empty() && seen.insert(address).second && !seenBefore.contains(address);
  }
  return marks;
}

}  // namespace jixia
