/*
 * Builds a hidden bar as a child of `panel`, with an optional caption label, a line edit with a
 * clear button and a count label in one horizontal row. The caller places and shows the bar. The
 * returned struct gives direct access to the field and the count.
 */
#include "gui/main_window/field_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace jixia {

FieldBar MakeFieldBar(QWidget* panel, const QString& name, const QString& caption,
                      const QString& placeholder, int countWidth, int width) {
  auto* bar = new QWidget(panel);
  bar->setObjectName(name + QStringLiteral(" bar"));
  bar->setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(4, 2, 4, 2);
  if (!caption.isEmpty()) layout->addWidget(new QLabel(caption, bar));
  auto* field = new QLineEdit(bar);
  field->setObjectName(name + QStringLiteral(" field"));
  field->setPlaceholderText(placeholder);
  field->setClearButtonEnabled(true);
  auto* count = new QLabel(bar);
  count->setObjectName(name + QStringLiteral(" count"));
  // A fixed minimum keeps the field from jumping as the count's text grows or empties.
  count->setMinimumWidth(countWidth);
  layout->addWidget(field);
  layout->addWidget(count);
  // Only the width is chosen by the caller; 30 pixels fits one line edit inside the 2-pixel top
  // and bottom margins.
  bar->resize(width, 30);
  bar->hide();
  return {bar, field, count};
}

}  // namespace jixia
