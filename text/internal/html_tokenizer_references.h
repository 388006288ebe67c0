// Character references decoded by the HTML tokenizer itself (libgumbo): the
// text is placed as the content or the attribute value of one element, with
// everything that is not a reference written so that the tokenizer hands it
// back unchanged. Slow (a whole document is parsed), but it knows every
// named reference and every rule of the tokenizer; the decoding in
// text/html_references.cpp leaves it the texts it does not decode itself.
#pragma once

#include <string>
#include <string_view>

namespace jixia::html_tokenizer {

// Where the text stands: the references of an attribute value follow the
// attribute rule (a legacy name without its semicolon stays as written
// before a letter, digit or "=").
enum class Place { Content, Attribute };

// The value of `c` as a digit of a decimal number reference, or of a
// hexadecimal one when `hex`; -1 when it is none.
int ReferenceDigit(char c, bool hex);

// `utf8` as UTF-8 with its references decoded by the tokenizer for `place`.
// "<", quotes, CR, NUL, controls, noncharacters and every other character
// (even a byte that is not UTF-8) are kept as they are; a number beyond
// U+10FFFF reads as U+FFFD. A part the tokenizer gives no document for
// (never seen) is kept undecoded.
std::string DecodeReferences(std::string_view utf8, Place place);

}  // namespace jixia::html_tokenizer
