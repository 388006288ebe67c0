/*
 * Holds the design of the entry window as constant tables: for each label, picture box, button,
 * field and tooltip, the surface it sits on, its object name, its geometry and its looks. The
 * accessors return spans over these tables, and EntryWindow creates the widgets in table order, so
 * among siblings a later row is created later. The object names are also keys: EntryWindow finds
 * the date label, the two verification boxes, the tooltip buttons and the keyboard order by name.
 * Renaming a row therefore means changing those lookups too.
 */
#include "gui/entry_window/entry_window_layout.h"

#include "gui/toolkit/style.h"
#include "resources/pictures.h"

namespace jixia::entry_layout {
namespace {

using enum Surface;
using enum Action;
using Look = Label::Look;
using Highlight = Field::Highlight;
using F = AccountField;

// Shorthands for the alignment column of kLabels.
constexpr Qt::Alignment kCentred = Qt::AlignCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;
// All page labels share this colour.
constexpr QColor kPageLabel = style::kOrange;

// The starting text of the login name, login password, login code and registration name fields.
constexpr char kTrialNotice[] = "注册 登录 已瘫痪 未修复   请点击暂时试用";

// clang-format off
constexpr Label kLabels[] = {
  // on             name          place                  text                                        colour             px  bold   alignment  look
  {kFirstPanel,   "透明标签22", {0, 0, 320, 30},       "澄屿软件集匣   版本：1.0.0",               style::kDarkText,  14, false, kCentred,  Look::kPlain},
  {kFirstPanel,   "透明标签20", {80, 200, 160, 40},    "澄屿 - 软件集匣",                          style::kWhite,     16, true,  kCentred,  Look::kPlain},
  {kFirstPanel,   "透明标签23", {0, 371, 320, 32},     "请选择登录或注册",                         style::kWhite,     14, false, kCentred,  Look::kPlain},
  {kFirstPanel,   "透明标签21", {0, 621, 320, 20},     "澄屿出品 · 仅供学习交流 · 作者 澄屿",     style::kDarkText,  12, false, kCentred,  Look::kPlain},
  {kFrame,        "透明标签7",  {32, 120, 216, 72},    "把散落各处的新帖收进一只匣子，省下翻页的工夫，留给真正想读的文字。",
                                                                                                     style::kPale,      12, false, kTopLeft,  Look::kWrapped},
  {kFrame,        "透明标签6",  {38, 232, 154, 32},    "Welcome!",                                 style::kBlack,     16, true,  kLeft,     Look::kPlain},
  {kFrame,        "透明标签5",  {38, 265, 154, 20},    "欢迎使用澄屿 - 软件集匣",                  style::kInk,       12, false, kLeft,     Look::kPlain},
  {kFrame,        "日期",       {18, 291, 214, 29},    "",                                         style::kEmber,     11, true,  kCentred,  Look::kPlain},
  {kFrame,        "透明标签17", {0, 480, 280, 20},     "纸上得来终觉浅，绝知此事要躬行。",         style::kInk,       12, false, kCentred,  Look::kShadowed},
  {kLoginPage,    "透明标签8",  {56, 73, 48, 24},      "账号：",                                   kPageLabel,        12, false, kLeft,     Look::kPlain},
  {kLoginPage,    "透明标签9",  {56, 139, 48, 24},     "密码：",                                   kPageLabel,        12, false, kLeft,     Look::kPlain},
  {kLoginPage,    "透明标签11", {50, 202, 48, 24},     "验证码：",                                 kPageLabel,        12, false, kLeft,     Look::kPlain},
  {kLoginPage,    "透明标签18", {368, 344, 72, 32},    "联系作者i",                                kPageLabel,        16, true,  kLeft,     Look::kPlain},
  {kRegisterPage, "透明标签10", {32, 50, 72, 24},      "注册账号：",                               kPageLabel,        12, false, kLeft,     Look::kPlain},
  {kRegisterPage, "透明标签12", {32, 98, 72, 24},      "注册密码：",                               kPageLabel,        12, false, kLeft,     Look::kPlain},
  {kRegisterPage, "透明标签13", {32, 142, 72, 24},     "联系QQ：",                                 kPageLabel,        12, false, kLeft,     Look::kPlain},
  {kRegisterPage, "透明标签14", {32, 187, 72, 24},     "联系电话：",                               kPageLabel,        12, false, kLeft,     Look::kPlain},
  {kRegisterPage, "透明标签15", {32, 232, 72, 24},     "用户编码：",                               kPageLabel,        12, false, kLeft,     Look::kPlain},
  {kRegisterPage, "透明标签16", {32, 277, 72, 24},     "注册验证：",                               kPageLabel,        12, false, kLeft,     Look::kPlain},
  {kRegisterPage, "透明标签19", {360, 344, 80, 32},    "联系作者!",                                kPageLabel,        16, true,  kLeft,     Look::kPlain},
};

// The two boxes without a picture are the verification picture boxes; their names must match the
// lookups in BuildControls.
constexpr PictureBox kPictureBoxes[] = {
  // on             name        place                  picture
  {kFirstPanel,   "logo",     {120, 105, 80, 72},    pictures::kLogo},
  {kLoginPage,    "图片框12", {392, 195, 80, 40},    nullptr},
  {kRegisterPage, "图片框11", {384, 272, 88, 39},    nullptr},
};

// The looks column names the button pictures passed to pictures::LoadButton. SetUp later moves
// both toggles to one common place, overriding their places here, and the registration toggle
// starts hidden.
constexpr Button kButtons[] = {
  // on             name          looks               place                  action                 hidden
  {kFirstPanel,   "图形按钮9",  "close_small",      {281, 42, 29, 29},     kClose,                false},
  {kFirstPanel,   "图形按钮2",  "choose_login",     {25, 417, 270, 35},    kChooseLogin,          false},
  {kFirstPanel,   "图形按钮3",  "choose_register",  {25, 472, 270, 35},    kChooseRegistration,   false},
  {kFrame,        "登录",       "toggle_login",     {440, 16, 200, 100},   kShowLoginPage,        false},
  {kFrame,        "注册",       "toggle_register",  {608, 16, 200, 100},   kShowRegisterPage,     true},
  {kFrame,        "图形按钮5",  "minimise",         {711, 9, 40, 30},      kMinimise,             false},
  {kFrame,        "图形按钮1",  "close",            {752, 10, 40, 30},     kClose,                false},
  {kFrame,        "图形按钮6",  "contact",          {760, 460, 40, 40},    kContact,              false},
  {kLoginPage,    "图形按钮8",  "login",            {136, 248, 200, 40},   kLogin,                false},
  {kLoginPage,    "图形按钮100","enter",            {120, 296, 248, 47},   kEnter,                false},
  {kRegisterPage, "图形按钮7",  "register",         {135, 330, 200, 40},   kRegister,             false},
};

// Rows are matched to the edit boxes by the field column, not by their position. The frame and
// edit columns give each field's object names, and the edit names are the ones used in the
// keyboard order.
constexpr Field kFields[] = {
  // field                 on             frame       edit       at           initial text   max  highlight                         password
  {F::kLoginName,        kLoginPage,    "图片框2",  "编辑框1", {90, 62},    kTrialNotice,  0,   Highlight::kFrameAndBackground,  false},
  {F::kLoginPassword,    kLoginPage,    "图片框3",  "编辑框2", {90, 128},   kTrialNotice,  0,   Highlight::kFrameAndBackground,  true},
  {F::kLoginCode,        kLoginPage,    "图片框6",  "编辑框5", {90, 190},   kTrialNotice,  0,   Highlight::kBackgroundOnLeave,   false},
  {F::kRegisterName,     kRegisterPage, "图片框4",  "编辑框3", {90, 40},    kTrialNotice,  0,   Highlight::kFrameAndBackground,  false},
  {F::kRegisterPassword, kRegisterPage, "图片框5",  "编辑框4", {90, 85},    nullptr,       0,   Highlight::kFrameAndBackground,  true},
  {F::kContact,          kRegisterPage, "图片框7",  "编辑框6", {90, 130},   nullptr,       10,  Highlight::kNone,                false},
  {F::kPhone,            kRegisterPage, "图片框8",  "编辑框7", {90, 175},   nullptr,       11,  Highlight::kNone,                false},
  {F::kUserCode,         kRegisterPage, "图片框9",  "编辑框8", {90, 220},   nullptr,       0,   Highlight::kNone,                false},
  {F::kRegisterCode,     kRegisterPage, "图片框10", "编辑框9", {90, 265},   nullptr,       0,   Highlight::kNone,                false},
};

// EntryWindow::SetUp looks up each control by name as a PictureButton and uses the result without
// a null check, so every name here must be a button in kButtons.
constexpr ToolTip kToolTips[] = {
  // control      text               below
  {"登录",        "点击我进行登录",  false},
  {"注册",        "点击我进行注册",  false},
  {"图形按钮6",   "添加作者",        true},
};
// clang-format on

}  // namespace

// The spans view static arrays, so they stay valid for the whole run of the program.
std::span<const Label> Labels() {
  return kLabels;
}

std::span<const PictureBox> PictureBoxes() {
  return kPictureBoxes;
}

std::span<const Button> Buttons() {
  return kButtons;
}

std::span<const Field> Fields() {
  return kFields;
}

std::span<const ToolTip> ToolTips() {
  return kToolTips;
}

}  // namespace jixia::entry_layout
