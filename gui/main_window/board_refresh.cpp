// Boards that refresh themselves: a board tab's menu sets an interval, a timer
// fetches the board again with its page-count field's value, and the tab
// shows a mark and the time of the last refresh (with the number of watched
// rows the board holds).
#include <QActionGroup>
#include <QMenu>
#include <QTimer>

#include "gui/main_window/main_window.h"
#include "gui/toolkit/report_list_view.h"
#include "gui/toolkit/tab_control.h"
#include "gui/toolkit/toolkit.h"

namespace jixia {
namespace {

constexpr auto Ui = &FromUtf8;

}  // namespace

void MainWindow::ShowRefreshMenu(TabControl* tabs, int tab, const QPoint& at) {
  BoundSource* bound = nullptr;
  for (const auto& b : bound_) {
    if (b->controls.tabs == tabs && b->controls.tab == tab) bound = b.get();
  }
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("board menu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setToolTipsVisible(true);
  QMenu* refresh = menu->addMenu(Ui("自动刷新"));
  refresh->setObjectName(QStringLiteral("refresh menu"));
  auto* choices = new QActionGroup(refresh);
  std::vector<std::pair<QString, int>> items;
  for (const int minutes : kRefreshMinutes) {
    items.emplace_back(Ui("每 ") + QString::number(minutes) + Ui(" 分钟"), minutes);
  }
  items.emplace_back(Ui("关闭"), 0);
  for (const auto& [text, minutes] : items) {
    QAction* action = refresh->addAction(text);
    action->setCheckable(true);
    action->setChecked(bound != nullptr && bound->refreshMinutes == minutes);
    choices->addAction(action);
    if (bound != nullptr) {
      connect(action, &QAction::triggered, this,
              [this, bound, minutes = minutes] { SetAutoRefresh(*bound, minutes); });
    }
  }
  if (bound == nullptr) {
    refresh->setEnabled(false);
    refresh->menuAction()->setToolTip(Ui("此版块没有数据来源"));
  }
  menu->popup(at);
}

void MainWindow::SetAutoRefresh(const QString& list, int minutes) {
  if (BoundSource* bound = BoundOf(list)) SetAutoRefresh(*bound, minutes);
}

void MainWindow::SetAutoRefresh(BoundSource& bound, int minutes) {
  bound.refreshMinutes = minutes;
  if (minutes <= 0) {
    delete bound.refreshTimer;
    bound.refreshTimer = nullptr;
    bound.refreshMinutes = 0;
    bound.lastRefresh.reset();
    UpdateTabNote(bound);
    return;
  }
  if (bound.refreshTimer == nullptr) {
    bound.refreshTimer = new QTimer(this);
    BoundSource* raw = &bound;
    // A board still fetching (by hand or a slow refresh) waits for the next time.
    connect(bound.refreshTimer, &QTimer::timeout, this, [this, raw] {
      if (raw->ticket == 0) StartFetch(*raw, true);
    });
  }
  bound.refreshTimer->start(refreshMinute_ * minutes);
  UpdateTabNote(bound);
  // A board never fetched fills now rather than after the first interval.
  if (!bound.previousPosts && bound.ticket == 0) StartFetch(bound, true);
}

void MainWindow::UpdateTabNote(const BoundSource& bound) {
  QStringList note;
  if (bound.refreshMinutes > 0) {
    note << (bound.lastRefresh ? Ui("↻") + bound.lastRefresh->toString(QStringLiteral("HH:mm"))
                               : Ui("↻"));
  }
  if (const int watched = bound.controls.list->WatchedRowCount(); watched > 0) {
    note << Ui("★") + QString::number(watched);
  }
  bound.controls.tabs->SetTabNote(bound.controls.tab, note.join(' '));
}

}  // namespace jixia
