// The messenger contact link of the entry window. It has its own scheme,
// which the browser opener refuses: it goes to the desktop's opener.
#pragma once

#include <string_view>

#include "text/text.h"

namespace jixia {

// "tencent://Message/?Uin=<account>&websiteName=<site>&Menu=yes", the two
// values copied byte for byte.
Text ContactLink(std::string_view account, std::string_view siteName);

}  // namespace jixia
