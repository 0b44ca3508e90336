// What the tide and current flows and screens read of a station, a map object of the place
// search: its kind from the marine chart object behind it, its detailed information with the
// predictors, the header's texts from its position information, its position and the go-to
// route to it. Only the place search's interfaces are used here: the objects themselves come
// with the program, which links the place search.
#pragma once

#include "INavStationInfo.h"
#include "IRoute.h"
#include "SearchableObjects.h"

#include <QPixmap>
#include <QString>


namespace TideStations {

// The marine chart object kinds of the stations.
inline constexpr int kCurrentStation = 5;
inline constexpr int kTideStation = 6;

// The kind of the station's marine chart object; 0 without a station or such an object.
int StationKind(const ns_PlaceSearch::ISearchableMapObject* station);

// The predictors of the station's marine chart object; empty without a station, such an object
// or predictors.
INavFeatureDetailedInfo_Ptr StationDetailedInfo(const ns_PlaceSearch::ISearchableMapObject* station);

// What the station screens' header shows.
struct StationHeader {
    QString name;
    QPixmap icon;
    // False without position information: the texts and the direction stay as they are.
    bool hasPosition = false;
    QString distance;
    // The position in the display's primary coordinate system.
    QString location;
    // The arrow while the user moves (its sector 0 .. 7 relative to the heading), else the
    // compass sector 0 .. 7 of the bearing as text.
    bool hasArrow = false;
    int arrowSector = 0;
    int compassSector = 0;
};
StationHeader ReadStationHeader(const ns_PlaceSearch::ISearchableMapObject* station, int iconSize);

// Empty without a station or when the place search makes no route.
RouteManager::IRoutePtr StationGotoRoute(const ns_PlaceSearch::ISearchableMapObject* station);

}  // namespace TideStations
