// Every working board read from the demo sites through jixia-fetch, two pages
// each: rows come, titles and authors carry no markup, references come out
// decoded, and the address a double-click opens is served by the replica.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "demo/demo_sites.h"
#include "demo/demo_tls_paths.h"
#include "listing/plain_ui.h"
#include "listing/row_address.h"
#include "listing/source_table.h"
#include "test_support/demo_paths.h"
#include "text/codepage.h"

namespace jixia::demo {
namespace {

constexpr const char* kSiteKeys[] = {"forum-a", "forum-b", "site-c", "d1", "d2", "d3", "d4"};

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a command; its stdout and its exit status.
std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    *status = -1;
    return out;
  }
  std::array<char, 4096> buffer;
  size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), got);
  const int raw = pclose(pipe);
  *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// A tag or a reference left in a shown cell. Typed text such as "<新版>"
// or "AT&T" is no markup.
bool HasMarkup(const std::string& cell) {
  for (size_t at = cell.find('<'); at != std::string::npos; at = cell.find('<', at + 1)) {
    const char next = at + 1 < cell.size() ? cell[at + 1] : ' ';
    if (std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!') return true;
  }
  for (const char* reference : {"&nbsp;", "&quot;", "&lt;", "&#"}) {
    if (cell.find(reference) != std::string::npos) return true;
  }
  return false;
}

// What the replica's titles written with references and characters outside
// GBK read as once decoded.
constexpr const char* kDecodedTails[] = {
    "Q&A \"合集\" <新版>",
    "满100减10–20元 “中奖”",
    "AT&T 合约机",
    "转义写法&amp;",
    "🧧话费满30减5元✅仅限今天🔥",
    "𠀀字™",
};

// GET of an address the replica serves; its status, or -1 without an answer.
int StatusOf(std::string address) {
  address = address.substr(0, address.find('#'));
  const size_t hostStart = address.find("://") + 3;
  const size_t pathStart = address.find('/', hostStart);
  const std::string origin = address.substr(0, pathStart);
  const std::string path = pathStart == std::string::npos ? "/" : address.substr(pathStart);
  httplib::Client client(origin);
  client.set_ca_cert_path(kDemoCaFile);
  client.enable_server_certificate_verification(true);
  const auto reply = client.Get(path);
  return reply ? reply->status : -1;
}

// The address a double-click on row `row` opens, as jixia-fetch writes it (UTF-8).
std::string OpenedAddress(const nlohmann::json& listing, const nlohmann::json& row) {
  const auto& rows = listing["rows"];
  for (size_t i = 0; i < rows.size(); ++i) {
    if (&rows[i] == &row) return listing["urls"][i];
  }
  return std::string();
}

class DemoBoardsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sites_ = new DemoSites;
    DemoOptions options;
    for (const DemoService& service : DemoServices()) options.ports[service.key] = 0;
    options.certFile = kDemoCertFile;
    options.keyFile = kDemoKeyFile;
    std::string error;
    ASSERT_TRUE(sites_->Start(options, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete sites_;
    sites_ = nullptr;
  }

  static SiteHosts Hosts() {
    return {sites_->Host("forum-a"), sites_->Host("forum-b"), sites_->Host("site-c"),
            sites_->Host("d1"),      sites_->Host("d2"),      sites_->Host("d3"),
            sites_->Host("d4")};
  }

  static std::string FetchCommand(const ListingSource& source) {
    std::string command = std::string(test::kFetchToolPath) + " " + Quoted(GbkToUtf8(source.site)) +
                          " " + Quoted(GbkToUtf8(source.board)) +
                          " --pages 2 --format json --ca-file " + Quoted(kDemoCaFile);
    for (const char* key : kSiteKeys)
      command += std::string(" --host ") + key + "=" + sites_->Host(key);
    return command;
  }

  static DemoSites* sites_;
};

DemoSites* DemoBoardsTest::sites_ = nullptr;

TEST_F(DemoBoardsTest, SecondStartOnTakenPortsFails) {
  for (const DemoService& service : DemoServices()) {
    SCOPED_TRACE(service.key);
    const std::string taken = sites_->Host(service.key);
    DemoOptions options;
    for (const DemoService& other : DemoServices()) options.ports[other.key] = 0;
    options.ports[service.key] = std::stoi(taken.substr(taken.rfind(':') + 1));
    options.certFile = kDemoCertFile;
    options.keyFile = kDemoKeyFile;
    DemoSites second;
    std::string error;
    EXPECT_FALSE(second.Start(options, &error));
    EXPECT_NE(error.find("cannot listen on " + taken), std::string::npos) << error;
    EXPECT_NE(error.find("is another program using it?"), std::string::npos) << error;
  }
}

TEST_F(DemoBoardsTest, EveryBoardListsSaneRowsOverTwoPages) {
  const std::vector<ListingSource> table = BuildSourceTable(Hosts());
  ASSERT_EQ(table.size(), 29u);
  std::map<std::string, std::set<std::string>> tailsBySite;
  int relativeBoards = 0;
  for (const ListingSource& source : table) {
    const std::string name = GbkToUtf8(source.site) + "/" + GbkToUtf8(source.board);
    SCOPED_TRACE(name);
    int status = 0;
    const std::string out = RunCommand(FetchCommand(source), &status);
    EXPECT_EQ(status, 0);
    const nlohmann::json listing = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(listing.is_discarded()) << out;
    const auto& columns = listing["columns"];
    const auto& rows = listing["rows"];
    EXPECT_GE(rows.size(), 15u);
    for (size_t c = 0; c < columns.size(); ++c) {
      const std::string caption = columns[c];
      const bool title = caption == "标题" || caption == "内容";
      const bool author = caption == "作者" || caption == "用户名";
      if (!title && !author) continue;
      for (const auto& row : rows) {
        const std::string cell = row[c];
        EXPECT_FALSE(cell.empty()) << caption;
        EXPECT_FALSE(HasMarkup(cell)) << caption << ": " << cell;
        for (const char* tail : kDecodedTails) {
          if (title && cell.find(tail) != std::string::npos) {
            tailsBySite[GbkToUtf8(source.site)].insert(tail);
          }
        }
      }
    }
    if (!source.opensOnDoubleClick || rows.empty()) continue;
    std::set<std::string> addresses;
    size_t relative = 0;
    for (const auto& row : rows) {
      const std::string address = OpenedAddress(listing, row);
      EXPECT_EQ(address.rfind("http", 0), 0u) << address;
      addresses.insert(address);
      const std::string cell = row[source.openColumn];
      if (source.openPrefix.empty() && cell.rfind("http", 0) != 0) ++relative;
    }
    // Forum A writes some last-post links relative to its pages, as such
    // forums do; they open all the same.
    if (GbkToUtf8(source.site) == "精易论坛" && source.openPrefix.empty()) {
      EXPECT_GT(relative, 0u);
      ++relativeBoards;
    }
    // Page 2 lists other posts than page 1.
    EXPECT_EQ(addresses.size(), rows.size());
    // The first and the last row's posts open on the replica, and so do the
    // links written with "&amp;", "&#38;" or "&#x26;".
    for (const auto& row : rows) {
      const std::string address = OpenedAddress(listing, row);
      const bool query = address.find('&') != std::string::npos;
      if (&row == &rows.front() || &row == &rows.back() || query) {
        EXPECT_EQ(StatusOf(address), 200) << address;
      }
      EXPECT_EQ(address.find("amp;"), std::string::npos) << address;
      EXPECT_EQ(address.find("&#"), std::string::npos) << address;
    }
  }
  EXPECT_EQ(relativeBoards, 4);
  // Every site family writes every kind of title real pages write.
  std::set<std::string> sites;
  for (const ListingSource& source : table) sites.insert(GbkToUtf8(source.site));
  for (const std::string& site : sites) {
    SCOPED_TRACE(site);
    EXPECT_EQ(tailsBySite[site].size(), std::size(kDecodedTails));
  }
}

// As real sites do: one board names its charset in the Content-Type header
// only, one board's pages come gzip-compressed although the request's
// Accept-Encoding line asks for no compression.
TEST_F(DemoBoardsTest, OneBoardNamesItsCharsetInTheHeaderOnlyAndOneIsSentCompressed) {
  std::vector<std::string> headerOnly;
  std::vector<std::string> compressed;
  for (const ListingSource& source : BuildSourceTable(Hosts())) {
    const std::string address = GbkToUtf8(
        source.FirstPageAddress());
    const size_t pathStart = address.find('/', address.find("://") + 3);
    httplib::Client client(address.substr(0, pathStart));
    client.set_ca_cert_path(kDemoCaFile);
    client.enable_server_certificate_verification(true);
    client.set_decompress(false);
    const auto reply = client.Get(address.substr(pathStart), {{"Accept-Encoding", "gbk, GB2312"}});
    ASSERT_TRUE(reply) << address;
    const std::string name = GbkToUtf8(source.site) + "/" + GbkToUtf8(source.board);
    if (reply->get_header_value("Content-Encoding") == "gzip") {
      compressed.push_back(name);
      ASSERT_GE(reply->body.size(), 2u);
      EXPECT_EQ(reply->body.substr(0, 2), "\x1f\x8b");
    } else if (reply->body.substr(0, 1024).find("charset") == std::string::npos) {
      headerOnly.push_back(name);
      EXPECT_NE(reply->get_header_value("Content-Type").find("charset=utf-8"), std::string::npos);
    }
  }
  EXPECT_EQ(compressed, std::vector<std::string>{"完美娱乐网/辅助专区"});
  EXPECT_EQ(headerOnly, std::vector<std::string>{"薅羊毛网站/手机赚钱"});
}

}  // namespace
}  // namespace jixia::demo
