// The route objects: the go-to route to one destination, with the common base of every route
// object. Guidance is the point-to-point component's (commands over the bus); the remembered
// state lives in the route section of the saved settings. Route objects live in the interface
// thread.
#pragma once

#include "IRoute.h"

#include "cvnCSettingValue.h"

#include <QObject>

#include <functional>
#include <optional>

namespace RouteObjects {

// Commands of the point-to-point component and its current-leg item.
constexpr uint32_t kStartGoTo = 0x1C000056;
constexpr uint32_t kStartRoute = 0x1C000057;
constexpr uint32_t kStopGuidance = 0x1C000058;
constexpr uint32_t kCurrentLeg = 0x1C000026;

// Keys of the route section.
enum StateKey {
    CRI_ACTIVE_ROUTE_TYPE = 0,
    CRI_GOTO_LAT = 1,
    CRI_GOTO_LON = 2,
    CRI_GOTO_ORG_LAT = 3,
    CRI_GOTO_ORG_LON = 4,
    CRI_GOTO_ORG_ALT = 5,
    CRI_GOTO_NAME = 6,
    CRI_GOTO_POINT_TYPE = 7,
    CRI_GOTO_POINT_ID = 8,
    CRI_PTP_POINT_IDX = 9,
    CRI_PTP_ROUTE_ID = 10,
    CRI_ICON = 11,
    CRI_TIME_ON_ROUTE = 12,
};
uint32_t StateKeyId(int section, StateKey key);
// A key of the section when it holds a value of that kind.
std::optional<cvnCSettingValue> Read(int section, StateKey key, int32_t kind);
// True when the store took the value.
bool Write(int section, StateKey key, const cvnCSettingValue& value);
bool WriteText(int section, StateKey key, const QString& text);

// Destination point types.
constexpr int32_t kWaypointPoint = 0;
constexpr int32_t kGeocachePoint = 1;
constexpr int32_t kFreePoint = 2;

// Where the receiver is now (the start of a new route): the installed source, else the main
// position item (unset when it cannot be read). An empty function removes the source.
using PositionSource = std::function<RouteManager::RoutePosition()>;
void SetCurrentPositionSource(PositionSource source);
RouteManager::RoutePosition CurrentPosition();
// The main position item with the elevation that the altimeter source setting names (the GPS
// fix, the map's elevation data or the barometric altitude), through a current-position
// provider of its own: the source the program installs. Any thread.
RouteManager::RoutePosition PositionByAltimeterSource();

// The factories of the route-manager link; null for a kind not made here.
RouteManager::IGotoRoute* CreateGotoRoute();
RouteManager::IPointListRoute* CreateP2PRoute(uint32_t trackId, bool reverse);
RouteManager::IPointListRoute* CreateTrackPreviewRoute(uint32_t trackId, const QVector<RoutePoint>* points);
RouteManager::IPointListRoute* CreateSavedRoute(uint32_t routeId);
// The route state keeper's maker of empty routes by type code.
void InstallRouteOfTypeMaker();

}  // namespace RouteObjects

// The common base: start position and start time, and the store's object-change notices
// while guidance runs.
class CRouteBase : public QObject {
    Q_OBJECT

public:
    CRouteBase();

protected:
    // Store kind, id, new id; the base ignores them.
    virtual void OnObjectChange(uint32_t kind, uint32_t id, uint32_t newId);
    void ConnectObjectChanges();
    void DisconnectObjectChanges();
    bool WriteStartState(int section) const;
    // The start time from the route section when it holds a valid one.
    void ReadStartTime(int section);

    RouteManager::RoutePosition m_startPosition;
    QDateTime m_startTime;

private slots:
    void OnObjectChangeNotify(UGDS_Object_e kind, UgdsManager::UgdsID_t id, UgdsManager::UgdsID_t newId);

private:
    QMetaObject::Connection m_objectChanges;
};

class CGotoRoute final : public CRouteBase, public RouteManager::IGotoRoute, public RouteManager::IRouteGuidance {
    Q_OBJECT

public:
    // An empty waypoint destination at 0/0, the start at the current position, not started.
    CGotoRoute();

    int GetPointCount() const override { return 1; }
    int GetRouteType() const override { return RouteManager::kGotoRoute; }
    bool SaveState(int section) const override;
    bool RestoreState(int section) override;
    bool IsStarted() const override { return m_started; }
    bool GetPoint(int index, PointInfo& point) const override;
    const IGotoRoute* AsGotoRoute() const override { return this; }
    IGotoRoute* AsGotoRoute() override { return this; }
    RouteManager::IRouteGuidance* GetGuidance() const override { return const_cast<CGotoRoute*>(this); }
    int GetCurrentPointIndex() const override { return m_started ? 0 : -1; }
    RouteManager::RoutePosition GetStartPosition() const override { return m_startPosition; }
    bool GetBounds(RouteManager::RouteCorner& northWest, RouteManager::RouteCorner& southEast) const override;
    double GetLength() const override;
    double GetElevationChange() const override;
    QDateTime GetStartTime() const override { return m_startTime; }

    bool SetDestination(const PointInfo& destination) override;
    const PointInfo* GetDestination() const override { return &m_destination; }

    bool Start() override;
    bool Resume() override;
    bool Stop() override;

protected:
    void OnObjectChange(uint32_t kind, uint32_t id, uint32_t newId) override;

private:
    bool SendStart();
    // The start, or the current position while the start is unset.
    RouteManager::RoutePosition Origin() const;

    bool m_started = false;
    PointInfo m_destination;
};
