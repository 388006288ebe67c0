// Response header lines as the rest of net reads them (internal to net).
#pragma once

#include <string>
#include <string_view>

namespace jixia::net_internal {

// `line` (one header line as received, its line end included) ending in
// exactly one CR LF: a line ended by LF alone, by CR alone or by nothing
// gets CR LF in place of what it had. Every other byte is kept.
std::string WithCrLf(std::string line);

// True when `text` holds a byte below 0x20 other than tab: on the wire such a
// byte (CR, LF, NUL, ...) ends or splits a header line.
bool HasControlByte(std::string_view text);

}  // namespace jixia::net_internal
