#include "apps/jixia-fetch/output_formats.h"

#include <csv.h>

#include <nlohmann/json.hpp>

namespace jixia::fetch_tool {
namespace {

std::string TsvCell(const std::string& cell) {
  std::string escaped;
  for (const char c : cell) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\n':
        escaped += "\\n";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

void TsvLine(const std::vector<std::string>& cells, std::ostream& out) {
  for (size_t i = 0; i < cells.size(); ++i) out << (i ? "\t" : "") << TsvCell(cells[i]);
  out << '\n';
}

// libcsv writes every field quoted, with inner quotes doubled.
std::string CsvField(const std::string& cell) {
  std::string field(csv_write(nullptr, 0, cell.data(), cell.size()), '\0');
  csv_write(field.data(), field.size(), cell.data(), cell.size());
  return field;
}

void CsvRecord(const std::vector<std::string>& cells, std::ostream& out) {
  for (size_t i = 0; i < cells.size(); ++i) out << (i ? "," : "") << CsvField(cells[i]);
  out << "\r\n";
}

nlohmann::ordered_json Document(const BoardRows& rows) {
  return {{"site", rows.site}, {"board", rows.board}, {"columns", rows.columns},
          {"rows", rows.rows}, {"urls", rows.urls},   {"failures", rows.failed}};
}

}  // namespace

void WriteTsv(const BoardRows& rows, std::ostream& out) {
  TsvLine(rows.columns, out);
  for (const std::vector<std::string>& row : rows.rows) TsvLine(row, out);
}

void WriteCsv(const BoardRows& rows, std::ostream& out) {
  CsvRecord(rows.columns, out);
  for (const std::vector<std::string>& row : rows.rows) CsvRecord(row, out);
}

void WriteJsonDocument(const BoardRows& rows, std::ostream& out) {
  out << Document(rows).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void WriteJson(const BoardRows& rows, std::ostream& out) {
  WriteJsonDocument(rows, out);
  out << '\n';
}

void WriteJsonArray(const std::vector<BoardRows>& boards, std::ostream& out) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const BoardRows& rows : boards) array.push_back(Document(rows));
  out << array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void WriteJsonLines(const BoardRows& rows, bool postsOnly, std::ostream& out) {
  const auto line = [&](size_t r) {
    nlohmann::ordered_json object = {{"site", rows.site}, {"board", rows.board}};
    for (size_t c = 0; c < rows.columns.size() && c < rows.rows[r].size(); ++c) {
      object[rows.columns[c]] = rows.rows[r][c];
    }
    object["url"] = rows.urls[r];
    out << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  };
  if (postsOnly) {
    for (const int r : rows.postRows) line(static_cast<size_t>(r));
  } else {
    for (size_t r = 0; r < rows.rows.size(); ++r) line(r);
  }
}

}  // namespace jixia::fetch_tool
