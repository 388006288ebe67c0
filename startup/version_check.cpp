/*
 * Builds the profile and download addresses, reads the announced number out of the profile answer
 * and compares it with the built-in one. VersionCheck fetches first, then shows the prompt and
 * opens the browser only when the numbers differ.
 */
#include "startup/version_check.h"

#include <cstdlib>

#include "text/codepage.h"
#include "text/markers.h"
#include "text/search.h"

namespace jixia {

Text ProfileAddress(std::string_view host, std::string_view account) {
  Text url = "http://";
  url += host;
  url += "/fcg-bin/cgi_get_portrait.fcg?get_nick=1&uins=";
  url += account;
  return url;
}

Text DownloadAddress(std::string_view host) {
  Text url = "https://";
  url += host;
  url += "/b377770/";
  return url;
}

std::optional<int> AnnouncedVersion(const Text& response) {
  const Text cut = TextBetween(response, ",\"", "\",");
  // Blanks as the C library's integer reading skips them.
  return LeadingInt(cut, LeadingBlanks::kCWhiteSpace);
}

bool UpdateNeeded(const Text& response) {
  const std::optional<int> latest = AnnouncedVersion(response);
  if (!latest) return false;
  // The built-in text is read as a real: "552" gives 552.0, so an announced 552 gives a difference
  // of zero.
  const double built = std::strtof(kBuiltInVersion, nullptr);
  const double difference = built - *latest;
  // A difference either way beyond the tiny tolerance asks for an update, so an announced 551
  // triggers it as well as 553.
  return difference > 0.0000001 || difference < -0.0000001;
}

bool VersionCheck(const VersionCheckServices& services, std::string_view profileHost,
                  std::string_view account, std::string_view downloadHost) {
  const Text response = services.fetch(ProfileAddress(profileHost, account));
  if (!UpdateNeeded(response)) return false;
  // Whatever the user answers in the prompt, the download page is opened next.
  services.askUpdate(Utf8ToGbk("已经有新版  立即更新  "));
  services.openBrowser(DownloadAddress(downloadHost));
  return true;
}

}  // namespace jixia
