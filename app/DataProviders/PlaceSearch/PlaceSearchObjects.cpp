#include "PlaceSearchObjects.h"

#include "CCompassTimerProvider.h"
#include "IRoute.h"
#include "LanguageSortTable.h"
#include "MapServiceLinks.h"
#include "PointInfo.h"
#include "SearchLocation.h"
#include "cvnGeodesy.h"

#include <QMutex>
#include <QMutexLocker>
#include <QObject>

namespace ns_PlaceSearch {

namespace {

QMutex g_addressMakerMutex;
POIAddressDataMaker g_addressMaker;

// The kind of a go-to destination made from a result.
constexpr int32_t kGotoPointKind = 2;

}  // namespace

void SetPOIAddressDataMaker(POIAddressDataMaker maker)
{
    QMutexLocker lock(&g_addressMakerMutex);
    g_addressMaker = std::move(maker);
}

IPOIAddressData_Ptr MakePOIAddressData(const QString& name, const GeoPosition3D& position, int kind, int type,
                                       int specific)
{
    POIAddressDataMaker maker;
    {
        QMutexLocker lock(&g_addressMakerMutex);
        maker = g_addressMaker;
    }
    return maker ? maker(name, position, kind, type, specific) : IPOIAddressData_Ptr();
}

int ConnectToSearchLocation(QObject* receiver, const char* member, int type)
{
    const CSharedPositionProvider_Ptr provider = LockSharedPositionProvider();
    if (!provider || IsSearchLocationFixed() || receiver == nullptr || member == nullptr)
        return 1;
    QObject::disconnect(provider.data(), SIGNAL(PointInfoChanged()), receiver, member);
    QObject::connect(provider.data(), SIGNAL(PointInfoChanged()), receiver, member,
                     static_cast<Qt::ConnectionType>(type));
    provider->CompassTimer()->Connect(receiver, member);
    return 1;
}

double TerrainAltitudeAt(double longitude, double latitude)
{
    const CSharedPositionProvider_Ptr provider = LockSharedPositionProvider();
    if (!provider)
        return GeoPosition3D::kNoAltitude;
    return provider->GetElevation(false, GeoPosition{longitude, latitude, GeoPosition3D::kNoAltitude});
}

CPositionInfo_Ptr CMapObjectBase::GetPositionInfo()
{
    return MakePositionInfo(GetLatitude(), GetLongitude());
}

void CMapObjectBase::GetAttributeValue(QString& out, const QString& /*key*/)
{
    out.clear();
}

int CMapObjectBase::GetAttachmentCount(int /*kind*/)
{
    return 0;
}

void CMapObjectBase::GetAttachment(IAttachment_Ptr& out, int /*kind*/, int /*index*/)
{
    out.reset();
}

double CMapObjectBase::GetDistance()
{
    if (m_distance < 0.0) {
        GeoPosition3D location;
        GetSearchLocation(location);
        m_distance = cvnGeoInverse(location.latitude, location.longitude, GetLatitude(), GetLongitude(), nullptr,
                                   nullptr, 0) *
                     0.001;
    }
    return m_distance;
}

void CMapObjectBase::CreateWaypoint(Waypoints::IWaypointPtr& out, Waypoints::IWaypointsDataManager* manager)
{
    out.reset();
    if (manager == nullptr)
        return;
    out = manager->CreateWaypoint(GetLatitude(), GetLongitude(), GetAltitude(), QString());
    if (out) {
        QString name;
        out->SetName(GetName(name));
    }
}

void CMapObjectBase::CreateGotoRoute(IRoute_Ptr& out)
{
    out.reset();
    PointInfo point;
    point.longitude = GetLongitude();
    point.latitude = GetLatitude();
    GetName(point.name);
    point.kind = kGotoPointKind;
    GetIconRef(point.icon);
    IRouteManagerLink* routes = GetRouteManagerLink();
    RouteManager::IGotoRoute* route = routes != nullptr ? routes->CreateGotoRoute() : nullptr;
    if (route == nullptr)
        return;
    route->SetDestination(point);
    out = IRoute_Ptr(route);
}

void CMapObjectBase::GetAddressData(IPOIAddressData_Ptr& out)
{
    QString name;
    GetName(name);
    GeoPosition3D position;
    GetPosition(position);
    out = MakePOIAddressData(name, position, kAddressKind, 0, 0);
}

bool LessByName(const ISearchableObject_Ptr& a, const ISearchableObject_Ptr& b)
{
    QString first, second;
    a->GetName(first);
    b->GetName(second);
    return LanguageSortTable::Compare(LanguageSortTable::Default(), reinterpret_cast<const char16_t*>(first.utf16()),
                                      reinterpret_cast<const char16_t*>(second.utf16())) < 0;
}

bool LessByDistance(const ISearchableMapObject_Ptr& a, const ISearchableMapObject_Ptr& b)
{
    return a->GetDistance() < b->GetDistance();
}

}  // namespace ns_PlaceSearch
