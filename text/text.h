// Shared text types of the program.
#pragma once

#include <string>

namespace jixia {

// A GB18030 byte string: every code-page-936 (GBK) sequence as code page 936
// writes it (0x80 is the euro sign), every other character as a four-byte
// sequence (lead 0x81-0xFE, 0x30-0x39, 0x81-0xFE, 0x30-0x39). Names and
// comments call it "GBK" for short. Positions exposed by the text procedures
// are 1-based byte positions; a byte of 0x80 or above starts a two-byte
// character, so a four-byte sequence reads as two such pairs and never
// matches a search for an ASCII text.
using Text = std::string;

// A counted byte buffer: request and response bodies, pictures. May hold NUL bytes.
using Bytes = std::string;

}  // namespace jixia
