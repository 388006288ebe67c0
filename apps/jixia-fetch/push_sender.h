// --push: each new post sent to a phone or a chat over HTTP, by one worker
// in the background, so a slow receiver never holds the watch.
//   ntfy:URL  POST the title to an ntfy topic, with the headers Title
//             ("SITE · BOARD"), Click (the post's address) and Tags (the site),
//             non-ASCII values as RFC 2047 encoded words
//   json:URL  POST the post's JSON object (Content-Type: application/json)
// A push that fails (no answer, or a status that is not 2xx) is tried once
// more, then said on stderr; it never stops the watch.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "apps/jixia-fetch/watched_post.h"
#include "apps/jixia-fetch/work_queue.h"

namespace jixia::fetch_tool {

struct PushTarget {
  enum class Kind { Ntfy, Json };
  Kind kind;
  std::string url;  // http:// or https://
};

// "ntfy:URL" or "json:URL"; nullopt for anything else.
std::optional<PushTarget> ParsePushTarget(const std::string& text);

class PushSender {
 public:
  explicit PushSender(std::vector<PushTarget> targets);

  void Send(const WatchedPost& post) { queue_.Add(post); }
  // Drops what is queued; the push in flight ends with its request.
  void Stop() { queue_.Stop(); }

 private:
  void PushAll(const WatchedPost& post);

  std::vector<PushTarget> targets_;
  WorkQueue<WatchedPost> queue_;  // last: its worker ends first
};

}  // namespace jixia::fetch_tool
