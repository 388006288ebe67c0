/*
 * Helpers for header lines: making a line end in CR LF, and finding control bytes other than tab.
 */
#include "net/internal/header_block.h"

namespace jixia::net_internal {

std::string WithCrLf(std::string line) {
  // LF is checked before CR, so "A: b\r\n" loses both bytes and becomes "A: b" plus one new CR LF.
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line += "\r\n";
  return line;
}

bool HasControlByte(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 && c != '\t') return true;
  }
  return false;
}

}  // namespace jixia::net_internal
