#include "listing/listing_fetch.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "listing/beside_worker.h"
#include "listing/clean_steps.h"
#include "listing/row_address.h"
#include "net/web_request.h"
#include "text/codepage.h"
#include "text/regex_matcher.h"
#include "text/search.h"

namespace jixia {
namespace {

class PageParser {
 public:
  PageParser(const ListingSource& source, const ListingBindings& bindings)
      : source_(source), bindings_(bindings) {}

  // Appends the page's rows, their addresses resolved from `origin`;
  // returns how many.
  int Parse(const Text& text, const PageOrigin& origin) {
    main_.Create(source_.mainPattern, text);
    if (source_.pairPattern) pair_.Create(*source_.pairPattern, text);
    ReportList& list = *bindings_.list;
    const int matches = main_.MatchCount();
    std::vector<Text> values(source_.fields.size());
    for (int i = 1; i <= matches; ++i) {
      if (ProgressBar* bar = bindings_.progressBar; bar && source_.HasProgressBar()) {
        bar->SetPosition(0);
        bar->SetPosition(list.RowCount());
        bar->SetPosition(bar->Position() + i);
      }
      for (size_t f = 0; f < source_.fields.size(); ++f) {
        const FieldRule& rule = source_.fields[f];
        // Without a pair pattern the pair matcher was never created and
        // answers empty text, as for a pair match beyond its count.
        RegexMatcher& matcher = rule.from == From::Main ? main_ : pair_;
        values[f] = ApplySteps(rule.steps, matcher.SubMatch(i, rule.group));
        if (rule.viaCaption && bindings_.caption) bindings_.caption->SetCaption(values[f]);
      }
      const int row = list.AppendRow();
      list.SetCell(row, 0, std::to_string(row + 1));
      for (size_t f = 0; f < source_.fields.size(); ++f) {
        const FieldRule& rule = source_.fields[f];
        const bool throughCaption = rule.viaCaption && bindings_.caption;
        list.SetCell(row, rule.column,
                     throughCaption ? bindings_.caption->GetCaption() : values[f]);
      }
      // A list that opens nothing (the penalty list) has no addresses: its
      // open column holds a time, not a link.
      if (source_.opensOnDoubleClick) {
        list.SetRowAddress(row, ResolveRowAddress(list.Cell(row, source_.openColumn), origin));
      }
    }
    return matches;
  }

 private:
  const ListingSource& source_;
  const ListingBindings& bindings_;
  RegexMatcher main_;
  RegexMatcher pair_;
};

// The part of `page` after the last occurrence of the source's cut marker;
// the whole page without one.
void CutAtMarker(const ListingSource& source, Text& page) {
  if (!source.cutMarker) return;
  // TextAfterLast by its own backward search, run once: the position also
  // tells whether the marker occurs (a page without it is parsed whole).
  const int last = FindTextBackward(page, *source.cutMarker, static_cast<int>(page.size()) + 1);
  if (last != -1) page.erase(0, last - 1 + source.cutMarker->size());
}

// Reads the requested pages into the list, in page order: each as it
// arrives, or with ListingBindings::readBeside while the next page is
// requested. A board that lists only its last page has that one read once
// the requests are done.
//
// A page read beside is held until the next request has gone out, then read
// on the fetching thread while the server answers (ReadWhileRequestIsOut).
// Handing it to a worker instead cost two thread wake-ups a page, each
// taking a core from the server just as it went to work; the worker is left
// for a fetcher that does not tell when its request has gone out.
class PageReader {
 public:
  PageReader(const ListingSource& source, const ListingBindings& bindings, FetchReport& report)
      : source_(source),
        bindings_(bindings),
        parser_(source, bindings),
        report_(report),
        beside_(bindings.readBeside),
        lastOnly_(source.parseLastOnly && !bindings.everyPage) {}

  // Entry `index` of the report's pages: `text` as it came from `url`.
  void Take(size_t index, Text text, const Text& url, const RequestOutcome& outcome) {
    Page page{index, report_.pages[index].page, std::move(text), url, outcome};
    Release();  // a fetcher that did not tell when it had sent
    if (lastOnly_) {
      kept_ = std::move(page);
    } else if (beside_) {
      held_ = std::move(page);
    } else {
      Read(std::move(page));
    }
  }

  // The next request has gone out: reads the held page, if any, now and on
  // this thread, after those handed to the worker.
  void ReadWhileRequestIsOut() {
    if (!held_) return;
    Collect();
    ReadHere(*std::exchange(held_, std::nullopt));
  }

  // Starts reading the held page, if any, on the worker.
  void Release() {
    if (held_) Read(*std::exchange(held_, std::nullopt));
  }

  // Reads the held and the kept last page; returns once every page is read
  // and recorded. Nothing is requested after them: they are read on this
  // thread once the worker has done the pages it was given, which spares
  // waking the worker for them and being woken by it at the end.
  void Finish() {
    Collect();
    for (std::optional<Page>* last : {&held_, &kept_}) {
      if (*last) ReadHere(*std::exchange(*last, std::nullopt));
    }
  }

 private:
  struct Page {
    size_t index;  // in the report's pages
    int number;    // 1-based
    Text text;
    Text url;
    RequestOutcome outcome;
  };

  void Read(Page page) {
    if (!beside_) return ReadHere(std::move(page));
    worker_.Start([this, page = std::move(page)]() mutable {
      const int posts = ReadNow(page);
      readBeside_.push_back({page.index, posts});
    });
  }

  void ReadHere(Page page) { Record(page.index, ReadNow(page)); }

  // The posts of `page`, its rows appended to the list.
  int ReadNow(Page& page) {
    // Links resolve against the whole page (its <base> stands in its head).
    const PageOrigin origin = OriginOfPage(page.url, page.outcome, page.text);
    CutAtMarker(source_, page.text);
    const int firstRow = bindings_.list->RowCount();
    const int posts = parser_.Parse(page.text, origin);
    if (bindings_.pageRead) bindings_.pageRead(page.number, firstRow, posts);
    return posts;
  }

  // Waits for the pages read beside and records them in the report. The
  // report is written on the fetching thread only: the fetch grows it
  // meanwhile.
  void Collect() {
    if (!beside_) return;
    worker_.Wait();
    for (const auto& [index, posts] : readBeside_) Record(index, posts);
    readBeside_.clear();
  }

  void Record(size_t index, int posts) {
    report_.pages[index].posts = posts;
    report_.pages[index].parsed = true;
  }

  const ListingSource& source_;
  const ListingBindings& bindings_;
  PageParser parser_;
  FetchReport& report_;
  const bool beside_;
  const bool lastOnly_;
  std::optional<Page> kept_;
  std::optional<Page> held_;
  // Page index and posts of each page read beside, until Collect: written
  // by the worker's jobs only, read after it has run them all.
  std::vector<std::pair<size_t, int>> readBeside_;
  BesideWorker worker_;  // last: it ends before the rest goes
};

}  // namespace

FetchReport ListingFetch(const ListingSource& source, const ListingBindings& bindings) {
  const auto start = std::chrono::steady_clock::now();
  FetchReport report;
  bindings.list->Clear();
  const bool singlePage = source.SinglePage();
  // A missing page-count reader counts as the box's initial text "1".
  const int pages =
      singlePage ? 1 : (bindings.pageCountText ? TextToInt(bindings.pageCountText()) : 1);
  const PageFetcher fetch = bindings.fetch ? bindings.fetch : WebRequestFetcher();
  PageReader reader(source, bindings, report);
  for (int k = 1; k <= pages; ++k) {
    if (bindings.beforePage && !bindings.beforePage(k, pages)) {
      report.stoppedBefore = k;
      break;
    }
    const Text url =
        singlePage ? source.urlPrefix : source.urlPrefix + std::to_string(k) + source.urlSuffix;
    FetchedPage fetched =
        fetch(PageRequest{url, bindings.aborted, [&reader] { reader.ReadWhileRequestIsOut(); }});
    if (fetched.outcome.aborted) {
      report.stoppedBefore = k;
      break;
    }
    // A cut page keeps the rows that arrived and is still reported.
    const bool success = fetched.outcome.Succeeded();
    const Text shown = success ? fetched.status : FailureText(fetched.outcome, fetched.status);
    if (!success) report.failures.push_back({k, shown, fetched.outcome});
    report.pages.push_back({k, success, shown, fetched.text.size()});
    reader.Take(report.pages.size() - 1, std::move(fetched.text), url, fetched.outcome);
    if (k == pages) break;  // ++k would overflow on a count of INT_MAX
  }
  reader.Finish();
  report.elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();
  return report;
}

void ListingOpen(const ListingSource& source, const ListingBindings& bindings) {
  if (!source.opensOnDoubleClick) return;
  const ReportList& list = *bindings.list;
  if (source.emptyNotice && list.RowCount() == 0) {
    if (bindings.messages) bindings.messages->ShowMessage(Utf8ToGbk("空"));
    if (bindings.progressBar) bindings.progressBar->SetPosition(0);
    return;
  }
  // Only web addresses reach the browser: a page could have put a local path,
  // "file:" or "javascript:" into the cell.
  const Text address = list.RowAddress(list.SelectedRow());
  if (address.empty()) return;
  if (bindings.opener) bindings.opener->OpenAddress(address);
}

}  // namespace jixia
