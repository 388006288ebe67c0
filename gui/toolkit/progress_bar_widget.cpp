/*
 * A Qt progress bar fixed to 0..100 that also serves as the ProgressBar port; SetPosition clamps,
 * so 150 becomes 100 and -5 becomes 0.
 */
#include "gui/toolkit/progress_bar_widget.h"

#include <algorithm>

namespace jixia {

ProgressBarWidget::ProgressBarWidget(QWidget* parent) : QProgressBar(parent) {
  setRange(0, 100);
  setValue(0);
}

void ProgressBarWidget::SetPosition(int position) {
  setValue(std::clamp(position, 0, 100));
}

int ProgressBarWidget::Position() const {
  return value();
}

}  // namespace jixia
