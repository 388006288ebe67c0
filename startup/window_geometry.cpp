/*
 * Integer arithmetic for placing the entry window: centring it, moving it to the first panel's
 * place, clamping it into a screen area and computing its 31 growth steps.
 */
#include "startup/window_geometry.h"

#include <algorithm>

namespace jixia {

WindowRect CentredRect(int screenWidth, int screenHeight, int width, int height) {
  return {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

WindowRect FirstPanelRect(const WindowRect& created) {
  WindowRect placed = created;
  placed.width = 320;
  placed.height = 640;
  // 320 / 1.34 is about 238.8, so a window created at left 100 moves to 338 (truncated) and its
  // top becomes 338 / 4 = 84.
  placed.left = static_cast<int>(created.left + placed.width / 1.34);
  placed.top = static_cast<int>(placed.left / 4.0);
  return placed;
}

WindowRect KeptInside(const WindowRect& window, const WindowRect& area) {
  WindowRect kept = window;
  // Example: area left 0, width 1000, window left 900, width 300: min(900, 700) gives 700, and the
  // max keeps it.
  kept.left = std::max(std::min(kept.left, area.left + area.width - kept.width), area.left);
  kept.top = std::max(std::min(kept.top, area.top + area.height - kept.height), area.top);
  return kept;
}

std::vector<WindowRect> GrowthSteps(const WindowRect& start) {
  std::vector<WindowRect> steps;
  WindowRect r = start;
  for (int i = 1; i <= 31; ++i) {
    r.width += i;
    // Each step truncates on its own: from left 100, step 1 gives 99 (99.5 truncated), step 2
    // gives 98; the widths grow by 496 in all.
    r.left = static_cast<int>(r.left - i / 2.0);
    r.height = 465 + i;
    steps.push_back(r);
  }
  return steps;
}

}  // namespace jixia
