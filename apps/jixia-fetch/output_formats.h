// The table formats of jixia-fetch. Every text is UTF-8.
#pragma once

#include <ostream>

#include "apps/jixia-fetch/board_rows.h"

namespace jixia::fetch_tool {

// The caption line, then one line per row; cells separated by TAB, and a
// backslash, TAB, CR or LF inside a cell written as \\ \t \r \n.
void WriteTsv(const BoardRows& rows, std::ostream& out);

// RFC 4180: the caption record, then one record per row, CR LF after each.
void WriteCsv(const BoardRows& rows, std::ostream& out);

// {"site":S,"board":B,"columns":[...],"rows":[[...],...],"urls":[...],
//  "failures":["page K: STATUS",...]} on one line, without a line end; "urls"
// holds one full address a row ("" for a row without one).
void WriteJsonDocument(const BoardRows& rows, std::ostream& out);

// WriteJsonDocument and a line end.
void WriteJson(const BoardRows& rows, std::ostream& out);

// A JSON array of the boards' documents, one line.
void WriteJsonArray(const std::vector<BoardRows>& boards, std::ostream& out);

// One JSON object a row, one line each: "site", "board", each caption with its
// cell, and "url". With postsOnly, only the rows in `postRows`.
void WriteJsonLines(const BoardRows& rows, bool postsOnly, std::ostream& out);

}  // namespace jixia::fetch_tool
