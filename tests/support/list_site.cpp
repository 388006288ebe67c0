/*
 * Serves a generated listing site through a RawHttpServer script: each connection runs Serve on a
 * server thread. Serve parses the page number from the target, records it, optionally holds and
 * delays, then answers with a GBK list body or a configured status line. All configuration and
 * recorded state sit under one mutex shared by the test thread and the connection threads. The
 * delay is read when a request arrives; the status and rows are read when it is answered.
 */
#include "tests/support/list_site.h"

#include "text/codepage.h"

namespace jixia::test {

std::string ListSiteTitle(int page, int row) {
  return "标题 " + std::to_string(page) + "-" + std::to_string(row);
}

ListSite::ListSite()
    : server_(std::make_unique<RawHttpServer>([this](RawConnection& c) { Serve(c); })) {
  // The address fields are written under the mutex that connection threads hold when they read
  // prefix_.
  std::lock_guard lock(mutex_);
  host_ = server_->HostPort();
  prefix_ = server_->BaseUrl() + "/list-";
}

ListSite::~ListSite() {
  // Stopped before the members its connections read go.
  server_.reset();
}

std::string ListSite::Prefix() const {
  std::lock_guard lock(mutex_);
  return prefix_;
}

std::string ListSite::Host() const {
  std::lock_guard lock(mutex_);
  return host_;
}

void ListSite::SetRowsPerPage(int rows) {
  std::lock_guard lock(mutex_);
  rowsPerPage_ = rows;
}

void ListSite::SetPage(int page, std::vector<Row> rows) {
  std::lock_guard lock(mutex_);
  pages_[page] = std::move(rows);
}

void ListSite::SetStatus(int page, std::string statusLine) {
  std::lock_guard lock(mutex_);
  statuses_[page] = std::move(statusLine);
}

void ListSite::SetDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delay_ = delay;
}

void ListSite::Hold(int page) {
  std::lock_guard lock(mutex_);
  held_.insert(page);
}

void ListSite::Release(int page) {
  std::lock_guard lock(mutex_);
  held_.erase(page);
  // Serve's hold loop polls held_ every 5 ms instead of waiting on changed_, so the release is
  // noticed on its next poll.
  changed_.notify_all();
}

std::vector<int> ListSite::Requested() const {
  std::lock_guard lock(mutex_);
  return requested_;
}

bool ListSite::Waiting(int page) const {
  std::lock_guard lock(mutex_);
  return waiting_.contains(page);
}

bool ListSite::WaitUntilWaiting(int page, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return waiting_.contains(page); });
}

int ListSite::MostAtOnce() const {
  std::lock_guard lock(mutex_);
  return mostAtOnce_;
}

// Reads pages_, rowsPerPage_ and prefix_ unlocked, relying on the caller's lock. Rows set with
// SetPage take precedence; otherwise rows are generated, e.g. page 2 with 3 rows links to
// PREFIX2.html#1 through #3. Titles are converted to GBK to match the charset header.
std::string ListSite::Body(int page) const {
  std::string body = "<html><body><ul>\r\n";
  const auto written = pages_.find(page);
  const std::string& prefix = prefix_;
  if (written != pages_.end()) {
    for (const Row& row : written->second) {
      body += "<li><a href=\"" + row.href + "\">" + Utf8ToGbk(row.title) + "</a></li>\r\n";
    }
  } else {
    // A zero or negative row count yields an empty list.
    for (int i = 1; i <= rowsPerPage_; ++i) {
      body += "<li><a href=\"" + prefix + std::to_string(page) + ".html#" + std::to_string(i) +
              "\">" + Utf8ToGbk(ListSiteTitle(page, i)) + "</a></li>\r\n";
    }
  }
  return body + "</ul></body></html>\r\n";
}

void ListSite::Serve(RawConnection& connection) {
  const std::string target = connection.Target();
  const size_t dash = target.rfind('-');
  // atoi stops at the first non-digit, so "/list-12.html" gives 12. A target without a dash, or
  // without digits after its last dash, counts as page 0.
  const int page = dash == std::string::npos ? 0 : std::atoi(target.c_str() + dash + 1);
  std::chrono::milliseconds delay;
  {
    std::lock_guard lock(mutex_);
    requested_.push_back(page);
    // atOnce_ counts requests between arrival and the building of their answer; its running
    // maximum is what MostAtOnce reports.
    mostAtOnce_ = std::max(mostAtOnce_, ++atOnce_);
    delay = delay_;
  }
  bool answer = true;
  {
    std::unique_lock lock(mutex_);
    // Every request is marked waiting, held or not, so WaitUntilWaiting sees any request reach
    // this point.
    waiting_.insert(page);
    changed_.notify_all();
    // The lock is dropped while sleeping so that Release and the getters can run. Sleep fails once
    // the server stops, which leaves a held page unanswered.
    while (held_.contains(page)) {
      lock.unlock();
      answer = connection.Sleep(std::chrono::milliseconds(5));
      lock.lock();
      if (!answer) break;
    }
    // waiting_ is a multiset, so concurrent requests for one page each remove only their own
    // entry.
    waiting_.erase(waiting_.find(page));
  }
  // The delay starts after any hold; a stop during it also suppresses the answer.
  if (answer && delay.count() > 0) answer = connection.Sleep(delay);
  std::string reply;
  {
    std::lock_guard lock(mutex_);
    // Answered from here on: a client that asks one page at a time can send
    // its next request only once this answer has arrived.
    --atOnce_;
    const auto status = statuses_.find(page);
    // A configured status gets an empty body, so its Content-Length is 0.
    const std::string body = status == statuses_.end() ? Body(page) : std::string();
    reply = "HTTP/1.1 " + (status == statuses_.end() ? std::string("200 OK") : status->second) +
            "\r\nContent-Type: text/html; charset=gbk\r\nConnection: close\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body;
  }
  // Without an answer the connection simply closes when Serve returns.
  if (answer) connection.Send(reply);
}

}  // namespace jixia::test
