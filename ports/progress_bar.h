// A board's progress bar as the listing engine sees it.
#pragma once

namespace jixia {

// A bar with range 0 to 100; positions outside are clamped to it.
class ProgressBar {
 public:
  virtual ~ProgressBar() = default;
  virtual void SetPosition(int position) = 0;
  virtual int Position() const = 0;
};

}  // namespace jixia
