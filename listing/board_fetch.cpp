#include "listing/board_fetch.h"

#include <ctime>
#include <memory>

#include "listing/plain_ui.h"

namespace jixia {
namespace {

// Hands out the rows of the board added since the last step.
class StepReporter {
 public:
  StepReporter(const PlainBoard& board, const FetchedRows& rows, const BoardFetchSettings& settings)
      : board_(board), rows_(rows), onStep_(settings.onStep) {}

  // Before page `page` of `pages`; page 0 once the fetch has ended.
  void Report(int page, int pages) {
    if (!onStep_) return;
    if (page > 0) pages_ = pages;
    const std::vector<FetchedRow>& rows = rows_.Rows();
    FetchStep step{page, pages_, delivered_};
    for (size_t row = delivered_; row < rows.size(); ++row) {
      step.rows.push_back(rows[row].cells);
      step.addresses.push_back(rows[row].address);
    }
    delivered_ = static_cast<int>(rows.size());
    step.progress = board_.bar.Position();
    step.caption = board_.caption.GetCaption();
    onStep_(std::move(step));
  }

 private:
  const PlainBoard& board_;
  const FetchedRows& rows_;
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
  // The board's rows are built as each page is read: beside the requests
  // when the pages are. The list only takes the engine's rows.
  FetchedRows rows(source, std::time(nullptr));
  bindings.pageRead = [&rows, &board, &settings](int page, int firstRow, int count) {
    const size_t before = rows.Rows().size();
    rows.Take(board.list, firstRow, count, page);
    if (!settings.onRow) return;
    for (size_t r = before; r < rows.Rows().size(); ++r) settings.onRow(rows.Rows()[r]);
  };
  StepReporter steps(board, rows, settings);
  bindings.beforePage = [&settings, &cancel, &steps](int page, int pages) {
    if (cancel->Cancelled()) return false;
    steps.Report(page, pages);
    return page == 1 || settings.delayMs <= 0 || cancel->Pause(settings.delayMs);
  };
  bindings.aborted = [&cancel] { return cancel->Cancelled(); };
  FetchReport report = ListingFetch(source, bindings);
  steps.Report(0, 0);  // the last page's rows
  return FetchedBoard(std::move(rows), std::move(report));
}

}  // namespace jixia
