/*
 * Sends notifications to the freedesktop notification service over the session bus and maps the
 * ids it returns back to caller keys. The constructor checks the bus and subscribes to the
 * service's ActionInvoked and NotificationClosed signals. It also asks for the service's
 * capabilities without waiting, and the answer decides whether bodies are HTML-escaped. Notify
 * stores the returned id with its key once the reply arrives. Invoking the default action emits
 * that key once and drops it, and closing the notification drops it as well.
 */
#include "gui/toolkit/desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace jixia {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

QDBusMessage Call(const QString& method) {
  return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

}  // namespace

DesktopNotifications::DesktopNotifications(QString appName, QString desktopEntry, QObject* parent)
    : QObject(parent), appName_(std::move(appName)), desktopEntry_(std::move(desktopEntry)) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Without a bus, connected_ stays false and Notify returns at once.
  connected_ = bus.isConnected();
  if (!connected_) return;
  bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
              SLOT(OnActionInvoked(uint, QString)));
  bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
              SLOT(OnClosed(uint, uint)));
  auto* call =
      new QDBusPendingCallWatcher(bus.asyncCall(Call(QStringLiteral("GetCapabilities"))), this);
  connect(call, &QDBusPendingCallWatcher::finished, this, &DesktopNotifications::OnCapabilities);
}

void DesktopNotifications::OnCapabilities(QDBusPendingCallWatcher* call) {
  const QDBusPendingReply<QStringList> reply = *call;
  // Until the capability reply arrives, or when it fails, bodies are sent unescaped.
  bodyMarkup_ = reply.isValid() && reply.value().contains(QStringLiteral("body-markup"));
  call->deleteLater();
}

void DesktopNotifications::Notify(const QString& summary, const QStringList& lines, int key) {
  if (!connected_) return;
  QString body = lines.join('\n');
  // Escaping keeps text such as "<b>" in a title literal where the service reads markup.
  if (bodyMarkup_) body = body.toHtmlEscaped();
  QDBusMessage message = Call(QStringLiteral("Notify"));
  const QVariantMap hints{{QStringLiteral("desktop-entry"), desktopEntry_}};
  // The arguments follow Notify's order: app name, replaces-id 0 for a new notification, icon,
  // summary, body, actions as id/label pairs, hints, and timeout -1 for the server's default.
  message << appName_ << uint(0) << desktopEntry_ << summary << body
          << QStringList{QStringLiteral("default"), QString::fromUtf8("打开")} << hints << int(-1);
  auto* call = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message), this);
  connect(call, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher* w) {
    const QDBusPendingReply<uint> reply = *w;
    // An action for an id whose reply has not arrived yet finds no key and is ignored.
    if (reply.isValid()) keys_[reply.value()] = key;
    w->deleteLater();
  });
}

void DesktopNotifications::OnActionInvoked(uint id, const QString& action) {
  const auto found = keys_.find(id);
  // Only the default action on a known id counts; any other action is ignored.
  if (found == keys_.end() || action != QStringLiteral("default")) return;
  const int key = found->second;
  keys_.erase(found);
  emit activated(key);
}

void DesktopNotifications::OnClosed(uint id, uint) {
  // Closed notifications are dropped so keys_ holds only the ones still open.
  keys_.erase(id);
}

}  // namespace jixia
