// The program's font (gui/toolkit/style.h names it and its stand-ins).
#pragma once

namespace jixia {

// Registers the stand-ins and makes the program font (9 points) the
// application font. Call once after the QApplication exists.
void InstallProgramFont();

}  // namespace jixia
