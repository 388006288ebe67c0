// The thin layer between the program's GBK texts and Qt widgets: text
// conversion at the widget boundary and message boxes.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include "ports/message_sink.h"
#include "text/text.h"

namespace jixia {

// A UTF-8 text of the program's own (a source literal, a build-time value)
// as a QString.
inline QString FromUtf8(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// GBK -> QString through the program's own converter (never Qt's codec).
QString FromGbk(const Text& gbk);

// QString -> GBK (GB18030 for characters outside code page 936; see
// text/codepage.h); unpaired surrogates become "?".
Text ToGbk(const QString& text);

// Gives `role` of `widget`'s palette the colour `colour` in every state
// (active, inactive and disabled alike).
void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// Blocking message box: caption "信息：", no owner, application-modal, one OK;
// the text is shown as plain text, never as markup.
void ShowMessageBox(const Text& gbk);

// Blocking box with OK and Cancel and the caption "信息：", plain text; the
// answer is returned.
bool AskOkCancel(const Text& gbk);

// Blocking box, plain text like the others, telling that `address` (GBK)
// could not be handed to the desktop; the text, address included, can be
// selected and copied.
void ShowAddressNotOpened(const Text& address);

// Message boxes through ShowMessageBox.
class MessageBoxSink : public MessageSink {
 public:
  void ShowMessage(const Text& text) override;
};

}  // namespace jixia
