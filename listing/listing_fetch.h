// The one fetch-parse-fill procedure over a listing source, and the
// double-click rule.
#pragma once

#include <functional>
#include <vector>

#include "listing/listing_source.h"
#include "listing/listing_ui.h"

namespace jixia {

// The controls and services one source works with. Pointers the source does
// not use (progressBar without a bar, caption without a ViaCaption rule) may
// be null.
struct ListingBindings {
  ReportList* list = nullptr;
  std::function<Text()>
      pageCountText;  // text of the page-count box; unused for single-page sources
  ProgressBar* progressBar = nullptr;
  Caption* caption = nullptr;
  MessageSink* messages = nullptr;
  AddressOpener* opener = nullptr;
  PageFetcher fetch;  // empty: WebRequestFetcher()
  // Called before page k (1-based) of `pages` (the fetch's page count) is
  // requested; false ends the fetch there. Empty: every page is requested.
  std::function<bool(int page, int pages)> beforePage;
  // Asked while a page is requested: true ends the request in flight and the
  // fetch with it (the page counts as not requested: no failure, its rows
  // not read; FetchReport::stoppedBefore names it). Empty: never.
  std::function<bool()> aborted;
  // Parse every requested page, also for a source that lists only its last
  // page (for callers that treat rows as posts: feeds, --all).
  bool everyPage = false;
  // Read each page while the next one is requested: once the fetcher tells
  // that the request has gone out (PageRequest::sent), on the calling thread
  // while the server answers; when it does not tell, on a second thread.
  // Only for bindings whose list, bar and caption nothing else touches until
  // the fetch returns: they may then be written from that thread; beforePage
  // still comes from the calling thread, before the page just requested is
  // read.
  bool readBeside = false;
  // Called once a page's rows are in the list, on the thread that read it
  // (with readBeside the second one for a fetcher that does not tell when it
  // has sent): page `page` (1-based) added list rows [firstRow, firstRow +
  // rows). Empty: not called.
  std::function<void(int page, int firstRow, int rows)> pageRead;
};

// A page whose request failed, answered with a status that is not 2xx or
// whose body arrived cut short.
struct PageFailure {
  int page;                // 1-based page number
  Text status;             // as shown: FailureText of the request (GBK)
  RequestOutcome outcome;  // the request's outcome
};

// What one requested page gave.
struct PageResult {
  int page;             // 1-based page number
  bool success;         // answered with a 2xx status
  Text status;          // the status text or numbered message (GBK)
  size_t bytes;         // length of the page text before any cut (GBK bytes)
  int posts = 0;        // rows the page added; 0 for a page not parsed
  bool parsed = false;  // the page's rows were read (all pages, or the last one)
};

struct FetchReport {
  std::vector<PageFailure> failures;
  std::vector<PageResult> pages;  // one entry per requested page, in order
  int stoppedBefore = 0;          // page that beforePage refused; 0 when none did
  long long elapsedMs = 0;        // time the fetch took
};

// Empties the list, requests pages 1..N and appends one row per post.
FetchReport ListingFetch(const ListingSource& source, const ListingBindings& bindings);

// Opens the selected row's address; only http:// and https:// addresses are
// handed to the opener.
void ListingOpen(const ListingSource& source, const ListingBindings& bindings);

}  // namespace jixia
