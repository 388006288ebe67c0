#include "gui/toolkit/program_font.h"

#include <QApplication>
#include <QFont>

#include "gui/toolkit/style.h"

namespace jixia {

void InstallProgramFont() {
  style::RegisterFontStandIns();
  QApplication::setFont(QFont(QString::fromUtf8(style::kFontFamily), 9));
}

}  // namespace jixia
