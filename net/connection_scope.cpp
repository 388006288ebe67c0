/*
 * Owns a libcurl share handle that pools connections and TLS sessions across requests, guarded by
 * one mutex per kind of shared data through the Lock and Unlock callbacks. Each calling thread
 * also gets its own multi handle, made on demand. A failure during construction leaves the share
 * null, and then both accessors return null.
 */
#include "net/connection_scope.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "net/internal/curl_easy.h"

namespace jixia {

struct ConnectionScope::State {
  CURLSH* share = nullptr;
  // Sized CURL_LOCK_DATA_LAST so that any curl_lock_data value indexes it directly.
  std::mutex locks[CURL_LOCK_DATA_LAST];
  // One driver for each thread that made requests in the scope. The
  // connections themselves are in the share, not in a driver.
  std::mutex driversLock;
  std::vector<std::pair<std::thread::id, CURLM*>> drivers;
};

namespace {

// `locks` is the scope's array of mutexes, one for each kind of shared data.
void Lock(CURL*, curl_lock_data data, curl_lock_access, void* locks) {
  // The access mode is ignored: shared and exclusive requests both take the same mutex.
  static_cast<std::mutex*>(locks)[data].lock();
}

void Unlock(CURL*, curl_lock_data data, void* locks) {
  static_cast<std::mutex*>(locks)[data].unlock();
}

}  // namespace

ConnectionScope::ConnectionScope() : state_(std::make_unique<State>()) {
  if (!net_internal::CurlInitialised()) return;
  CURLSH* share = curl_share_init();
  if (share == nullptr) return;
  // Either every option is accepted or the share is freed and the scope stays inert. The lock
  // callbacks and their mutex array are set before anything is shared.
  if (curl_share_setopt(share, CURLSHOPT_LOCKFUNC, Lock) != CURLSHE_OK ||
      curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, Unlock) != CURLSHE_OK ||
      curl_share_setopt(share, CURLSHOPT_USERDATA, state_->locks) != CURLSHE_OK ||
      curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) != CURLSHE_OK ||
      curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) != CURLSHE_OK) {
    curl_share_cleanup(share);
    return;
  }
  state_->share = share;
}

ConnectionScope::~ConnectionScope() {
  for (const auto& [thread, multi] : state_->drivers) curl_multi_cleanup(multi);
  if (state_->share != nullptr) curl_share_cleanup(state_->share);
}

void* ConnectionScope::NativeHandle() const {
  return state_->share;
}

void* ConnectionScope::TransferDriver() const {
  if (state_->share == nullptr) return nullptr;
  const std::thread::id self = std::this_thread::get_id();
  const std::lock_guard lock(state_->driversLock);
  for (const auto& [thread, multi] : state_->drivers) {
    if (thread == self) return multi;
  }
  // A failed curl_multi_init stores nothing, so the thread's next call tries again.
  CURLM* multi = curl_multi_init();
  if (multi != nullptr) state_->drivers.emplace_back(self, multi);
  return multi;
}

}  // namespace jixia
