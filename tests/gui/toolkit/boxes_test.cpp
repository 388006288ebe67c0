// The toolkit's boxes as the user meets them: plain text whatever the text
// holds, Qt's standard buttons in Chinese, and a box naming the address when
// the desktop's opener cannot start or finds nothing to open it with.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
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

// Runs `show` (which opens one modal box, at once or a little later), records
// the box and presses its first button.
SeenBox Watch(const std::function<void()>& show) {
  SeenBox seen;
  bool shown = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = {box->text(), box->textFormat(), box->textInteractionFlags(),
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->text() : QString()};
    shown = true;
    box->buttons().first()->click();
  });
  timer.start(20);
  show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, 10000));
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

// Without an xdg-open, and with one that finds no program for the address
// (it exits with 3, as on a desktop without a browser set up): the opener
// returns at once, and the box comes once the opener has failed.
TEST(Boxes, AnAddressNoOpenerTookIsNamedSelectably) {
  QTemporaryDir dir;
  QFile failing(dir.filePath("xdg-open"));
  ASSERT_TRUE(failing.open(QIODevice::WriteOnly));
  failing.write("#!/bin/sh\nsleep 0.2\nexit 3\n");
  failing.close();
  failing.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QTemporaryDir empty;
  const QByteArray path = qgetenv("PATH");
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
  for (const bool missing : {true, false}) {
    // Only the stand-in's folder on the way; the shell it runs in is found by
    // its full path.
    qputenv("PATH", (missing ? empty.path() : dir.path()).toUtf8());
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (missing ? " / missing" : " / exits 3"));
      QElapsedTimer clock;
      clock.start();
      qint64 returned = 0;
      const SeenBox box = Watch([&] {
        c.open(Utf8ToGbk(c.address));
        returned = clock.elapsed();
      });
      EXPECT_LT(returned, 150);
      EXPECT_TRUE(box.text.endsWith(QStringLiteral("\n") + FromUtf8(c.address)))
          << box.text.toStdString();
      EXPECT_EQ(box.format, Qt::PlainText);
      EXPECT_TRUE(box.interaction & Qt::TextSelectableByMouse);
    }
  }
  qputenv("PATH", path);
  EXPECT_TRUE(WaitForDesktopOpeners(5000));
}

}  // namespace
}  // namespace jixia
