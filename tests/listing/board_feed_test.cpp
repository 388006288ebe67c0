// Folding the steps of a fetch that piled up in the feed: what the window
// shows after one folded step is what it showed after each in turn, and a
// take folds one fetch's steps without reordering the others.
#include "listing/board_feed.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "design/main_window_design.h"

namespace jixia {
namespace {

// A step of fetch `ticket` before page `page`, its rows named by `names`
// (one cell each, the address "a" + name).
FeedItem Step(long long ticket, int page, std::vector<std::string> names, int progress = 0,
              Text caption = {}) {
  FeedItem item{ticket, {.page = page, .pages = 9, .progress = progress, .caption = caption}};
  for (const std::string& name : names) {
    item.rows.push_back({FeedCell{name, name, {}}});
    item.step.addresses.push_back("a" + name);
  }
  return item;
}

// The item that ends fetch `ticket`.
FeedItem End(long long ticket) {
  static const ListingSource source = [] {
    ListingSource s;
    s.design = &DesignOf(BoardPageId::ForumASource);
    return s;
  }();
  return FeedItem{
      ticket, {}, {}, std::make_shared<const FetchedBoard>(FetchedRows(source, 0), FetchReport{})};
}

std::vector<std::string> Names(const FeedItem& item) {
  std::vector<std::string> names;
  for (const FeedRow& row : item.rows) names.push_back(row[0].gbk);
  return names;
}

TEST(FoldStep, LeavesWhatApplyingEachStepInTurnLeaves) {
  const struct {
    const char* name;
    FeedItem into, next;
    std::vector<std::string> rows;
    int page, progress;
    Text caption;
  } kCases[] = {
      {"rows of both, the later page, bar and caption",
       Step(1, 2, {"x", "y"}, 10, "c1"),
       Step(1, 3, {"z"}, 20, "c2"),
       {"x", "y", "z"},
       3,
       20,
       "c2"},
      {"the last step of a fetch keeps the page it was at",
       Step(1, 4, {"x"}, 10, "c1"),
       Step(1, 0, {"y"}, 30, "c1"),
       {"x", "y"},
       4,
       30,
       "c1"},
      {"a step without rows leaves the bar",
       Step(1, 2, {"x"}, 10),
       Step(1, 3, {}, 0),
       {"x"},
       3,
       10,
       ""},
      {"a step without a caption leaves it",
       Step(1, 2, {}, 0, "c1"),
       Step(1, 3, {"x"}, 5),
       {"x"},
       3,
       5,
       "c1"},
  };
  for (auto c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(FoldStep(c.into, c.next));
    EXPECT_EQ(Names(c.into), c.rows);
    std::vector<Text> addresses;
    for (const std::string& row : c.rows) addresses.push_back("a" + row);
    EXPECT_EQ(c.into.step.addresses, addresses);
    EXPECT_EQ(c.into.step.page, c.page);
    EXPECT_EQ(c.into.step.progress, c.progress);
    EXPECT_EQ(c.into.step.caption, c.caption);
    EXPECT_TRUE(c.next.rows.empty());
  }
}

TEST(FoldStep, KeepsEachAddressWithItsRow) {
  FeedItem into = Step(1, 2, {"x", "y"});
  into.step.addresses.pop_back();  // a row the engine gave no address
  FeedItem next = Step(1, 3, {"z"});
  ASSERT_TRUE(FoldStep(into, next));
  EXPECT_EQ(into.step.addresses, (std::vector<Text>{"ax", "", "az"}));
}

TEST(FoldStep, NeverAcrossFetchesOrPastAnEnd) {
  const struct {
    const char* name;
    FeedItem into, next;
  } kCases[] = {
      {"another fetch", Step(1, 2, {"x"}), Step(2, 2, {"y"})},
      {"after the end", End(1), Step(1, 2, {"y"})},
      {"the end itself", Step(1, 2, {"x"}), End(1)},
  };
  for (auto c : kCases) {
    SCOPED_TRACE(c.name);
    const size_t intoRows = c.into.rows.size(), nextRows = c.next.rows.size();
    EXPECT_FALSE(FoldStep(c.into, c.next));
    EXPECT_EQ(c.into.rows.size(), intoRows);
    EXPECT_EQ(c.next.rows.size(), nextRows);
  }
}

// Two fetches' steps interleaved as their threads posted them: each take is
// one fetch's steps up to its end, the rest left in order.
TEST(TakeFolded, FoldsAFetchsLaterStepsUpToItsEnd) {
  std::deque<FeedItem> items;
  items.push_back(Step(1, 2, {"a"}));
  items.push_back(Step(2, 2, {"b"}));
  items.push_back(Step(1, 3, {"c"}));
  items.push_back(Step(2, 3, {"d"}));
  items.push_back(End(1));
  items.push_back(Step(2, 4, {"e"}));

  const FeedItem first = TakeFolded(items);
  EXPECT_EQ(first.ticket, 1);
  EXPECT_EQ(Names(first), (std::vector<std::string>{"a", "c"}));
  ASSERT_EQ(items.size(), 4u);

  const FeedItem second = TakeFolded(items);
  EXPECT_EQ(second.ticket, 2);
  EXPECT_EQ(Names(second), (std::vector<std::string>{"b", "d", "e"}));
  EXPECT_EQ(second.step.page, 4);

  ASSERT_EQ(items.size(), 1u);
  const FeedItem last = TakeFolded(items);
  EXPECT_EQ(last.ticket, 1);
  EXPECT_NE(last.ended, nullptr);
  EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace jixia
