// The profile service and the download page of the replica.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <thread>

#include "demo/service_pages.h"
#include "net/exclusive_listen.h"

namespace jixia::demo {
namespace {

// What the program's version check reads: the text after the first ,"
// up to the next ",.
std::string Nickname(const std::string& reply) {
  // Looks for the two-character sequence comma-quote; in a reply such as x,"553",y it lands on the
  // comma, so left + 2 is the first character of the nickname.
  const size_t left = reply.find(",\"");
  if (left == std::string::npos) return "<none>";
  const size_t right = reply.find("\",", left + 2);
  if (right == std::string::npos) return "<none>";
  return reply.substr(left + 2, right - left - 2);
}

class ServicePagesTest : public ::testing::Test {
 protected:
  // Handlers are mounted before binding; the port chosen by bind_to_any_port is kept for Get, and
  // listening runs on its own thread.
  void Start(const ProfileSettings& settings) {
    MountProfileService(server_, settings);
    MountDownloadPage(server_);
    server_.set_socket_options(SetExclusiveListenOptions);
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The wait that follows keeps the first request from racing a listener that is not yet
    // running.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  // stop lets listen_after_bind return so the join can finish; the joinable check covers a test
  // that never called Start.
  ~ServicePagesTest() override {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string Get(const std::string& path, int* status = nullptr) {
    httplib::Client client("127.0.0.1", port_);
    const auto reply = client.Get(path);
    // -1 marks no reply at all, which no HTTP status can equal; the body is then empty.
    if (status) *status = reply ? reply->status : -1;
    return reply ? reply->body : "";
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(ServicePagesTest, ProfileAnnouncesTheVersionOnlyForTheVersionAccount) {
  Start({"10001", "553"});
  EXPECT_EQ(Nickname(Get("/fcg-bin/cgi_get_portrait.fcg?get_nick=1&uins=10001")), "553");
  EXPECT_EQ(Nickname(Get("/fcg-bin/cgi_get_portrait.fcg?get_nick=1&uins=10002")), "");
  int status = 0;
  // An empty uins value is refused with 400.
  Get("/fcg-bin/cgi_get_portrait.fcg?get_nick=1&uins=", &status);
  EXPECT_EQ(status, 400);
}

TEST_F(ServicePagesTest, DownloadPageIsServed) {
  Start({"10001", "552"});
  int status = 0;
  EXPECT_NE(Get("/b377770/", &status).find("<h1>"), std::string::npos);
  EXPECT_EQ(status, 200);
}

}  // namespace
}  // namespace jixia::demo
