// Where the core shows a message to the user. The windows implement it with a
// message box; tests collect the texts.
#pragma once

#include "text/text.h"

namespace jixia {

// A blocking message box with the caption "信息：" and one OK button.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void ShowMessage(const Text& text) = 0;
};

}  // namespace jixia
