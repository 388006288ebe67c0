/*
 * Process-wide libcurl start-up and the small helpers every request uses. Easy handles and header
 * lists are owned by unique pointers with libcurl's own cleanup, and one option set is shared by
 * all transfers.
 */
#include "net/curl_easy.h"

#include "net/tls_trust.h"

namespace jixia::net_internal {

// The result is computed once, and a failed start-up is never retried.
bool CurlInitialised() {
  // A function-local static: initialised once, thread-safe.
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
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
    if (grown == nullptr) {
      curl_slist_free_all(list);
      // An empty `lines` also gives null, so null alone does not mean failure.
      return nullptr;
    }
    list = grown;
  }
  return CurlSlist(list);
}

bool SetCommonOptions(CURL* easy, const std::string& proxy, const std::string& caFile) {
  // && stops at the first refused option, so the later options, the trust store included, stay
  // unset on failure.
  bool ok = curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str()) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK &&
            UseSharedTrust(easy, caFile);
  return ok;
}

}  // namespace jixia::net_internal
