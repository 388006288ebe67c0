#include "gui/toolkit/desktop_opener.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include "gui/toolkit/toolkit.h"
#include "net/url_parts.h"

namespace jixia {
namespace {

int running = 0;  // openers started and not ended (GUI thread only)

}  // namespace

void LaunchDesktopOpener(const Text& address, std::function<void()> failed) {
  // Without a parent and never deleted while it runs: a QProcess destroyed
  // with its program still running would kill it.
  auto* opener = new QProcess;
  opener->setProgram(QStringLiteral("xdg-open"));
  // Started directly with the address as its one argument: no shell sees it,
  // and nothing re-encodes it on the way. No pipes stay open to this program
  // (a browser started by the opener inherits them).
  opener->setArguments({FromGbk(address)});
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  ++running;
  auto ended = [opener, failed](bool ok) {
    --running;
    opener->disconnect();
    opener->deleteLater();
    // Reported from the event loop, never from inside the signal's sender.
    if (!ok && failed) QMetaObject::invokeMethod(qApp, failed, Qt::QueuedConnection);
  };
  QObject::connect(opener, &QProcess::finished, [ended](int code, QProcess::ExitStatus status) {
    ended(status == QProcess::NormalExit && code == 0);
  });
  QObject::connect(opener, &QProcess::errorOccurred, [ended](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) ended(false);
  });
  opener->start();
}

bool OpenInBrowser(const Text& address) {
  if (!IsWebAddress(address)) return false;
  LaunchDesktopOpener(address, [address] { ShowAddressNotOpened(address); });
  return true;
}

bool WaitForDesktopOpeners(int milliseconds) {
  const QDeadlineTimer deadline(milliseconds);
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (running == 0 || deadline.hasExpired()) loop.quit();
  });
  check.start(20);
  if (running > 0) loop.exec();
  // A failure reported just now is still queued: let it show.
  QCoreApplication::processEvents();
  return running == 0;
}

void BrowserOpener::OpenAddress(const Text& address) {
  OpenInBrowser(address);
}

void DesktopOpener::OpenAddress(const Text& address) {
  LaunchDesktopOpener(address, [address] { ShowAddressNotOpened(address); });
}

}  // namespace jixia
