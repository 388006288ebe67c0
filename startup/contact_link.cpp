/*
 * Builds the messenger contact link by appending the account and site name, unescaped, between
 * fixed query parts.
 */
#include "startup/contact_link.h"

namespace jixia {

Text ContactLink(std::string_view account, std::string_view siteName) {
  Text link = "tencent://Message/?Uin=";
  link += account;
  link += "&websiteName=";
  link += siteName;
  link += "&Menu=yes";
  return link;
}

}  // namespace jixia
