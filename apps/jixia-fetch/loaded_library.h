// Libraries only some modes need (the watch's state file and notifications,
// the feed server) are opened when first used: every other run of jixia-fetch
// starts without mapping and binding them.
#pragma once

#include <dlfcn.h>

#include <string>

namespace jixia::fetch_tool {

// Opens the shared library `soname` for the rest of the process; null when it
// cannot be loaded, *why then saying why.
inline void* OpenLibrary(const char* soname, std::string* why) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) *why = dlerror();
  return library;
}

// Sets *function to `library`'s function `name`; false when it has none.
template <typename Function>
bool BindFunction(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

// A table of functions filled once for the process by `bind` (a function
// `bool(void* library, Table&)`) from `soname`; null when the library or one
// of the functions is missing, *why then saying which.
template <typename Table, typename Bind>
const Table* LoadFunctions(const char* soname, Bind bind, std::string* why) {
  struct Loaded {
    Table table{};
    std::string error;
  };
  static const Loaded loaded = [&] {
    Loaded result;
    void* library = OpenLibrary(soname, &result.error);
    if (library != nullptr && !bind(library, result.table)) {
      result.error = std::string(soname) + " lacks a function this program uses";
    }
    return result;
  }();
  if (!loaded.error.empty()) {
    *why = loaded.error;
    return nullptr;
  }
  return &loaded.table;
}

}  // namespace jixia::fetch_tool
