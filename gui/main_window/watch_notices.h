// How rows holding a watched word are announced beyond the window: a tray icon
// where the desktop has a tray, counting the new watched rows since the
// window was last active, and a desktop notification for a refresh that found
// some, which brings the window to that board when activated. Without a tray
// or a notification service nothing fails and nothing is said.
#pragma once

#include <QIcon>
#include <QObject>
#include <QStringList>

class QSystemTrayIcon;

namespace jixia {

class DesktopNotifications;

class WatchNotices : public QObject {
  Q_OBJECT

 public:
  WatchNotices(const QIcon& icon, QObject* parent);

  // New watched rows arrived while the window was not active.
  void AddUnseen(int rows);
  // The window became active.
  void ClearUnseen();

  // A notification "summary" listing `titles` (the first few, then how many
  // more); activating it asks for `board`.
  void Announce(const QString& summary, const QStringList& titles, int board);

 signals:
  void boardRequested(int board);
  void windowRequested();

 private:
  void UpdateTray();

  QIcon icon_;
  QSystemTrayIcon* tray_ = nullptr;
  DesktopNotifications* notifications_;
  int unseen_ = 0;
};

}  // namespace jixia
