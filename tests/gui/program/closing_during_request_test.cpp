// The program with the real message loop against a loopback account service
// that answers late: whichever way the entry window goes while a request
// waits, the late answer is dropped and the program ends with 0. Also the
// password fields: masked on screen, sent as typed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "account/account_forms.h"
#include "gui/program/program.h"
#include "gui/toolkit/toolkit.h"
#include "ports/message_sink.h"
#include "tests/support/raw_http_server.h"

namespace jixia {
namespace {

using namespace std::chrono_literals;
// U turns the UTF-8 widget names below into the QString form that findChild and QLineEdit take.
constexpr auto U = &FromUtf8;

// Keeps every message the entry side would show, so a case can require that none came from the
// late answer.
class RecordingMessages : public MessageSink {
 public:
  void ShowMessage(const Text& text) override { shown.push_back(text); }
  std::vector<Text> shown;
};

// Looks the entry window up by class name among the visible top-level windows, and returns null
// when it is not shown.
QWidget* EntryWindowShown() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->inherits("jixia::EntryWindow") && w->isVisible()) return w;
  }
  return nullptr;
}

void Click(QWidget* window, const char* name) {
  auto* button = window->findChild<QAbstractButton*>(U(name));
  // ASSERT in a void helper returns only from Click, not from the test. The name is streamed so a
  // failure says which control was missing.
  ASSERT_NE(button, nullptr) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

QLineEdit* Edit(QWidget* window, const char* name) {
  return window->findChild<QLineEdit*>(U(name));
}

// The version fetch answers at once with a fixed profile and the browser opener does nothing, so
// no network is used before the entry window. Account requests go to the loopback server's port.
ProgramServices ServicesFor(const test::RawHttpServer& server, RecordingMessages& messages) {
  ProgramServices services;
  services.version.fetch = [](const Text&) { return Text("cb([0,\"552\",0])"); };
  services.version.openBrowser = [](const Text&) {};
  services.entry.accountHost = "127.0.0.1:" + std::to_string(server.port());
  services.entry.messages = &messages;
  services.entry.openMainWindow = [] {};
  return services;
}

// Runs `script` once the message loop is going; a guard ends a run the script
// did not end, so a failing case cannot hang.
bool RunProgramWith(const ProgramServices& services, std::function<void()> script) {
  // The guard closes every top-level window and exits the loop after 20 s. A hung case then fails
  // on the returned flag instead of blocking the suite.
  bool timedOut = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    timedOut = true;
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::exit(0);
  });
  guard.start(20000);
  // A zero delay posts the script, so it runs only after RunProgram has started the loop.
  QTimer::singleShot(0, qApp, std::move(script));
  ProgramCookies cookies;
  EXPECT_EQ(RunProgram(cookies, services), 0);
  // Windows closed during the run may still be waiting for deferred deletion. Flushing them lets
  // QPointer checks see them gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return !timedOut;
}

TEST(ClosingDuringRequest, TheLateAnswerIsDroppedAndTheProgramEnds) {
  struct Request {
    const char* name;
    const char* choice;  // first panel button: the page the request starts on
    std::function<void(QWidget*)> start;
  };
  // Each entry starts one account request. Two press the login or registration submit button, and
  // two click the edits 编辑框5 or 编辑框9, which the server's request count shows also send a request.
  const Request kRequests[] = {
      {"login", "图形按钮2", [](QWidget* w) { Click(w, "图形按钮8"); }},
      {"registration", "图形按钮3",
       [](QWidget* w) {
         Edit(w, "编辑框4")->setText(QStringLiteral("secret"));
         Click(w, "图形按钮7");
       }},
      {"login picture", "图形按钮2",
       [](QWidget* w) { QTest::mouseClick(Edit(w, "编辑框5"), Qt::LeftButton); }},
      {"registration picture", "图形按钮3",
       [](QWidget* w) { QTest::mouseClick(Edit(w, "编辑框9"), Qt::LeftButton); }},
  };
  struct Close {
    const char* name;
    std::function<void(QWidget*)> close;
  };
  // Each entry is a way to end the entry window while the request is still waiting.
  const Close kCloses[] = {
      {"close button", [](QWidget* w) { Click(w, "图形按钮1"); }},
      {"window manager", [](QWidget* w) { w->windowHandle()->close(); }},
      {"enter",
       [](QWidget* w) {
         // The enter button is on the login page.
         if (w->findChild<QWidget*>(U("登录"))->isVisible()) Click(w, "登录");
         Click(w, "图形按钮100");
       }},
  };
  for (const Request& request : kRequests) {
    for (const Close& close : kCloses) {
      SCOPED_TRACE(std::string(request.name) + " / " + close.name);
      // A fresh server per pair keeps its one reply and its request count to that pair alone.
      test::RawHttpServer server;
      test::RawReply late =
          test::Response("200 OK", {"Set-Cookie: s=1"}, "<script>alert('late answer');</script>");
      // The answer is held for 400 ms, well past the 100 ms close timer, so it always arrives
      // after the window is gone.
      late.delay = 400ms;
      server.AddReply(late);
      RecordingMessages messages;
      bool closed = false, requestReturned = false;
      QPointer<QWidget> entry;
      const bool ended = RunProgramWith(ServicesFor(server, messages), [&] {
        entry = EntryWindowShown();
        ASSERT_NE(entry, nullptr);
        Click(entry, request.choice);
        // Fires at an event point of the request, while it waits.
        QTimer::singleShot(100, qApp, [&] {
          if (entry) close.close(entry);
          closed = true;
        });
        // start does not return until the request ends, and it still runs events while waiting, so
        // the close timer fires inside it. requestReturned shows that the call came back even
        // though its window was closed.
        request.start(entry);
        requestReturned = true;
      });
      EXPECT_TRUE(ended);
      EXPECT_TRUE(closed);
      EXPECT_TRUE(requestReturned);
      // Exactly one request was sent, the late alert was never shown as a message, and the entry
      // window was deleted.
      EXPECT_EQ(server.RequestCount(), 1u);
      EXPECT_TRUE(messages.shown.empty());
      EXPECT_TRUE(entry.isNull());
    }
  }
}

TEST(PasswordFields, MaskedOnScreenAndSentAsTyped) {
  // The value holds a space, an ampersand, a non-ASCII character and an equals sign, all of which
  // form encoding must escape after GBK conversion.
  const QString typed = U("pa ss&中=");
  struct Case {
    const char* name;
    const char* choice;
    const char* password;
    const char* submit;
    std::function<Text(QWidget*)> expectedBody;
  };
  // Reads an edit's current text as GBK bytes, the form in which the request body is compared.
  auto gbk = [](QWidget* w, const char* edit) { return ToGbk(Edit(w, edit)->text()); };
  const Case kCases[] = {
      {"login", "图形按钮2", "编辑框2", "图形按钮8",
       [&](QWidget* w) {
         return LoginFormBody({gbk(w, "编辑框1"), gbk(w, "编辑框2"), gbk(w, "编辑框5")});
       }},
      {"registration", "图形按钮3", "编辑框4", "图形按钮7",
       [&](QWidget* w) {
         return RegistrationFormBody({gbk(w, "编辑框3"), gbk(w, "编辑框4"), gbk(w, "编辑框6"),
                                      gbk(w, "编辑框7"), gbk(w, "编辑框8"), gbk(w, "编辑框9")});
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    test::RawHttpServer server;
    server.AddReply(test::Ok("<script>alert('ok');</script>"));
    RecordingMessages messages;
    Text expected;
    QLineEdit::EchoMode shown = QLineEdit::Normal;
    RunProgramWith(ServicesFor(server, messages), [&] {
      QWidget* entry = EntryWindowShown();
      ASSERT_NE(entry, nullptr);
      Click(entry, c.choice);
      QLineEdit* password = Edit(entry, c.password);
      // Clearing first makes the typed value replace any text already in the field.
      password->clear();
      password->setText(typed);
      shown = password->echoMode();
      // The expected body is built from every field's text just before the click, so it holds
      // exactly what was typed.
      expected = c.expectedBody(entry);
      Click(entry, c.submit);
      entry->close();
    });
    EXPECT_EQ(shown, QLineEdit::Password);
    ASSERT_EQ(server.RequestCount(), 1u);
    const std::string request = server.Request(0);
    // The body is everything after the blank line that ends the headers, and it is compared byte
    // for byte.
    EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), expected);
    // The password must appear in the body in its form-encoded GBK spelling.
    EXPECT_NE(expected.find(FormEncode(ToGbk(typed))), Text::npos);
  }
}

}  // namespace
}  // namespace jixia
