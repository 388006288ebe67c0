// Rows of cells as the text other programs read: tab-separated lines for the
// clipboard and CSV for a file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace jixia {

// One line per row, cells joined by tabs, lines ended by "\n"; tabs and line
// breaks inside a cell become blanks.
QString TabSeparated(const std::vector<QStringList>& rows);

// CSV (RFC 4180: CR LF line ends; a cell holding a comma, a quote or a line
// break is quoted, its quotes doubled) in UTF-8 after a byte-order mark.
QByteArray CsvWithByteOrderMark(const std::vector<QStringList>& rows);

}  // namespace jixia
