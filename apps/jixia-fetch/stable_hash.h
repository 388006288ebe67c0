// A short name for a text that stays the same from run to run.
#pragma once

#include <string>
#include <string_view>

namespace jixia::fetch_tool {

// FNV-1a (64 bits) of the bytes of `text`, as 16 lower-case hex digits.
// Not for secrets: anyone can make two texts with the same name.
std::string StableHash(std::string_view text);

}  // namespace jixia::fetch_tool
