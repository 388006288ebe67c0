// The thin layer between the program's GBK texts and Qt widgets: text
// conversion at the widget boundary and message boxes.
#pragma once

#include <QString>

#include "ports/message_sink.h"
#include "text/text.h"

namespace jixia {

// GBK -> QString through the program's own converter (never Qt's codec).
QString FromGbk(const Text& gbk);

// QString -> GBK (GB18030 for characters outside code page 936; see
// text/codepage.h); unpaired surrogates become "?".
Text ToGbk(const QString& text);

// Blocking message box: caption "信息：", no owner, application-modal, one OK.
void ShowMessageBox(const Text& gbk);

// Blocking box with OK and Cancel and the caption "信息："; the answer is returned.
bool AskOkCancel(const Text& gbk);

// Message boxes through ShowMessageBox.
class MessageBoxSink : public MessageSink {
 public:
  void ShowMessage(const Text& text) override;
};

}  // namespace jixia
