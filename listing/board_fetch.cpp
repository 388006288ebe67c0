#include "listing/board_fetch.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "listing/plain_ui.h"

namespace jixia {

FetchedBoard FetchBoard(const ListingSource& source, const BoardFetchSettings& settings) {
  PlainBoard board;
  board.pageCount = settings.pages;
  ListingBindings bindings = board.Bind(settings.fetch);
  bindings.everyPage = settings.everyPage;
  const FetchCancel* cancel = settings.cancel.get();
  bindings.beforePage = [&settings, cancel](int page, int) {
    if (cancel && cancel->Cancelled()) return false;
    if (page > 1 && settings.delayMs > 0 && cancel) return cancel->Pause(settings.delayMs);
    if (page > 1 && settings.delayMs > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(settings.delayMs));
    }
    return true;
  };
  if (cancel) bindings.aborted = [cancel] { return cancel->Cancelled(); };
  const std::int64_t fetchedAt = std::time(nullptr);
  FetchReport report = ListingFetch(source, bindings);
  return FetchedBoard(source, board.list, std::move(report), fetchedAt);
}

}  // namespace jixia
