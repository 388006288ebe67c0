// Text made safe for XML 1.0 and HTML documents.
#pragma once

#include <string>
#include <string_view>

namespace jixia::fetch_tool {

// `utf8` as character data or an attribute value (either quote): & < > " '
// written as references, CR as &#13; (so that it survives line-end
// normalisation), characters XML forbids (C0 controls other than TAB, LF and
// CR; U+FFFE, U+FFFF) dropped, and each byte that does not start a valid
// UTF-8 sequence written as U+FFFD. The result is always well-formed UTF-8.
std::string XmlEscaped(std::string_view utf8);

}  // namespace jixia::fetch_tool
