// Rows as posts: the first row of each address, and the "new" marks.
#include "listing/post_addresses.h"

#include <gtest/gtest.h>

#include "listing/plain_ui.h"

namespace jixia::test {
namespace {

TEST(PostAddresses, FirstRowOfEachAddressAndNewMarksIgnoreRepeatsAndEmptyAddresses) {
  const std::vector<Text> addresses = {
      "http://a.test/1", "http://a.test/2", "", "http://a.test/1", "",
      "http://a.test/3", "http://a.test/2"};
  // Each non-empty address keeps only its first row, while every empty address keeps its own row.
  // Indices 3 and 6 repeat earlier addresses and drop out.
  EXPECT_EQ(FirstRowOfEachAddress(addresses), (std::vector<int>{0, 1, 2, 4, 5}));
  // A row is marked only when it is the first row of its address and that address is not in the
  // given set: rows 0 and 5 here.
  EXPECT_EQ(NewAddressMarks({"http://a.test/2"}, addresses),
            (std::vector<bool>{true, false, false, false, false, true, false}));
  EXPECT_EQ(NewAddressMarks({}, {}), std::vector<bool>{});
}

TEST(PostAddresses, RowAddressesResolveEveryRowOfTheList) {
  ListingSource source;
  source.urlPrefix = "https://f.test/forum-2-";
  source.openColumn = 1;
  PlainReportList list;
  for (const char* cell : {"thread-1.html", "https://o.test/x", "javascript:alert(1)"}) {
    list.SetCell(list.AppendRow(), 1, cell);
  }
  // A relative cell resolves against the URL prefix's site, an absolute web address stays as it
  // is, and any other scheme gives an empty address.
  EXPECT_EQ(RowAddresses(source, list),
            (std::vector<Text>{"https://f.test/thread-1.html", "https://o.test/x", ""}));
}

}  // namespace
}  // namespace jixia::test
