// Qt's own Chinese texts (the standard buttons read 确定 and 取消), from the
// translations Qt installs (Debian package qt6-translations-l10n).
#pragma once

namespace jixia {

// Loads qtbase_zh_CN from Qt's translations folder into the application,
// once. Returns false when it is not installed; Qt's English texts remain.
// Call after the QApplication exists.
bool InstallQtTranslation();

}  // namespace jixia
