#include "apps/jixia-fetch/atom_feed.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

#include "apps/jixia-fetch/board_notes.h"
#include "apps/jixia-fetch/xml_text.h"
#include "text/codepage.h"

namespace jixia::fetch_tool {
namespace {

// FNV-1a, 64 bits, as 16 hex digits: a short stable name for a text.
std::string StableHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

void WriteEntry(const FetchedBoard& board, int r, std::ostream& out) {
  const std::vector<ListColumn>& columns = board.Columns();
  const std::string site = GbkToUtf8(board.Source().site);
  std::string cells;
  std::string summary;
  for (size_t c = 1; c < columns.size(); ++c) {
    const std::string cell = board.ShownCell(r, c);
    cells += cell + '\n';
    if (columns[c].role == ColumnRole::Title) continue;
    summary += GbkToUtf8(columns[c].caption) + "：" + cell + '\n';
  }
  const FetchedRow& row = board.Rows()[r];
  const std::string url = GbkToUtf8(row.address);
  // A post keeps its id as it slides down the board: the id is its identity.
  const std::string id =
      url.empty() ? "urn:jixia:row:" +
                        StableHash(site + '\n' + GbkToUtf8(board.Source().board) + '\n' + cells)
                  : "urn:jixia:post:" + StableHash(GbkToUtf8(row.identity));
  const std::int64_t updated = row.postTime.value_or(board.FetchedAt());
  out << "  <entry>\n    <title>" << XmlEscaped(board.Title(r)) << "</title>\n";
  if (!url.empty()) out << "    <link rel=\"alternate\" href=\"" << XmlEscaped(url) << "\"/>\n";
  out << "    <id>" << id << "</id>\n    <updated>" << Rfc3339(updated) << "</updated>\n";
  if (const std::string author = board.Author(r); !author.empty()) {
    out << "    <author><name>" << XmlEscaped(author) << "</name></author>\n";
  }
  out << "    <summary>" << XmlEscaped(summary) << "</summary>\n  </entry>\n";
}

}  // namespace

std::string Rfc3339(std::int64_t seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

void WriteAtom(const FetchedBoard& board, std::ostream& out) {
  const std::string site = GbkToUtf8(board.Source().site);
  const std::string name = GbkToUtf8(board.Source().board);
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<feed xmlns=\"http://www.w3.org/2005/Atom\">\n"
      << "  <title>" << XmlEscaped(site + " · " + name) << "</title>\n"
      << "  <id>urn:jixia:board:" << StableHash(site + '\n' + name) << "</id>\n"
      << "  <updated>" << Rfc3339(board.FetchedAt()) << "</updated>\n";
  if (const std::string address = GbkToUtf8(board.Source().FirstPageAddress()); !address.empty()) {
    out << "  <link rel=\"alternate\" href=\"" << XmlEscaped(address) << "\"/>\n";
  }
  std::string failed;
  for (const std::string& line : FailureLines(board.Report())) {
    failed += (failed.empty() ? "" : "\n") + line;
  }
  if (!failed.empty()) out << "  <subtitle>" << XmlEscaped(failed) << "</subtitle>\n";
  out << "  <author><name>" << XmlEscaped(site) << "</name></author>\n"
      << "  <generator>jixia-fetch</generator>\n";
  for (const int r : board.PostRows()) WriteEntry(board, r, out);
  out << "</feed>\n";
}

}  // namespace jixia::fetch_tool
