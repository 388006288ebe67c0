// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus). Every call is sent
// without waiting for an answer: without a session bus or without the
// service nothing fails and nothing is shown.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>

class QDBusPendingCallWatcher;

namespace jixia {

class DesktopNotifications : public QObject {
  Q_OBJECT

 public:
  // `appName` is sent as the notifying application's name, `desktopEntry`
  // (the desktop file's name without ".desktop") as its hint.
  DesktopNotifications(QString appName, QString desktopEntry, QObject* parent = nullptr);

  // Shows `summary` with `lines` as its body (plain text, one a line; escaped
  // where the service reads markup) and one default action; activating it
  // gives `key` back through activated().
  void Notify(const QString& summary, const QStringList& lines, int key);

 signals:
  void activated(int key);

 private slots:
  void OnActionInvoked(uint id, const QString& action);
  void OnClosed(uint id, uint reason);

 private:
  void OnCapabilities(QDBusPendingCallWatcher* call);

  QString appName_;
  QString desktopEntry_;
  bool connected_ = false;
  bool bodyMarkup_ = false;   // the service reads markup in bodies
  std::map<uint, int> keys_;  // by notification id
};

}  // namespace jixia
