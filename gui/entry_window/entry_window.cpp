/*
 * Builds the entry window from the layout tables in three passes: first the frame with its tab
 * pages, then the first panel, then the controls placed on those surfaces. The account view and
 * the client come last, because they need the edit boxes and picture labels found while building.
 * The creator then calls PlaceFirstPanel and SetUp. A choice on the first panel shows the frame,
 * removes the panel and grows the window step by step while events keep running. Every button goes
 * through Do. Account requests go through RunRequest, which counts waiting requests so that a
 * close during one defers destroying the window.
 */
#include "gui/entry_window/entry_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "gui/entry_window/field_box.h"
#include "gui/entry_window/outline_mask.h"
#include "gui/entry_window/picture_box.h"
#include "gui/entry_window/picture_button.h"
#include "gui/entry_window/window_drag_filter.h"
#include "gui/toolkit/desktop_opener.h"
#include "gui/toolkit/style.h"
#include "gui/toolkit/tab_control.h"
#include "gui/toolkit/toolkit.h"
#include "gui/toolkit/transparent_label.h"
#include "resources/pictures.h"
#include "startup/contact_link.h"
#include "startup/date_label.h"
#include "startup/window_geometry.h"
#include "text/codepage.h"

namespace jixia {
namespace {

namespace layout = entry_layout;
using layout::Surface;

// Waits `milliseconds` while the window events go on being handled.
void WaitProcessingEvents(int milliseconds) {
  // A nested event loop: clicks, closes and deletions can all happen during the wait, so callers
  // must check that the window still exists afterwards.
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

WindowRect ToWindowRect(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

QRect ToQRect(const WindowRect& r) {
  return {r.left, r.top, r.width, r.height};
}

// A label drawn over a white copy of its text, one pixel to the right and below.
class ShadowLabel : public TransparentLabel {
 public:
  using TransparentLabel::TransparentLabel;

 protected:
  // The white copy is drawn first, so the text in the palette colour lies on top of it.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Qt::white);
    painter.drawText(rect().translated(1, 1), static_cast<int>(alignment()), text());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), static_cast<int>(alignment()), text());
  }
};

// The page area of the frame: the frame's picture shows through it.
class SeeThroughTabControl : public TabControl {
 public:
  using TabControl::TabControl;

 protected:
  // Painting nothing leaves the frame's picture visible behind the pages.
  void paintEvent(QPaintEvent*) override {}
};

}  // namespace

// services_ is declared before screen_, so the screen is read from the member after the move, not
// from the moved-from argument.
EntryWindow::EntryWindow(Text& accountCookies, Text& loginReplyCookies,
                         EntryWindowServices services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      services_(std::move(services)),
      screen_(services_.screen != nullptr ? services_.screen : QGuiApplication::primaryScreen()),
      drag_(new WindowDragFilter(this)) {
  setObjectName(QStringLiteral("EntryWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Tooltips show even while the window is not the active one.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setWindowTitle(QString());
  setWindowIcon(pictures::Load(pictures::kIcon));
  setAutoFillBackground(true);
  SetColour(this, QPalette::Window, style::kSlate);
  drag_->Watch(this);

  // Centred on the whole screen (not its available area), in its own
  // coordinates.
  if (screen_) {
    // The centred rect is worked out in the screen's own coordinates and then moved by the
    // screen's origin. For example, on a screen that starts at x 1920, the rect moves right by
    // 1920.
    const QRect screen = screen_->geometry();
    setScreen(screen_);
    const WindowRect created =
        CentredRect(screen.width(), screen.height(), kEntryDesignWidth, kEntryDesignHeight);
    setGeometry(ToQRect(created).translated(screen.topLeft()));
  } else {
    setGeometry(0, 0, kEntryDesignWidth, kEntryDesignHeight);
  }

  // The frame must be built before the controls, because SurfaceWidget hands out pages_ and
  // frame_. The view needs edits_ and the picture labels that BuildControls fills in, and the
  // client keeps a reference to the view.
  BuildFrame();
  BuildFirstPanel();
  BuildControls();
  view_ = std::make_unique<EntryAccountView>(edits_, loginPicture_, registerPicture_,
                                             services_.messages);
  account_ = std::make_unique<AccountClient>(*view_, accountCookies, loginReplyCookies,
                                             services_.accountHost);
}

EntryWindow::~EntryWindow() = default;

// This is used only while building. Afterwards firstPanel_ can become null once the panel is
// deleted. A value outside the enum gives null.
QWidget* EntryWindow::SurfaceWidget(Surface surface) const {
  switch (surface) {
    case Surface::kFirstPanel:
      return firstPanel_;
    case Surface::kFrame:
      return frame_;
    case Surface::kLoginPage:
      return pages_[0];
    case Surface::kRegisterPage:
      return pages_[1];
  }
  return nullptr;
}

void EntryWindow::BuildFrame() {
  auto* frame = new PictureBox(this);
  frame->setObjectName(FromUtf8(layout::kFrameName));
  frame->setGeometry(layout::kFramePlace);
  frame->setPixmap(pictures::Load(pictures::kFrame));
  // The frame stays hidden until a choice is made on the first panel.
  frame->hide();
  drag_->Watch(frame);
  frame_ = frame;

  tabs_ = new SeeThroughTabControl(frame_);
  tabs_->setObjectName(FromUtf8(layout::kTabsName));
  tabs_->setGeometry(layout::kTabsPlace);
  pages_[0] = tabs_->AddPage(FromUtf8(layout::kLoginPageCaption));
  pages_[1] = tabs_->AddPage(FromUtf8(layout::kRegisterPageCaption));
  // Any page change sends the focus to the registration account field. Choose shows the frame
  // first, so that field is visible when this runs.
  connect(tabs_, &TabControl::currentChanged, this, [this] {
    edits_[static_cast<int>(AccountField::kRegisterName)]->setFocus(Qt::OtherFocusReason);
  });
}

void EntryWindow::BuildFirstPanel() {
  auto* panel = new PictureBox(this);
  panel->setObjectName(FromUtf8(layout::kFirstPanelName));
  panel->setGeometry(layout::kFirstPanelPlace);
  panel->setPixmap(pictures::Load(pictures::kFirstPanel));
  drag_->Watch(panel);
  firstPanel_ = panel;
}

void EntryWindow::BuildControls() {
  // Each button gets the widget of its table surface as parent. The action is captured by value
  // for the click handler. Toggles and the contact button are remembered by their action, and each
  // of these actions appears once in the table.
  for (const layout::Button& design : layout::Buttons()) {
    auto* button =
        new PictureButton(pictures::LoadButton(FromUtf8(design.looks)), SurfaceWidget(design.on));
    button->setObjectName(FromUtf8(design.name));
    button->setGeometry(design.place);
    button->setHidden(design.hiddenAtStart);
    const layout::Action action = design.action;
    connect(button, &QAbstractButton::clicked, this, [this, action] { Do(action); });
    if (action == layout::Action::kShowLoginPage) loginToggle_ = button;
    if (action == layout::Action::kShowRegisterPage) registerToggle_ = button;
    if (action == layout::Action::kContact) contact_ = button;
  }
  for (const layout::Label& design : layout::Labels()) {
    QWidget* on = SurfaceWidget(design.on);
    TransparentLabel* label = design.look == layout::Label::Look::kShadowed
                                  ? new ShadowLabel(on)
                                  : new TransparentLabel(on);
    label->setObjectName(FromUtf8(design.name));
    label->setGeometry(design.place);
    label->setText(FromUtf8(design.text));
    label->setFont(style::Font(design.pixels, design.bold));
    label->setAlignment(design.alignment);
    label->setWordWrap(design.look == layout::Label::Look::kWrapped);
    SetColour(label, QPalette::WindowText, design.colour);
  }
  // The date label is found by its object name among the frame's children. SetUp later writes the
  // date into it.
  date_ = frame_->findChild<QLabel*>(QStringLiteral("日期"));

  const QPixmap normal = pictures::Load(pictures::kFieldNormal);
  const QPixmap focused = pictures::Load(pictures::kFieldFocused);
  // Both arrays are indexed by the field's AccountField value, not by table order, so
  // EntryAccountView reads the right box.
  for (const layout::Field& design : layout::Fields()) {
    auto* field = new FieldBox(design, normal, focused, SurfaceWidget(design.on));
    drag_->Watch(field);
    const auto index = static_cast<std::size_t>(design.field);
    fields_[index] = field;
    edits_[index] = field->edit();
  }
  QLineEdit* userCode = edits_[static_cast<int>(AccountField::kUserCode)];
  // The user code comes from the build configuration and is shown but can't be edited.
  userCode->setText(FromUtf8(config::kUserCode));
  userCode->setAlignment(Qt::AlignCenter);
  userCode->setEnabled(false);
  // Pressing a code field fetches a new verification picture through the account client.
  connect(fields_[static_cast<int>(AccountField::kLoginCode)], &FieldBox::editPressed, this,
          [this] { RunRequest(&AccountClient::LoadLoginCodePicture); });
  connect(fields_[static_cast<int>(AccountField::kRegisterCode)], &FieldBox::editPressed, this,
          [this] { RunRequest(&AccountClient::LoadRegisterCodePicture); });

  for (const layout::PictureBox& design : layout::PictureBoxes()) {
    auto* box = new PictureBox(SurfaceWidget(design.on));
    box->setObjectName(FromUtf8(design.name));
    box->setGeometry(design.place);
    // Boxes without a design picture are the verification boxes; scaling makes a loaded picture
    // fill the box.
    if (design.picture != nullptr) {
      box->setPixmap(pictures::Load(design.picture));
    } else {
      box->setScaledContents(true);
    }
    // A verification picture stands over the left edge of its field's frame.
    box->raise();
    drag_->Watch(box);
  }
  // Found by name on their own pages; these are the labels the view fills.
  loginPicture_ = pages_[0]->findChild<QLabel*>(QStringLiteral("图片框12"));
  registerPicture_ = pages_[1]->findChild<QLabel*>(QStringLiteral("图片框11"));
  // The page area reaches over the contact button's upper part; the button
  // stays on top so all of it takes clicks.
  contact_->raise();
  SetKeyboardOrder();
}

void EntryWindow::SetKeyboardOrder() {
  // Tab goes through a page from top to bottom, its buttons after its
  // fields, then to the frame's buttons; hidden ones are passed over.
  // clang-format off
  static constexpr const char* kOrder[] = {
    "图形按钮2", "图形按钮3", "图形按钮9",                                          // first panel
    "编辑框1",   "编辑框2",   "编辑框5",   "图形按钮8", "图形按钮100",              // login page
    "编辑框3",   "编辑框4",   "编辑框6",   "编辑框7",   "编辑框9",   "图形按钮7",   // registration
    "登录",      "注册",      "图形按钮6", "图形按钮5", "图形按钮1",                // frame
  };
  // clang-format on

  QWidget* previous = nullptr;
  // Names that match no child are skipped, and the chain goes on from the last widget that was
  // found.
  for (const char* name : kOrder) {
    auto* widget = findChild<QWidget*>(FromUtf8(name));
    if (previous != nullptr && widget != nullptr) setTabOrder(previous, widget);
    if (widget != nullptr) previous = widget;
  }
  // Enter in a page's last field submits the page.
  connect(edits_[static_cast<int>(AccountField::kLoginCode)], &QLineEdit::returnPressed, this,
          [this] { Do(layout::Action::kLogin); });
  connect(edits_[static_cast<int>(AccountField::kRegisterCode)], &QLineEdit::returnPressed, this,
          [this] { Do(layout::Action::kRegister); });
}

void EntryWindow::Do(layout::Action action) {
  using layout::Action;
  switch (action) {
    case Action::kClose:
      close();
      break;
    case Action::kMinimise:
      showMinimized();
      break;
    case Action::kChooseLogin:
      ChooseLogin();
      break;
    case Action::kChooseRegistration:
      ChooseRegistration();
      break;
    case Action::kShowLoginPage:
      ShowLoginPage();
      break;
    case Action::kShowRegisterPage:
      ShowRegisterPage();
      break;
    case Action::kContact:
      OpenContactLink();
      break;
    case Action::kLogin:
      RunRequest(&AccountClient::SubmitLogin);
      break;
    case Action::kRegister:
      RunRequest(&AccountClient::SubmitRegistration);
      break;
    case Action::kEnter:
      Enter();
      break;
  }
}

// KeptInside moves the rect into the available area, which leaves out areas such as taskbars.
// Without a screen the rect is returned unchanged.
QRect EntryWindow::KeptOnScreen(const QRect& rect) const {
  if (!screen_) return rect;
  return ToQRect(KeptInside(ToWindowRect(rect), ToWindowRect(screen_->availableGeometry())));
}

// The panel rect is worked out from the window's rect in screen coordinates, moved back to global
// coordinates and then kept on screen.
void EntryWindow::PlaceFirstPanel() {
  // The placement works in the screen's own coordinates.
  const QPoint origin = screen_ ? screen_->geometry().topLeft() : QPoint();
  const QRect created = geometry().translated(-origin);
  const QRect placed = ToQRect(FirstPanelRect(ToWindowRect(created))).translated(origin);
  setGeometry(KeptOnScreen(placed));
}

void EntryWindow::SetUp() {
  // The date text is built in GBK from the local time and converted for Qt.
  date_->setText(FromGbk(DateLabel(NowLocal())));
  // Both toggles share one place; the visibility settings in Choose and the Show...Page methods
  // make sure only one of them shows at a time.
  registerToggle_->move(layout::kTogglePlace);
  loginToggle_->move(layout::kTogglePlace);
  tabs_->SetHeadersHidden(true);
  for (const layout::ToolTip& tip : layout::ToolTips()) {
    auto* button = findChild<PictureButton*>(FromUtf8(tip.control));
    button->setToolTip(FromUtf8(tip.text));
    button->SetToolTipBelow(tip.below);
  }
}

void EntryWindow::ChooseLogin() {
  Choose(0);
}

void EntryWindow::ChooseRegistration() {
  Choose(1);
}

void EntryWindow::Choose(int page) {
  // Guards against a choice arriving after the panel has been deleted.
  if (!firstPanel_) return;
  // The frame is shown before the page is selected, so the focus move of a
  // page change can reach the (then visible) registration account field.
  frame_->show();
  tabs_->setCurrentIndex(page);
  // The toggle that shows is the one for the other page.
  registerToggle_->setVisible(page == 0);
  loginToggle_->setVisible(page == 1);
  // Disabling drops the keyboard focus; it comes back after the growth.
  const QPointer<QWidget> focused = QApplication::focusWidget();
  setEnabled(false);
  // The panel holds the button being clicked: it goes once the click is over.
  firstPanel_->hide();
  firstPanel_->deleteLater();
  if (Grow() && focused) focused->setFocus(Qt::OtherFocusReason);
}

bool EntryWindow::Grow() {
  const QPointer<EntryWindow> alive(this);
  // Each intermediate rect is kept on screen and reported, then events run for 10 ms. A close
  // during the wait can delete the window, which the QPointer detects.
  for (const WindowRect& step : GrowthSteps(ToWindowRect(geometry()))) {
    setGeometry(KeptOnScreen(ToQRect(step)));
    if (growthObserver_) growthObserver_(geometry());
    WaitProcessingEvents(10);
    if (!alive) return false;
  }
  // The last step sets the full frame size. Only then is the window enabled again and cut to the
  // outline mask.
  setGeometry(KeptOnScreen({geometry().topLeft(), QSize(kFrameWidth, kFrameHeight)}));
  setEnabled(true);
  setMask(OutlineRegion(QImage(QString::fromUtf8(pictures::kOutline))));
  return true;
}

void EntryWindow::ShowLoginPage() {
  loginToggle_->hide();
  registerToggle_->show();
  tabs_->setCurrentIndex(0);
}

void EntryWindow::ShowRegisterPage() {
  loginToggle_->show();
  registerToggle_->hide();
  tabs_->setCurrentIndex(1);
}

void EntryWindow::OpenContactLink() {
  // The build-time values are UTF-8; the link, like every text of the
  // program, is GBK.
  const Text link = ContactLink(config::kContactAccount, Utf8ToGbk(config::kSiteName));
  // The opener from the services is used when one is set; otherwise the desktop opener is used.
  if (services_.contactOpener) {
    services_.contactOpener->OpenAddress(link);
  } else {
    DesktopOpener().OpenAddress(link);
  }
}

void EntryWindow::Enter() {
  // The main window is opened before the close, so another window is already up when this one
  // goes.
  if (services_.openMainWindow) services_.openMainWindow();
  close();
}

void EntryWindow::RunRequest(void (AccountClient::*request)()) {
  // A counter rather than a flag, so a second request started while one waits also keeps the
  // window alive until both have returned.
  ++requestsWaiting_;
  (account_.get()->*request)();
  --requestsWaiting_;
  // If a close happened during the request, the window is deleted only now, after the client has
  // returned into it.
  if (requestsWaiting_ == 0 && goneWhenIdle_) deleteLater();
}

void EntryWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // A refused close, or a close with nothing waiting, leaves the normal delete-on-close in place.
  if (!event->isAccepted() || requestsWaiting_ == 0) return;
  // Closed like any window (hidden; the program may end), but destroyed only
  // once the request that waits has returned into this window.
  view_->Silence();
  // Turning off delete-on-close stops Qt from destroying the window while a request still running
  // on the stack uses it; RunRequest deletes it later.
  setAttribute(Qt::WA_DeleteOnClose, false);
  goneWhenIdle_ = true;
}

}  // namespace jixia
