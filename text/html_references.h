// Character references (&amp; &#8211; &#x4E2D; ...) decoded as a browser
// decodes them, and nothing else: markup in the text stays as written.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace jixia {

// `cell` (GBK) as UTF-8 with its character references decoded by the rules
// for the text of an element: named references (the legacy ones even without
// a semicolon), decimal and hexadecimal ones. Unknown or malformed references
// and bare "&" stay as written; "&amp;amp;" becomes "&amp;"; tags stay as
// text; CR, LF, NUL, the other controls and every other character are kept
// as they are, with or without references around them. Never fails (bad GBK
// bytes become U+FFFD).
std::string DecodeReferencesToUtf8(std::string_view cell);

// The same for a web address, by the rules for an attribute value: a legacy
// reference without its semicolon stays as written when a letter, digit or
// "=" follows it, so "?a=1&copy=2" keeps its parameter.
std::string DecodeAddressReferencesToUtf8(std::string_view address);

// DecodeAddressReferencesToUtf8 as GBK (GB18030 for what code page 936 cannot
// hold), for addresses the program goes on to work with.
Text DecodeAddressReferences(std::string_view address);

}  // namespace jixia
