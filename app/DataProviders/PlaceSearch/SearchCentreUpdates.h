// The centre moves of a search context's levels: what each level does when the centre of its
// search moves.
#pragma once

#include "CListQuery.h"

struct GeoPosition;

namespace ns_PlaceSearch {

// Levels searching around the centre drop their results (the next showing searches again);
// the other levels ignore the move; a union passes it on to its children.
void MoveLevelCenter(CListQuery& level, const GeoPosition& position);

}  // namespace ns_PlaceSearch
