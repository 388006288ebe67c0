// Ctrl+C and SIGTERM as a request to stop: every fetch that answers to
// StopCancel() ends before its next page.
#pragma once

#include <memory>

#include "listing/fetch_cancel.h"

namespace jixia::fetch_tool {

// Installs handlers for SIGINT and SIGTERM that only note the signal.
void CatchStopSignals();

// The signal number noted (SIGINT or SIGTERM); 0 while none arrived.
int StopSignal();

// The switch the handlers set: hand it to fetches (BoardFetchSettings::cancel).
std::shared_ptr<const FetchCancel> StopCancel();

// Waits `milliseconds`, in short slices; false when a stop signal arrived
// before the time was up.
bool PauseUnlessStopped(long long milliseconds);

}  // namespace jixia::fetch_tool
