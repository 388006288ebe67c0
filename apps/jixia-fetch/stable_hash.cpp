/*
 * Hashes the bytes with 64-bit FNV-1a and prints the result as fixed-width hex.
 */
#include "apps/jixia-fetch/stable_hash.h"

#include <cstdint>
#include <cstdio>

namespace jixia::fetch_tool {

std::string StableHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    // Bytes go in unsigned, so bytes above 0x7F hash the same wherever char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

}  // namespace jixia::fetch_tool
