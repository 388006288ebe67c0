/*
 * Resolves each sd-bus entry point named in SdBusLibrary from libsystemd.so.0 and hands out the
 * filled table through LoadFunctions, the same path the SQLite loader takes.
 */
#include "apps/jixia-fetch/sd_bus_library.h"

#include "apps/jixia-fetch/loaded_library.h"

namespace jixia::fetch_tool {

const SdBusLibrary* LoadSdBus(std::string* why) {
  const auto bind = [](void* library, SdBusLibrary& f) {
    // The && chain stops at the first symbol that cannot be bound, so the lambda reports failure
    // and leaves the remaining pointers unset.
    return BindFunction(library, "sd_bus_open_user", &f.openUser) &&
           BindFunction(library, "sd_bus_call_method", &f.callMethod) &&
           BindFunction(library, "sd_bus_message_enter_container", &f.messageEnterContainer) &&
           BindFunction(library, "sd_bus_message_read", &f.messageRead) &&
           BindFunction(library, "sd_bus_message_unref", &f.messageUnref) &&
           BindFunction(library, "sd_bus_error_free", &f.errorFree) &&
           BindFunction(library, "sd_bus_match_signal", &f.matchSignal) &&
           BindFunction(library, "sd_bus_process", &f.process) &&
           BindFunction(library, "sd_bus_flush_close_unref", &f.flushCloseUnref);
  };
  return LoadFunctions<SdBusLibrary>("libsystemd.so.0", bind, why);
}

}  // namespace jixia::fetch_tool
