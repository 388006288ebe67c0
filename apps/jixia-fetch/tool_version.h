// What --version prints.
#pragma once

#include <string>

namespace jixia::fetch_tool {

// "jixia-fetch VERSION" (the build's version number), then one line each for
// libcurl, its TLS library and PCRE2 with their versions, each ended by LF.
std::string VersionText();

}  // namespace jixia::fetch_tool
