// Percent-encoding as browsers write addresses: the encode sets of the WHATWG
// URL standard, and a link's query in the charset of the page it stands on.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace jixia {

// How a page's links encode the non-ASCII characters of their query, from the
// charset the page is read in. The path and the fragment are always UTF-8.
enum class PageCharset {
  kUtf8,     // UTF-8
  kGbk,      // GBK (labels gbk, gb2312, ...): a character GBK lacks is sent as "&#N;"
  kGb18030,  // GB18030: every character has a code
};

// The PageCharset of a page read in the charset `name` (any letter case,
// blanks around ignored): the labels of GBK (gbk, gb2312, x-gbk, cp936, ...)
// and the empty name (the program reads an undeclared page as GBK) give kGbk,
// "gb18030" kGb18030, anything else kUtf8 (the program writes no query in
// other charsets).
PageCharset PageCharsetOf(std::string_view name);

// Which bytes an address part leaves as they are; every set encodes the
// bytes 00..1F and 7F..FF.
enum class EncodeSet {
  kPath,      // also space " # < > ? ^ ` { }
  kQuery,     // also space " # < > ' (the set of http and https addresses)
  kFragment,  // also space " < > `
};

// `bytes` with each byte of `set` written as "%XX" (upper-case hex); "%"
// itself is kept, as browsers keep it.
std::string PercentEncoded(std::string_view bytes, EncodeSet set);

// The query of a link (program text, without its "?") as a browser sends it
// from a page in `charset`: each character in the page's encoding (kUtf8:
// UTF-8; kGbk: the program text's bytes, with a character that needs four
// bytes written as "&#N;"; kGb18030: the program text's bytes, the euro sign
// as A2 E3), then percent-encoded by kQuery. Never fails: a byte that starts
// no character counts as U+FFFD.
std::string EncodedQuery(std::string_view query, PageCharset charset);

}  // namespace jixia
