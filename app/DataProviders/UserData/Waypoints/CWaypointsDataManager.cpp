#include "CWaypointsDataManager.h"

#include <QMetaObject>

namespace Waypoints {

using namespace UserDataObjects;

void CreateWaypointsDataManager(IWaypointsDataManagerPtr& out)
{
    out = IWaypointsDataManagerPtr(new CWaypointsDataManager());
}

// Its ticks reach every receiver each second: lists and pages follow the moving position,
// which moves the distances without changing the moving state.
CWaypointsDataManager::CWaypointsDataManager() : UdoManagerBase(UdoKind::Waypoints), m_compassTimer(true, 250) {}

CWaypointsDataManager::~CWaypointsDataManager() = default;

IWaypointListPtr CWaypointsDataManager::CreateList(const QString& queryText)
{
    if (queryText.isEmpty())
        return {};
    return IWaypointListPtr(new CWaypointList(this, queryText));
}

IWaypointPtr CWaypointsDataManager::GetObject(UdoID_t id)
{
    if (id == 0)
        return {};
    return IWaypointPtr(new CWaypoint(this, id));
}

IWaypointPtr CWaypointsDataManager::EditObject(IWaypointPtr object)
{
    if (!object)
        return {};
    emit EditObjectNotify(object->GetId());
    return object;
}

IWaypointPtr CWaypointsDataManager::CreateObject()
{
    return IWaypointPtr(new CWaypoint(this, 0));
}

bool CWaypointsDataManager::DeleteAll()
{
    return m_ugds != nullptr && m_ugds->DeleteAllOfKind(UGDS_Object_e::Waypoint, 0);
}

bool CWaypointsDataManager::GetBoundingBox(IWaypointListPtr list, int start, int count, double* minLat,
                                           double* minLon, double* maxLat, double* maxLon)
{
    if (!list)
        return false;
    return BoundingBoxOf(
        list->Count(), start, count,
        [&list](int index) {
            const IWaypointPtr item = list->GetItem(index);
            return item ? item->GetPosition() : UdoPosition{};
        },
        minLat, minLon, maxLat, maxLon);
}

bool CWaypointsDataManager::HasFreeSpace()
{
    return m_ugds != nullptr && m_ugds->HasFreeSpace(UGDS_Object_e::Waypoint);
}

bool CWaypointsDataManager::IsBelowLimit()
{
    return m_ugds != nullptr && m_ugds->IsBelowLimit(UGDS_Object_e::Waypoint);
}

IWaypointPtr CWaypointsDataManager::CreateWaypoint(double latitude, double longitude, double altitude,
                                                   const QString& name)
{
    return IWaypointPtr(new CWaypoint(this, latitude, longitude, altitude, name));
}

bool CWaypointsDataManager::ConnectPointInfoChanged(const QObject* receiver, const char* member)
{
    if (receiver == nullptr || member == nullptr)
        return false;
    const bool connected =
        static_cast<bool>(connect(&m_positionProvider, SIGNAL(PointInfoChanged()), receiver, member));
    return m_compassTimer.Connect(const_cast<QObject*>(receiver), member) && connected;
}

bool CWaypointsDataManager::DisconnectPointInfoChanged(const QObject* receiver, const char* member)
{
    return receiver != nullptr && disconnect(&m_positionProvider, SIGNAL(PointInfoChanged()), receiver, member);
}

bool CWaypointsDataManager::ConnectPositionAveraged(const QObject* receiver, const char* member)
{
    if (receiver == nullptr || member == nullptr ||
        !connect(&m_positionProvider, SIGNAL(PositionAveraged(double, double, double, float, int)), receiver, member))
        return false;
    m_positionProvider.StartAveraging();
    return true;
}

bool CWaypointsDataManager::DisconnectPositionAveraged(const QObject* receiver, const char* member)
{
    return receiver != nullptr && disconnect(&m_positionProvider,
                                             SIGNAL(PositionAveraged(double, double, double, float, int)), receiver,
                                             member);
}

CWaypointList::CWaypointList(UdoManagerBase* manager, const QString& queryText)
    : UdoListImplBase(manager, queryText, 1)
{
    m_cache.setMaxCost(kCacheSize);
}

IWaypointPtr CWaypointList::GetItem(int index)
{
    if (index < 0 || index >= Count())
        return {};
    const UdoID_t id = m_ids[index];
    if (IWaypointPtr* cached = m_cache.object(id))
        return *cached;
    auto* held = new IWaypointPtr(new CWaypoint(m_manager, id));
    const IWaypointPtr copy = *held;
    m_cache.insert(id, held, 1);
    return copy;
}

void CWaypointList::Refresh()
{
    m_cache.clear();
    UdoListImplBase::Refresh();
}

void CWaypointList::OnObjectChange(UdoID_t firstId, UdoID_t secondId)
{
    if (firstId != 0)
        m_cache.remove(firstId);
    UdoListImplBase::OnObjectChange(firstId, secondId);
}

}  // namespace Waypoints
