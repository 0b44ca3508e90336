#include "StationObjectAccess.h"

#include "CPositionInfo.h"
#include "SearchableObjects.h"


namespace TideStations {
namespace {

// The place search's operations are not const; the flows and screens only read through them.
ns_PlaceSearch::ISearchableMapObject* Mutable(const ns_PlaceSearch::ISearchableMapObject* station)
{
    return const_cast<ns_PlaceSearch::ISearchableMapObject*>(station);
}

ns_PlaceSearch::IMarineChartObject_Ptr MarineObjectOf(const ns_PlaceSearch::ISearchableMapObject* station)
{
    ns_PlaceSearch::IMarineChartObject_Ptr object;
    if (station != nullptr)
        Mutable(station)->GetMarineObject(object);
    return object;
}

}  // namespace

int StationKind(const ns_PlaceSearch::ISearchableMapObject* station)
{
    const ns_PlaceSearch::IMarineChartObject_Ptr object = MarineObjectOf(station);
    return object ? object->GetKind() : 0;
}

INavFeatureDetailedInfo_Ptr StationDetailedInfo(const ns_PlaceSearch::ISearchableMapObject* station)
{
    const ns_PlaceSearch::IMarineChartObject_Ptr object = MarineObjectOf(station);
    return object ? object->GetDetailedInfo() : INavFeatureDetailedInfo_Ptr();
}

StationHeader ReadStationHeader(const ns_PlaceSearch::ISearchableMapObject* station, int iconSize)
{
    StationHeader header;
    if (station == nullptr)
        return header;
    ns_PlaceSearch::ISearchableMapObject* object = Mutable(station);
    object->GetName(header.name);
    object->GetIcon(header.icon, iconSize, iconSize);
    const ns_PlaceSearch::CPositionInfo_Ptr info = object->GetPositionInfo();
    if (!info)
        return header;
    header.hasPosition = true;
    header.distance = info->GetDistanceText();
    header.location = info->GetCoordinatesText(true);
    header.hasArrow = info->IsMoving();
    header.arrowSector = info->GetRelativeSector();
    header.compassSector = info->GetBearingSector();
    return header;
}

RouteManager::IRoutePtr StationGotoRoute(const ns_PlaceSearch::ISearchableMapObject* station)
{
    RouteManager::IRoutePtr route;
    if (station != nullptr)
        Mutable(station)->CreateGotoRoute(route);
    return route;
}

}  // namespace TideStations
