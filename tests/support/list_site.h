// A listing site on 127.0.0.1 for the fetch tests of the engine's threads and
// of the window. Page K (/list-K.html) holds `rows per page` rows
// <li><a href="PREFIX K.html#i">标题 K-i</a></li> in GBK, or the rows the test
// gave it. A page can answer with another status, wait until released or
// never answer (until the site stops); the site records the pages asked for
// and the most requests it served at the same time. One connection a request.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/raw_http_server.h"

namespace jixia::test {

class ListSite {
 public:
  // One row of a page the test wrote: its title (UTF-8) and its link.
  struct Row {
    std::string title;
    std::string href;
  };

  ListSite();
  ~ListSite();
  ListSite(const ListSite&) = delete;
  ListSite& operator=(const ListSite&) = delete;

  // "http://127.0.0.1:PORT/list-": a source's address prefix (suffix ".html").
  std::string Prefix() const;
  // "127.0.0.1:PORT".
  std::string Host() const;

  void SetRowsPerPage(int rows);
  // Page `page` holds `rows` instead of the generated ones.
  void SetPage(int page, std::vector<Row> rows);
  // Page `page` answers "HTTP/1.1 <statusLine>" with an empty body.
  void SetStatus(int page, std::string statusLine);
  // Every answer waits this long first.
  void SetDelay(std::chrono::milliseconds delay);
  // Requests for `page` wait (holding their connection) until Release; a page
  // never released never answers.
  void Hold(int page);
  void Release(int page);

  // Pages asked for, in the order the requests arrived.
  std::vector<int> Requested() const;
  // True while a request for `page` waits.
  bool Waiting(int page) const;
  // Waits until `page` waits or `timeout` passes; true when it does.
  bool WaitUntilWaiting(int page, std::chrono::milliseconds timeout) const;
  // The most requests that were being answered at the same time.
  int MostAtOnce() const;

 private:
  void Serve(RawConnection& connection);
  // The page's body; called with the mutex held.
  std::string Body(int page) const;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::string host_;
  std::string prefix_;
  int rowsPerPage_ = 3;
  std::map<int, std::vector<Row>> pages_;
  std::map<int, std::string> statuses_;
  std::chrono::milliseconds delay_{0};
  std::set<int> held_;
  std::multiset<int> waiting_;
  std::vector<int> requested_;
  int atOnce_ = 0;
  int mostAtOnce_ = 0;
  std::unique_ptr<RawHttpServer> server_;  // last: stopped first
};

// Title of generated row i (1-based) of page k, UTF-8.
std::string ListSiteTitle(int page, int row);

}  // namespace jixia::test
