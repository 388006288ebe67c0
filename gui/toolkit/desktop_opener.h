// Handing addresses to the desktop: the default browser for web addresses,
// the desktop's opener (xdg-open on Linux) for any scheme. The opener is
// watched without waiting for it: when it cannot start or reports that it
// could not open the address (the usual desktop without a browser set up:
// xdg-open exits with 3), a box names the address so it can be copied.
#pragma once

#include <functional>

#include "ports/address_opener.h"
#include "text/text.h"

namespace jixia {

// Starts the desktop's opener with `address` (GBK) as its one argument,
// without a shell, its output discarded, and returns at once. `failed` runs
// later on this thread (from the event loop) when the opener cannot start or
// ends with a status other than 0. The opener is never stopped: it may go on
// after the program has ended (xdg-open can wait for the browser it starts).
void LaunchDesktopOpener(const Text& address, std::function<void()> failed);

// LaunchDesktopOpener for http:// and https:// addresses (any letter case)
// only, a box (ShowAddressNotOpened) when it fails. Returns false and opens
// nothing for any other address.
bool OpenInBrowser(const Text& address);

// Runs the event loop until every opener started has ended or `milliseconds`
// have passed (a failure box shown meanwhile is waited for): for a program
// about to end right after handing an address on. True when none runs.
bool WaitForDesktopOpeners(int milliseconds);

// OpenInBrowser.
class BrowserOpener : public AddressOpener {
 public:
  void OpenAddress(const Text& address) override;
};

// Any address, any scheme (the contact link); a box names the address when
// the opener fails.
class DesktopOpener : public AddressOpener {
 public:
  void OpenAddress(const Text& address) override;
};

}  // namespace jixia
