/*
 * Looks up a board in the source table by its UTF-8 site and board names, collecting the names it
 * passes so that a miss can be explained.
 */
#include "apps/jixia-fetch/board_lookup.h"

#include "text/codepage.h"

namespace jixia::fetch_tool {
namespace {

// Trailing ASCII blanks removed, so that "巅峰动画教程" names "巅峰动画教程 ".
std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string JoinedList(const std::vector<std::string>& items) {
  std::string joined;
  // No separator goes before the first item; an empty list gives an empty string.
  for (const std::string& item : items) joined += (joined.empty() ? "" : ", ") + item;
  return joined;
}

const ListingSource* FindBoard(const std::vector<ListingSource>& table, const std::string& site,
                               const std::string& board, std::string* why) {
  std::vector<std::string> sites;
  const ListingSource* found = nullptr;
  bool siteKnown = false;
  std::vector<std::string> boards;
  for (const ListingSource& source : table) {
    const std::string siteName = GbkToUtf8(source.site);
    // A site is recorded only when it differs from the previous one, so its consecutive rows name
    // it once; a site appearing in two separate runs is named twice.
    if (sites.empty() || sites.back() != siteName) sites.push_back(siteName);
    if (siteName != site) continue;
    siteKnown = true;
    const std::string boardName = GbkToUtf8(source.board);
    boards.push_back("\"" + boardName + "\"");
    // The first matching board wins, but the loop goes on so that every board of the site is
    // collected for the message.
    if (!found && (boardName == board || WithoutTrailingBlanks(boardName) == board)) {
      found = &source;
    }
  }
  // *why is written only on a miss, and `why` must then be non-null; on a match it is left
  // untouched.
  if (!siteKnown) {
    *why = "unknown site \"" + site + "\"; sites: " + JoinedList(sites);
  } else if (!found) {
    *why = "unknown board \"" + board + "\" of " + site + "; boards: " + JoinedList(boards);
  }
  return found;
}

}  // namespace jixia::fetch_tool
