// What the screens see of a place-search result: a searchable object, a map object when it has
// a position, its category side, lists of them, and the marine chart objects (ports, tide and
// current stations) behind some of them. Interfaces only, so that the screens below the place
// search (the tide and current tables) use them without its library; the place search makes
// the objects.
#pragma once

#include "INavStationInfo.h"
#include "ObjectIconRef.h"
#include "POIAddressData.h"

#include <QList>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <cstdint>

class QObject;

namespace RouteManager {
class IRoute;
}
namespace UserDataObjects {
class CPositionInfo;
}
namespace Waypoints {
class IWaypoint;
class IWaypointsDataManager;
using IWaypointPtr = QSharedPointer<IWaypoint>;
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


// The defaults of a map object, from the place search's search location (its library defines
// them; every program that makes such objects links it).
int ConnectToSearchLocation(QObject* receiver, const char* member, int type);
double TerrainAltitudeAt(double longitude, double latitude);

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
    virtual int ConnectPositionChanged(QObject* receiver, const char* member, int type)
    {
        return ConnectToSearchLocation(receiver, member, type);
    }
    virtual void Clone(ISearchableMapObject_Ptr& out) { out.reset(); }
    virtual double GetDistance() = 0;
    virtual double GetLatitude() = 0;
    virtual double GetLongitude() = 0;
    // The terrain elevation at the object; kNoAltitude without a shared provider or data.
    virtual double GetAltitude() { return TerrainAltitudeAt(GetLongitude(), GetLatitude()); }
    virtual void GetPosition(GeoPosition3D& out) { out = GeoPosition3D{GetLongitude(), GetLatitude(), GetAltitude()}; }
    virtual void CreateWaypoint(Waypoints::IWaypointPtr& out, Waypoints::IWaypointsDataManager* manager) = 0;
    virtual void CreateGotoRoute(IRoute_Ptr& out) = 0;
    virtual void GetAddressData(IPOIAddressData_Ptr& out) = 0;
};

class IItemList {
public:
    virtual int GetCount() = 0;
    // Null for a position outside the list.
    virtual void GetItem(ISearchableObject_Ptr& out, int index) = 0;
    virtual ~IItemList() = default;
};
using IItemList_Ptr = QSharedPointer<IItemList>;

// The attribute part of a marine object's details; each lookup answers whether a value exists.
class IMarineAttributes {
public:
    virtual ~IMarineAttributes() = default;
    virtual bool GetFreeText(QString& out) = 0;
    virtual bool GetAttribute(const QString& name, QString& out) = 0;
};

struct MarineService {
    QString name;
    QStringList subServices;
};

struct MarineDockageEntry {
    QString code;   // a 6-letter attribute code
    QString value;
};

// The port part of a marine object's details, in the order the chart hands them over.
class IMarinePortInfo {
public:
    virtual ~IMarinePortInfo() = default;
    virtual QList<MarineService> GetServices() = 0;
    virtual QList<MarineDockageEntry> GetDockage() = 0;
    virtual QString GetMainPortName() = 0;
    virtual QStringList GetSubportNames() = 0;
};

// Either part may be null.
class IMarineObjectDetails {
public:
    virtual ~IMarineObjectDetails() = default;
    virtual QSharedPointer<IMarineAttributes> GetAttributes() = 0;
    virtual QSharedPointer<IMarinePortInfo> GetPortInfo() = 0;
};
using IMarineObjectDetails_Ptr = QSharedPointer<IMarineObjectDetails>;

// A marine chart object of the map-engine service.
class IMarineChartObject {
public:
    // The kinds the point-of-interest flows treat as current and tide stations.
    static constexpr int kCurrentStationKind = 5;
    static constexpr int kTideStationKind = 6;

    virtual ~IMarineChartObject() = default;
    virtual int GetKind() = 0;
    virtual QString GetCategoryName() = 0;
    virtual QString GetName() = 0;
    virtual double GetLongitude() = 0;
    virtual double GetLatitude() = 0;
    virtual QPixmap GetIcon() = 0;
    // Null when the object has none.
    virtual IMarineObjectDetails_Ptr GetDetails() = 0;
    // The station's predictors; empty for an object that is no station or has none.
    virtual INavFeatureDetailedInfo_Ptr GetDetailedInfo() { return {}; }
};

}  // namespace ns_PlaceSearch
