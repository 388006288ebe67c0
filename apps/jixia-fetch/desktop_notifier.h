// --notify: desktop notifications through the freedesktop notification
// service on the session bus (org.freedesktop.Notifications), sent by a
// thread of its own that owns the bus connection. Where the service offers
// actions, each notification of one post carries the action 打开, which
// opens the post's address with the desktop's opener (xdg-open), as the
// window does.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "apps/jixia-fetch/watched_post.h"

namespace jixia::fetch_tool {

class DesktopNotifier {
 public:
  DesktopNotifier();
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  // The new posts of one board in one round: one notification a post
  // (summary "SITE · BOARD", body the title), or, for more than three, one
  // notification "N 条新帖" with the first titles.
  void Announce(const std::vector<WatchedPost>& posts);

 private:
  struct Note {
    std::string summary;
    std::string body;
    std::string url;  // opened by the 打开 action; empty: no action
  };
  void Work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Note> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace jixia::fetch_tool
