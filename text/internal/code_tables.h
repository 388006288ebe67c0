// Tables of the conversions of text/codepage.h, each entry filled from
// text/internal/iconv_paths.h on first use, so converting a page costs a
// look-up a character instead of the converter's work. Safe to use from
// several threads at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace jixia {

// The UTF-8 of every two-byte code with a trail byte from 40 to FE, each
// read as iconv_paths::GbkToUtf8ByConverter reads that code alone, filled a
// code at a time when a text first holds it.
class TwoByteCodes {
 public:
  // Up to seven bytes of UTF-8 in memory order and their count in the eighth
  // byte, so that the eight can be copied at once; 0 for no entry.
  using Entry = uint64_t;

  // The shared table, set up before any code runs.
  static TwoByteCodes& Get() {
    static constinit TwoByteCodes table;
    return table;
  }

  static bool HoldsLead(unsigned char lead) { return lead >= 0x81 && lead <= 0xFE; }
  static bool HoldsTrail(unsigned char trail) { return trail >= 0x40 && trail <= 0xFE; }

  // The count of UTF-8 bytes in `entry`.
  static size_t Length(Entry entry) {
    unsigned char bytes[sizeof entry];
    std::memcpy(bytes, &entry, sizeof entry);
    return bytes[sizeof entry - 1];
  }

  // The entry of the code `lead` `trail` (lead from 80 to FF) if the table
  // holds the code and it is filled, else 0.
  Entry Peek(unsigned char lead, unsigned char trail) const {
    return entries_[lead - 0x80][trail].load(std::memory_order_relaxed);
  }

  // The entry of the code `lead` `trail`, both held, filled first when it is
  // not yet; 0 for a code whose UTF-8 is too long for an entry (none is).
  Entry Of(unsigned char lead, unsigned char trail) {
    const Entry entry = Peek(lead, trail);
    return entry != 0 ? entry : Fill(lead, trail);
  }

 private:
  constexpr TwoByteCodes() = default;
  // Works the entry out and stores it, as BmpCodes::Fill does.
  Entry Fill(unsigned char lead, unsigned char trail);

  // By lead from 80 and trail from 00: rows of 2 KiB, some entries never set.
  std::atomic<Entry> entries_[0x80][0x100] = {};
};

// The program text of every character from U+0080 to U+FFFF but the
// surrogates, each written as iconv_paths::Utf8ToGbkByConverter writes that
// character alone, filled a character at a time when a text first holds it.
class BmpCodes {
 public:
  // One to four bytes; `tabulated` false for a character whose text is longer
  // (none is; the caller then converts it on its own).
  struct Code {
    uint32_t bytes;  // in memory order; those beyond `length` are unspecified
    unsigned length;
    bool tabulated;
  };

  // The shared table, set up before any code runs.
  static BmpCodes& Get() {
    static constinit BmpCodes table;
    return table;
  }

  // `codePoint` from U+0080 to U+FFFF, not a surrogate.
  Code Of(char32_t codePoint) {
    uint64_t entry = entries_[codePoint].load(std::memory_order_relaxed);
    if ((entry & kFilled) == 0) entry = Fill(codePoint);
    return {static_cast<uint32_t>(entry), static_cast<unsigned>(entry >> 32) & 0xFF,
            (entry & kUntabulated) == 0};
  }

 private:
  // An entry: the bytes in its low 32 bits, their count in bits 32 to 39.
  static constexpr uint64_t kFilled = uint64_t{1} << 40;
  static constexpr uint64_t kUntabulated = uint64_t{1} << 41;

  constexpr BmpCodes() = default;
  // Works the entry out and stores it. Threads that find it empty at once
  // all store the same value, which holds all there is to read, so filling
  // needs no lock.
  uint64_t Fill(char32_t codePoint);

  std::atomic<uint64_t> entries_[0x10000] = {};
};

}  // namespace jixia
