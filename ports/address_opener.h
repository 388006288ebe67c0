// Where the core hands an address to be opened. The windows implement it with
// the desktop's opener; tests record the addresses.
#pragma once

#include "text/text.h"

namespace jixia {

// Hands an address to the default browser.
class AddressOpener {
 public:
  virtual ~AddressOpener() = default;
  virtual void OpenAddress(const Text& address) = 0;
};

}  // namespace jixia
