/*
 * Turns rows of display text into clipboard text and CSV file bytes, blanking or quoting each cell
 * so that its own breaks cannot split a row.
 */
#include "gui/toolkit/table_text.h"

namespace jixia {

QString TabSeparated(const std::vector<QStringList>& rows) {
  QString text;
  for (const QStringList& row : rows) {
    QStringList cells;
    for (QString cell : row) {
      // A CR LF pair becomes one blank, not two.
      cell.replace(QLatin1String("\r\n"), QLatin1String(" "));
      for (QChar& c : cell) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
      }
      cells << cell;
    }
    text += cells.join('\t') + '\n';
  }
  return text;
}

QByteArray CsvWithByteOrderMark(const std::vector<QStringList>& rows) {
  QString text;
  for (const QStringList& row : rows) {
    QStringList cells;
    for (QString cell : row) {
      if (cell.contains(',') || cell.contains('"') || cell.contains('\r') || cell.contains('\n')) {
        // The cell a"b becomes "a""b", with its quote doubled inside the added quotes.
        cell = '"' + cell.replace('"', QLatin1String("\"\"")) + '"';
      }
      cells << cell;
    }
    text += cells.join(',') + QLatin1String("\r\n");
  }
  return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace jixia
