// What the POI, POI detail and group fetches and the near-search notifier share: a hit's place
// reference in the place's form and back, the POI place made from the hit an output place
// stands on, and the POI hits of the running search appended after a prefix list. Private to
// the fetchers.
#pragma once

#include "cvnBCRequest.h"
#include "cvnMapObjectPlaces.h"

#include "CMergedPlaceSearch.h"

#include <cstdint>
#include <memory>

class COutputPlace;
class CPlaceSearcher;
class cvnCPlaceDBFetcher;
class cvnCPOIRequest;

namespace cvnPlaceFetch {

// Gives place to output when there is one; false, place kept, when the output refuses it.
template <typename Place>
bool HandTo(cvnCDestinationOutput* output, std::unique_ptr<Place>& place)
{
    if (output == nullptr) {
        return true;
    }
    if (!output->Add(place.get())) {
        return false;
    }
    place.release();
    return true;
}

cvnPlaceMapRef MapRefOf(const PlaceReference& reference);
PlaceReference ReferenceOf(const cvnPlaceMapRef& ref);

// An unset reference: no record and its position incomplete (any of the other words empty).
bool IsEmptyPlaceReference(const cvnPlaceMapRef& ref);

// The hit the output place of searcher stands on into a POI place: type byte 1, the name (with
// names on), display code, group, map index, distance from centre in km (-1.0 when it cannot
// be measured; null centre: the near search's own), reference, category and subcategory, and
// the nearest point as the position when there is one.
void FillPOIPlace(cvnPlaceKind11& place, CPlaceSearcher& searcher, COutputPlace& out, int16_t mapIndex,
                  bool fillNames, const MapPoint* centre);

// True when a POI place of the list has the reference.
bool ListHoldsReference(const cvnCDestinationOutput* list, const cvnPlaceMapRef& ref);

// Appends a copy of every POI place of the list; false when memory runs out.
bool AppendCopies(cvnCDestinationOutput& output, const cvnCDestinationOutput* list);

// Steps the running POI search (the set's merged hits with the request's all-maps switch, else
// the place searcher) from stepMode on and appends one POI place per hit, up to the request's
// maximum of appended hits; a hit whose reference a prefix place has is dropped. Map indexes
// are kept only with withMapIndex on the set path.
void AppendPOIHits(cvnCPlaceDBFetcher& fetcher, const cvnCPOIRequest& request, cvnCDestinationOutput& output,
                   const cvnCDestinationOutput* prefixList, bool withMapIndex, int stepMode);

}  // namespace cvnPlaceFetch
