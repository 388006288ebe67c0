// The program from the entry window's creation to the end of the message
// loop. The program-wide cookie texts live here and are handed to whoever
// needs them.
#pragma once

#include <chrono>
#include <functional>

#include "gui/entry_window/entry_window.h"
#include "listing/board_scheduler.h"
#include "ports/address_opener.h"
#include "ports/message_sink.h"
#include "startup/version_check.h"

namespace jixia {

// The two cookie texts of the account service, empty at start, living until
// the program ends.
struct ProgramCookies {
  Text AccountCookies;
  Text LoginReplyCookies;
};

// What the program hands its outside work to. Empty members take the
// program's own: WebRequest, the OK/Cancel box, the default browser, the
// desktop opener and a real MainWindow.
struct ProgramServices {
  VersionCheckServices version;
  EntryWindowServices entry;
};

// The program's own services: the version request through WebRequest, the
// update box, the download page in the browser, the contact link through the
// desktop opener, and the enter button creating the MainWindow on the
// build-time hosts (shown, deleted when closed) with its fetches on `fetches`.
ProgramServices DefaultServices(BoardScheduler& fetches);

// How many boards the program fetches at the same time: one for every site.
inline constexpr int kFetchWorkers = 7;

// How long the end of the program waits for fetches still running, and for
// the browser to be started on the update path.
inline constexpr std::chrono::milliseconds kFetchGrace{800};
inline constexpr int kOpenerWaitMs = 5000;

// Ends the fetches still running when the program ends: each is told to stop
// (which gives up its request in flight at once) and the program waits up to
// `grace` for them. A fetch that has not ended by then (a page fetcher that
// does not listen) is not waited for: `giveUp` runs, which by default ends the
// process at once (its output flushed), so that no hidden process stays
// behind its window.
void EndFetches(BoardScheduler& fetches, std::chrono::milliseconds grace = kFetchGrace,
                const std::function<void()>& giveUp = {});

// The entry window's creation handler: the version check, then the
// placement and the set-up. Returns true when the program must end (the
// update path was taken).
bool RunCreationHandler(EntryWindow& window, const VersionCheckServices& version);

// Runs the program in an existing QApplication: creates the entry window,
// runs its creation handler, shows it and runs the message loop until the
// last window is gone, then ends the fetches still running (EndFetches).
// While it runs, requests made on the window's thread process the pending
// window events at their event points (the event hook, restored on return).
// Returns the exit code, 0.
int RunProgram(ProgramCookies& cookies, const ProgramServices& services);

}  // namespace jixia
