// What every place-search result is to the screens, flows and queries: a searchable object, a
// map object when it has a position, its category side and lists of them. The map-object base
// gives the behaviour the concrete result classes share: the distance cached from the search
// location, the terrain altitude, position refreshes and the waypoint, route and address data
// made at the object.
#pragma once

#include "SearchableObjects.h"
#include "WaypointInterfaces.h"

#include <QList>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>

#include <cstdint>
#include <functional>

namespace ns_PlaceSearch {

// The address data of a selected result (POIAddressData.h): made by the maker the address-data
// owner installs; without one there is none.
using POIAddressDataMaker =
    std::function<IPOIAddressData_Ptr(const QString& name, const GeoPosition3D& position, int kind, int type, int specific)>;
// An empty maker removes it.
void SetPOIAddressDataMaker(POIAddressDataMaker maker);
IPOIAddressData_Ptr MakePOIAddressData(const QString& name, const GeoPosition3D& position, int kind, int type,
                                       int specific);

// The base of the concrete map-object results.
class CMapObjectBase : public ISearchableMapObject, public IObjectCategories {
public:
    // The cached distance's "not computed yet".
    static constexpr double kDistanceUnknown = -1.0;
    // The address data's symbol kind of a plain map object.
    static constexpr int kAddressKind = 5;

    IObjectCategories* GetCategories() override { return this; }
    int IsMapObject() override { return 1; }
    ISearchableMapObject* AsMapObject() override { return this; }

    CPositionInfo_Ptr GetPositionInfo() override;
    void GetAttributeValue(QString& out, const QString& key) override;
    int GetAttachmentCount(int kind) override;
    void GetAttachment(IAttachment_Ptr& out, int kind, int index) override;
    // Computed once, from the search location of the first call, in kilometres.
    double GetDistance() override;
    void CreateWaypoint(Waypoints::IWaypointPtr& out, Waypoints::IWaypointsDataManager* manager) override;
    void CreateGotoRoute(IRoute_Ptr& out) override;
    void GetAddressData(IPOIAddressData_Ptr& out) override;

private:
    double m_distance = kDistanceUnknown;
};

// Strict orders for a stable sort: equal names or distances keep their order.
bool LessByName(const ISearchableObject_Ptr& a, const ISearchableObject_Ptr& b);
bool LessByDistance(const ISearchableMapObject_Ptr& a, const ISearchableMapObject_Ptr& b);

}  // namespace ns_PlaceSearch
