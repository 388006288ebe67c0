// gzip (RFC 1952) through zlib, for answers sent with Content-Encoding: gzip.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace jixia::fetch_tool {

// `bytes` compressed as one gzip member (default level); nullopt when zlib
// fails (out of memory).
std::optional<std::string> GzipCompressed(std::string_view bytes);

}  // namespace jixia::fetch_tool
