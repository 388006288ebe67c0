#include "gui/toolkit/toolkit.h"

#include <QMessageBox>

#include "text/codepage.h"

namespace jixia {
namespace {

const QString& BoxCaption() {
  static const QString caption = QString::fromUtf8("信息：");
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

void ShowMessageBox(const Text& gbk) {
  QMessageBox box(QMessageBox::NoIcon, BoxCaption(), ForDisplay(gbk), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

bool AskOkCancel(const Text& gbk) {
  QMessageBox box(QMessageBox::NoIcon, BoxCaption(), ForDisplay(gbk),
                  QMessageBox::Ok | QMessageBox::Cancel);
  box.setWindowModality(Qt::ApplicationModal);
  return box.exec() == QMessageBox::Ok;
}

void MessageBoxSink::ShowMessage(const Text& text) {
  ShowMessageBox(text);
}

}  // namespace jixia
