// Handing addresses to the desktop: the default browser for web addresses,
// the desktop's opener (xdg-open on Linux) for any scheme.
#pragma once

#include "ports/address_opener.h"
#include "text/text.h"

namespace jixia {

// Hands `address` unchanged to the desktop's opener as its one argument,
// without a shell. Returns false when the opener cannot start; what the
// opener then does is not looked at.
bool LaunchDesktopOpener(const Text& address);

// LaunchDesktopOpener for http:// and https:// addresses (any letter case)
// only. Returns false and opens nothing for any other address.
bool OpenInBrowser(const Text& address);

// OpenInBrowser; when the opener cannot start, a box names the address
// (ShowAddressNotOpened).
class BrowserOpener : public AddressOpener {
 public:
  void OpenAddress(const Text& address) override;
};

// Any address, any scheme (the contact link); when the opener cannot start,
// a box names the address.
class DesktopOpener : public AddressOpener {
 public:
  void OpenAddress(const Text& address) override;
};

}  // namespace jixia
