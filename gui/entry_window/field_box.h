// A field of the account pages: a picture box showing the frame picture, with
// a borderless one-line edit box inside it. A password field masks its text
// and carries an eye that shows it while held down.
#pragma once

#include <QPixmap>

#include "gui/entry_window/entry_window_layout.h"
#include "gui/entry_window/picture_box.h"

class QLineEdit;

namespace jixia {

class FieldBox : public PictureBox {
  Q_OBJECT

 public:
  // Builds the field of `design` on `parent`; `normal` and `focused` are the
  // two frame pictures.
  FieldBox(const entry_layout::Field& design, const QPixmap& normal, const QPixmap& focused,
           QWidget* parent);

  QLineEdit* edit() const { return edit_; }

 signals:
  // The left mouse button went down in the edit box.
  void editPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetBackground(const QColor& colour);

  entry_layout::Field::Highlight highlight_;
  QPixmap normal_;
  QPixmap focused_;
  QLineEdit* edit_;
};

}  // namespace jixia
