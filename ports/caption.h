// The main window's caption as the listing engine sees it.
#pragma once

#include "text/text.h"

namespace jixia {

class Caption {
 public:
  virtual ~Caption() = default;
  virtual void SetCaption(const Text& text) = 0;
  virtual Text GetCaption() const = 0;
};

}  // namespace jixia
