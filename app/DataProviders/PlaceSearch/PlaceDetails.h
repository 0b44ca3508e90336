// How the description record of a place is filled: from a map feature, from a group member
// and from a point of interest with its attached files, and how an attached file of a point
// of interest is loaded from the place database.
#pragma once

#include "AddressDetails.h"
#include "PlaceResults.h"

class CFeatureRecord;
class cvnBCPlace;
class cvnPlaceSectionList;

namespace ns_PlaceSearch {

// The attribute entries of a place: those of a point of interest or group member with
// details; null for any other place.
const cvnPlaceSectionList* PlaceAttributeEntries(const cvnBCPlace* place);

// Fills target (a local record when null) and formats it; empty without the place search's
// map view.
QString FillAddressDetailsFromFeature(CFeatureRecord& feature, AddressDetails* target);
// Once per result.
void FillAddressDetailsFromPlace(CGroupMemberResult& result);
// Once per result: the record, the attachment positions and the description.
void FillAddressDetailsWithMedia(CPoiResult& result);
// The attachment at that position, loaded through the result's destination selection; null
// when it cannot be loaded.
IAttachment_Ptr LoadPlaceAttachment(const CPoiResult& result, const AttachmentPosition& position);

}  // namespace ns_PlaceSearch
