// The program's look in one place: the palette both windows and the picture
// program draw with, and the program font. Header only, so the picture
// program uses it without linking the toolkit.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

namespace jixia::style {

// The palette: charcoal greys with an orange accent.
inline constexpr QColor kCharcoal(52, 52, 56);
inline constexpr QColor kSlate(96, 96, 96);  // the entry window's background
inline constexpr QColor kDarkText(69, 69, 69);
inline constexpr QColor kInk(55, 55, 55);
inline constexpr QColor kMist(236, 236, 238);
inline constexpr QColor kPale(230, 230, 230);
inline constexpr QColor kOrange(255, 128, 0);  // the account pages' labels
inline constexpr QColor kEmber(192, 96, 0);
inline constexpr QColor kPeach(255, 180, 145);  // an edit box at rest
inline constexpr QColor kCoral(255, 119, 76);   // an edit box with the focus
inline constexpr QColor kWhite(255, 255, 255);
inline constexpr QColor kBlack(0, 0, 0);
inline constexpr QColor kWatched(255, 226, 160);  // a list row holding a watched word

// The family every window names, UTF-8. Where it is not installed the first
// installed stand-in draws it (fonts-wqy-microhei is a dependency).
inline constexpr char kFontFamily[] = "微软雅黑";
inline constexpr const char* kFontStandIns[] = {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei",
                                                "Noto Sans CJK SC"};

// Registers the stand-ins for kFontFamily with Qt's font substitution.
inline void RegisterFontStandIns() {
  QStringList standIns;
  for (const char* family : kFontStandIns) standIns << QString::fromUtf8(family);
  QFont::insertSubstitutions(QString::fromUtf8(kFontFamily), standIns);
}

// The program font at a character height of `pixels`.
inline QFont Font(int pixels, bool bold = false) {
  QFont font(QString::fromUtf8(kFontFamily));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

}  // namespace jixia::style
