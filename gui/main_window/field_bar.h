// A small bar over the foot of a list: a field with its placeholder, an
// optional caption in front and a count behind (the find and 关注 bars).
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace jixia {

struct FieldBar {
  QWidget* bar;
  QLineEdit* field;
  QLabel* count;
};

// A hidden bar on `panel` of `width`; its widgets are named "NAME bar",
// "NAME field" and "NAME count". An empty `caption` puts none in front.
FieldBar MakeFieldBar(QWidget* panel, const QString& name, const QString& caption,
                      const QString& placeholder, int countWidth, int width);

}  // namespace jixia
