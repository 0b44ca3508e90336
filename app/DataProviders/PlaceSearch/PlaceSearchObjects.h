// What every place-search result is to the screens, flows and queries: a searchable object, a
// map object when it has a position, its category side and lists of them. The map-object base
// gives the behaviour the concrete result classes share: the distance cached from the search
// location, the terrain altitude, position refreshes and the waypoint, route and address data
// made at the object.
#pragma once

#include "ObjectIconRef.h"
#include "POIAddressData.h"
#include "WaypointInterfaces.h"

#include <QList>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QObject;

namespace RouteManager {
class IRoute;
}
namespace UserDataObjects {
class CPositionInfo;
}

namespace ns_PlaceSearch {

class ISearchableObject;
class ISearchableMapObject;
class IAttachment;
class IMarineChartObject;

using ISearchableObject_Ptr = QSharedPointer<ISearchableObject>;
using ISearchableMapObject_Ptr = QSharedPointer<ISearchableMapObject>;
using IAttachment_Ptr = QSharedPointer<IAttachment>;
using IMarineChartObject_Ptr = QSharedPointer<IMarineChartObject>;
using CPositionInfo_Ptr = QSharedPointer<UserDataObjects::CPositionInfo>;
using IRoute_Ptr = QSharedPointer<RouteManager::IRoute>;

// Category codes: category in the high half, sub-category in the low half.
inline constexpr uint32_t kAnyCategory = 0xFFFFFFFFu;
inline constexpr uint32_t CategoryCode(uint16_t category, uint16_t subcategory)
{
    return (static_cast<uint32_t>(category) << 16) | subcategory;
}

// Attachment kind the POI screens ask for.
inline constexpr int kPictureAttachments = 1;

// The address data of a selected result (POIAddressData.h): made by the maker the address-data
// owner installs; without one there is none.
using POIAddressDataMaker =
    std::function<IPOIAddressData_Ptr(const QString& name, const GeoPosition3D& position, int kind, int type, int specific)>;
// An empty maker removes it.
void SetPOIAddressDataMaker(POIAddressDataMaker maker);
IPOIAddressData_Ptr MakePOIAddressData(const QString& name, const GeoPosition3D& position, int kind, int type,
                                       int specific);

class IObjectCategories {
public:
    virtual ~IObjectCategories() = default;
    // The empty reference by default.
    virtual void GetIconRef(ObjectIconRef& out) { out = ObjectIconRef(); }
    virtual void GetCategoryCodes(QList<uint32_t>& out) { out.clear(); }
};

class ISearchableObject {
public:
    virtual ~ISearchableObject() = default;
    virtual IObjectCategories* GetCategories() { return nullptr; }
    virtual int IsMapObject() { return 0; }
    virtual int GetType() = 0;
    virtual int GetReservedValue() { return 0; }
    virtual QString& GetName(QString& out) = 0;
    virtual QPixmap& GetIcon(QPixmap& out, int width, int height) = 0;
    virtual ISearchableMapObject* AsMapObject() { return nullptr; }
};

class ISearchableMapObject : public ISearchableObject {
public:
    virtual CPositionInfo_Ptr GetPositionInfo() = 0;
    virtual void GetDescription(QString& out) = 0;
    virtual void GetAttributeValue(QString& out, const QString& key) = 0;
    virtual int GetAttachmentCount(int kind) = 0;
    virtual void GetAttachment(IAttachment_Ptr& out, int kind, int index) = 0;
    virtual void GetMarineObject(IMarineChartObject_Ptr& out) { out.reset(); }
    // Connects only while the search location follows the receiver; always 1.
    virtual int ConnectPositionChanged(QObject* receiver, const char* member, int type);
    virtual void Clone(ISearchableMapObject_Ptr& out) { out.reset(); }
    virtual double GetDistance() = 0;
    virtual double GetLatitude() = 0;
    virtual double GetLongitude() = 0;
    // The terrain elevation at the object; kNoAltitude without a shared provider or data.
    virtual double GetAltitude();
    virtual void GetPosition(GeoPosition3D& out);
    virtual void CreateWaypoint(Waypoints::IWaypointPtr& out, Waypoints::IWaypointsDataManager* manager) = 0;
    virtual void CreateGotoRoute(IRoute_Ptr& out) = 0;
    virtual void GetAddressData(IPOIAddressData_Ptr& out) = 0;
};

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

class IItemList {
public:
    virtual int GetCount() = 0;
    // Null for a position outside the list.
    virtual void GetItem(ISearchableObject_Ptr& out, int index) = 0;
    virtual ~IItemList() = default;
};
using IItemList_Ptr = QSharedPointer<IItemList>;

}  // namespace ns_PlaceSearch
