/*
 * Sums up one fetched board's report as a BoardHealth, then formats it as one tab-separated line.
 */
#include "apps/jixia-fetch/board_check.h"

#include "text/codepage.h"

namespace jixia::fetch_tool {

BoardHealth HealthOf(const FetchedBoard& board) {
  BoardHealth health;
  const FetchReport& report = board.Report();
  // The first failure's status takes precedence over the first page's, so a board whose later page
  // failed shows that failure.
  if (!report.failures.empty()) {
    health.status = GbkToUtf8(report.failures.front().status);
  } else if (!report.pages.empty()) {
    health.status = GbkToUtf8(report.pages.front().status);
  } else {
    health.status = "no page requested";
  }
  for (const PageResult& page : report.pages) health.bytes += page.bytes;
  health.posts = board.Rows().size();
  health.ms = report.elapsedMs;
  // A board with no failed page but no rows is still not ok.
  health.ok = report.failures.empty() && health.posts > 0;
  return health;
}

std::string HealthLine(const BoardHealth& health) {
  return health.status + '\t' + std::to_string(health.bytes) + " bytes\t" +
         std::to_string(health.posts) + " posts\t" + std::to_string(health.ms) + " ms";
}

}  // namespace jixia::fetch_tool
