/*
 * Turns one fetched row into a WatchedPost. The GBK source names and the address become UTF-8, the
 * times become RFC 3339, and the JSON and TSV lines are built once for all sinks to share.
 */
#include "apps/jixia-fetch/watched_post.h"

#include "apps/jixia-fetch/atom_feed.h"
#include "apps/jixia-fetch/output_formats.h"
#include "text/codepage.h"

namespace jixia::fetch_tool {

WatchedPost MakeWatchedPost(const FetchedBoard& board, int row, std::int64_t seenAt) {
  WatchedPost post;
  const FetchedRow& fetched = board.Rows()[row];
  post.site = GbkToUtf8(board.Source().site);
  post.board = GbkToUtf8(board.Source().board);
  post.title = board.Title(row);
  post.url = GbkToUtf8(fetched.address);
  post.author = board.Author(row);
  if (fetched.postTime) post.time = Rfc3339(*fetched.postTime);
  post.seen = Rfc3339(seenAt);
  // The JSON is PostJson's object with seen added as an extra field.
  post.json = PostJson(board, row, {{"seen", post.seen}});
  std::vector<std::string> fields = {post.site, post.board};
  fields.insert(fields.end(), fetched.shown.begin(), fetched.shown.end());
  fields.insert(fields.end(), {post.url, post.seen});
  post.tsv = TsvRecord(fields);
  return post;
}

}  // namespace jixia::fetch_tool
