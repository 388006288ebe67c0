#include "listing/board_fetch.h"

#include <ctime>
#include <memory>

#include "listing/plain_ui.h"

namespace jixia {
namespace {

// Hands out the rows of `board` added since the last step.
class StepReporter {
 public:
  StepReporter(const PlainBoard& board, const BoardFetchSettings& settings)
      : board_(board), onStep_(settings.onStep) {}

  // Before page `page` of `pages`; page 0 once the fetch has ended.
  void Report(int page, int pages) {
    if (!onStep_) return;
    if (page > 0) pages_ = pages;
    const std::vector<std::vector<Text>>& rows = board_.list.Rows();
    FetchStep step{page, pages_, delivered_};
    step.rows.assign(rows.begin() + delivered_, rows.end());
    for (int row = delivered_; row < static_cast<int>(rows.size()); ++row) {
      step.addresses.push_back(board_.list.RowAddress(row));
    }
    delivered_ = static_cast<int>(rows.size());
    step.progress = board_.bar.Position();
    step.caption = board_.caption.GetCaption();
    onStep_(std::move(step));
  }

 private:
  const PlainBoard& board_;
  const std::function<void(FetchStep&&)>& onStep_;
  int delivered_ = 0;
  int pages_ = 0;
};

}  // namespace

FetchedBoard FetchBoard(const ListingSource& source, const BoardFetchSettings& settings) {
  PlainBoard board;
  board.pageCount = settings.pages;
  ListingBindings bindings = board.Bind(settings.fetch);
  bindings.everyPage = settings.everyPage;
  // Without a step watcher nothing reads the list before the fetch returns:
  // each page is read while the next one is requested.
  bindings.readBeside = !settings.onStep;
  // A fetch nobody can cancel answers to a switch that is never set.
  const std::shared_ptr<const FetchCancel> cancel =
      settings.cancel ? settings.cancel : std::make_shared<const FetchCancel>();
  StepReporter steps(board, settings);
  bindings.beforePage = [&settings, &cancel, &steps](int page, int pages) {
    if (cancel->Cancelled()) return false;
    steps.Report(page, pages);
    return page == 1 || settings.delayMs <= 0 || cancel->Pause(settings.delayMs);
  };
  bindings.aborted = [&cancel] { return cancel->Cancelled(); };
  const std::int64_t fetchedAt = std::time(nullptr);
  // The board's rows are built as each page is read: beside the requests
  // when the pages are.
  FetchedRows rows(source, fetchedAt);
  bindings.pageRead = [&rows, &board](int page, int firstRow, int count) {
    rows.Take(board.list, firstRow, count, page);
  };
  FetchReport report = ListingFetch(source, bindings);
  steps.Report(0, 0);  // the last page's rows
  return FetchedBoard(source, std::move(rows), std::move(report), fetchedAt);
}

}  // namespace jixia
