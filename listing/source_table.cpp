/*
 * Gathers every board source into one table, family after family; the append order fixes the
 * table's order. BuildTimeHosts supplies the configured hosts, and BuildSourceTable takes any
 * SiteHosts, so each family's host can be replaced.
 */
#include "listing/source_table.h"

#include "jixia/config.h"

namespace jixia {

SiteHosts BuildTimeHosts() {
  return {config::kForumAHost, config::kForumBHost, config::kSiteCHost, config::kD1Host,
          config::kD2Host,     config::kD3Host,     config::kD4Host};
}

std::vector<ListingSource> BuildSourceTable(const SiteHosts& hosts) {
  std::vector<ListingSource> table;
  // Each family is moved in (a braced list of them would be copied).
  const auto append = [&table](std::vector<ListingSource> family) {
    for (ListingSource& source : family) table.push_back(std::move(source));
  };
  append(ForumASources(hosts.forumA));
  append(ForumBSources(hosts.forumB));
  append(SiteCSources(hosts.siteC));
  append(DealD1D2Sources(hosts.d1, hosts.d2));
  append(DealD3Sources(hosts.d3));
  append(DealD4Sources(hosts.d4));
  return table;
}

}  // namespace jixia
