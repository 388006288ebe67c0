// Opens the main window on the build's hosts directly, without the entry
// window: for looking at the listing browser and for taking screenshots.
#include <QApplication>

#include "gui/main_window/main_window.h"
#include "gui/program/program.h"
#include "gui/toolkit/program_font.h"
#include "jixia/config.h"
#include "listing/source_table.h"
#include "net/tls_trust.h"
#include "resources/pictures.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(jixia::pictures::Load(jixia::pictures::kIcon));
  jixia::InstallProgramFont();
  jixia::SetExtraCaFile(jixia::config::kCaFile);
  jixia::BoardScheduler fetches(jixia::kFetchWorkers);
  int code = 0;
  {
    jixia::MainWindowServices services;
    services.scheduler = &fetches;
    jixia::MainWindow window(jixia::BuildSourceTable(jixia::BuildTimeHosts()), services);
    window.show();
    code = QApplication::exec();
  }
  jixia::EndFetches(fetches);
  return code;
}
