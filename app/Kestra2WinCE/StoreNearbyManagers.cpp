#include "StoreNearbyManagers.h"

#include "GeocacheInterfaces.h"
#include "RouteInterfaces.h"
#include "TrackInterfaces.h"
#include "UgdsManager.h"
#include "UgdsPointRecord.h"
#include "UgdsTrackFormat.h"
#include "WaypointInterfaces.h"
#include "CoordinateConversions.h"

#include <QVector>

#include <algorithm>
#include <climits>

#include <vector>

namespace {

using SearchNearby::GeoBox;
using SearchNearby::IObjectList;
using SearchNearby::ITrackList;
using UdoID_t = UserDataObjects::UdoID_t;

// The identifiers are copied out: the data manager's list follows the store's changes, the
// merge needs the order it was built on.
class IdList : public ITrackList {
public:
    explicit IdList(UserDataObjects::IUdoList& list)
    {
        std::vector<UdoID_t> ids;
        if (list.GetIDs(ids))
            m_ids = std::move(ids);
    }
    explicit IdList(const QVector<UdoID_t>& ids) : m_ids(ids.begin(), ids.end()) {}
    int Count() const override { return static_cast<int>(m_ids.size()); }
    UgdsManager::UgdsID_t ObjectId(int position) const override
    {
        return position >= 0 && position < Count() ? m_ids[size_t(position)] : 0;
    }
    bool IsExcluded(int) const override { return false; }
    QString PointCountText(int position) const override
    {
        auto* manager = UserDataObjects::UgdsManager::Instance();
        const UdoID_t id = ObjectId(position);
        return manager != nullptr && id != 0 ? QString::number(manager->GetTrackPointCount(id)) : QStringLiteral("0");
    }

private:
    std::vector<UdoID_t> m_ids;
};

bool IsStoreOpen()
{
    auto* manager = UserDataObjects::UgdsManager::Instance();
    return manager != nullptr && !manager->HddRoot().isEmpty();
}

template <class ListPtr>
std::shared_ptr<IdList> Copy(const ListPtr& list)
{
    return list ? std::make_shared<IdList>(*list) : nullptr;
}

class StoreNearbyManagers final : public SearchNearby::IUserDataManagers {
public:
    std::shared_ptr<IObjectList> Query(int kind, const QString& text) override
    {
        if (text.isEmpty() || !IsStoreOpen())
            return nullptr;
        switch (kind) {
        case SearchNearby::kWaypoints:
        case SearchNearby::kChildWaypoints:
            return Copy(Waypoints()->CreateList(text));
        case SearchNearby::kGeocaches:
            return Copy(Geocaches()->CreateList(text));
        case SearchNearby::kRoutes:
            return Copy(Routes()->CreateList(text));
        default:
            return nullptr;
        }
    }

    QString TrackQueryText(double, double) override
    {
        // The provider sorts around the receiver's position, which is where Search Nearby looks.
        Tracks::ITrackSSProvider_Ptr provider = Tracks::CreateTrackSSProvider();
        if (!provider)
            return {};
        provider->SelectAll();
        provider->SortByNearest();
        return provider->GetQuery();
    }

    std::shared_ptr<ITrackList> QueryTracks(const QString& text) override
    {
        // The tracks data provider makes no plain lists; the store runs the query itself.
        QVector<UdoID_t> ids;
        if (text.isEmpty() || !IsStoreOpen() || !UserDataObjects::UgdsManager::Instance()->Search(text, ids))
            return nullptr;
        return std::make_shared<IdList>(ids);
    }

    bool GetObjectShortInfo(UgdsManager::UgdsID_t id, UgdsStorePoint_t& position) override
    {
        auto* manager = UserDataObjects::UgdsManager::Instance();
        UgdsCellPoint point;
        if (!IsStoreOpen() || !manager->GetObjectShortInfo(id, point))
            return false;
        position.lon = point.lon;
        position.lat = point.lat;
        return true;
    }

    // The tracks data provider keeps no boxes: the track's own points give it.
    bool GetTrackBox(UgdsManager::UgdsID_t id, GeoBox& box) override
    {
        QVector<TrackPoint> points;
        if (!IsStoreOpen() || !UserDataObjects::UgdsManager::Instance()->ReadTrackPoints(id, points) || points.isEmpty())
            return false;
        uint32_t minLon = UINT32_MAX, minLat = UINT32_MAX, maxLon = 0, maxLat = 0;
        for (const TrackPoint& p : points) {
            minLon = std::min(minLon, p.lon);
            maxLon = std::max(maxLon, p.lon);
            minLat = std::min(minLat, p.lat);
            maxLat = std::max(maxLat, p.lat);
        }
        // Store latitudes count from the north pole: the south-west corner has the largest.
        const UgdsStorePoint_t southWest{minLon, maxLat};
        const UgdsStorePoint_t northEast{maxLon, minLat};
        box = {RawLongitudeToDegrees(southWest), RawLatitudeToDegrees(southWest), RawLongitudeToDegrees(northEast),
               RawLatitudeToDegrees(northEast)};
        return true;
    }

    bool GetRouteBox(UgdsManager::UgdsID_t id, GeoBox& box) override
    {
        double minLat = 0, minLon = 0, maxLat = 0, maxLon = 0;
        if (!IsStoreOpen() || !Routes()->GetRouteBoundingBox(id, &minLat, &minLon, &maxLat, &maxLon))
            return false;
        box = {minLon, minLat, maxLon, maxLat};
        return true;
    }

private:
    Waypoints::IWaypointsDataManagerPtr& Waypoints()
    {
        if (!m_waypoints)
            Waypoints::CreateWaypointsDataManager(m_waypoints);
        return m_waypoints;
    }
    Geocaches::IGeocachesDataManagerPtr& Geocaches()
    {
        if (!m_geocaches)
            Geocaches::CreateGeocachesDataManager(m_geocaches);
        return m_geocaches;
    }
    Routes::IRoutesDataManagerPtr& Routes()
    {
        if (!m_routes)
            Routes::CreateRoutesDataManager(m_routes);
        return m_routes;
    }

    Waypoints::IWaypointsDataManagerPtr m_waypoints;
    Geocaches::IGeocachesDataManagerPtr m_geocaches;
    Routes::IRoutesDataManagerPtr m_routes;
};

}  // namespace

std::shared_ptr<SearchNearby::IUserDataManagers> CreateStoreNearbyManagers()
{
    return std::make_shared<StoreNearbyManagers>();
}

void InstallStoreNearbyManagers()
{
    SearchNearby::SetUserDataManagersMaker(&CreateStoreNearbyManagers);
}

void RemoveStoreNearbyManagers()
{
    SearchNearby::SetUserDataManagersMaker({});
}
