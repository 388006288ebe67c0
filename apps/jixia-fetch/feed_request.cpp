/*
 * Turns a request target into a FeedRequest, or into a FeedRequestError with an HTTP status,
 * before anything is fetched. ReadFeedRequest splits the path from the query and routes on the
 * path. The index and OPML need nothing more; a watch reads its board list through WatchedBoards,
 * and a board feed goes through SplitBoardPath and FindBoard. Both feed kinds then read their page
 * count and patterns through ReadOptions. The percent encoder and BoardFeedPath build the links
 * this parser accepts, and Key gives answers a cache identity.
 */
#include "apps/jixia-fetch/feed_request.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

#include "apps/jixia-fetch/board_lookup.h"
#include "text/codepage.h"

namespace jixia::fetch_tool {
namespace {

// The query's items in order, names decoded, values still encoded.
using Query = std::vector<std::pair<std::string, std::string_view>>;

// Splits on '&' and skips empty items. An item without '=' gets an empty value, and names are
// decoded with '+' as a blank. "pages=2&&match=a+b" gives ("pages", "2") and ("match", "a+b"), the
// value still undecoded.
Query ReadQuery(std::string_view query) {
  Query items;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view item = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (item.empty()) continue;
    const size_t equals = item.find('=');
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
    items.emplace_back(PercentDecoded(item.substr(0, equals), true), value);
  }
  return items;
}

// Every value of `name`, decoded.
std::vector<std::string> ValuesOf(const Query& query, std::string_view name) {
  std::vector<std::string> values;
  for (const auto& [key, value] : query) {
    // Values keep query order, so repeated match patterns stay in the order given.
    if (key == name) values.push_back(PercentDecoded(value, true));
  }
  return values;
}

const std::string_view* RawValueOf(const Query& query, std::string_view name) {
  for (const auto& [key, value] : query) {
    // Only the first occurrence counts; the pointer refers into `query` and is valid only while it
    // lives.
    if (key == name) return &value;
  }
  return nullptr;
}

std::optional<int> PagesOf(const Query& query, int maxPages) {
  const std::vector<std::string> values = ValuesOf(query, "pages");
  // Only the first pages value is read; without one the count is 1.
  if (values.empty()) return 1;
  const std::string& text = values.front();
  // At most six digits keeps stoi far from overflow (999999 at most). "0", "-1", "2x" and "" are
  // refused; "007" reads as 7.
  if (text.empty() || text.size() > 6 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int pages = std::stoi(text);
  if (pages < 1 || pages > maxPages) return std::nullopt;
  return pages;
}

// The boards a watch names ("SITE/BOARD,...", decoded: no name holds "," or
// "/"), in table order without repeats; every board when `raw` is null.
std::optional<FeedRequestError> WatchedBoards(const std::string_view* raw,
                                              const std::vector<ListingSource>& table,
                                              std::vector<const ListingSource*>* boards) {
  std::vector<const ListingSource*> named;
  // A null `raw` gives an empty list, so the loop never runs and every table board is taken below.
  const std::string list = raw ? PercentDecoded(*raw, true) : std::string();
  for (std::string_view rest = list; !rest.empty();) {
    const size_t comma = rest.find(',');
    // Splits at commas after the whole list is decoded. A trailing comma ends the loop cleanly,
    // but "a/x,,b/y" has an empty item without a slash and gets a 400.
    const std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const size_t slash = item.find('/');
    if (slash == std::string_view::npos) {
      return FeedRequestError{400,
                              "boards: expected SITE/BOARD, got \"" + std::string(item) + "\""};
    }
    std::string why;
    // Only the first slash separates, so "s/b/c" looks up site "s" and board "b/c".
    const ListingSource* source = FindBoard(table, std::string(item.substr(0, slash)),
                                            std::string(item.substr(slash + 1)), &why);
    // FindBoard's own explanation becomes the 404 message.
    if (!source) return FeedRequestError{404, why};
    named.push_back(source);
  }
  // A boards parameter that is present but names nothing ("boards=") is a 400, not every board.
  if (raw && named.empty()) return FeedRequestError{400, "boards: no board named"};
  // Walking the table instead of `named` gives table order and drops repeats: "a/x,a/x" yields one
  // board.
  for (const ListingSource& source : table) {
    if (!raw || std::find(named.begin(), named.end(), &source) != named.end()) {
      boards->push_back(&source);
    }
  }
  return std::nullopt;
}

// Page count and filter, shared by board and watch feeds.
std::optional<FeedRequestError> ReadOptions(const Query& query, int maxPages,
                                            FeedRequest* request) {
  // Relies on request->format already being set, as both callers do before calling.
  const std::optional<int> pages = PagesOf(query, maxPages);
  if (!pages) {
    return FeedRequestError{400, "pages: a number from 1 to " + std::to_string(maxPages)};
  }
  request->pages = *pages;
  request->match = ValuesOf(query, "match");
  request->exclude = ValuesOf(query, "exclude");
  // A JSON answer has no filter, so any pattern on a non-Atom request is refused before compiling.
  if (request->format->name != "atom" && !(request->match.empty() && request->exclude.empty())) {
    return FeedRequestError{400, "match and exclude filter Atom feeds only"};
  }
  std::string error;
  std::optional<PostFilter> filter =
      PostFilter::Make(request->match, request->exclude, PostFilter::Scope::Title, &error);
  if (!filter) return FeedRequestError{400, "match/exclude: " + error};
  request->filter = std::move(*filter);
  return std::nullopt;
}

// "/atom/SITE/BOARD" or "/json/SITE/BOARD": the format and the two names
// (decoded); false for any other path.
bool SplitBoardPath(std::string_view path, std::string* format, std::string* site,
                    std::string* board) {
  for (std::string_view kind : {"/atom/", "/json/"}) {
    if (path.substr(0, kind.size()) != kind) continue;
    const std::string_view names = path.substr(kind.size());
    const size_t slash = names.find('/');
    // Requires exactly two non-empty segments: "/atom/a/b" passes, while "/atom/a", "/atom/a/",
    // "/atom//b" and "/atom/a/b/c" are refused.
    if (slash == 0 || slash == std::string_view::npos || slash + 1 == names.size() ||
        names.find('/', slash + 1) != std::string_view::npos) {
      return false;
    }
    *format = std::string(kind.substr(1, 4));
    *site = PercentDecoded(names.substr(0, slash), false);
    *board = PercentDecoded(names.substr(slash + 1), false);
    return true;
  }
  return false;
}

std::variant<FeedRequest, FeedRequestError> Finished(FeedRequest request,
                                                     std::optional<FeedRequestError> error) {
  // An error from any step wins over the partly filled request.
  if (error) return *error;
  return request;
}

}  // namespace

std::string FeedRequest::FilterName() const {
  std::string name;
  const auto add = [&name](const char* label, const std::vector<std::string>& patterns) {
    if (patterns.empty()) return;
    // Groups are joined with "; ": match [A, B] and exclude [C] give "match: A, B; exclude: C".
    name += std::string(name.empty() ? "" : "; ") + label + ": " + JoinedList(patterns);
  };
  add("match", match);
  add("exclude", exclude);
  return name;
}

std::string FeedRequest::Key() const {
  // Fields are separated by NUL bytes so that adjacent values cannot run together.
  std::string key = std::to_string(static_cast<int>(kind)) + '\0' +
                    (format ? std::string(format->name) : "") + '\0' + std::to_string(pages);
  for (const ListingSource* board : boards) {
    // Boards are identified by address, which stays stable because they all point into the same
    // table.
    key += '\0' + std::to_string(reinterpret_cast<std::uintptr_t>(board));
  }
  // The two-argument string constructor keeps the NUL that a plain literal would end at. The 'm'
  // and 'x' tags make a match pattern and an equal exclude pattern give different keys.
  for (const std::string& pattern : match) key += std::string("\0m", 2) + pattern;
  for (const std::string& pattern : exclude) key += std::string("\0x", 2) + pattern;
  return key;
}

std::variant<FeedRequest, FeedRequestError> ReadFeedRequest(std::string_view target,
                                                            const std::vector<ListingSource>& table,
                                                            int maxPages) {
  const size_t question = target.find('?');
  // With no '?', substr takes the whole target as the path and the query is empty.
  const std::string_view path = target.substr(0, question);
  const Query query =
      ReadQuery(question == std::string_view::npos ? "" : target.substr(question + 1));
  FeedRequest request;
  // The index ignores any query.
  if (path == "/") return request;
  if (path == "/opml") {
    request.kind = FeedRequest::Kind::Opml;
    return request;
  }
  if (path == "/atom/watch") {
    request.kind = FeedRequest::Kind::Watch;
    // A watch is always Atom, whatever the query says.
    request.format = FindOutputFormat("atom");
    std::optional<FeedRequestError> error =
        WatchedBoards(RawValueOf(query, "boards"), table, &request.boards);
    // Options are read only once the board list is valid, so the first error found is the one
    // reported.
    if (!error) error = ReadOptions(query, maxPages, &request);
    return Finished(std::move(request), std::move(error));
  }
  std::string format, site, board, why;
  if (!SplitBoardPath(path, &format, &site, &board)) {
    // Any other path, including a malformed board path, is a 404 pointing to the index.
    return FeedRequestError{404, "no such page; the index is at /"};
  }
  const ListingSource* source = FindBoard(table, site, board, &why);
  if (!source) return FeedRequestError{404, why};
  request.kind = FeedRequest::Kind::Board;
  request.format = FindOutputFormat(format);
  request.boards = {source};
  // The board was found before options are read, so an unknown board gives a 404 even when the
  // options are also bad.
  std::optional<FeedRequestError> error = ReadOptions(query, maxPages, &request);
  return Finished(std::move(request), std::move(error));
}

std::string PercentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Works byte by byte: "a+b" becomes "a%2Bb", and the UTF-8 bytes C3 A9 become "%C3%A9".
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}

std::string PercentDecoded(std::string_view text, bool plusIsBlank) {
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    // A '%' is decoded only when two hex digits follow it; "%4G" and a trailing "%4" are kept as
    // they are.
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      // '+' becomes a blank only when asked for, that is, for the query.
      decoded += plusIsBlank && text[i] == '+' ? ' ' : text[i];
    }
  }
  return decoded;
}

std::string BoardFeedPath(const ListingSource& source, std::string_view kind) {
  // Converts both names to UTF-8 before encoding, the form that SplitBoardPath decodes back: site
  // "a b", board "c" gives "/atom/a%20b/c".
  return "/" + std::string(kind) + "/" + PercentEncoded(GbkToUtf8(source.site)) + "/" +
         PercentEncoded(GbkToUtf8(source.board));
}

}  // namespace jixia::fetch_tool
