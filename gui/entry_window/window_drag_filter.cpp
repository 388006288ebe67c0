#include "gui/entry_window/window_drag_filter.h"

#include <QMouseEvent>
#include <QWidget>

namespace jixia {

// Parented to the window, the filter is deleted along with it.
WindowDragFilter::WindowDragFilter(QWidget* window) : QObject(window), window_(window) {}

void WindowDragFilter::Watch(QWidget* widget) {
  widget->installEventFilter(this);
}

// Drags the window while the left button is held after a press on a bare watched widget. A press
// sets the offset and a move applies it. Any release ends the drag.
bool WindowDragFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease) {
    return false;
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint global = mouse->globalPosition().toPoint();
  switch (type) {
    case QEvent::MouseButtonPress: {
      auto* widget = static_cast<QWidget*>(watched);
      // A press passed up from a child arrives in this widget's coordinates.
      if (mouse->button() != Qt::LeftButton ||
          widget->childAt(mouse->position().toPoint()) != nullptr) {
        return false;
      }
      dragging_ = true;
      // The cursor's distance from the window's outer corner. With the window at 100, 100 and a
      // press at 130, 110, the offset is 30, 10. A move to 200, 150 then puts the window at 170,
      // 140.
      offset_ = global - window_->frameGeometry().topLeft();
      return true;
    }
    case QEvent::MouseMove:
      // A move that arrives with the left button no longer held, for example after a release that
      // was never seen, does not move the window.
      if (!dragging_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      window_->move(global - offset_);
      return true;
    default:
      dragging_ = false;
      return false;
  }
}

}  // namespace jixia
