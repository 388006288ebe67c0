/*
 * Builds an account-page field from its layout entry: a picture box holding the frame picture,
 * with a borderless edit box at a fixed place inside it. The field watches its own edit box as an
 * event filter. Focus changes swap the frame picture and the edit background as the entry's
 * highlight rule asks, and left presses are passed on as editPressed. The edit box is a child of
 * the field, so it goes with it.
 */
#include "gui/entry_window/field_box.h"

#include <QLineEdit>
#include <QMouseEvent>

#include "gui/entry_window/eye_button.h"
#include "gui/toolkit/style.h"
#include "gui/toolkit/toolkit.h"

namespace jixia {

using Highlight = entry_layout::Field::Highlight;

FieldBox::FieldBox(const entry_layout::Field& design, const QPixmap& normal, const QPixmap& focused,
                   QWidget* parent)
    : PictureBox(parent),
      highlight_(design.highlight),
      normal_(normal),
      focused_(focused),
      edit_(new QLineEdit(this)) {
  setObjectName(FromUtf8(design.frame));
  setGeometry({design.at, entry_layout::kFieldSize});
  // The normal frame shows until the edit box first takes the focus.
  setPixmap(normal_);
  edit_->setObjectName(FromUtf8(design.edit));
  edit_->setGeometry(entry_layout::kEditPlace);
  edit_->setFrame(false);
  edit_->setFont(style::Font(entry_layout::kEditPixels));
  SetColour(edit_, QPalette::Text, style::kInk);
  // Peach is the resting background. Only a focused field under kFrameAndBackground turns coral.
  SetBackground(style::kPeach);
  // A masked field would show its notice as a row of dots: there it is the
  // field's placeholder, and the field starts empty.
  if (design.initialText != nullptr && design.password) {
    edit_->setPlaceholderText(FromUtf8(design.initialText));
  } else if (design.initialText != nullptr) {
    edit_->setText(FromUtf8(design.initialText));
  }
  if (design.maxLength > 0) edit_->setMaxLength(design.maxLength);
  // The eye makes itself a child of the edit box and sets password masking there, so nothing needs
  // to keep it.
  if (design.password) new EyeButton(edit_);
  // Only events of this edit box are looked at; any other watched object passes straight through.
  edit_->installEventFilter(this);
}

void FieldBox::SetBackground(const QColor& colour) {
  // The edit box paints its background from the Base role, so this recolours only the area behind
  // the text.
  SetColour(edit_, QPalette::Base, colour);
}

bool FieldBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_) return false;
  switch (event->type()) {
    case QEvent::FocusIn:
      if (highlight_ == Highlight::kFrameAndBackground) {
        setPixmap(focused_);
        SetBackground(style::kCoral);
      }
      break;
    // kBackgroundOnLeave restores peach without ever having turned coral, and keeps the same frame
    // picture throughout.
    case QEvent::FocusOut:
      if (highlight_ == Highlight::kFrameAndBackground) setPixmap(normal_);
      if (highlight_ != Highlight::kNone) SetBackground(style::kPeach);
      break;
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) emit editPressed();
      break;
    default:
      break;
  }
  // Never consumes an event, so the edit box still gets focus, clicks and the cursor placement
  // they cause.
  return false;
}

}  // namespace jixia
