// One board's fetch as every front end reads it: the window's list, its row
// menu and export, each output of jixia-fetch, the feed server and the watch.
// Built from the rows the listing engine wrote into a report list.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "listing/listing_fetch.h"
#include "listing/listing_source.h"
#include "listing/plain_ui.h"
#include "ports/report_list.h"
#include "text/text.h"

namespace jixia {

// One row of a fetched board.
struct FetchedRow {
  std::vector<Text> cells;  // one a column, as the engine wrote them (GBK); [0] the sequence number
  std::vector<std::string> shown;  // the same cells as shown (listing/shown_cell.h), UTF-8
  Text address;                    // what opening the row opens (GBK); empty when it opens nothing
  Text identity;  // the post it stands for (listing/post_identity.h); empty with no address
  std::optional<std::int64_t> postTime;  // when it was posted, seconds since 1970 UTC
  int page = 0;                          // the page (1-based) it was read from; 0 when unknown
};

// Builds a board's rows out of the report list as its pages are read, so
// that a fetch read beside its requests has its rows ready with its last page.
// Used from one thread at a time.
class FetchedRows {
 public:
  // `fetchedAt` (seconds since 1970 UTC, when the fetch began) anchors the
  // relative post times ("3 小时前").
  FetchedRows(const ListingSource& source, std::int64_t fetchedAt);

  // Moves rows [first, first + count) out of `list` (they stay there,
  // empty), read from page `page` (1-based; 0 when unknown), and adds their
  // identities, post times and shown cells.
  void Take(PlainReportList& list, int first, int count, int page);

  const std::vector<FetchedRow>& Rows() const { return rows_; }

 private:
  friend class FetchedBoard;  // takes the rows, and what they were built for

  const ListingSource& source_;
  std::int64_t fetchedAt_;
  std::vector<ListColumn> columns_;
  std::optional<int> timeColumn_;
  std::vector<FetchedRow> rows_;
};

class FetchedBoard {
 public:
  // The rows a ListingFetch gave, with its `report`: the board of the
  // source and fetch time the rows were built for.
  FetchedBoard(FetchedRows rows, FetchReport report);

  const ListingSource& Source() const { return *source_; }
  // The list's columns: GBK captions, widths, roles.
  const std::vector<ListColumn>& Columns() const { return columns_; }
  const std::vector<FetchedRow>& Rows() const { return rows_; }
  const FetchReport& Report() const { return report_; }
  std::int64_t FetchedAt() const { return fetchedAt_; }

  // The cell as shown and written out (listing/shown_cell.h), UTF-8; empty
  // for a row or column out of range.
  const std::string& ShownCell(int row, int column) const;
  // The shown cells of the title columns joined by a blank (UTF-8).
  std::string Title(int row) const;
  // The shown cell of the author column; empty when the board has none.
  std::string Author(int row) const;

  // Indices (ascending) of the rows that are posts: the first row of each
  // identity; rows without an address are all kept.
  std::vector<int> PostRows() const;
  // Every identity the board listed (no empty one).
  std::set<Text> Identities() const;
  // For each row: true when it is the first row of an identity not in
  // `before` (the identities of an earlier fetch of the same board).
  std::vector<bool> NewSince(const std::set<Text>& before) const;

 private:
  const ListingSource* source_;
  std::vector<ListColumn> columns_;
  std::vector<FetchedRow> rows_;
  FetchReport report_;
  std::int64_t fetchedAt_;
};

}  // namespace jixia
