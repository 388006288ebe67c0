// The HTTP server library's functions, loaded when the feed server starts.
#pragma once

#include <microhttpd.h>

#include <string>

namespace jixia::fetch_tool {

struct MhdLibrary {
  decltype(&MHD_start_daemon) startDaemon;
  decltype(&MHD_quiesce_daemon) quiesceDaemon;
  decltype(&MHD_stop_daemon) stopDaemon;
  decltype(&MHD_get_connection_info) getConnectionInfo;
  decltype(&MHD_lookup_connection_value) lookupConnectionValue;
  decltype(&MHD_suspend_connection) suspendConnection;
  decltype(&MHD_resume_connection) resumeConnection;
  decltype(&MHD_create_response_from_buffer) createResponseFromBuffer;
  decltype(&MHD_add_response_header) addResponseHeader;
  decltype(&MHD_queue_response) queueResponse;
  decltype(&MHD_destroy_response) destroyResponse;
};

// The functions of libmicrohttpd.so.12, loaded once for the process; null
// when the library or one of them cannot be found, *why then saying which.
const MhdLibrary* LoadMhd(std::string* why);

}  // namespace jixia::fetch_tool
