// Result lists of places as the place search keeps them (PlaceOutput owns what it holds), and
// the copy of a category place that a category query keeps for itself, so that it outlives
// the list that delivered the place.
#pragma once

#include "cvnCGenericOutput.h"

class cvnBCPlace;
class cvnPlaceKind15;

namespace ns_PlaceSearch {

// A new heap copy of a category place (kind 15): kind, name, category record and index; the
// record stays the database's. Null for any other place or none.
cvnPlaceKind15* CopyCategoryPlace(const cvnBCPlace* place);

}  // namespace ns_PlaceSearch
