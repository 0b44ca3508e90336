#include "SearchCentreUpdates.h"

#include "CSearchContext.h"
#include "SearchLocation.h"
#include "UnionPlaceList.h"

#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnPVTData.h"

#include "GeoBoundingBox.h"

namespace ns_PlaceSearch {

void MoveLevelCenter(CListQuery& level, const GeoPosition& position)
{
    // A union passes the move on to its children.
    if (auto* joined = dynamic_cast<CUnionPlaceList*>(&level)) {
        joined->OnCenterMoved(position);
        return;
    }
    // The places were found around the old centre; the list reads the new one from the details.
    if (level.HasSearchMethod() != 0)
        level.Reset();
}

void CSearchContext::SetSearchCenter(double longitude, double latitude)
{
    SetFixedSearchLocation(longitude, latitude);
    GeoPosition position;
    position.longitude = longitude;
    position.latitude = latitude;
    position.altitude = GeoPosition3D::kNoAltitude;
    ApplySearchCenter(position);
}

void CSearchContext::UpdateSearchCenter()
{
    if (IsSearchLocationFixed())
        return;
    GeoPosition3D here;
    GetSearchLocation(here);
    GeoPosition position;
    position.longitude = here.longitude;
    position.latitude = here.latitude;
    position.altitude = here.altitude;
    ApplySearchCenter(position);
}

void CSearchContext::ApplySearchCenter(const GeoPosition& position)
{
    if (m_levels.isEmpty())
        return;
    // No search may read the centre while it changes.
    m_levels.last()->WaitForWorker();
    m_details->referenceLongitude = position.longitude;
    m_details->referenceLatitude = position.latitude;
    for (const CListQuery_Ptr& level : m_levels)
        MoveLevelCenter(*level, position);
}

bool CSearchContext::GetItemsRect(int first, int count, double* b1, double* b2, double* b3, double* b4)
{
    CListQuery_Ptr level = CurrentLevel();
    if (!level || level->HasSearchMethod() != 1)
        return false;
    GeoBoundingBox rows;
    if (level->GetBoundingBox(first, count, rows) == 0)
        return false;
    GeoBoundingBox box;
    if (!rows.IsEmpty())
        box = GeoBoundingBox(rows.west, rows.north, rows.east, rows.south);
    cvnCDataItem<cvnPVTData_t> item(kPositionItemId, true);
    cvnPVTData_t record;
    if (cvnCManager::GetData(&item) == 0 && item.Lock() == 0) {
        item.GetRecord(record);
        item.Unlock();
    }
    // The device's position whatever its fix state.
    box.Extend(record.position.latitude, record.position.longitude);
    *b1 = box.west;
    *b2 = box.north;
    *b3 = box.east;
    *b4 = box.south;
    return true;
}

}  // namespace ns_PlaceSearch
