// Helpers of the window tests: finding controls by their names, watching for
// message boxes, a recorded address opener, waiting for fetches, and sources
// over a loopback list site (tests/support/list_site.h).
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "gui/main_window/main_window.h"
#include "listing/listing_source.h"
#include "listing/listing_ui.h"

namespace jixia::test {

// The control named `utf8Name` below `root`, or null.
template <typename T>
T* Find(const QWidget* root, const char* utf8Name) {
  return root->findChild<T*>(QString::fromUtf8(utf8Name));
}

// Selects, in every tab control above `widget`, the page that holds it, so
// the widget is visible and takes real clicks.
void Reveal(QWidget* widget);

// Reveals a button and clicks it with the mouse.
void ClickVisible(QWidget* button);

// What a message box looked like when it came up.
struct SeenBox {
  QString caption;
  QString text;
  int buttons;
  bool hasOwner;
  bool applicationModal;
};

// While alive, closes every message box that comes up (with its first
// button, or `accept` chosen by role) and records it.
class MessageBoxWatcher {
 public:
  MessageBoxWatcher();
  ~MessageBoxWatcher();
  const std::vector<SeenBox>& seen() const { return seen_; }
  // Which button to press: true presses OK, false presses Cancel when present.
  void PressOk(bool ok) { pressOk_ = ok; }

 private:
  QTimer timer_;
  std::vector<SeenBox> seen_;
  bool pressOk_ = true;
};

class RecordingOpener : public AddressOpener {
 public:
  void OpenAddress(const Text& address) override { addresses.push_back(address); }
  std::vector<Text> addresses;
};

// Runs the event loop until the window fetches nothing or `timeoutMs` pass,
// then lets the work the fetches' ends posted run. True when none runs.
bool WaitForFetches(const MainWindow& window, int timeoutMs = 10000);

// Runs the event loop until `done` holds or `timeoutMs` pass.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// A source over a list site's rows on `board`'s list and controls: the title
// (group 2) into column 1, the address (group 1) into column 2, which a
// double-click opens.
ListingSource FixtureSource(BoardPageId board, const std::string& urlPrefix,
                            bool titleViaCaption = false);

// Services with the given opener and scheduler; message boxes as the
// program's.
inline MainWindowServices Services(AddressOpener* opener = nullptr,
                                   BoardScheduler* scheduler = nullptr) {
  MainWindowServices services;
  services.opener = opener;
  services.scheduler = scheduler;
  return services;
}

// Title of generated row i (1-based) of page k of a list site, GBK.
Text FixtureTitle(int page, int row);

}  // namespace jixia::test
