/*
 * Starts and stops the demo services. Each DemoServices entry becomes an httplib server, plain or
 * TLS, with its site's routes mounted and bound to its configured or requested port. Start binds
 * every server before starting any listener thread, and waits until each one runs. A bind or
 * certificate failure clears the servers built so far and returns the error. Host reports the
 * "name:port" each service actually bound, which callers use to build their source tables. Stop
 * stops every server before joining its thread, and Start calls it first, so a second Start
 * replaces the running set.
 */
#include "demo/demo_sites.h"

#include <chrono>
#include <iostream>
#include <mutex>

#include "demo/service_pages.h"
#include "demo/site_pages.h"
#include "jixia/config.h"
#include "net/exclusive_listen.h"

namespace jixia::demo {
namespace {

// Worker threads per server: enough for a browser's parallel requests.
constexpr size_t kThreadsPerServer = 4;

void SplitHost(const std::string& host, std::string* name, int* port) {
  const size_t colon = host.rfind(':');
  *name = colon == std::string::npos ? host : host.substr(0, colon);
  *port = colon == std::string::npos ? 80 : std::stoi(host.substr(colon + 1));
}

}  // namespace

// Built once; its order is the order Start binds and launches the servers.
const std::vector<DemoService>& DemoServices() {
  static const std::vector<DemoService> services = {
      //  key         what                                         host                   tls
      {"forum-a", "forum A (精易论坛)", config::kForumAHost, true},
      {"forum-b", "forum B (巅峰论坛)", config::kForumBHost, true},
      {"site-c", "site C (QQ哆情乐园)", config::kSiteCHost, false},
      {"d1", "deal site D1 (薅羊毛网站)", config::kD1Host, false},
      {"d2", "deal site D2 (活动网线报)", config::kD2Host, true},
      {"d3", "deal site D3 (完美娱乐网)", config::kD3Host, true},
      {"d4", "deal site D4 (小K娱乐网)", config::kD4Host, true},
      {"profile", "profile service with the latest version", config::kProfileHost, false},
      {"download", "download page", config::kDownloadHost, true},
      {"account", "account service", config::kAccountHost, false},
  };
  return services;
}

// Every site shares one RecordSettings: the seed, options.now or the current time, and whether now
// was fixed.
bool DemoSites::Start(const DemoOptions& options, std::string* error) {
  Stop();
  const RecordSettings records{options.seed, options.now ? options.now : std::time(nullptr),
                               options.now != 0};
  // The account service uses the codes given, or AccountService::RandomCodes when none are.
  account_ = std::make_unique<AccountService>(options.codes ? options.codes
                                                            : AccountService::RandomCodes());
  // One mutex shared by all servers' loggers keeps log lines from different services from
  // interleaving on stderr.
  auto logMutex = std::make_shared<std::mutex>();
  for (const DemoService& service : DemoServices()) {
    std::string bindHost;
    int port = 0;
    SplitHost(service.configuredHost, &bindHost, &port);
    // A port in options.ports overrides the configured one; 0 asks for any free port.
    const auto chosen = options.ports.find(service.key);
    if (chosen != options.ports.end()) port = chosen->second;

    std::unique_ptr<httplib::Server> server;
    if (service.tls) {
      auto tls =
          std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
      // A certificate or key that fails to load ends Start before any server listens; running_ is
      // cleared.
      if (!tls->is_valid()) {
        *error = "cannot load the certificate " + options.certFile + " and key " + options.keyFile;
        running_.clear();
        return false;
      }
      server = std::move(tls);
    } else {
      server = std::make_unique<httplib::Server>();
    }
    server->set_tcp_nodelay(true);
    // As many requests on a kept connection as a common web server allows
    // (the library's own default closes it after five).
    server->set_keep_alive_max_count(100);
    // Each server gets its own pool of kThreadsPerServer worker threads.
    server->new_task_queue = [] { return new httplib::ThreadPool(kThreadsPerServer); };
    if (options.log) {
      const std::string key = service.key;
      server->set_logger(
          [key, logMutex](const httplib::Request& request, const httplib::Response& response) {
            std::lock_guard<std::mutex> lock(*logMutex);
            std::cerr << key << ' ' << request.method << ' ' << request.get_header_value("Host")
                      << ' ' << request.target << ' ' << response.status << std::endl;
          });
    }

    // Each site gets the shared records, its configured host and its TLS flag; the Mount functions
    // capture this copy in their routes.
    const SiteSettings site{records, service.configuredHost, service.tls};
    const std::string key = service.key;
    if (key == "forum-a") MountForumA(*server, site);
    if (key == "forum-b") MountForumB(*server, site);
    if (key == "site-c") MountSiteC(*server, site);
    if (key == "d1") MountDealD1(*server, site);
    if (key == "d2") MountDealD2(*server, site);
    if (key == "d3") MountDealD3(*server, site);
    if (key == "d4") MountDealD4(*server, site);
    if (key == "profile") {
      MountProfileService(*server, {config::kVersionAccount, options.announcedVersion});
    }
    if (key == "download") MountDownloadPage(*server);
    if (key == "account") account_->Mount(*server);

    // The library's default shares the port (SO_REUSEPORT): a second replica
    // would bind too and answer every other request. Only SO_REUSEADDR here,
    // so a taken port fails to bind.
    server->set_socket_options(SetExclusiveListenOptions);
    const int requested = port;
    const bool bound = requested == 0 ? (port = server->bind_to_any_port(bindHost)) > 0
                                      : server->bind_to_port(bindHost, requested);
    if (!bound) {
      *error = "cannot listen on " + bindHost + ":" +
               (requested == 0 ? std::string("any free port") : std::to_string(requested)) +
               " for " + key + " (is another program using it?)";
      running_.clear();
      return false;
    }
    // The thread is left empty here and started only after every server is bound.
    running_.push_back({key, bindHost + ":" + std::to_string(port), std::move(server), {}});
  }
  for (Running& running : running_) {
    httplib::Server* server = running.server.get();
    // listen_after_bind serves on the socket bound above and blocks until stop().
    running.thread = std::thread([server] { server->listen_after_bind(); });
  }
  // Ready only when every server accepts; this also lets Stop rely on
  // stop() reaching a running server.
  for (Running& running : running_) {
    while (!running.server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Stops all servers first and then joins their threads. The account service is released last,
// after its routes stopped serving.
void DemoSites::Stop() {
  for (Running& running : running_) running.server->stop();
  for (Running& running : running_) {
    if (running.thread.joinable()) running.thread.join();
  }
  running_.clear();
  account_.reset();
}

// Returns the "name:port" bound for key. It is empty for an unknown key or when no servers are
// running.
std::string DemoSites::Host(const std::string& key) const {
  for (const Running& running : running_) {
    if (running.key == key) return running.host;
  }
  return "";
}

}  // namespace jixia::demo
