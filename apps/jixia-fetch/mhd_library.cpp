/*
 * Fills an MhdLibrary table with the libmicrohttpd functions the feed server calls, by handing the
 * library's file name and a binding step to LoadFunctions, which does the loading and the
 * reporting through `why`.
 */
#include "apps/jixia-fetch/mhd_library.h"

#include "apps/jixia-fetch/loaded_library.h"

namespace jixia::fetch_tool {

const MhdLibrary* LoadMhd(std::string* why) {
  const auto bind = [](void* library, MhdLibrary& f) {
    // The && chain stops at the first name that fails to bind, so the step returns false as soon
    // as one function is missing and leaves the fields after it unbound.
    return BindFunction(library, "MHD_start_daemon", &f.startDaemon) &&
           BindFunction(library, "MHD_quiesce_daemon", &f.quiesceDaemon) &&
           BindFunction(library, "MHD_stop_daemon", &f.stopDaemon) &&
           BindFunction(library, "MHD_get_connection_info", &f.getConnectionInfo) &&
           BindFunction(library, "MHD_lookup_connection_value", &f.lookupConnectionValue) &&
           BindFunction(library, "MHD_suspend_connection", &f.suspendConnection) &&
           BindFunction(library, "MHD_resume_connection", &f.resumeConnection) &&
           BindFunction(library, "MHD_create_response_from_buffer", &f.createResponseFromBuffer) &&
           BindFunction(library, "MHD_add_response_header", &f.addResponseHeader) &&
           BindFunction(library, "MHD_queue_response", &f.queueResponse) &&
           BindFunction(library, "MHD_destroy_response", &f.destroyResponse);
  };
  return LoadFunctions<MhdLibrary>("libmicrohttpd.so.12", bind, why);
}

}  // namespace jixia::fetch_tool
