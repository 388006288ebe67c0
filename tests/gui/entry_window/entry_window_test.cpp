// The entry window's own behaviour, on the offscreen platform.
#include "gui/entry_window/entry_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <memory>
#include <vector>

#include "gui/entry_window/outline_mask.h"
#include "gui/entry_window/picture_button.h"
#include "gui/toolkit/tab_control.h"
#include "gui/toolkit/toolkit.h"
#include "jixia/config.h"
#include "resources/pictures.h"
#include "text/codepage.h"

namespace jixia {
namespace {

// U converts UTF-8 literals into the QString used for object-name lookups and text comparisons.
constexpr auto U = &FromUtf8;

// Stands in for the address opener: each address is recorded instead of opened, so the contact
// test can check the exact link.
class RecordingOpener : public AddressOpener {
 public:
  void OpenAddress(const Text& address) override { opened.push_back(address); }
  std::vector<Text> opened;
};

// Records every message shown, so the keyboard tests can count them and read the last one.
class RecordingMessages : public MessageSink {
 public:
  void ShowMessage(const Text& text) override { shown.push_back(text); }
  std::vector<Text> shown;
};

class EntryWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    EntryWindowServices services;
    services.contactOpener = &opener_;
    services.messages = &messages_;
    services.accountHost = "127.0.0.1:1";  // nothing listens there
    window_ = new EntryWindow(accountCookies_, loginReplyCookies_, services);
    // Deletion stays with TearDown; if the window does go away, the QPointer turns null and the
    // delete of a null pointer does nothing.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->PlaceFirstPanel();
    window_->SetUp();
    window_->show();
    window_->activateWindow();
    // Focus and key tests need an active window, so set-up waits until activation has taken
    // effect.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
  }
  void TearDown() override { delete window_.data(); }

  // Finds a child by object name; when none matches it records a failure naming the control and
  // returns null.
  template <typename T = QWidget>
  T* Control(const char* name) {
    T* control = window_->findChild<T*>(U(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  void Click(const char* button) {
    QTest::mouseClick(Control<QAbstractButton>(button), Qt::LeftButton);
  }
  // Page 0 holds the login fields and page 1 the registration fields, as the tests below use them.
  TabControl* Tabs() { return Control<TabControl>("高级选择夹1"); }
  bool Visible(const char* name) { return Control(name)->isVisible(); }
  // The Base palette colour is what the focus highlight changes.
  QColor Background(const char* edit) {
    return Control<QLineEdit>(edit)->palette().color(QPalette::Base);
  }
  // Converted to ARGB32 so the comparison with loaded pictures does not depend on the format each
  // was stored in.
  QImage FramePicture(const char* box) {
    return Control<QLabel>(box)->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  }

  Text accountCookies_, loginReplyCookies_;
  RecordingOpener opener_;
  RecordingMessages messages_;
  QPointer<EntryWindow> window_;
};

TEST_F(EntryWindowTest, FirstPanelShowsAndTheFrameWaits) {
  // The first panel is 320 by 640, frameless, with the login frame still hidden.
  EXPECT_EQ(window_->size(), QSize(320, 640));
  EXPECT_TRUE(Visible("图片框1"));
  EXPECT_FALSE(Visible("登录框架"));
  EXPECT_TRUE(window_->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(window_->windowIcon().isNull());
  // The two toggles share one place after set-up.
  EXPECT_EQ(Control("登录")->geometry(), QRect(440, 16, 200, 100));
  EXPECT_EQ(Control("注册")->geometry(), QRect(440, 16, 200, 100));
  EXPECT_EQ(Control("登录")->toolTip(), U("点击我进行登录"));
  EXPECT_EQ(Control("注册")->toolTip(), U("点击我进行注册"));
  EXPECT_EQ(Control("图形按钮6")->toolTip(), U("添加作者"));
  // The date label starts with the current year followed by 年.
  EXPECT_TRUE(Control<QLabel>("日期")->text().startsWith(
      QString::number(QDate::currentDate().year()) + U("年")));
}

TEST_F(EntryWindowTest, FieldsHoldTheirInitialTextsAndLimits) {
  const QString placeholder = U("注册 登录 已瘫痪 未修复   请点击暂时试用");
  struct Case {
    const char* edit;
    bool holdsNotice;
    QLineEdit::EchoMode echo;
  } const kCases[] = {
      {"编辑框1", true, QLineEdit::Normal},  {"编辑框2", false, QLineEdit::Password},
      {"编辑框3", true, QLineEdit::Normal},  {"编辑框4", false, QLineEdit::Password},
      {"编辑框5", true, QLineEdit::Normal},  {"编辑框6", false, QLineEdit::Normal},
      {"编辑框7", false, QLineEdit::Normal}, {"编辑框9", false, QLineEdit::Normal},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.edit);
    // Fields that hold the notice show it as real text; the others start empty.
    EXPECT_EQ(Control<QLineEdit>(c.edit)->text(), c.holdsNotice ? placeholder : QString());
    EXPECT_EQ(Control<QLineEdit>(c.edit)->echoMode(), c.echo);
  }
  EXPECT_EQ(Control<QLineEdit>("编辑框6")->maxLength(), 10);
  EXPECT_EQ(Control<QLineEdit>("编辑框7")->maxLength(), 11);
  QLineEdit* userCode = Control<QLineEdit>("编辑框8");
  // The user-code field shows the build-time code, cannot be edited, and is centred.
  EXPECT_EQ(userCode->text(), U(config::kUserCode));
  EXPECT_FALSE(userCode->isEnabled());
  EXPECT_EQ(userCode->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  // FieldText reads what the window would send, in GBK, hence the conversion before comparing with
  // the notice.
  EXPECT_EQ(window_->View().FieldText(AccountField::kUserCode), config::kUserCode);
  EXPECT_EQ(GbkToUtf8(window_->View().FieldText(AccountField::kLoginName)),
            placeholder.toStdString());
  // A masked field would show its notice as dots: it is its placeholder, and
  // what is sent is what is typed (nothing yet).
  EXPECT_EQ(Control<QLineEdit>("编辑框2")->placeholderText(), placeholder);
  EXPECT_EQ(window_->View().FieldText(AccountField::kLoginPassword), "");
}

TEST_F(EntryWindowTest, ThePasswordEyeShowsTheTextOnlyWhileHeld) {
  // 图形按钮3 chooses registration, which grows the window so both password fields are on screen.
  Click("图形按钮3");
  for (const char* edit : {"编辑框2", "编辑框4"}) {
    SCOPED_TRACE(edit);
    auto* field = Control<QLineEdit>(edit);
    // The eye is the field's own child button, so its geometry must lie within the field's
    // rectangle.
    auto* eye = field->findChild<QAbstractButton*>();
    ASSERT_NE(eye, nullptr);
    EXPECT_TRUE(field->rect().contains(eye->geometry()));
    // Echo turns Normal only while the button is held and returns to Password on release.
    QTest::mousePress(eye, Qt::LeftButton);
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    QTest::mouseRelease(eye, Qt::LeftButton);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
  }
}

TEST_F(EntryWindowTest, GrowthRunsDisabledThroughEverySizeAndEndsOutlined) {
  // Far enough right that the left edge stays positive all the way.
  window_->move(600, 100);
  const QRect start = window_->geometry();
  std::vector<QRect> seen;
  std::vector<bool> enabled;
  // Called once per growth step with the new geometry; whether the window is enabled at that
  // moment is recorded alongside.
  window_->SetGrowthObserver([&](const QRect& r) {
    seen.push_back(r);
    enabled.push_back(window_->isEnabled());
  });
  // 图形按钮2 chooses login and starts the growth.
  Click("图形按钮2");

  // Step i is 465 + i high, so the last of the 31 steps is 496 high and 816 wide, standing 256
  // left of the start; the window then ends at 800 by 500.
  ASSERT_EQ(seen.size(), 31u);
  for (int i = 1; i <= 31; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i - 1].height(), 465 + i);
    EXPECT_EQ(seen[i - 1].top(), 100);
    EXPECT_FALSE(enabled[i - 1]);
  }
  EXPECT_EQ(seen.back().width(), 816);
  EXPECT_EQ(seen.back().left(), start.left() - 256);
  EXPECT_EQ(window_->size(), QSize(800, 500));
  EXPECT_TRUE(window_->isEnabled());
  EXPECT_TRUE(Visible("登录框架"));
  // Sending the pending deferred deletes now lets the check see that the first panel's picture box
  // is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window_->findChild<QWidget*>(U("图片框1")), nullptr);

  // The mask comes from the frame's outline: the corners fall outside it, while the centre and the
  // middle of the top edge lie inside.
  const QRegion outline = window_->mask();
  EXPECT_FALSE(outline.contains(QPoint(0, 0)));
  EXPECT_FALSE(outline.contains(QPoint(799, 499)));
  EXPECT_TRUE(outline.contains(QPoint(400, 250)));
  EXPECT_TRUE(outline.contains(QPoint(400, 0)));
}

TEST_F(EntryWindowTest, TogglesAlwaysNameTheHiddenPageAndPageChangesFocusTheRegisterAccount) {
  Click("图形按钮2");
  // After the growth, the login page is current and only the registration toggle shows.
  EXPECT_EQ(Tabs()->currentIndex(), 0);
  EXPECT_TRUE(Visible("注册"));
  EXPECT_FALSE(Visible("登录"));

  struct Step {
    const char* click;
    int page;
    const char* visibleToggle;
    const char* hiddenToggle;
  } const kSteps[] = {
      {"注册", 1, "登录", "注册"},
      {"登录", 0, "注册", "登录"},
      {"注册", 1, "登录", "注册"},
  };
  // Each click switches the page and swaps the toggles, so the visible toggle always names the
  // hidden page.
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.click);
    Click(s.click);
    EXPECT_EQ(Tabs()->currentIndex(), s.page);
    EXPECT_TRUE(Visible(s.visibleToggle));
    EXPECT_FALSE(Visible(s.hiddenToggle));
    if (s.page == 1) {
      EXPECT_TRUE(Control("编辑框3")->hasFocus());
    }
    // The login fields never take the focus from a page change.
    EXPECT_FALSE(Control("编辑框1")->hasFocus());
  }
}

// Tab reaches every field and button of a page in its order, a button the
// keyboard reached looks as under the mouse (a click leaves the focus be),
// and Enter in a page's last field submits the page.
TEST_F(EntryWindowTest, KeyboardReachesEveryButtonOfAPageAndEnterInItsLastFieldSubmits) {
  const struct {
    const char* show;   // the button that shows the page
    const char* first;  // its first field
    std::vector<const char*> order;
    const char* lastField;
    const char* reply;  // what submitting the page says here
  } kPages[] = {
      {"图形按钮2",
       "编辑框1",
       {"编辑框2", "编辑框5", "图形按钮8", "图形按钮100", "注册", "图形按钮6"},
       "编辑框5",
       "711"},
      {"注册",
       "编辑框3",
       {"编辑框4", "编辑框6", "编辑框7", "编辑框9", "图形按钮7", "登录", "图形按钮6"},
       "编辑框9",
       "不能为空"},
  };
  for (const auto& page : kPages) {
    SCOPED_TRACE(page.show);
    Click(page.show);
    // Focus is put on the page's first field directly; the loop then follows Tab from there.
    Control(page.first)->setFocus();
    for (const char* next : page.order) {
      // Tab goes to whichever widget holds focus, so the chain runs from widget to widget as a
      // user would see it.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget()->objectName(), U(next));
      // A PictureButton reached by keyboard must show its hovered look.
      if (auto* button = dynamic_cast<PictureButton*>(QApplication::focusWidget())) {
        EXPECT_EQ(button->CurrentLook(), PictureButton::Look::kHovered);
      }
    }
    // Enter in the last field must add exactly one message, containing the text given in that
    // page's row.
    const size_t before = messages_.shown.size();
    Control(page.lastField)->setFocus();
    QTest::keyClick(Control(page.lastField), Qt::Key_Return);
    ASSERT_EQ(messages_.shown.size(), before + 1);
    EXPECT_NE(GbkToUtf8(messages_.shown.back()).find(page.reply), std::string::npos)
        << GbkToUtf8(messages_.shown.back());
  }
}

TEST_F(EntryWindowTest, ChoosingRegistrationShowsItsPageWithTheLoginToggle) {
  Click("图形按钮3");
  EXPECT_EQ(Tabs()->currentIndex(), 1);
  EXPECT_TRUE(Control("编辑框3")->hasFocus());
  EXPECT_TRUE(Visible("登录"));
  EXPECT_FALSE(Visible("注册"));
  EXPECT_EQ(window_->size(), QSize(800, 500));
}

TEST_F(EntryWindowTest, FocusHighlightsTheFourAccountFieldsOnly) {
  Click("图形按钮2");
  // The colours the four account fields take unfocused and focused.
  const QColor normal(255, 180, 145), focused(255, 119, 76);
  const QImage normalFrame =
      pictures::Load(pictures::kFieldNormal).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage focusedFrame =
      pictures::Load(pictures::kFieldFocused).toImage().convertToFormat(QImage::Format_ARGB32);
  struct Case {
    int page;
    const char* edit;
    const char* frame;
  } const kCases[] = {
      {0, "编辑框1", "图片框2"},
      {0, "编辑框2", "图片框3"},
      {1, "编辑框3", "图片框4"},
      {1, "编辑框4", "图片框5"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.edit);
    // Switching the page first makes the field visible, so it can take the focus.
    Tabs()->setCurrentIndex(c.page);
    Control(c.edit)->setFocus();
    EXPECT_EQ(Background(c.edit), focused);
    EXPECT_EQ(FramePicture(c.frame), focusedFrame);
    // Moving focus to an unhighlighted field on the same page must restore the normal colour and
    // frame.
    Control(c.page == 0 ? "编辑框5" : "编辑框6")->setFocus();
    EXPECT_EQ(Background(c.edit), normal);
    EXPECT_EQ(FramePicture(c.frame), normalFrame);
  }

  // 编辑框5 keeps its background on focus; its frame is never touched.
  Tabs()->setCurrentIndex(0);
  Control("编辑框5")->setFocus();
  ASSERT_TRUE(Control("编辑框5")->hasFocus());
  // Focus on 编辑框5 leaves its background and its frame 图片框6 unchanged.
  EXPECT_EQ(Background("编辑框5"), normal);
  EXPECT_EQ(FramePicture("图片框6"), normalFrame);
  Control("编辑框1")->setFocus();
  EXPECT_EQ(Background("编辑框5"), normal);

  // The other fields have no highlight.
  Tabs()->setCurrentIndex(1);
  Control("编辑框6")->setFocus();
  ASSERT_TRUE(Control("编辑框6")->hasFocus());
  // 编辑框6 keeps the normal colour and frame while focused.
  EXPECT_EQ(Background("编辑框6"), normal);
  EXPECT_EQ(FramePicture("图片框7"), normalFrame);
}

TEST_F(EntryWindowTest, ContactButtonHandsTheMessengerLinkToTheOpener) {
  Click("图形按钮2");
  // Through the window, at the button's upper part, where the page area lies
  // beneath it.
  QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, QPoint(780, 465));
  // One click hands over exactly one address.
  ASSERT_EQ(opener_.opened.size(), 1u);
  // The build-time values are UTF-8; the link is GBK like every text.
  EXPECT_EQ(GbkToUtf8(opener_.opened[0]), std::string("tencent://Message/?Uin=") +
                                              config::kContactAccount +
                                              "&websiteName=" + config::kSiteName + "&Menu=yes");
}

TEST_F(EntryWindowTest, VerificationPicturesShowPicturesAndClearOnOtherBytes) {
  // A small PNG is built in memory so the boxes get valid picture bytes.
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  image.save(&buffer, "PNG");
  QLabel* box = Control<QLabel>("图片框12");
  window_->View().ShowLoginPicture(Bytes(png.constData(), png.size()));
  EXPECT_FALSE(box->pixmap().isNull());
  // Bytes that are not a picture clear the box instead of leaving the previous picture.
  window_->View().ShowLoginPicture("not a picture");
  EXPECT_TRUE(box->pixmap().isNull());
  window_->View().ShowRegisterPicture(Bytes(png.constData(), png.size()));
  EXPECT_FALSE(Control<QLabel>("图片框11")->pixmap().isNull());
  // Empty bytes clear it too.
  window_->View().ShowRegisterPicture({});
  EXPECT_TRUE(Control<QLabel>("图片框11")->pixmap().isNull());
}

TEST_F(EntryWindowTest, OnlyTheBackgroundAndPictureBoxesDragTheWindow) {
  struct Case {
    const char* pressed;
    QPoint at;
    bool grown;  // after choosing login
    bool drags;
  } const kCases[] = {
      {"图片框1", {100, 300}, false, true},    {"logo", {10, 10}, false, true},
      {"透明标签23", {10, 10}, false, false},  {"登录框架", {100, 40}, true, true},
      {"图片框2", {5, 5}, true, true},         {"透明标签6", {5, 5}, true, false},
      {"高级选择夹1", {240, 10}, true, false}, {"高级选择夹1", {440, 360}, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pressed);
    // Grown cases click login only once; later ones find the frame already visible.
    if (c.grown && !Control("登录框架")->isVisible()) Click("图形按钮2");
    QWidget* target = Control(c.pressed);
    const QPoint before = window_->pos();
    QTest::mousePress(target, Qt::LeftButton, {}, c.at);
    const QPointF to = c.at + QPointF(30, 20);
    // Built by hand so the move carries the left button as held, which is what a drag looks like
    // to the widget.
    QMouseEvent move(QEvent::MouseMove, to, target->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QTest::mouseRelease(target, Qt::LeftButton, {}, to.toPoint());
    // A drag moves the window by exactly the pointer's offset of (30, 20); any other press leaves
    // it in place.
    EXPECT_EQ(window_->pos(), c.drags ? before + QPoint(30, 20) : before);
    // Restored so that every case starts from the same position.
    window_->move(before);
  }
}

TEST_F(EntryWindowTest, PicturesKeepTheirColoursWhileTheWindowIsDisabled) {
  for (const char* box : {"图片框1", "logo", "图片框2"}) {
    SCOPED_TRACE(box);
    // grab renders the widget as it is painted; disabling the window must not grey the pictures.
    const QImage enabled = Control(box)->grab().toImage();
    window_->setEnabled(false);
    const QImage disabled = Control(box)->grab().toImage();
    window_->setEnabled(true);
    EXPECT_EQ(disabled, enabled);
  }
}

// Where the window stands on a 1920 x 1080 screen and on a 1366 x 768 one
// (at 1920, 0), before and after the growth: the first exactly as placed, the
// second moved up just enough to keep the panel on the screen.
TEST(EntryWindowPlacement, TheWindowStaysInsideItsScreen) {
  struct Case {
    const char* screen;
    QRect firstPanel;
    QRect frame;
  } const kCases[] = {
      {"a-wide", {798, 199, 320, 640}, {542, 199, 800, 500}},
      {"b-laptop", {1920 + 521, 128, 320, 640}, {1920 + 265, 128, 800, 500}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.screen);
    QScreen* screen = nullptr;
    // The screen is picked by name from those the application knows; the test fails if none
    // matches.
    for (QScreen* s : QGuiApplication::screens()) {
      if (s->name() == QLatin1String(c.screen)) screen = s;
    }
    ASSERT_NE(screen, nullptr);
    Text cookies, replyCookies;
    EntryWindowServices services;
    services.screen = screen;
    services.accountHost = "127.0.0.1:1";
    EntryWindow window(cookies, replyCookies, services);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.PlaceFirstPanel();
    window.SetUp();
    window.show();
    // The growth shifts the window 256 left at the same top, e.g. 1920 + 521 - 256 = 1920 + 265 on
    // b-laptop.
    EXPECT_EQ(window.geometry(), c.firstPanel);
    const QRect area = screen->availableGeometry();
    bool inside = true;
    // Every growth step must lie within the screen's available area.
    window.SetGrowthObserver([&](const QRect& r) { inside = inside && area.contains(r); });
    // ChooseLogin runs the same growth as the login button.
    window.ChooseLogin();
    EXPECT_TRUE(inside);
    EXPECT_EQ(window.geometry(), c.frame);
  }
}

TEST(Pictures, ScaledScreensGetTwiceAsSharpPicturesCoveringTheSameWindowPixels) {
  std::vector<QPixmap> plain, sharp;
  for (const char* path :
       {pictures::kFirstPanel, pictures::kFrame, pictures::kFieldNormal, pictures::kFieldFocused,
        pictures::kLogo, pictures::kMainBackground, pictures::kPenaltyDecoration}) {
    plain.push_back(pictures::Load(path, 1.0));
    // Any ratio above 1, here 1.5, selects the double-size picture, which reports a ratio of 2.
    sharp.push_back(pictures::Load(path, 1.5));
  }
  for (const char* button :
       {"close_small", "choose_login", "choose_register", "toggle_login", "toggle_register",
        "minimise", "close", "contact", "login", "register", "enter"}) {
    const QByteArray stem = QByteArray(":/jixia/") + button;
    for (const char* look : {"_normal.png", "_hovered.png", "_pressed.png"}) {
      plain.push_back(pictures::Load((stem + look).constData(), 1.0));
      sharp.push_back(pictures::Load((stem + look).constData(), 2.0));
    }
  }
  for (std::size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(plain[i].isNull());
    EXPECT_EQ(plain[i].devicePixelRatio(), 1.0);
    EXPECT_EQ(sharp[i].devicePixelRatio(), 2.0);
    // The sharp picture has twice the pixels yet covers the same window pixels as the plain one.
    EXPECT_EQ(sharp[i].size(), plain[i].size() * 2);
    EXPECT_EQ(sharp[i].deviceIndependentSize().toSize(), plain[i].size());
  }
  // Without a sharper version the picture itself serves.
  EXPECT_EQ(pictures::Load(pictures::kIcon, 2.0).devicePixelRatio(), 1.0);
}

TEST(OutlineRegion, OnlyPureWhiteLiesOutside) {
  // Only exact white (255, 255, 255) is cut out; 254 in a single channel already stays inside.
  QImage picture(4, 1, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(255, 255, 255));
  picture.setPixel(1, 0, qRgb(254, 255, 255));
  picture.setPixel(2, 0, qRgb(0, 0, 0));
  picture.setPixel(3, 0, qRgb(255, 255, 255));
  const QRegion region = OutlineRegion(picture);
  EXPECT_FALSE(region.contains(QPoint(0, 0)));
  EXPECT_TRUE(region.contains(QPoint(1, 0)));
  EXPECT_TRUE(region.contains(QPoint(2, 0)));
  EXPECT_FALSE(region.contains(QPoint(3, 0)));
  // A null image gives an empty region.
  EXPECT_TRUE(OutlineRegion(QImage()).isEmpty());
}

}  // namespace
}  // namespace jixia
