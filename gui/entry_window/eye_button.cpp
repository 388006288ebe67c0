/*
 * Draws the eye that sits inside a password edit box and switches that box between masked and
 * clear text. The edit box is both parent and connection context, so the eye lives and dies with
 * it. The geometry, the text margin and the masking are all set once, in the constructor.
 */
#include "gui/entry_window/eye_button.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include "gui/toolkit/style.h"

namespace jixia {

EyeButton::EyeButton(QLineEdit* edit) : QAbstractButton(edit) {
  setObjectName(edit->objectName() + QStringLiteral("_eye"));
  setCursor(Qt::PointingHandCursor);
  // Without focus, a press on the eye leaves the focus, and so the field's highlight, on the edit
  // box.
  setFocusPolicy(Qt::NoFocus);
  // For a 250 x 28 edit box the eye stands at 228, 4: two pixels from the right end, centred in
  // height.
  const int right = edit->width() - kSize - 2;
  setGeometry(right, (edit->height() - kSize) / 2, kSize, kSize);
  // Keeps typed text from running under the eye.
  edit->setTextMargins(0, 0, kSize + 2, 0);
  edit->setEchoMode(QLineEdit::Password);
  connect(this, &QAbstractButton::pressed, edit, [edit] { edit->setEchoMode(QLineEdit::Normal); });
  connect(this, &QAbstractButton::released, edit,
          [edit] { edit->setEchoMode(QLineEdit::Password); });
}

void EyeButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = isDown() ? style::kOrange : style::kInk;
  // For the 20 x 20 eye this is 2..18 across and 5..15 down, centred on 10, 10. The lid curves
  // pass through control points at heights 1 and 19.
  const QRectF r = QRectF(rect()).adjusted(2, 5, -2, -5);
  QPainterPath lid;
  lid.moveTo(r.left(), r.center().y());
  lid.quadTo(r.center().x(), r.top() - 4, r.right(), r.center().y());
  lid.quadTo(r.center().x(), r.bottom() + 4, r.left(), r.center().y());
  p.setPen(QPen(ink, 1.4));
  p.setBrush(Qt::NoBrush);
  p.drawPath(lid);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(r.center(), 2.6, 2.6);
}

}  // namespace jixia
