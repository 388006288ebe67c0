/*
 * Gives the program its conversions between GBK and QString, widget colouring and its modal
 * message boxes. GBK reaches Qt through UTF-8 in both directions. Each box shows plain text under
 * the same caption and blocks until it is closed.
 */
#include "gui/toolkit/toolkit.h"

#include <QMessageBox>
#include <QWidget>

#include "text/codepage.h"

namespace jixia {
namespace {

const QString& BoxCaption() {
  static const QString caption = FromUtf8("信息：");
  return caption;
}

// The program's texts end their lines with CR LF; Qt's plain-text widgets
// want LF alone.
QString ForDisplay(const Text& gbk) {
  return FromGbk(gbk).replace(QStringLiteral("\r\n"), "\n");
}

}  // namespace

QString FromGbk(const Text& gbk) {
  return QString::fromStdString(GbkToUtf8(gbk));
}

Text ToGbk(const QString& text) {
  return Utf8ToGbk(text.toStdString());
}

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  // Setting the colour in all three groups keeps it unchanged when the window loses focus or the
  // widget is disabled.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, role, colour);
  }
  widget->setPalette(palette);
}

void ShowMessageBox(const Text& gbk) {
  QMessageBox box(QMessageBox::NoIcon, BoxCaption(), ForDisplay(gbk), QMessageBox::Ok);
  // Plain text keeps markup-like characters in the message from being rendered.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  // exec returns only once the box is closed, and application modality blocks input to every other
  // window meanwhile.
  box.exec();
}

bool AskOkCancel(const Text& gbk) {
  QMessageBox box(QMessageBox::NoIcon, BoxCaption(), ForDisplay(gbk),
                  QMessageBox::Ok | QMessageBox::Cancel);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  return box.exec() == QMessageBox::Ok;
}

void ShowAddressNotOpened(const Text& address) {
  QMessageBox box(QMessageBox::NoIcon, BoxCaption(),
                  FromUtf8("无法打开下面的地址，请复制后自行打开：\n") + FromGbk(address),
                  QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  // The text is made selectable so the user can copy the address shown.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void MessageBoxSink::ShowMessage(const Text& text) {
  ShowMessageBox(text);
}

}  // namespace jixia
