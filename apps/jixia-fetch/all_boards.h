// Every board of the source table at once: the boards of different sites at
// the same time, those of one site one after another.
#pragma once

#include <functional>
#include <vector>

#include "apps/jixia-fetch/board_fetch.h"

namespace jixia::fetch_tool {

// Fetches every board of `boards` with `settings` on up to `jobs` threads
// (at least one), one thread a site at a time, so that no two requests go to
// one site at once. Calls `done(index, result)` on the calling thread in the
// order of `boards`, each as soon as that board and all before it are done.
void FetchAllBoards(const std::vector<const ListingSource*>& boards,
                    const BoardFetchSettings& settings, int jobs,
                    const std::function<void(size_t index, BoardResult& result)>& done);

}  // namespace jixia::fetch_tool
