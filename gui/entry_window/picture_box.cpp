/*
 * Paints the label's pixmap directly instead of through QLabel. A null pixmap paints nothing.
 */
#include "gui/entry_window/picture_box.h"

#include <QPainter>

namespace jixia {

void PictureBox::paintEvent(QPaintEvent*) {
  const QPixmap picture = pixmap();
  if (picture.isNull()) return;
  QPainter painter(this);
  if (hasScaledContents()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture);
  } else {
    painter.drawPixmap(0, 0, picture);
  }
}

}  // namespace jixia
