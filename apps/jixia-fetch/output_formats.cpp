/*
 * Writes a fetched board as TSV, CSV, JSON, JSON Lines or Atom, and keeps those formats in one
 * constant table that the lookups and name lists walk in order. TSV cells go through a scan that
 * tests eight bytes at a time for the next byte needing an escape. CSV fields go through libcsv's
 * two-call csv_write. JSON and JSON Lines build nlohmann ordered objects. Captions, site, board
 * and row addresses are converted from GBK to UTF-8 there, while the shown cells of rows are
 * written as they come.
 */
#include "apps/jixia-fetch/output_formats.h"

#include <csv.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

#include "apps/jixia-fetch/atom_feed.h"
#include "apps/jixia-fetch/board_notes.h"
#include "text/codepage.h"

namespace jixia::fetch_tool {

namespace {

// The escape of each byte TSV writes escaped ("\\", tab, CR, LF); null for
// every other byte.
constexpr std::array<const char*, 256> kTsvEscapes = [] {
  // Value-initialised, so every byte but the four set below maps to nullptr, which NextEscaped and
  // AppendTsvEscaped read as "copy unchanged".
  std::array<const char*, 256> escapes{};
  escapes['\\'] = "\\\\";
  escapes['\t'] = "\\t";
  escapes['\r'] = "\\r";
  escapes['\n'] = "\\n";
  return escapes;
}();

// The first byte of `cell` from `from` on that TSV writes escaped;
// cell.size() when there is none. Eight bytes at a time while none of them
// is below 0x20 (tab, CR, LF and the other controls) or a backslash.
size_t NextEscaped(std::string_view cell, size_t from) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighBits = 0x8080808080808080;
  // Runs while eight or more bytes remain; `from` never exceeds cell.size() here, because callers
  // pass at most the size, so the unsigned difference cannot wrap.
  for (; cell.size() - from >= 8; from += 8) {
    uint64_t word;
    std::memcpy(&word, cell.data() + from, 8);
    // XOR with 0x5C in every byte turns exactly the backslash bytes into zero, so the zero-byte
    // test below finds them.
    const uint64_t backslashes = word ^ (kOnes * '\\');
    // A byte below 0x20 borrows when 0x20 is subtracted and has its own high bit clear, so its
    // result keeps the high bit: 0x09 gives 0xE9 & 0xF6 = 0xE0. Bytes of 0x80 and up are never
    // flagged, since ~word clears their high bit.
    const uint64_t controls = (word - kOnes * 0x20) & ~word;
    const uint64_t zeros = (backslashes - kOnes) & ~backslashes;
    // The test may also flag a byte next to a real hit, but a flagged word is only handed to the
    // exact byte loop below, so it never misses a byte.
    if (((controls | zeros) & kHighBits) != 0) break;
  }
  // Resumes at the start of the flagged word, or covers the last bytes when fewer than eight are
  // left.
  for (; from < cell.size(); ++from) {
    if (kTsvEscapes[static_cast<unsigned char>(cell[from])] != nullptr) return from;
  }
  return cell.size();
}

// `cell` appended to `out` with "\\", tab, CR and LF written as escapes.
void AppendTsvEscaped(std::string_view cell, std::string& out) {
  size_t start = 0;
  // Each pass copies the run since `start` and then the escape. For "a\tb": the hit is at 1, "a"
  // and "\\t" are appended and `start` becomes 2; the next search returns 3, the size, so the loop
  // ends.
  for (size_t i = NextEscaped(cell, 0); i < cell.size(); i = NextEscaped(cell, start)) {
    out.append(cell.substr(start, i - start))
        .append(kTsvEscapes[static_cast<unsigned char>(cell[i])]);
    start = i + 1;
  }
  // The tail after the last escape, or the whole cell when it has none.
  out.append(cell.substr(start));
}

}  // namespace

// Cells joined by tabs with no line end; an empty `cells` gives an empty string.
std::string TsvRecord(const std::vector<std::string>& cells) {
  std::string record;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) record += '\t';
    AppendTsvEscaped(cells[i], record);
  }
  return record;
}

namespace {

// libcsv writes every field quoted, with inner quotes doubled.
std::string CsvField(const std::string& cell) {
  // The first call, with no buffer, only returns the length needed; the string is sized to it and
  // the second call fills it.
  std::string field(csv_write(nullptr, 0, cell.data(), cell.size()), '\0');
  csv_write(field.data(), field.size(), cell.data(), cell.size());
  return field;
}

void CsvRecord(const std::vector<std::string>& cells, std::ostream& out) {
  // A comma goes before every field but the first, and each record ends with CR LF.
  for (size_t i = 0; i < cells.size(); ++i) out << (i ? "," : "") << CsvField(cells[i]);
  out << "\r\n";
}

std::vector<std::string> Captions(const FetchedBoard& board) {
  std::vector<std::string> captions;
  for (const ListColumn& column : board.Columns()) captions.push_back(GbkToUtf8(column.caption));
  return captions;
}

// Writes the caption line and every row through `line`.
template <typename Line>
void Table(const FetchedBoard& board, Line line, std::ostream& out) {
  // The caption line comes first, then one line per row in the board's order.
  line(Captions(board), out);
  for (const FetchedRow& row : board.Rows()) line(row.shown, out);
}

std::string Dumped(const nlohmann::ordered_json& json) {
  // -1 gives compact output with no indentation; `replace` writes invalid UTF-8 as U+FFFD rather
  // than throwing.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// "rows" and "urls" are filled in the same loop, so index i of each is the same row.
nlohmann::ordered_json Document(const FetchedBoard& board) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  nlohmann::ordered_json urls = nlohmann::ordered_json::array();
  for (const FetchedRow& row : board.Rows()) {
    rows.push_back(row.shown);
    urls.push_back(GbkToUtf8(row.address));
  }
  return {{"site", GbkToUtf8(board.Source().site)},
          {"board", GbkToUtf8(board.Source().board)},
          {"columns", Captions(board)},
          {"rows", rows},
          {"urls", urls},
          {"failures", FailureLines(board.Report())}};
}

std::string PostJsonOf(const FetchedBoard& board, const std::vector<std::string>& captions, int row,
                       const std::vector<std::pair<std::string, std::string>>& extra) {
  nlohmann::ordered_json object = {{"site", GbkToUtf8(board.Source().site)},
                                   {"board", GbkToUtf8(board.Source().board)}};
  // A caption repeated among the columns, or named "site" or "board", overwrites the earlier value
  // under that key; "url" and the `extra` fields are set last and overwrite any same-named
  // caption.
  for (size_t c = 0; c < captions.size(); ++c) object[captions[c]] = board.ShownCell(row, c);
  // `row` must index Rows().
  object["url"] = GbkToUtf8(board.Rows()[row].address);
  for (const auto& [name, value] : extra) object[name] = value;
  return Dumped(object);
}

void JsonLine(const FetchedBoard& board, const std::vector<std::string>& captions, int row,
              std::ostream& out) {
  out << PostJsonOf(board, captions, row, {}) << '\n';
}

// Unlike TsvRecord, this ends the row with '\n'.
void AppendTsvRow(const FetchedRow& row, std::string& text) {
  for (size_t c = 0; c < row.shown.size(); ++c) {
    if (c > 0) text += '\t';
    AppendTsvEscaped(row.shown[c], text);
  }
  text += '\n';
}

void WriteTsvHead(const FetchedBoard& board, std::ostream& out) {
  out << TsvRecord(Captions(board)) << '\n';
}

// The whole table is written at once: a line per row through the stream
// cost more than the rows' escaping.
void WriteTsv(const FetchedBoard& board, std::ostream& out) {
  // Every row is escaped into `text` first, yet the head is still written before the rows.
  std::string text;
  for (const FetchedRow& row : board.Rows()) AppendTsvRow(row, text);
  WriteTsvHead(board, out);
  out << text;
}

void WriteCsv(const FetchedBoard& board, std::ostream& out) {
  Table(board, CsvRecord, out);
}

void WriteJson(const FetchedBoard& board, std::ostream& out) {
  out << Dumped(Document(board)) << '\n';
}

// A comma goes before every board but the first; the table's "[" and "]\n" around them complete
// one array.
void WriteJsonOfMany(const FetchedBoard& board, bool first, std::ostream& out) {
  out << (first ? "" : ",") << Dumped(Document(board));
}

void WriteJsonLines(const FetchedBoard& board, std::ostream& out) {
  const std::vector<std::string> captions = Captions(board);
  for (size_t r = 0; r < board.Rows().size(); ++r) JsonLine(board, captions, r, out);
}

// `first` is unused, because JSON Lines needs no separator between boards. PostRows limits the
// output to posts.
void WriteJsonLinesOfMany(const FetchedBoard& board, bool, std::ostream& out) {
  const std::vector<std::string> captions = Captions(board);
  for (const int r : board.PostRows()) JsonLine(board, captions, r, out);
}

// Row order sets the order of FormatNames and the first match for FindOutputFormat. Only tsv has a
// head and row writer, only json and jsonl take many boards, and only atom treats rows as posts.
constexpr OutputFormat kFormats[] = {
    // clang-format off
    // name    content type                                 one board       of many               begin end     as posts  head          row
    {"tsv",    "text/tab-separated-values; charset=utf-8",  WriteTsv,       nullptr,              "",   "",     false,    WriteTsvHead, AppendTsvRow},
    {"csv",    "text/csv; charset=utf-8",                   WriteCsv,       nullptr,              "",   "",     false,    nullptr,      nullptr},
    {"json",   "application/json; charset=utf-8",           WriteJson,      WriteJsonOfMany,      "[",  "]\n",  false,    nullptr,      nullptr},
    {"jsonl",  "application/x-ndjson; charset=utf-8",       WriteJsonLines, WriteJsonLinesOfMany, "",   "",     false,    nullptr,      nullptr},
    {"atom",   "application/atom+xml; charset=utf-8",       WriteAtom,      nullptr,              "",   "",     true,     nullptr,      nullptr},
    // clang-format on
};

}  // namespace

std::string PostJson(const FetchedBoard& board, int row,
                     const std::vector<std::pair<std::string, std::string>>& extra) {
  // The captions are converted again on every call.
  return PostJsonOf(board, Captions(board), row, extra);
}

std::span<const OutputFormat> OutputFormats() {
  return kFormats;
}

const OutputFormat* FindOutputFormat(std::string_view name) {
  for (const OutputFormat& format : kFormats) {
    // An exact, case-sensitive match on the name.
    if (format.name == name) return &format;
  }
  return nullptr;
}

std::string FormatNames(bool manyOnly, std::string_view separator) {
  std::string names;
  for (const OutputFormat& format : kFormats) {
    // With this table, manyOnly gives "json" and "jsonl" only.
    if (manyOnly && !format.writeOfMany) continue;
    // The separator goes only between names, never before the first.
    names += (names.empty() ? "" : std::string(separator)) + std::string(format.name);
  }
  return names;
}

}  // namespace jixia::fetch_tool
