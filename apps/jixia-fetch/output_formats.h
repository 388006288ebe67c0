// jixia-fetch's output formats as one table: what the command line offers,
// what --all accepts and what the feed server answers with. Every text
// written is UTF-8.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/fetched_board.h"

namespace jixia::fetch_tool {

// One format. Single-board writers write every row of the board; writing
// many boards (--all) keeps the posts only (the first row of each post).
struct OutputFormat {
  std::string_view name;
  std::string_view contentType;  // as served over HTTP
  void (*writeBoard)(const FetchedBoard& board, std::ostream& out);
  // One board of many; `first` for the first one written. Null: the format
  // takes one board only.
  void (*writeOfMany)(const FetchedBoard& board, bool first, std::ostream& out);
  std::string_view manyBegin;  // written before the first of many boards
  std::string_view manyEnd;    // written after the last of many boards
  // Treats rows as posts (a feed): reads every requested page, also on a
  // board that lists only its last one.
  bool asPosts;
  // For a format whose rows stand alone: writeBoard is writeHead, then each
  // row as appendRow writes it, so the rows can be written while the pages
  // are read (null for the other formats).
  void (*writeHead)(const FetchedBoard& board, std::ostream& out);
  void (*appendRow)(const FetchedRow& row, std::string& text);
};

// tsv: the caption line, then one line per row; cells separated by TAB, and
//   a backslash, TAB, CR or LF inside a cell written as \\ \t \r \n.
// csv: RFC 4180, the caption record, then one record per row, CR LF after each.
// json: {"site":S,"board":B,"columns":[...],"rows":[[...],...],"urls":[...],
//   "failures":["page K: STATUS",...]} and a line end; "urls" holds one full
//   address a row ("" for a row without one). Many boards: one JSON array.
// jsonl: one object a row: "site", "board", each caption with its cell, "url".
// atom: an Atom 1.0 feed (apps/jixia-fetch/atom_feed.h).
std::span<const OutputFormat> OutputFormats();

// `cells` as one TSV line without its line end, each cell escaped: a
// backslash, TAB, CR or LF written as \\ \t \r \n.
std::string TsvRecord(const std::vector<std::string>& cells);

// One row as jsonl writes it, without a line end: {"site":S,"board":B, each
// caption with its shown cell, "url":U, then the `extra` fields in order}.
std::string PostJson(const FetchedBoard& board, int row,
                     const std::vector<std::pair<std::string, std::string>>& extra = {});

// The format named `name`, or null.
const OutputFormat* FindOutputFormat(std::string_view name);

// The names of the formats joined by `separator` ("tsv|csv|json|jsonl|atom");
// with `manyOnly`, only those that take many boards.
std::string FormatNames(bool manyOnly = false, std::string_view separator = "|");

}  // namespace jixia::fetch_tool
