/*
 * Delivers desktop notifications over the session bus from a worker thread. Announce, callable
 * from any thread, turns a board's new posts into Notes on a mutex-guarded queue. Work, started by
 * the constructor, opens the bus and sends each Note with Notify. It also dispatches ActionInvoked
 * signals to OnAction, which opens the post's address. The destructor sets stopping_, wakes the
 * worker and joins it, so the bus connection is closed on the thread that opened it.
 */
#include "apps/jixia-fetch/desktop_notifier.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <iostream>

#include "apps/jixia-fetch/sd_bus_library.h"

extern char** environ;

namespace jixia::fetch_tool {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
// Above this many posts, one summary notification replaces one notification per post.
constexpr int kTitlesInASummary = 3;

void Say(const std::string& line) {
  std::cerr << line + "\n" << std::flush;
}

// Starts the desktop's opener on `url`, without a shell, and does not wait.
void OpenAddress(const std::string& url) {
  std::string opener = "xdg-open";
  std::string argument = url;
  // posix_spawnp takes mutable char*, hence the local copies; the URL travels as one argument with
  // no shell parsing.
  char* argv[] = {opener.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Say("notify: cannot start xdg-open for " + url);
    return;
  }
  // A detached thread reaps the child so it does not stay a zombie, while the caller returns at
  // once.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

bool OffersActions(const SdBusLibrary& f, sd_bus* bus) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  bool actions = false;
  // Any failure leaves actions false, so notifications are then sent without the action.
  if (f.callMethod(bus, kService, kPath, kService, "GetCapabilities", &error, &reply, "") >= 0) {
    const char* capability = nullptr;
    if (f.messageEnterContainer(reply, 'a', "s") >= 0) {
      while (f.messageRead(reply, "s", &capability) > 0) {
        actions = actions || std::string(capability) == "actions";
      }
    }
  }
  // Reply and error are released on every path, including a failed call.
  f.messageUnref(reply);
  f.errorFree(&error);
  return actions;
}

// Sends one notification; its id, or 0 when the service did not take it.
uint32_t Notify(const SdBusLibrary& f, sd_bus* bus, const std::string& summary,
                const std::string& body, bool withAction, std::string* why) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  // The two calls differ only in the action array: either the key "open" with its label, or no
  // entries. An expire timeout of -1 leaves the duration to the notification server.
  int r = withAction ? f.callMethod(bus, kService, kPath, kService, "Notify", &error, &reply,
                                    "susssasa{sv}i", "jixia-fetch", 0u, "", summary.c_str(),
                                    body.c_str(), 2, "open", "打开", 0, -1)
                     : f.callMethod(bus, kService, kPath, kService, "Notify", &error, &reply,
                                    "susssasa{sv}i", "jixia-fetch", 0u, "", summary.c_str(),
                                    body.c_str(), 0, 0, -1);
  uint32_t id = 0;
  if (r >= 0) r = f.messageRead(reply, "u", &id);
  // error.message is set when the bus returned an error; otherwise the negative return code is
  // described.
  if (r < 0) *why = error.message ? error.message : strerror(-r);
  f.messageUnref(reply);
  f.errorFree(&error);
  return r < 0 ? 0 : id;
}

// The notifications sent with an action, by id: what ActionInvoked opens.
struct Actions {
  const SdBusLibrary* f;
  std::map<uint32_t, std::string> addresses;
};

// ActionInvoked(u id, s key): opens the address of that notification.
int OnAction(sd_bus_message* message, void* userdata, sd_bus_error*) {
  auto* actions = static_cast<Actions*>(userdata);
  uint32_t id = 0;
  const char* key = nullptr;
  // Ids not in addresses, such as those of other programs' notifications, are ignored, as is any
  // key other than "open".
  if (actions->f->messageRead(message, "us", &id, &key) < 0) return 0;
  const auto it = actions->addresses.find(id);
  if (it != actions->addresses.end() && std::string(key) == "open") OpenAddress(it->second);
  return 0;
}

}  // namespace

// The worker starts in the member initialiser. It must stay declared after the mutex, condition
// and queue it uses, as it is now.
DesktopNotifier::DesktopNotifier() : worker_([this] { Work(); }) {}

DesktopNotifier::~DesktopNotifier() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void DesktopNotifier::Announce(const std::vector<WatchedPost>& posts) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (posts.empty()) return;
  const std::string summary = posts.front().site + " · " + posts.front().board;
  // Example: 5 posts give one note whose body is "5 条新帖", then the first three titles and "…".
  // That note has no URL, so it carries no action. 3 posts give three notes, each with its URL.
  if (posts.size() > kTitlesInASummary) {
    std::string body = std::to_string(posts.size()) + " 条新帖";
    for (int i = 0; i < kTitlesInASummary; ++i) body += "\n" + posts[i].title;
    queue_.push_back({summary, body + "\n…", ""});
  } else {
    for (const WatchedPost& post : posts) queue_.push_back({summary, post.title, post.url});
  }
  changed_.notify_all();
}

void DesktopNotifier::Work() {
  std::string why;
  // Without the library or a session bus, the worker still runs and pops notes without sending
  // them, so Announce keeps working.
  const SdBusLibrary* f = LoadSdBus(&why);
  sd_bus* bus = nullptr;
  if (f == nullptr) {
    Say("notify: no session bus: " + why);
  } else if (const int r = f->openUser(&bus); r < 0) {
    Say(std::string("notify: no session bus: ") + strerror(-r));
    bus = nullptr;
  }
  Actions sent{f, {}};
  bool actions = false;
  if (bus) {
    actions = OffersActions(*f, bus);
    // sent lives on this stack frame, which ends only after flushCloseUnref, so the callback's
    // userdata stays valid while the subscription exists.
    f->matchSignal(bus, nullptr, nullptr, kPath, kService, "ActionInvoked", OnAction, &sent);
  }
  bool said = false;
  for (;;) {
    Note note;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // With a bus the wait is capped at 100 ms, so ActionInvoked signals are processed soon even
      // when nothing is queued.
      changed_.wait_for(lock, std::chrono::milliseconds(bus ? 100 : 1000),
                        [this] { return stopping_ || !queue_.empty(); });
      // The loop ends at the first wake after stopping_ is set; notes still queued then are not
      // sent.
      if (stopping_) break;
      if (!queue_.empty()) {
        note = std::move(queue_.front());
        queue_.pop_front();
      }
    }
    if (bus && !note.summary.empty()) {
      const uint32_t id =
          Notify(*f, bus, note.summary, note.body, actions && !note.url.empty(), &why);
      // Only notes with a URL are remembered for OnAction; the summary note has none.
      if (id != 0 && !note.url.empty()) sent.addresses[id] = note.url;
      if (id == 0 && !said) Say("notify: the notification service did not answer: " + why);
      // said limits the failure message to the first notification that was not taken.
      said = said || id == 0;
    }
    // Dispatches every pending bus message, which runs OnAction for action signals, until none is
    // left.
    while (bus && f->process(bus, nullptr) > 0) {
    }
  }
  if (bus) f->flushCloseUnref(bus);
}

}  // namespace jixia::fetch_tool
