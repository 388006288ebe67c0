// The first window of the program: a narrow panel offering login or
// registration that grows into the frame with the two account pages and the
// enter button. Controls carry their design names as object names
// (编辑框6, 图形按钮6, 图片框12 ...); the design itself is in
// entry_window_layout.h.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "account/account_client.h"
#include "gui/entry_window/entry_account_view.h"
#include "gui/entry_window/entry_window_layout.h"
#include "jixia/config.h"
#include "ports/address_opener.h"
#include "ports/message_sink.h"

class QLabel;
class QScreen;

namespace jixia {

class FieldBox;
class PictureButton;
class TabControl;
class WindowDragFilter;

// What the window hands its work to. Null or empty members take the
// program's own: the desktop opener for the contact link, message boxes.
struct EntryWindowServices {
  AddressOpener* contactOpener = nullptr;
  MessageSink* messages = nullptr;
  // Creates and shows the MainWindow; called by the enter button before the
  // entry window goes.
  std::function<void()> openMainWindow;
  std::string accountHost = config::kAccountHost;
  // The screen the window opens on; null: the primary screen.
  QScreen* screen = nullptr;
};

class EntryWindow : public QWidget {
  Q_OBJECT

 public:
  // Builds the window at its design size 800 x 501, centred on its screen,
  // with the first panel shown and the frame hidden; not shown. Without any
  // screen it stands at 0, 0. `accountCookies` and `loginReplyCookies` are the
  // program's cookie texts, which must outlive the window.
  EntryWindow(Text& accountCookies, Text& loginReplyCookies, EntryWindowServices services = {});
  ~EntryWindow() override;

  // The creation handler's steps after the version check: the first panel's
  // size and place (kept inside the screen's available area), then the date
  // label, the toggles' common place, the hidden page headers and the
  // tooltips.
  void PlaceFirstPanel();
  void SetUp();

  // The two choices of the first panel (图形按钮2, 图形按钮3): select the page,
  // show the frame and grow the window into it.
  void ChooseLogin();
  void ChooseRegistration();

  // Called after every growth step with the window's geometry (for tests).
  void SetGrowthObserver(std::function<void(const QRect&)> observer) {
    growthObserver_ = std::move(observer);
  }

  // What the account client reads and shows through.
  AccountView& View() { return *view_; }

 protected:
  // A close asked for while an account request waits closes the window at
  // once; the window itself goes when the request has returned, its answer
  // dropped.
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* SurfaceWidget(entry_layout::Surface surface) const;
  void BuildFrame();
  void BuildFirstPanel();
  void BuildControls();
  void SetKeyboardOrder();
  void Do(entry_layout::Action action);
  void Choose(int page);
  // Returns false when the window was destroyed during the growth.
  bool Grow();
  void ShowLoginPage();
  void ShowRegisterPage();
  void OpenContactLink();
  void Enter();
  void RunRequest(void (AccountClient::*request)());
  // `rect` moved into the available area of the window's screen.
  QRect KeptOnScreen(const QRect& rect) const;

  EntryWindowServices services_;
  QPointer<QScreen> screen_;
  WindowDragFilter* drag_;
  QPointer<QLabel> firstPanel_;
  QLabel* frame_ = nullptr;
  TabControl* tabs_ = nullptr;
  QWidget* pages_[2] = {};
  std::array<FieldBox*, 9> fields_{};  // indexed by AccountField
  std::array<QLineEdit*, 9> edits_{};
  QLabel* date_ = nullptr;
  QLabel* loginPicture_ = nullptr;
  QLabel* registerPicture_ = nullptr;
  PictureButton* loginToggle_ = nullptr;
  PictureButton* registerToggle_ = nullptr;
  PictureButton* contact_ = nullptr;
  std::unique_ptr<EntryAccountView> view_;
  std::unique_ptr<AccountClient> account_;
  std::function<void(const QRect&)> growthObserver_;
  int requestsWaiting_ = 0;
  bool goneWhenIdle_ = false;
};

}  // namespace jixia
