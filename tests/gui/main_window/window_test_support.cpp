/*
 * Implements the window-test helpers. Tab pages are switched so a control is shown before a real
 * mouse click. A repeating timer records each modal message box and presses one of its buttons.
 * Event-loop waits end when a condition holds or when the window's fetch count reaches zero.
 * Fixture sources read the link rows of a list site into two columns.
 */
#include "tests/gui/main_window/window_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <string>

#include "gui/toolkit/tab_control.h"
#include "tests/support/list_site.h"
#include "text/codepage.h"

namespace jixia::test {

void Reveal(QWidget* widget) {
  // Walks from the widget up through all its ancestors. Whenever an ancestor's parent is a
  // TabControl, the page holding that ancestor is made current, so nested tab controls are all
  // switched along the way.
  for (QWidget* child = widget; child != nullptr; child = child->parentWidget()) {
    auto* tabs = qobject_cast<TabControl*>(child->parentWidget());
    if (tabs == nullptr) continue;
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->page(i) == child) tabs->setCurrentIndex(i);
    }
  }
}

void ClickVisible(QWidget* button) {
  Reveal(button);
  QTest::mouseClick(button, Qt::LeftButton);
}

MessageBoxWatcher::MessageBoxWatcher() {
  timer_.setInterval(10);
  // The timer fires every 10 ms. A message box runs its own event loop, so the timer still fires
  // while the box is up and can read and close it.
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen_.push_back({box->windowTitle(), box->text(), static_cast<int>(box->buttons().size()),
                     box->parentWidget() != nullptr,
                     box->windowModality() == Qt::ApplicationModal});
    QAbstractButton* press = box->button(QMessageBox::Ok);
    // OK is the default choice. After PressOk(false), Cancel is pressed when the box has one. A
    // box with neither OK nor Cancel gets its first button, if it has any.
    if (!pressOk_ && box->button(QMessageBox::Cancel)) press = box->button(QMessageBox::Cancel);
    if (press == nullptr) press = box->buttons().value(0);
    if (press != nullptr) press->click();
  });
  timer_.start();
}

MessageBoxWatcher::~MessageBoxWatcher() {
  timer_.stop();
}

Text FixtureTitle(int page, int row) {
  return Utf8ToGbk(ListSiteTitle(page, row));
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  return QTest::qWaitFor(done, timeoutMs);
}

bool WaitForFetches(const MainWindow& window, int timeoutMs) {
  const bool ended = QTest::qWaitFor([&] { return window.RunningFetches() == 0; }, timeoutMs);
  // The handlers that the ended fetches posted run here, after the count has reached zero, so
  // callers see their results.
  QCoreApplication::processEvents();
  return ended;
}

ListingSource FixtureSource(BoardPageId board, const std::string& urlPrefix, bool titleViaCaption) {
  ListingSource source;
  source.design = &DesignOf(board);
  source.urlPrefix = urlPrefix;
  source.urlSuffix = ".html";
  source.mainPattern = R"re(<li><a href="([^"]+)">([^<]*)</a></li>)re";
  // Group 1 of the pattern is the href and group 2 the link text. The first field puts group 2
  // into column 1 and the second puts group 1 into column 2, the column a double-click opens.
  source.fields = {{From::Main, 2, {}, 1, titleViaCaption}, {From::Main, 1, {}, 2}};
  source.openColumn = 2;
  return source;
}

}  // namespace jixia::test
