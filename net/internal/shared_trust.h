// The one certificate store every TLS connection of the process shares
// (internal to net).
#pragma once

#include <string>

namespace jixia {
namespace net_internal {

// Makes every TLS connection of the libcurl easy handle `easy` verify against
// one certificate store per process: the CA bundle and directory libcurl was
// built with plus `extraCaFile` (empty for none; must outlive the transfer).
// The store is read once, on the first handshake, and again only when the
// extra file changes; peer and host-name checks stay as libcurl does them.
// A bundle, directory or extra file that cannot be read fails the handshake
// (CURLE_SSL_CACERT_BADFILE) rather than trusting less. False when libcurl
// refuses an option.
bool UseSharedTrust(void* easy, const std::string& extraCaFile);

}  // namespace net_internal
}  // namespace jixia
