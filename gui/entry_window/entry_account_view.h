// The entry window's side of the account client: the texts of its fields,
// its message boxes and its two verification picture boxes. Once the window
// is closing, answers that arrive are dropped.
#pragma once

#include <QLabel>
#include <array>

#include "account/account_view.h"
#include "ports/message_sink.h"

class QLineEdit;

namespace jixia {

class EntryAccountView : public AccountView {
 public:
  // `edits` holds the nine edit boxes indexed by AccountField. `messages`
  // null: the program's message box.
  EntryAccountView(const std::array<QLineEdit*, 9>& edits, QLabel* loginPicture,
                   QLabel* registerPicture, MessageSink* messages);

  // From now on messages and pictures are dropped.
  void Silence() { silenced_ = true; }

  Text FieldText(AccountField field) const override;
  void ShowMessage(const Text& message) override;
  void ShowLoginPicture(const Bytes& picture) override;
  void ShowRegisterPicture(const Bytes& picture) override;

 private:
  void ShowPicture(QLabel* box, const Bytes& picture);

  std::array<QLineEdit*, 9> edits_;
  QLabel* loginPicture_;
  QLabel* registerPicture_;
  MessageSink* messages_;
  bool silenced_ = false;
};

}  // namespace jixia
