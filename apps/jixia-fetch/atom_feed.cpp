/*
 * Writes boards as Atom XML, one entry per kept post row, each feed built from a FeedHead and a
 * list of FeedPost (a board pointer and a row index). The single-board feeds list their kept post
 * rows in board order without source elements. The watch feed merges several boards, sorts them
 * newest first and drops posts whose id was already listed. Ids are StableHash values of UTF-8
 * texts, so they repeat across runs as long as those texts do.
 */
#include "apps/jixia-fetch/atom_feed.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <set>

#include "apps/jixia-fetch/board_notes.h"
#include "apps/jixia-fetch/stable_hash.h"
#include "apps/jixia-fetch/xml_text.h"
#include "text/codepage.h"

namespace jixia::fetch_tool {
namespace {

std::string BoardTitle(const FetchedBoard& board) {
  return GbkToUtf8(board.Source().site) + " · " + GbkToUtf8(board.Source().board);
}

// "SITE\nBOARD": what names a board in ids.
std::string BoardKey(const FetchedBoard& board) {
  // The newline between site and board keeps splits such as "AB"+"C" and "A"+"BC" apart.
  return GbkToUtf8(board.Source().site) + '\n' + GbkToUtf8(board.Source().board);
}

std::string BoardId(const FetchedBoard& board) {
  return "urn:jixia:board:" + StableHash(BoardKey(board));
}

// A post keeps its id as it slides down the board: the id is its identity.
std::string EntryId(const FetchedBoard& board, int r) {
  const FetchedRow& row = board.Rows()[r];
  // With an address, the id comes from the row's identity alone, not from the board, so one post
  // listed by two boards gets one id; WriteWatchAtom relies on this to list it once.
  if (!row.address.empty()) return "urn:jixia:post:" + StableHash(GbkToUtf8(row.identity));
  std::string cells;
  // Without an address, the id hashes the board key and the shown cells from column 1 on, so
  // changing any of those cells gives a new id.
  for (size_t c = 1; c < board.Columns().size(); ++c) cells += board.ShownCell(r, c) + '\n';
  return "urn:jixia:row:" + StableHash(BoardKey(board) + '\n' + cells);
}

std::int64_t EntryTime(const FetchedBoard& board, int r) {
  // A row whose posted time is unknown takes the board's fetch time.
  return board.Rows()[r].postTime.value_or(board.FetchedAt());
}

struct FeedPost {
  const FetchedBoard* board;
  int row;
};

// The entry of one post; with `withSource`, an atom:source names its board.
void WriteEntry(const FeedPost& post, bool withSource, std::ostream& out) {
  const FetchedBoard& board = *post.board;
  const int r = post.row;
  const std::vector<ListColumn>& columns = board.Columns();
  std::string summary;
  for (size_t c = 1; c < columns.size(); ++c) {
    // The title column is left out of the summary because it is already the entry's title.
    if (columns[c].role == ColumnRole::Title) continue;
    summary += GbkToUtf8(columns[c].caption) + "：" + board.ShownCell(r, c) + '\n';
  }
  const std::string url = GbkToUtf8(board.Rows()[r].address);
  out << "  <entry>\n    <title>" << XmlEscaped(board.Title(r)) << "</title>\n";
  if (!url.empty()) out << "    <link rel=\"alternate\" href=\"" << XmlEscaped(url) << "\"/>\n";
  out << "    <id>" << EntryId(board, r) << "</id>\n    <updated>" << Rfc3339(EntryTime(board, r))
      << "</updated>\n";
  if (const std::string author = board.Author(r); !author.empty()) {
    out << "    <author><name>" << XmlEscaped(author) << "</name></author>\n";
  }
  if (withSource) {
    out << "    <source><id>" << BoardId(board) << "</id><title>" << XmlEscaped(BoardTitle(board))
        << "</title><updated>" << Rfc3339(board.FetchedAt()) << "</updated></source>\n";
  }
  out << "    <summary>" << XmlEscaped(summary) << "</summary>\n  </entry>\n";
}

// What a feed says before its entries.
struct FeedHead {
  std::string title;
  std::string id;
  std::int64_t updated = 0;
  std::string link;      // the page it stands for; empty for none
  std::string subtitle;  // the failed pages; empty for none
  std::string author;
};

void WriteFeed(const FeedHead& head, const std::vector<FeedPost>& posts, bool withSources,
               std::ostream& out) {
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<feed xmlns=\"http://www.w3.org/2005/Atom\">\n"
      << "  <title>" << XmlEscaped(head.title) << "</title>\n"
      << "  <id>" << head.id << "</id>\n"
      << "  <updated>" << Rfc3339(head.updated) << "</updated>\n";
  if (!head.link.empty()) {
    out << "  <link rel=\"alternate\" href=\"" << XmlEscaped(head.link) << "\"/>\n";
  }
  if (!head.subtitle.empty()) out << "  <subtitle>" << XmlEscaped(head.subtitle) << "</subtitle>\n";
  out << "  <author><name>" << XmlEscaped(head.author) << "</name></author>\n"
      << "  <generator>jixia-fetch</generator>\n";
  for (const FeedPost& post : posts) WriteEntry(post, withSources, out);
  out << "</feed>\n";
}

// The failure lines of `board`, each after `prefix`, one a line.
void AddFailures(const FetchedBoard& board, const std::string& prefix, std::string* lines) {
  // The separating newline goes before each line except the first, so several boards' failures
  // collect into one subtitle with no leading blank line.
  for (const std::string& line : FailureLines(board.Report())) {
    *lines += (lines->empty() ? "" : "\n") + prefix + line;
  }
}

std::vector<FeedPost> KeptPosts(const FetchedBoard& board, const PostFilter& filter) {
  std::vector<FeedPost> posts;
  for (const int r : board.PostRows()) {
    if (filter.Keeps(board, r)) posts.push_back({&board, r});
  }
  return posts;
}

}  // namespace

std::string Rfc3339(std::int64_t seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // gmtime_r converts the time as UTC, which matches the "Z" suffix of the format.
  gmtime_r(&when, &parts);
  char text[32];
  // For four-digit years the format gives 20 characters, well within the 32-byte buffer.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

void WriteAtom(const FetchedBoard& board, std::ostream& out) {
  // An empty filter name leaves the title and id as the plain board feed's.
  WriteFilteredAtom(board, PostFilter(), "", out);
}

void WriteFilteredAtom(const FetchedBoard& board, const PostFilter& filter,
                       std::string_view filterName, std::ostream& out) {
  FeedHead head;
  head.title = BoardTitle(board);
  head.id = BoardId(board);
  if (!filterName.empty()) {
    head.title += " (" + std::string(filterName) + ")";
    // Appending a hash of the filter name makes each filtered feed's id differ from the unfiltered
    // feed's and from the ids of other filters.
    head.id += ":" + StableHash(filterName);
  }
  head.updated = board.FetchedAt();
  head.link = GbkToUtf8(board.Source().FirstPageAddress());
  AddFailures(board, "", &head.subtitle);
  head.author = GbkToUtf8(board.Source().site);
  WriteFeed(head, KeptPosts(board, filter), false, out);
}

void WriteWatchAtom(const std::vector<const FetchedBoard*>& boards, const PostFilter& filter,
                    std::string_view filterName, std::ostream& out) {
  FeedHead head;
  // For example, three boards give the title "jixia-fetch · 3 boards".
  head.title = "jixia-fetch · " + std::to_string(boards.size()) + " boards";
  if (!filterName.empty()) head.title += " (" + std::string(filterName) + ")";
  std::string names;
  std::vector<FeedPost> posts;
  for (const FetchedBoard* board : boards) {
    names += BoardKey(*board) + '\n';
    // updated starts at 0 and ends as the latest fetch time; with no boards it stays 0, written as
    // 1970-01-01T00:00:00Z.
    head.updated = std::max(head.updated, board->FetchedAt());
    AddFailures(*board,
                GbkToUtf8(board->Source().site) + " " + GbkToUtf8(board->Source().board) + " ",
                &head.subtitle);
    const std::vector<FeedPost> kept = KeptPosts(*board, filter);
    posts.insert(posts.end(), kept.begin(), kept.end());
  }
  // The id hashes every board key in order, then the filter name, so the same boards in the same
  // order with the same filter always give the same id, while reordering the boards changes it.
  head.id = "urn:jixia:watch:" + StableHash(names + '\n' + std::string(filterName));
  head.author = "jixia-fetch";
  // A stable sort keeps the boards' order, and each board's row order, among posts with equal
  // times.
  std::stable_sort(posts.begin(), posts.end(), [](const FeedPost& a, const FeedPost& b) {
    return EntryTime(*a.board, a.row) > EntryTime(*b.board, b.row);
  });
  std::set<std::string> ids;
  // Because the sort runs first, the newest post of each id stays (the earliest-listed one on a
  // tie), and every later post whose id was already inserted is erased.
  std::erase_if(posts, [&ids](const FeedPost& post) {
    return !ids.insert(EntryId(*post.board, post.row)).second;
  });
  WriteFeed(head, posts, true, out);
}

}  // namespace jixia::fetch_tool
