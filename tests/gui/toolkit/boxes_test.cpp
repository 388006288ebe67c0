// The toolkit's boxes as the user meets them: plain text whatever the text
// holds, Qt's standard buttons in Chinese, and a box naming the address when
// the desktop's opener cannot start.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "gui/toolkit/desktop_opener.h"
#include "gui/toolkit/qt_translation.h"
#include "gui/toolkit/toolkit.h"
#include "text/codepage.h"

namespace jixia {
namespace {

struct SeenBox {
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  Qt::TextInteractionFlags interaction;
  QString okText;
};

// Runs `show` (which opens one modal box), records the box and presses its
// first button.
SeenBox Watch(const std::function<void()>& show) {
  SeenBox seen;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = {box->text(), box->textFormat(), box->textInteractionFlags(),
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->text() : QString()};
    box->buttons().first()->click();
  });
  timer.start(20);
  show();
  return seen;
}

TEST(Boxes, ShowTheirTextAsPlainTextWithChineseButtons) {
  ASSERT_TRUE(InstallQtTranslation());
  const QString markup = FromUtf8("<b>粗体</b> <img src=x> &amp;");
  struct Case {
    const char* name;
    std::function<void()> show;
  } const kCases[] = {
      {"message", [&] { ShowMessageBox(ToGbk(markup)); }},
      {"ok or cancel", [&] { AskOkCancel(ToGbk(markup)); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const SeenBox box = Watch(c.show);
    EXPECT_EQ(box.text, markup);
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.okText, FromUtf8("确定"));
  }
  QMessageBox cancel(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Cancel);
  EXPECT_EQ(cancel.button(QMessageBox::Cancel)->text(), FromUtf8("取消"));
}

TEST(Boxes, AnAddressNoOpenerTookIsNamedSelectably) {
  // No xdg-open anywhere on the way.
  QTemporaryDir empty;
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", empty.path().toUtf8());
  struct Case {
    const char* name;
    const char* address;
    std::function<void(const Text&)> open;
  } const kCases[] = {
      {"browser", "http://forum.test/帖子?a=1&b=<2>",
       [](const Text& a) { BrowserOpener().OpenAddress(a); }},
      {"desktop", "tencent://Message/?Uin=1&Menu=yes",
       [](const Text& a) { DesktopOpener().OpenAddress(a); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const SeenBox box = Watch([&] { c.open(Utf8ToGbk(c.address)); });
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("\n") + FromUtf8(c.address)))
        << box.text.toStdString();
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_TRUE(box.interaction & Qt::TextSelectableByMouse);
  }
  qputenv("PATH", path);
}

}  // namespace
}  // namespace jixia
