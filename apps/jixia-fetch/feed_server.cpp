#include "apps/jixia-fetch/feed_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <cctype>
#include <chrono>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "apps/jixia-fetch/board_check.h"
#include "apps/jixia-fetch/board_lookup.h"
#include "apps/jixia-fetch/output_formats.h"
#include "apps/jixia-fetch/stop_signal.h"
#include "apps/jixia-fetch/xml_text.h"
#include "listing/board_scheduler.h"
#include "net/exclusive_listen.h"
#include "text/codepage.h"

namespace jixia::fetch_tool {
namespace {

using Clock = std::chrono::steady_clock;
using SharedResult = std::shared_ptr<const FetchedBoard>;

// Fetches of one board and page count, kept for the cache time and shared
// by the requests that arrive meanwhile.
class BoardCache {
 public:
  // Fetches go through a scheduler of `workers`: one request at a time
  // against a site.
  BoardCache(const BoardFetchSettings& fetch, int cacheSeconds, int workers)
      : fetch_(fetch), cacheTime_(std::chrono::seconds(cacheSeconds)), scheduler_(workers) {}

  SharedResult Get(const ListingSource& source, int pages) {
    std::promise<SharedResult> promise;
    std::shared_future<SharedResult> result;
    bool fetchHere = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto key = std::make_pair(&source, pages);
      const auto it = entries_.find(key);
      if (it != entries_.end() && Clock::now() - it->second.started < cacheTime_) {
        result = it->second.result;
      } else {
        result = promise.get_future().share();
        entries_[key] = {result, Clock::now()};
        fetchHere = true;
      }
    }
    if (fetchHere) Fetch(source, pages, std::move(promise));
    return result.get();
  }

  // The last result line of `source`; empty before its first fetch.
  std::string LastResult(const ListingSource& source) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = last_.find(&source);
    return it == last_.end() ? std::string() : it->second;
  }

 private:
  void Fetch(const ListingSource& source, int pages, std::promise<SharedResult> promise) {
    BoardFetchSettings settings = fetch_;
    settings.pages = std::to_string(pages);
    auto shared = std::make_shared<std::promise<SharedResult>>(std::move(promise));
    scheduler_.Submit(source, settings, [this, &source, shared](FetchedBoard& board) {
      try {
        auto fetched = std::make_shared<const FetchedBoard>(std::move(board));
        {
          std::lock_guard<std::mutex> lock(mutex_);
          last_[&source] = HealthLine(HealthOf(*fetched));
        }
        shared->set_value(fetched);
      } catch (...) {
        // The requests waiting for this fetch fail with it instead of waiting forever.
        shared->set_exception(std::current_exception());
      }
    });
  }

  struct Entry {
    std::shared_future<SharedResult> result;
    Clock::time_point started;
  };

  BoardFetchSettings fetch_;
  Clock::duration cacheTime_;
  std::mutex mutex_;
  std::map<std::pair<const ListingSource*, int>, Entry> entries_;
  std::map<const ListingSource*, std::string> last_;
  // Last: its fetches end (and their callbacks into this cache run) first.
  BoardScheduler scheduler_;
};

std::string PercentEncoded(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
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

std::string IndexPage(const std::vector<ListingSource>& boards, BoardCache& cache) {
  std::ostringstream page;
  page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>jixia-fetch "
          "feeds</title></head>\n<body>\n<h1>jixia-fetch feeds</h1>\n<table>\n"
          "<tr><th>site</th><th>board</th><th>feeds</th><th>last result</th></tr>\n";
  for (const ListingSource& source : boards) {
    const std::string site = GbkToUtf8(source.site);
    const std::string board = GbkToUtf8(source.board);
    const std::string path = PercentEncoded(site) + "/" + PercentEncoded(board);
    page << "<tr><td>" << XmlEscaped(site) << "</td><td>" << XmlEscaped(board)
         << "</td><td><a href=\"/atom/" << path << "?pages=1\">Atom</a> <a href=\"/json/" << path
         << "?pages=1\">JSON</a></td><td>" << XmlEscaped(cache.LastResult(source))
         << "</td></tr>\n";
  }
  page << "</table>\n</body></html>\n";
  return page.str();
}

// The page count of a request: 1 without the parameter; nullopt unless it is
// a number from 1 to `maxPages`.
std::optional<int> PagesOf(const httplib::Request& request, int maxPages) {
  if (!request.has_param("pages")) return 1;
  const std::string text = request.get_param_value("pages");
  if (text.empty() || text.size() > 6 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int pages = std::stoi(text);
  if (pages < 1 || pages > maxPages) return std::nullopt;
  return pages;
}

}  // namespace

bool ServeFeeds(const std::vector<ListingSource>& boards, const FeedServerSettings& settings,
                std::string* error) {
  BoardCache cache(settings.fetch, settings.cacheSeconds, settings.workers);
  httplib::Server server;
  server.set_socket_options(SetExclusiveListenOptions);
  std::mutex logMutex;
  server.set_logger(
      [&logMutex](const httplib::Request& request, const httplib::Response& response) {
        std::ostringstream line;
        line << request.method << ' ' << request.target << ' ' << response.status << '\n';
        std::lock_guard<std::mutex> lock(logMutex);
        std::cerr << line.str() << std::flush;
      });
  server.Get("/", [&](const httplib::Request&, httplib::Response& response) {
    response.set_content(IndexPage(boards, cache), "text/html; charset=utf-8");
  });
  server.Get(R"(/(atom|json)/([^/]+)/([^/]+))", [&](const httplib::Request& request,
                                                    httplib::Response& response) {
    std::string why;
    const ListingSource* source = FindBoard(boards, request.matches[2], request.matches[3], &why);
    if (!source) {
      response.status = 404;
      response.set_content(why + "\n", "text/plain; charset=utf-8");
      return;
    }
    const std::optional<int> pages = PagesOf(request, settings.maxPages);
    if (!pages) {
      response.status = 400;
      response.set_content("pages: a number from 1 to " + std::to_string(settings.maxPages) + "\n",
                           "text/plain; charset=utf-8");
      return;
    }
    const SharedResult result = cache.Get(*source, *pages);
    const OutputFormat& format = *FindOutputFormat(request.matches[1].str());
    std::ostringstream body;
    format.writeBoard(*result, body);
    response.set_content(body.str(), std::string(format.contentType));
  });

  const int port = settings.port == 0
                       ? server.bind_to_any_port(settings.host)
                       : (server.bind_to_port(settings.host, settings.port) ? settings.port : -1);
  if (port <= 0) {
    *error = "cannot listen on " + settings.host + ":" + std::to_string(settings.port);
    return false;
  }
  std::thread listening([&server] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::cout << "http://" << settings.host << ":" << port << "/" << std::endl;
  while (StopSignal() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  server.stop();
  listening.join();
  return true;
}

}  // namespace jixia::fetch_tool
