#include "PlaceResultLists.h"

#include "cvnNameListPlaces.h"

namespace ns_PlaceSearch {

cvnPlaceKind15* CopyCategoryPlace(const cvnBCPlace* place)
{
    // A kind alone is no proof of the class: reading another class as a category place would
    // copy whatever lies past its base.
    if (place == nullptr || place->GetKind() != cvnPlaceKind15::kKind)
        return nullptr;
    const auto* category = dynamic_cast<const cvnPlaceKind15*>(place);
    return category != nullptr ? new cvnPlaceKind15(*category) : nullptr;
}

}  // namespace ns_PlaceSearch
