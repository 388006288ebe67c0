/*
 * Turns a FetchReport into UTF-8 text lines: one per failed page, its status converted from GBK,
 * and one per page that arrived and parsed but yielded no post.
 */
#include "apps/jixia-fetch/board_notes.h"

#include "text/codepage.h"

namespace jixia::fetch_tool {

std::vector<std::string> FailureLines(const FetchReport& report) {
  std::vector<std::string> lines;
  for (const PageFailure& failure : report.failures) {
    lines.push_back("page " + std::to_string(failure.page) + ": " + GbkToUtf8(failure.status));
  }
  return lines;
}

std::vector<std::string> EmptyPageLines(const FetchReport& report) {
  std::vector<std::string> lines;
  for (const PageResult& page : report.pages) {
    // All four tests must hold, so a failed, unparsed or zero-byte page never counts as empty
    // here.
    if (page.success && page.parsed && page.posts == 0 && page.bytes > 0) {
      lines.push_back("page " + std::to_string(page.page) + ": no post found in " +
                      std::to_string(page.bytes) + " bytes");
    }
  }
  return lines;
}

}  // namespace jixia::fetch_tool
