// A picture box: shows its picture from the top left corner, or scaled to the
// whole box, and draws it unchanged whether the box is enabled or not.
#pragma once

#include <QLabel>

namespace jixia {

class PictureBox : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace jixia
