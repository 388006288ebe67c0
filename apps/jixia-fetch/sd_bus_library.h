// libsystemd's bus functions, loaded the first time a watch notifies: every
// other run of jixia-fetch starts without mapping and binding libsystemd and
// the libraries it brings (about 0.7 ms of each start).
#pragma once

#include <systemd/sd-bus.h>

#include <string>

namespace jixia::fetch_tool {

struct SdBusLibrary {
  decltype(&sd_bus_open_user) openUser;
  decltype(&sd_bus_call_method) callMethod;
  decltype(&sd_bus_message_enter_container) messageEnterContainer;
  decltype(&sd_bus_message_read) messageRead;
  decltype(&sd_bus_message_unref) messageUnref;
  decltype(&sd_bus_error_free) errorFree;
  decltype(&sd_bus_match_signal) matchSignal;
  decltype(&sd_bus_process) process;
  decltype(&sd_bus_flush_close_unref) flushCloseUnref;
};

// The functions of libsystemd.so.0, loaded once for the process; null when
// the library or one of them cannot be found, *why then saying which.
const SdBusLibrary* LoadSdBus(std::string* why);

}  // namespace jixia::fetch_tool
