#include "apps/jixia-fetch/sd_bus_library.h"

#include <dlfcn.h>

namespace jixia::fetch_tool {
namespace {

struct Loaded {
  SdBusLibrary functions{};
  std::string error;  // empty when every function was found
};

// Sets `function` to the library's symbol `name`; false when it has none.
template <typename Function>
bool Bind(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

Loaded Load() {
  Loaded loaded;
  // Never closed: the notifier's thread may use it until the process ends.
  void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    loaded.error = dlerror();
    return loaded;
  }
  SdBusLibrary& f = loaded.functions;
  const bool all = Bind(library, "sd_bus_open_user", &f.openUser) &&
                   Bind(library, "sd_bus_call_method", &f.callMethod) &&
                   Bind(library, "sd_bus_message_enter_container", &f.messageEnterContainer) &&
                   Bind(library, "sd_bus_message_read", &f.messageRead) &&
                   Bind(library, "sd_bus_message_unref", &f.messageUnref) &&
                   Bind(library, "sd_bus_error_free", &f.errorFree) &&
                   Bind(library, "sd_bus_match_signal", &f.matchSignal) &&
                   Bind(library, "sd_bus_process", &f.process) &&
                   Bind(library, "sd_bus_flush_close_unref", &f.flushCloseUnref);
  if (!all) loaded.error = "libsystemd.so.0 lacks a bus function";
  return loaded;
}

}  // namespace

const SdBusLibrary* LoadSdBus(std::string* why) {
  static const Loaded loaded = Load();
  if (!loaded.error.empty()) {
    *why = loaded.error;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace jixia::fetch_tool
