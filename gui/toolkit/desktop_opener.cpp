#include "gui/toolkit/desktop_opener.h"

#include <QProcess>
#include <QStringList>

#include "gui/toolkit/toolkit.h"
#include "net/url_parts.h"

namespace jixia {

bool LaunchDesktopOpener(const Text& address) {
  // Started directly with the address as its one argument: no shell sees it,
  // and nothing re-encodes it on the way.
  return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{FromGbk(address)});
}

bool OpenInBrowser(const Text& address) {
  return IsWebAddress(address) && LaunchDesktopOpener(address);
}

void BrowserOpener::OpenAddress(const Text& address) {
  if (IsWebAddress(address) && !LaunchDesktopOpener(address)) ShowAddressNotOpened(address);
}

void DesktopOpener::OpenAddress(const Text& address) {
  if (!LaunchDesktopOpener(address)) ShowAddressNotOpened(address);
}

}  // namespace jixia
