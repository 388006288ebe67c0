// Ctrl+C and SIGTERM as a request to stop after the request in flight.
#pragma once

namespace jixia::fetch_tool {

// Installs handlers for SIGINT and SIGTERM that only note the signal.
void CatchStopSignals();

// The signal number noted (SIGINT or SIGTERM); 0 while none arrived.
int StopSignal();

// Waits `milliseconds`, in short slices; false when a stop signal arrived
// before the time was up.
bool PauseUnlessStopped(long long milliseconds);

}  // namespace jixia::fetch_tool
