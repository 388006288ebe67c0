// Moves a top-level window while the left mouse button, pressed on one of the
// watched widgets, is held and dragged. Only a press on a watched widget
// itself counts: one that lands on a control standing on it (a label, a field,
// a page area) and travels up to it unanswered does not drag.
#pragma once

#include <QObject>
#include <QPoint>

class QMouseEvent;
class QWidget;

namespace jixia {

class WindowDragFilter : public QObject {
 public:
  // `window` is the top-level window to move; the filter belongs to it.
  explicit WindowDragFilter(QWidget* window);

  // Presses on `widget` (the window itself or a widget on it) drag the window.
  void Watch(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  bool dragging_ = false;
  QPoint offset_;
};

}  // namespace jixia
