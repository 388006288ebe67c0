/*
 * Fills one entry of each table on a miss by converting that single code or character and packing
 * the bytes and their count into the atomic slot that `Of` reads.
 */
#include "text/internal/code_tables.h"

#include <cstring>
#include <string>
#include <string_view>

#include "text/internal/iconv_paths.h"
#include "text/text.h"
#include "text/utf8.h"

namespace jixia {

TwoByteCodes::Entry TwoByteCodes::Fill(unsigned char lead, unsigned char trail) {
  const char code[] = {static_cast<char>(lead), static_cast<char>(trail)};
  const std::string utf8 = iconv_paths::GbkToUtf8ByConverter(std::string_view(code, 2));
  unsigned char bytes[sizeof(Entry)] = {};
  // A result of eight or more bytes could not leave room for the count, so nothing is stored and
  // the entry stays 0.
  if (utf8.size() >= sizeof bytes) return 0;
  utf8.copy(reinterpret_cast<char*>(bytes), utf8.size());
  // For the three bytes E4 B8 AD, the entry is E4 B8 AD 00 00 00 00 03.
  bytes[sizeof bytes - 1] = static_cast<unsigned char>(utf8.size());
  Entry entry;
  std::memcpy(&entry, bytes, sizeof entry);
  entries_[lead - 0x80][trail].store(entry, std::memory_order_relaxed);
  return entry;
}

uint64_t BmpCodes::Fill(char32_t codePoint) {
  std::string utf8;
  AppendUtf8(codePoint, utf8);
  const Text text = iconv_paths::Utf8ToGbkByConverter(utf8);
  // kFilled is set even for an untabulated character, so `Of` does not call the converter for it
  // again.
  uint64_t entry = kFilled;
  if (text.size() > sizeof(uint32_t)) {
    entry |= kUntabulated;
  } else {
    uint32_t bytes = 0;
    std::memcpy(&bytes, text.data(), text.size());
    // For a two-byte text, its bytes go in the low 32 bits and the count 2 goes in bits 32 to 39.
    entry |= bytes | (uint64_t{text.size()} << 32);
  }
  entries_[codePoint].store(entry, std::memory_order_relaxed);
  return entry;
}

}  // namespace jixia
