// The small eye inside a password field: while it is held down the field
// shows its text in clear; released, the text is masked again.
#pragma once

#include <QAbstractButton>

class QLineEdit;

namespace jixia {

class EyeButton : public QAbstractButton {
 public:
  static constexpr int kSize = 20;

  // Stands at the right end of `edit`, whose text it masks from now on.
  explicit EyeButton(QLineEdit* edit);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace jixia
