/*
 * Keeps a running count of unseen watched rows, shows it on an optional tray icon, and turns a
 * list of titles into one desktop notification. The constructor always creates the notification
 * sender and forwards its activated key as boardRequested. The tray exists only when the desktop
 * offers one, and its activation becomes windowRequested. AddUnseen and ClearUnseen change the
 * count and redraw the tray through UpdateTray, which does nothing while tray_ is null.
 */
#include "gui/main_window/watch_notices.h"

#include <QPainter>
#include <QSystemTrayIcon>

#include "gui/toolkit/desktop_notifications.h"
#include "gui/toolkit/style.h"
#include "gui/toolkit/toolkit.h"

namespace jixia {
namespace {

constexpr auto Ui = &FromUtf8;

// Titles a notification lists by name; the others are counted.
constexpr int kMaxTitles = 5;

// `icon` with `count` in an orange disc at its lower right.
QIcon WithCount(const QIcon& icon, int count) {
  // When the icon yields no pixmap, a 64×64 charcoal square is used instead, so the badge still
  // has a background.
  QPixmap picture = icon.pixmap(64, 64);
  if (picture.isNull()) {
    picture = QPixmap(64, 64);
    picture.fill(style::kCharcoal);
  }
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // The disc spans 26..64 on both axes, which fills the lower right of the 64-pixel picture.
  const QRectF disc(26, 26, 38, 38);
  painter.setPen(Qt::NoPen);
  painter.setBrush(style::kOrange);
  painter.drawEllipse(disc);
  painter.setPen(style::kWhite);
  // Counts above 99 read "99+" in the smaller 16-point font, so 150 shows as 99+; smaller counts
  // use 22 points.
  painter.setFont(style::Font(count > 99 ? 16 : 22, true));
  painter.drawText(disc, Qt::AlignCenter,
                   count > 99 ? QStringLiteral("99+") : QString::number(count));
  painter.end();
  return QIcon(picture);
}

}  // namespace

WatchNotices::WatchNotices(const QIcon& icon, QObject* parent)
    : QObject(parent),
      icon_(icon),
      notifications_(new DesktopNotifications(Ui("澄屿集匣"), QStringLiteral("jixia"), this)) {
  connect(notifications_, &DesktopNotifications::activated, this, &WatchNotices::boardRequested);
  // Without a tray, tray_ stays null and only the notifications work.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  tray_ = new QSystemTrayIcon(icon_, this);
  connect(tray_, &QSystemTrayIcon::activated, this, &WatchNotices::windowRequested);
  UpdateTray();
  tray_->show();
}

void WatchNotices::AddUnseen(int rows) {
  // Zero or negative counts leave the count and the icon untouched.
  if (rows <= 0) return;
  unseen_ += rows;
  UpdateTray();
}

void WatchNotices::ClearUnseen() {
  // Skips redrawing the tray when nothing was counted.
  if (unseen_ == 0) return;
  unseen_ = 0;
  UpdateTray();
}

void WatchNotices::UpdateTray() {
  if (tray_ == nullptr) return;
  tray_->setIcon(unseen_ > 0 ? WithCount(icon_, unseen_) : icon_);
  tray_->setToolTip(unseen_ > 0 ? Ui("澄屿集匣：") + QString::number(unseen_) + Ui(" 条新关注")
                                : Ui("澄屿集匣"));
}

void WatchNotices::Announce(const QString& summary, const QStringList& titles, int board) {
  // With 8 titles, the first 5 are listed and one more line counts the other 3.
  QStringList lines = titles.mid(0, kMaxTitles);
  if (titles.size() > kMaxTitles) {
    lines << Ui("……另有 ") + QString::number(titles.size() - kMaxTitles) + Ui(" 条");
  }
  notifications_->Notify(summary, lines, board);
}

}  // namespace jixia
