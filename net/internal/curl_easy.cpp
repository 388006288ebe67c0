/*
 * Shared libcurl plumbing: CurlInitialised does the process-wide OpenSSL and libcurl set-up once,
 * and NewCurlEasy hands out handles only after that set-up succeeded. SetCommonOptions fixes
 * protocol, TLS and proxy options on a handle. MakeHeaderList and FindHeaderLine build and search
 * its header list. RequestedAddress normalises URLs, including the address EffectiveUrl reads back
 * after a transfer, and LoadCookieEngine feeds cookie text to the handle's cookie engine.
 */
#include "net/internal/curl_easy.h"

#include <openssl/crypto.h>
#include <strings.h>

#include "net/internal/shared_trust.h"

namespace jixia::net_internal {

bool CurlInitialised() {
  // A function-local static: initialised once, thread-safe. OpenSSL's state
  // lives as long as the process; tearing it down at exit took a tenth of a
  // millisecond of every run for nothing (the process's memory goes anyway).
  static const bool ok = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1 &&
                         curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

CurlEasy NewCurlEasy() {
  if (!CurlInitialised()) return nullptr;
  return CurlEasy(curl_easy_init());
}

CurlSlist MakeHeaderList(const std::vector<std::string>& lines) {
  curl_slist* list = nullptr;
  for (const std::string& line : lines) {
    curl_slist* grown = curl_slist_append(list, line.c_str());
    // A failed append leaves `list` as it was, so it is freed here. An empty `lines` also gives
    // null.
    if (grown == nullptr) {
      curl_slist_free_all(list);
      return nullptr;
    }
    list = grown;
  }
  return CurlSlist(list);
}

curl_slist* FindHeaderLine(curl_slist* list, const std::string& name) {
  for (curl_slist* node = list; node != nullptr; node = node->next) {
    const std::string line = node->data;
    // The name must be followed directly by ':' or ';', so "Accept" never matches
    // "Accept-Encoding: x"; the length test keeps the index in range.
    if (line.size() > name.size() && (line[name.size()] == ':' || line[name.size()] == ';') &&
        strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
      return node;
    }
  }
  return nullptr;
}

bool SetCommonOptions(CURL* easy, const std::string& proxy, bool proxyFromEnvironment,
                      const std::string& caFile) {
  bool ok = curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK &&
            UseSharedTrust(easy, caFile);
  // Left unset, libcurl takes the proxy from the environment.
  if (ok && (!proxy.empty() || !proxyFromEnvironment)) {
    // Setting an empty string here means no proxy at all, overriding the environment variables.
    ok = curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str()) == CURLE_OK;
  }
  return ok;
}

std::string RequestedAddress(const std::string& url) {
  CURLU* parts = curl_url();
  char* written = nullptr;
  if (parts != nullptr && curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_set(parts, CURLUPART_FRAGMENT, nullptr, 0) == CURLUE_OK) {
    curl_url_get(parts, CURLUPART_URL, &written, CURLU_NO_DEFAULT_PORT);
  }
  std::string result = written != nullptr ? written : url;
  curl_free(written);
  curl_url_cleanup(parts);
  return result;
}

std::string EffectiveUrl(CURL* easy) {
  char* url = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url) != CURLE_OK || url == nullptr) {
    return std::string();
  }
  return RequestedAddress(url);
}

bool LoadCookieEngine(CURL* easy, const std::string& host, const std::string& cookies) {
  size_t start = 0;
  while (start < cookies.size()) {
    size_t end = cookies.find(';', start);
    if (end == std::string::npos) end = cookies.size();
    std::string item = cookies.substr(start, end - start);
    start = end + 1;
    // Items split on ';' lose their leading spaces. "a=1; b; =2; c=" loads only a=1, and an
    // all-blank item is erased to empty and skipped.
    item.erase(0, item.find_first_not_of(' '));
    const size_t eq = item.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == item.size()) continue;
    // Netscape cookie-file line: host only, any path, not secure, session.
    const std::string line =
        host + "\tFALSE\t/\tFALSE\t0\t" + item.substr(0, eq) + "\t" + item.substr(eq + 1);
    // The value keeps everything after the first '=', so "t=a=b" gives the value "a=b".
    if (curl_easy_setopt(easy, CURLOPT_COOKIELIST, line.c_str()) != CURLE_OK) return false;
  }
  return true;
}

}  // namespace jixia::net_internal
