// The waypoints' data manager (lists, objects, deleting, bounding boxes, point information and
// averaging for the screens) and the waypoint list with its cache of recently used objects.
#pragma once

#include "CCompassTimerProvider.h"
#include "CWaypoint.h"
#include "UdoBases.h"
#include "WaypointInterfaces.h"

#include <QCache>

namespace Waypoints {

class CWaypointsDataManager : public UserDataObjects::UdoManagerBase, public IWaypointsDataManager {
    Q_OBJECT

public:
    CWaypointsDataManager();
    ~CWaypointsDataManager() override;

    IWaypointListPtr CreateList(const QString& queryText) override;
    IWaypointPtr GetObject(UdoID_t id) override;
    IWaypointPtr EditObject(IWaypointPtr object) override;
    IWaypointPtr CreateObject() override;
    bool DeleteAll() override;
    bool GetBoundingBox(IWaypointListPtr list, int start, int count, double* minLat, double* minLon, double* maxLat,
                        double* maxLon) override;
    bool HasFreeSpace() override;
    bool IsBelowLimit() override;

    IWaypointPtr CreateWaypoint(double latitude, double longitude, double altitude, const QString& name) override;
    bool ConnectPointInfoChanged(const QObject* receiver, const char* member) override;
    bool DisconnectPointInfoChanged(const QObject* receiver, const char* member) override;
    bool ConnectPositionAveraged(const QObject* receiver, const char* member) override;
    bool DisconnectPositionAveraged(const QObject* receiver, const char* member) override;

    CCompassTimerProvider& CompassTimer() { return m_compassTimer; }

private:
    CCompassTimerProvider m_compassTimer;
};

class CWaypointList : public UserDataObjects::UdoListImplBase, public IWaypointList {
    Q_OBJECT

public:
    static constexpr int kCacheSize = 16;

    CWaypointList(UserDataObjects::UdoManagerBase* manager, const QString& queryText);

    int Count() override { return CountIds(); }
    IWaypointPtr GetItem(int index) override;
    bool SetQuery(const QString& queryText) override { return SetQueryText(queryText); }
    UdoID_t GetID(int index) override { return IdAt(index); }
    bool GetIDs(std::vector<UdoID_t>& ids) override { return CopyIds(ids); }
    bool ConnectListChanged(const QObject* receiver, const char* member) override
    {
        return ConnectChanged(receiver, member);
    }
    bool DisconnectListChanged(const QObject* receiver, const char* member) override
    {
        return DisconnectChanged(receiver, member);
    }

    void Refresh() override;
    bool IsCached(UdoID_t id) const { return m_cache.contains(id); }

public slots:
    void OnObjectChange(UserDataObjects::UdoID_t firstId, UserDataObjects::UdoID_t secondId) override;

private:
    QCache<UdoID_t, IWaypointPtr> m_cache;
};

}  // namespace Waypoints
