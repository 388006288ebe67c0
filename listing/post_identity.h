// A post's identity: what says that two rows, of one fetch or of two fetches
// of a board, stand for the same post. Boards write the listing page or the
// row's position into their links ("extra=page%3D2", "from=list&pos=7"), so
// the opening address of a post changes as it slides down the board; the
// identity leaves those parts out. The address that is opened stays as it is.
#pragma once

#include "listing/listing_source.h"
#include "text/text.h"

namespace jixia {

// `address` (a row's opening address, GBK) without the query parameters that
// `source.listingParameters` names, matched by their name before "=" in the
// query's "&"-separated items, whatever their value. A query left empty is
// dropped with its "?"; the fragment stays. The empty text for an empty
// address (a row that opens nothing has no identity).
Text PostIdentity(const ListingSource& source, const Text& address);

}  // namespace jixia
