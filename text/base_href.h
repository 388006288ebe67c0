// The <base href="..."> of an HTML page, which the page's relative links
// resolve against.
#pragma once

#include <optional>
#include <string_view>

#include "text/text.h"

namespace jixia {

// The value of the href attribute of the first <base> element of `page`
// (program text) that has one, tag and attribute names in any letter case,
// the value quoted either way or unquoted, its character references decoded
// as in an attribute (DecodeAddressReferences). Comments, the attribute
// values of other tags and the content of <script> and <style> elements are
// skipped, as a browser skips them.
// nullopt when no <base> element has an href; an empty href gives "".
std::optional<Text> FindBaseHref(std::string_view page);

}  // namespace jixia
