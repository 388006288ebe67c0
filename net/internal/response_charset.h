// The charset step of WebRequest: a page that declares a charset other than
// GBK in a meta tag within its first 1024 bytes is decoded to GBK; a page
// that declares none is decoded from the charset its Content-Type header
// names (internal to net).
#pragma once

#include "text/text.h"

namespace jixia::net_internal {

// Looks for "<meta.+?charset=[^\w]?([-\w]+)" (letter case ignored) in the
// first 1024 bytes of *text (the body up to its first NUL). When the declared
// name is neither "gbk" nor "gb2312" exactly, *text becomes `body` decoded
// from that charset to GBK, up to its first NUL; a name the converter does
// not know leaves *text as it is. A byte-order mark of the named UTF-8 or
// UTF-16 form is dropped. `body` may be *text itself. Returns whether the
// pattern matched; when it did and `charset` is given, *charset becomes the
// name the body was read as: the declared one as written, or empty when the
// converter does not know it (the bytes then stay as they came).
bool DecodeDeclaredCharset(const Bytes& body, Text* text, Text* charset = nullptr);

// The charset a Content-Type header line of `headerBlock` (CR LF lines)
// names, e.g. "utf-8" for "Content-Type: text/html; charset=utf-8"; empty
// when there is none. Quotes around the name are dropped.
Text HeaderCharset(const Text& headerBlock);

// *text becomes `body` decoded from `charset` to GBK, up to its first NUL,
// unless the name is a GBK one in any letter case (gbk, gb2312, cp936) or
// unknown to the converter. A byte-order mark of the named UTF-8 or UTF-16
// form is dropped. `body` may be *text itself. Returns the name the body was
// read as: `charset` as given when it is a GBK one or the body was decoded
// from it, else empty (none named, or unknown to the converter).
Text DecodeHeaderCharset(const Bytes& body, const Text& charset, Text* text);

}  // namespace jixia::net_internal
