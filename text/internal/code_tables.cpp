#include "text/internal/code_tables.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "text/internal/gb18030_2005.h"
#include "text/internal/iconv_paths.h"
#include "text/text.h"
#include "text/utf8.h"

namespace jixia {

// The lead's pairs go through the converter in one text, a line end after
// each (no pair reads as one, and the converter reads a pair the same wherever
// it stands); the codes the program reads otherwise than the converter are set
// on their own. A pair reads as at most two characters (U+FFFD and the trail
// 7F), which fit an entry.
void TwoByteCodes::Fill(unsigned char lead) {
  std::lock_guard lock(mutex_);
  std::atomic<bool>& ready = ready_[lead - 0x80];
  if (ready.load(std::memory_order_relaxed)) return;
  std::string pairs;
  for (int trail = 0x40; trail <= 0xFE; ++trail) {
    pairs += {static_cast<char>(lead), static_cast<char>(trail), '\n'};
  }
  const std::string utf8 = iconv_paths::Gb18030ToUtf8ByConverter(pairs);
  std::string_view rest = utf8;
  for (std::string_view pair = pairs; !pair.empty(); pair.remove_prefix(3)) {
    const size_t end = rest.find('\n');
    std::string_view one = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    std::string privateUse;
    if (const char32_t c = gb18030::PrivateUseOfTwoByteCode(pair)) {
      AppendUtf8(c, privateUse);
      one = privateUse;
    }
    unsigned char bytes[sizeof(Entry)] = {};
    bytes[sizeof bytes - 1] = static_cast<unsigned char>(std::min(one.size(), sizeof bytes - 1));
    one.copy(reinterpret_cast<char*>(bytes), bytes[sizeof bytes - 1]);
    Entry entry;
    std::memcpy(&entry, bytes, sizeof entry);
    entries_[lead - 0x80][static_cast<unsigned char>(pair[1])].store(entry,
                                                                     std::memory_order_relaxed);
  }
  ready.store(true, std::memory_order_release);
}

uint64_t BmpCodes::Fill(char32_t codePoint) {
  std::string utf8;
  AppendUtf8(codePoint, utf8);
  const Text text = iconv_paths::Utf8ToGbkByConverter(utf8);
  uint64_t entry = kFilled;
  if (text.size() > sizeof(uint32_t)) {
    entry |= kUntabulated;
  } else {
    uint32_t bytes = 0;
    std::memcpy(&bytes, text.data(), text.size());
    entry |= bytes | (uint64_t{text.size()} << 32);
  }
  entries_[codePoint].store(entry, std::memory_order_release);
  return entry;
}

}  // namespace jixia
