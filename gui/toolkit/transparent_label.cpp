/*
 * Keeps the label from filling its background and emits leftPressed, after the usual press
 * handling, for a left click only.
 */
#include "gui/toolkit/transparent_label.h"

#include <QMouseEvent>

namespace jixia {

TransparentLabel::TransparentLabel(QWidget* parent) : QLabel(parent) {
  setAutoFillBackground(false);
}

void TransparentLabel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) emit leftPressed();
}

}  // namespace jixia
