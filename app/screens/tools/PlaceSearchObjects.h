// What the tide and current screens and their flow use of the place search's objects: a station
// chosen on the map or in a list, its search result (distance, location, direction from the
// current position) and its map feature. The place search implements these when it lands;
// until then tests hand in their own. Header only: the whole tools area shares this one copy.
#pragma once

#include <QPixmap>
#include <QString>

#include <memory>

#include "INavStationInfo.h"
#include "IRoute.h"

namespace ns_PlaceSearch {

// The search result behind a map object, as seen from the current position.
class ISearchableObject {
public:
    virtual ~ISearchableObject() = default;
    // primary: the display's first coordinate system, else its second.
    virtual QString GetPositionTexts(bool primary) const = 0;
    virtual QString GetLocationText(bool full) const = 0;
    virtual QString GetDistanceText() const = 0;
    // The arrow's index (0 .. 15) when HasDirectionIndex, else meaningless.
    virtual int GetDirectionIndex() const = 0;
    // The direction text's code for TranslatedText.
    virtual int GetDirectionCode() const = 0;
    virtual bool HasDirectionIndex() const = 0;
};

// The marine feature behind a map object.
class MapFeature {
public:
    // Type codes of the stations.
    static constexpr int kCurrentStation = 5;
    static constexpr int kTideStation = 6;

    virtual ~MapFeature() = default;
    virtual int GetType() const = 0;
    virtual QString GetName() const = 0;
    virtual double GetLongitude() const = 0;
    virtual double GetLatitude() const = 0;
    virtual INavFeatureDetailedInfo_Ptr GetDetailedInfo() const = 0;
};

using MapFeature_Ptr = std::shared_ptr<MapFeature>;

class ISearchableMapObject {
public:
    virtual ~ISearchableMapObject() = default;
    virtual QString GetName() const = 0;
    virtual QPixmap GetIcon(int width, int height) const = 0;
    // Null when the object has none.
    virtual const ISearchableObject* GetSearchableObject() const = 0;
    // Empty for an object that is not a map feature.
    virtual MapFeature_Ptr GetFeature() const = 0;
    // The route from the current position to the object.
    virtual RouteManager::IRoutePtr GetGotoRoute() const = 0;
};

}  // namespace ns_PlaceSearch
