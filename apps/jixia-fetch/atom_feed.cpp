#include "apps/jixia-fetch/atom_feed.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

#include "apps/jixia-fetch/xml_text.h"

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

std::optional<size_t> ColumnOf(const BoardRows& rows, std::string_view caption) {
  for (size_t c = 0; c < rows.columns.size(); ++c) {
    if (rows.columns[c] == caption) return c;
  }
  return std::nullopt;
}

// Which columns make an entry's title, author and posted time.
struct EntryColumns {
  std::vector<size_t> title;
  std::optional<size_t> author;
};

EntryColumns EntryColumnsOf(const BoardRows& rows) {
  EntryColumns columns;
  if (const auto title = ColumnOf(rows, "标题")) {
    columns.title = {*title};
  } else if (const auto content = ColumnOf(rows, "内容")) {
    columns.title = {*content};
  } else {
    for (const char* caption : {"用户名", "操作行为"}) {
      if (const auto column = ColumnOf(rows, caption)) columns.title.push_back(*column);
    }
  }
  columns.author = ColumnOf(rows, "作者");
  return columns;
}

std::string Cell(const std::vector<std::string>& row, size_t column) {
  return column < row.size() ? row[column] : std::string();
}

void WriteEntry(const BoardRows& rows, const EntryColumns& columns, size_t r, std::ostream& out) {
  const std::vector<std::string>& row = rows.rows[r];
  std::string title;
  for (const size_t column : columns.title) {
    title += (title.empty() ? "" : " ") + Cell(row, column);
  }
  std::string cells;
  std::string summary;
  for (size_t c = 1; c < rows.columns.size(); ++c) {
    cells += Cell(row, c) + '\n';
    bool inTitle = false;
    for (const size_t column : columns.title) inTitle = inTitle || column == c;
    if (inTitle) continue;
    summary += rows.columns[c] + "：" + Cell(row, c) + '\n';
  }
  const std::string& url = rows.urls[r];
  const std::string id =
      url.empty() ? "urn:jixia:row:" + StableHash(rows.site + '\n' + rows.board + '\n' + cells)
                  : "urn:jixia:post:" + StableHash(url);
  const std::int64_t updated = rows.postTimes[r].value_or(rows.fetchedAt);
  out << "  <entry>\n    <title>" << XmlEscaped(title) << "</title>\n";
  if (!url.empty()) out << "    <link rel=\"alternate\" href=\"" << XmlEscaped(url) << "\"/>\n";
  out << "    <id>" << id << "</id>\n    <updated>" << Rfc3339(updated) << "</updated>\n";
  if (columns.author && !Cell(row, *columns.author).empty()) {
    out << "    <author><name>" << XmlEscaped(Cell(row, *columns.author)) << "</name></author>\n";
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

void WriteAtom(const BoardRows& rows, std::ostream& out) {
  const std::string title = rows.site + " · " + rows.board;
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<feed xmlns=\"http://www.w3.org/2005/Atom\">\n"
      << "  <title>" << XmlEscaped(title) << "</title>\n"
      << "  <id>urn:jixia:board:" << StableHash(rows.site + '\n' + rows.board) << "</id>\n"
      << "  <updated>" << Rfc3339(rows.fetchedAt) << "</updated>\n";
  if (!rows.boardAddress.empty()) {
    out << "  <link rel=\"alternate\" href=\"" << XmlEscaped(rows.boardAddress) << "\"/>\n";
  }
  std::string failed;
  for (const std::string& line : rows.failed) failed += (failed.empty() ? "" : "\n") + line;
  if (!failed.empty()) out << "  <subtitle>" << XmlEscaped(failed) << "</subtitle>\n";
  out << "  <author><name>" << XmlEscaped(rows.site) << "</name></author>\n"
      << "  <generator>jixia-fetch</generator>\n";
  const EntryColumns columns = EntryColumnsOf(rows);
  for (const int r : rows.postRows) WriteEntry(rows, columns, static_cast<size_t>(r), out);
  out << "</feed>\n";
}

}  // namespace jixia::fetch_tool
