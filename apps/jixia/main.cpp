// jixia: the entry window, then the listing browser.
#include <QApplication>

#include "gui/program/program.h"
#include "gui/toolkit/program_font.h"
#include "gui/toolkit/qt_translation.h"
#include "jixia/config.h"
#include "net/tls_trust.h"
#include "resources/pictures.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(jixia::pictures::Load(jixia::pictures::kIcon));
  jixia::InstallProgramFont();
  jixia::InstallQtTranslation();
  jixia::SetExtraCaFile(jixia::config::kCaFile);

  // cookies lives on main's stack until RunProgram returns, and RunProgram's result becomes the
  // process's exit code.
  jixia::ProgramCookies cookies;
  return jixia::RunProgram(cookies, {});
}
