// The design of the entry window as fixed tables: the first panel, the frame
// and its two account pages, with every label, picture box, picture button and
// field. Texts are UTF-8 source literals; places are pixels relative to the
// surface a control stands on.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <span>

#include "account/account_view.h"

namespace jixia::entry_layout {

// What a control stands on.
enum class Surface { kFirstPanel, kFrame, kLoginPage, kRegisterPage };

// What a picture button does when clicked.
enum class Action {
  kClose,
  kMinimise,
  kChooseLogin,
  kChooseRegistration,
  kShowLoginPage,     // the 登录 toggle
  kShowRegisterPage,  // the 注册 toggle
  kContact,
  kLogin,
  kRegister,
  kEnter,
};

inline constexpr QRect kFirstPanelPlace{0, 0, 320, 640};
inline constexpr QRect kFramePlace{0, 0, 800, 500};
inline constexpr QRect kTabsPlace{320, 121, 480, 376};
inline constexpr char kFirstPanelName[] = "图片框1";
inline constexpr char kFrameName[] = "登录框架";
inline constexpr char kTabsName[] = "高级选择夹1";
inline constexpr char kLoginPageCaption[] = "登录";
inline constexpr char kRegisterPageCaption[] = "注册";
// Where both page toggles stand after the set-up.
inline constexpr QPoint kTogglePlace{440, 16};

struct Label {
  enum class Look {
    kPlain,
    kWrapped,   // wraps over several lines
    kShadowed,  // over a white copy of its text one pixel to the right and below
  };
  Surface on;
  const char* name;
  QRect place;
  const char* text;
  QColor colour;
  int pixels;  // character height
  bool bold;
  Qt::Alignment alignment;
  Look look;
};

// A picture box; `picture` is a resource path, or nullptr for one that
// starts empty (the verification pictures, drawn scaled to the box).
struct PictureBox {
  Surface on;
  const char* name;
  QRect place;
  const char* picture;
};

struct Button {
  Surface on;
  const char* name;
  const char* looks;  // resources/<looks>_normal.png, _hovered.png, _pressed.png
  QRect place;
  Action action;
  bool hiddenAtStart;
};

// A field: a 300 x 50 picture box showing the frame picture, with its edit
// box at 26, 11, 250 x 28 inside it.
struct Field {
  enum class Highlight {
    kNone,
    kFrameAndBackground,  // focused: the focused frame and background
    kBackgroundOnLeave,   // losing the focus sets the normal background
  };
  AccountField field;
  Surface on;
  const char* frame;
  const char* edit;
  QPoint at;
  const char* initialText;  // nullptr: empty
  int maxLength;            // 0: no limit
  Highlight highlight;
  bool password;
};

inline constexpr QSize kFieldSize{300, 50};
inline constexpr QRect kEditPlace{26, 11, 250, 28};
inline constexpr int kEditPixels = 12;

std::span<const Label> Labels();
std::span<const PictureBox> PictureBoxes();
std::span<const Button> Buttons();
std::span<const Field> Fields();

// The tooltips attached at set-up, by control name.
struct ToolTip {
  const char* control;
  const char* text;
  bool below;  // centred below the control instead of at the mouse
};
std::span<const ToolTip> ToolTips();

}  // namespace jixia::entry_layout
