/*
 * Runs the listing engine for one board on a PlainBoard, then copies its list into UTF-8
 * BoardRows: captions, shown cells, addresses, posted times and post rows. The engine's bindings
 * come from the PlainBoard, with the page-count text, the every-page flag and the check before
 * each page taken from the settings. FailureLines and EmptyPageLines turn a FetchReport into text
 * lines.
 */
#include "apps/jixia-fetch/board_fetch.h"

#include <chrono>
#include <ctime>

#include "apps/jixia-fetch/stop_signal.h"
#include "design/main_window_design.h"
#include "listing/plain_ui.h"
#include "listing/post_addresses.h"
#include "listing/post_time.h"
#include "listing/shown_cell.h"
#include "text/codepage.h"

namespace jixia::fetch_tool {
namespace {

// Captions, addresses (their references already decoded) and statuses as UTF-8.
std::string CellText(const Text& gbk) {
  return GbkToUtf8(gbk);
}

}  // namespace

BoardResult FetchBoard(const ListingSource& source, const BoardFetchSettings& settings) {
  PlainBoard board;
  // The page count goes in as GBK text, the form in which the page-count box holds it.
  board.pageCount = Utf8ToGbk(settings.pages);
  ListingBindings bindings = board.Bind(settings.fetch);
  bindings.everyPage = settings.everyPage;
  // Pages after the first pause for delayMs through PauseUnlessStopped, whose result decides
  // whether the page is fetched; otherwise a page goes ahead only while StopSignal() is 0.
  bindings.beforePage = [&settings](int page, int) {
    if (page > 1 && settings.delayMs > 0) return PauseUnlessStopped(settings.delayMs);
    return StopSignal() == 0;
  };

  BoardResult result;
  const auto start = std::chrono::steady_clock::now();
  // fetchedAt is taken before the fetch and is also the reference time passed to PostTimeSeconds
  // below.
  result.rows.fetchedAt = std::time(nullptr);
  result.report = ListingFetch(source, bindings);
  result.elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();

  BoardRows& rows = result.rows;
  rows.site = CellText(source.site);
  rows.board = CellText(source.board);
  // A board without a page-count box has one address, the prefix itself; otherwise its address is
  // the first page, prefix + "1" + suffix.
  rows.boardAddress = CellText(
      source.pageCountBox.empty() ? source.urlPrefix : source.urlPrefix + "1" + source.urlSuffix);
  const std::vector<ListColumn> columns = BoardColumns(source.listView);
  for (const ListColumn& column : columns) rows.columns.push_back(CellText(column.caption));
  const std::optional<int> timeColumn = PostTimeColumn(columns);
  const PlainReportList& list = board.list;
  const std::vector<Text> addresses = RowAddresses(source, list);
  for (int r = 0; r < list.RowCount(); ++r) {
    std::vector<std::string>& cells = rows.rows.emplace_back();
    for (size_t c = 0; c < columns.size(); ++c) {
      const int column = static_cast<int>(c);
      cells.push_back(ShownCellUtf8(source, column, list.Cell(r, column)));
    }
    rows.urls.push_back(CellText(addresses[r]));
    rows.postTimes.push_back(timeColumn ? PostTimeSeconds(list.Cell(r, *timeColumn), rows.fetchedAt)
                                        : std::nullopt);
  }
  // Only the first row of each address becomes a post row, so a post repeated in the list is
  // listed once.
  rows.postRows = FirstRowOfEachAddress(addresses);
  rows.failed = FailureLines(result.report);
  return result;
}

std::vector<std::string> FailureLines(const FetchReport& report) {
  std::vector<std::string> lines;
  for (const PageFailure& failure : report.failures) {
    lines.push_back("page " + std::to_string(failure.page) + ": " + CellText(failure.status));
  }
  return lines;
}

std::vector<std::string> EmptyPageLines(const FetchReport& report) {
  std::vector<std::string> lines;
  for (const PageResult& page : report.pages) {
    // A page counts as empty only when it succeeded, was parsed and had a body, so failed or
    // unparsed pages are not reported here as well.
    if (page.success && page.parsed && page.posts == 0 && page.bytes > 0) {
      lines.push_back("page " + std::to_string(page.page) + ": no post found in " +
                      std::to_string(page.bytes) + " bytes");
    }
  }
  return lines;
}

}  // namespace jixia::fetch_tool
