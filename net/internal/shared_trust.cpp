#include "net/internal/shared_trust.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>

#include "net/internal/ca_bundle_lookup.h"

namespace jixia::net_internal {
namespace {

struct StoreFree {
  void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
using Store = std::unique_ptr<X509_STORE, StoreFree>;

// The store every handshake shares, and the extra file it was built with.
struct SharedStore {
  std::mutex mutex;
  bool built = false;
  std::string extraCaFile;
  Store store;
};

SharedStore& Shared() {
  static SharedStore shared;
  return shared;
}

// The system's CAs where libcurl was built to find them (the bundle read
// lazily, the hashed directory as OpenSSL reads it: by subject, when
// needed), plus the extra file; with the flags libcurl puts on the stores
// it fills itself. Null when a source cannot be read.
Store BuildStore(CURL* easy, const std::string& extraCaFile) {
  Store store(X509_STORE_new());
  if (!store) return nullptr;
  char* bundle = nullptr;
  char* directory = nullptr;
  curl_easy_getinfo(easy, CURLINFO_CAINFO, &bundle);
  curl_easy_getinfo(easy, CURLINFO_CAPATH, &directory);
  // The bundle is indexed by subject and each of its certificates decoded
  // when a handshake first needs it; a file the index cannot take is read
  // whole, as before.
  if (bundle != nullptr && !AddLazyCaBundle(store.get(), bundle) &&
      X509_STORE_load_file(store.get(), bundle) != 1) {
    return nullptr;
  }
  if (directory != nullptr && X509_STORE_load_path(store.get(), directory) != 1) return nullptr;
  if (!extraCaFile.empty() && X509_STORE_load_file(store.get(), extraCaFile.c_str()) != 1) {
    return nullptr;
  }
  X509_STORE_set_flags(store.get(), X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
  return store;
}

// libcurl's TLS-context callback: gives the context the shared store (the
// context takes its own reference).
CURLcode UseStore(CURL* easy, void* sslContext, void* extraCaFile) {
  const auto& extra = *static_cast<const std::string*>(extraCaFile);
  SharedStore& shared = Shared();
  std::lock_guard lock(shared.mutex);
  if (!shared.built || shared.extraCaFile != extra) {
    shared.store = BuildStore(easy, extra);
    shared.built = shared.store != nullptr;
    shared.extraCaFile = extra;
  }
  if (!shared.store) return CURLE_SSL_CACERT_BADFILE;
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), shared.store.get());
  return CURLE_OK;
}

}  // namespace

bool UseSharedTrust(void* easy, const std::string& extraCaFile) {
  // Without a bundle or directory of its own libcurl leaves the context's
  // store empty, and the callback hands it the shared one.
  return curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, UseStore) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &extraCaFile) == CURLE_OK;
}

}  // namespace jixia::net_internal
