/*
 * Reads field texts from the nine edit boxes, converted to GBK. Sends messages to the given sink,
 * or to a message box when no sink was given. Puts verification pictures into two labels. Once
 * silenced, messages and pictures are dropped, but field texts can still be read.
 */
#include "gui/entry_window/entry_account_view.h"

#include <QLineEdit>
#include <QPixmap>

#include "gui/toolkit/toolkit.h"

namespace jixia {

EntryAccountView::EntryAccountView(const std::array<QLineEdit*, 9>& edits, QLabel* loginPicture,
                                   QLabel* registerPicture, MessageSink* messages)
    : edits_(edits),
      loginPicture_(loginPicture),
      registerPicture_(registerPicture),
      messages_(messages) {}

Text EntryAccountView::FieldText(AccountField field) const {
  return ToGbk(edits_[static_cast<std::size_t>(field)]->text());
}

void EntryAccountView::ShowMessage(const Text& message) {
  // Set by the window's closeEvent while a request waits, so a late answer shows nothing.
  if (silenced_) return;
  if (messages_ != nullptr) {
    messages_->ShowMessage(message);
  } else {
    ShowMessageBox(message);
  }
}

void EntryAccountView::ShowPicture(QLabel* box, const Bytes& picture) {
  if (silenced_) return;
  QPixmap pixmap;
  // An empty picture, or bytes that don't decode as an image, clears the box rather than leaving
  // the previous code picture showing.
  if (!picture.empty() && pixmap.loadFromData(reinterpret_cast<const uchar*>(picture.data()),
                                              static_cast<uint>(picture.size()))) {
    box->setPixmap(pixmap);
  } else {
    box->clear();
  }
}

void EntryAccountView::ShowLoginPicture(const Bytes& picture) {
  ShowPicture(loginPicture_, picture);
}

void EntryAccountView::ShowRegisterPicture(const Bytes& picture) {
  ShowPicture(registerPicture_, picture);
}

}  // namespace jixia
