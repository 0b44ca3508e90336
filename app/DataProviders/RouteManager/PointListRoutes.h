// The routes over a list of points: a saved route of the store, a route along a track (the
// backtrack route among them) and a track preview route held in memory. Guidance follows the
// point-to-point component's current-leg item.
//
// A track route keeps its points in memory until it is started: the store's temporary route
// (24) is the guided route's, and a track route that is made and dropped (a declined start)
// must not overwrite it. A restore rebuilds route 24 from the track.
#pragma once

#include "CConsumedDataNotifier.h"
#include "RouteObjects.h"
#include "UgdsRouteFormat.h"

#include <QVector>

namespace RouteObjects {

// The route section of the saved settings, where a leg change saves the state.
constexpr int kRouteSection = 9;
constexpr int32_t kTemporaryRoute = 24;
constexpr uint32_t kActiveTrack = 23;
constexpr int kMaxTrackRoutePoints = 500;
constexpr uint32_t kNextLeg = 0x1C000063;
constexpr uint32_t kPreviousLeg = 0x1C000064;
constexpr uint32_t kSetLeg = 0x1C000059;

// What a route or track header tells; each part only when it parsed.
struct HeaderFacts {
    bool exists = false;
    QString name;
    int points = 0;
    double length = 0.0;
    bool haveLength = false;
    double firstElevation = 0.0, lastElevation = 0.0;
    bool haveElevations = false;
    double minLongitude = 0.0, minLatitude = 0.0, maxLongitude = 0.0, maxLatitude = 0.0;
    bool haveBox = false;
};
// Request type 8 a route header, 6 a track header.
HeaderFacts ReadHeader(uint32_t id, int requestType);
// A store point as a route point: free point, with its name and icon when asked.
void PointFromStore(const RoutePoint& stored, PointInfo& point, bool withNameAndIcon);

}  // namespace RouteObjects

class CP2PRouteImpl : public CRouteBase,
                      public virtual RouteManager::IPointListRoute,
                      public RouteManager::IRouteGuidance,
                      public CConsumedDataNotifier::IConsumedDataHandler {
    Q_OBJECT

public:
    // Reset only: the state keeper's restore fills it.
    CP2PRouteImpl();
    // Reset, then the stored route's header.
    explicit CP2PRouteImpl(uint32_t routeId);
    ~CP2PRouteImpl() override;

    int GetPointCount() const override { return m_pointCount; }
    int GetRouteType() const override { return RouteManager::kSavedRoute; }
    bool SaveState(int section) const override;
    bool RestoreState(int section) override;
    bool IsStarted() const override { return m_started; }
    bool GetPoint(int index, PointInfo& point) const override;
    const IPointListRoute* AsPointListRoute() const override { return this; }
    IPointListRoute* AsPointListRoute() override { return this; }
    RouteManager::IRouteGuidance* GetGuidance() const override { return const_cast<CP2PRouteImpl*>(this); }
    int GetCurrentPointIndex() const override { return m_currentIndex; }
    RouteManager::RoutePosition GetStartPosition() const override { return m_startPosition; }
    bool GetBounds(RouteManager::RouteCorner& northWest, RouteManager::RouteCorner& southEast) const override;
    double GetLength() const override;
    double GetElevationChange() const override;
    bool ConnectCurrentPointModified(QObject* receiver, const char* slot) const override;
    QDateTime GetStartTime() const override { return m_startTime; }

    UgdsManager::UgdsID_t GetRouteId() const override { return static_cast<UgdsManager::UgdsID_t>(m_routeId); }
    bool ReadPoints(QVector<RoutePoint>& points, int first) const override;
    bool PreviousPoint() override;
    bool NextPoint() override;
    bool SetCurrentPoint(int index) override;
    bool NeedsConversion() const override { return false; }
    RouteManager::IRoutePtr Convert() override { return {}; }

    bool Start() override;
    bool Resume() override;
    bool Stop() override;

    void OnConsumedData(int dataId, int index) override;

signals:
    void sigCurPointModified();

protected:
    void Reset();
    // The header of the route id; false when the route is not stored.
    bool ReadRouteHeader(int32_t routeId);
    bool SendRouteStart(int index, const RouteManager::RoutePosition& origin);
    bool ReadStoredPoint(int index, RoutePoint& stored) const;
    bool SaveRouteKeys(int section, int32_t id) const;
    // The route keys; false when one is missing or of another kind.
    bool ReadRouteKeys(int section, int32_t& id, int32_t& index);
    bool SendLegCommand(uint32_t command, int32_t leg);
    void OnObjectChange(uint32_t kind, uint32_t id, uint32_t newId) override;
    virtual RouteObjects::HeaderFacts Facts() const { return RouteObjects::ReadHeader(m_routeId, 8); }

    bool m_started = false;
    int32_t m_pointCount = 0;
    int32_t m_currentIndex = -1;
    int32_t m_routeId = -1;
    CConsumedDataNotifier m_notifier;
};

class CTrackRoute final : public CP2PRouteImpl, public RouteManager::ITrackRoute {
    Q_OBJECT

public:
    // No track: the state keeper's restore fills it.
    CTrackRoute();
    // Along a stored track (reversed when asked); its points stay in memory until Start.
    CTrackRoute(uint32_t trackId, bool reverse);
    // False when the track gave no points.
    bool IsValid() const { return m_routeId != -1; }

    int GetRouteType() const override { return RouteManager::kTrackRoute; }
    bool SaveState(int section) const override;
    bool RestoreState(int section) override;
    bool GetPoint(int index, PointInfo& point) const override;
    bool ReadPoints(QVector<RoutePoint>& points, int first) const override;
    const ITrackRoute* AsTrackRoute() const override { return this; }
    ITrackRoute* AsTrackRoute() override { return this; }
    bool GetBounds(RouteManager::RouteCorner& northWest, RouteManager::RouteCorner& southEast) const override;
    double GetLength() const override;
    double GetElevationChange() const override;

    UgdsManager::UgdsID_t GetTrack() const override { return static_cast<UgdsManager::UgdsID_t>(m_trackId); }
    bool IsBacktrack() const override { return m_backtrack; }

    bool Start() override;

private:
    void SetName();

    int32_t m_trackId = -1;
    bool m_backtrack = false;
    QString m_name;
    // The points until they are stored as the temporary route.
    QVector<RoutePoint> m_points;
    bool m_stored = false;
};

class CTrackPreviewRoute final : public CP2PRouteImpl, public RouteManager::ITrackRoute {
    Q_OBJECT

public:
    // The given points, or up to 500 the store builds from the track.
    CTrackPreviewRoute(uint32_t trackId, const QVector<RoutePoint>* points);

    int GetPointCount() const override { return static_cast<int>(m_points.size()); }
    int GetRouteType() const override { return RouteManager::kTrackRoute; }
    bool SaveState(int) const override { return false; }
    bool RestoreState(int) override { return false; }
    bool IsStarted() const override { return false; }
    bool GetPoint(int index, PointInfo& point) const override;
    RouteManager::IRouteGuidance* GetGuidance() const override { return nullptr; }
    bool GetBounds(RouteManager::RouteCorner& northWest, RouteManager::RouteCorner& southEast) const override;
    double GetLength() const override;
    double GetElevationChange() const override;
    const ITrackRoute* AsTrackRoute() const override { return this; }
    ITrackRoute* AsTrackRoute() override { return this; }
    UgdsManager::UgdsID_t GetRouteId() const override { return static_cast<UgdsManager::UgdsID_t>(-1); }
    bool ReadPoints(QVector<RoutePoint>& points, int first) const override;
    bool NeedsConversion() const override { return true; }
    RouteManager::IRoutePtr Convert() override;

    UgdsManager::UgdsID_t GetTrack() const override { return m_trackId; }
    bool IsBacktrack() const override { return false; }

private:
    uint32_t m_trackId;
    QVector<RoutePoint> m_points;
};
