// The route calculation's component on the data bus (0x03000000): it carries the active
// trip's calculated road route to positioning (ACTIVE_ROUTELIST, 0x03000015) and, as the
// positions move along that route, publishes the current maneuver (0x03000009): the next
// maneuver of the route's list with the distance and time to it and to the destination. When
// the positions stay off the route, it asks the route manager to calculate again from there.
//
// The route comes from the interface thread, the positions from positioning's thread; one
// worker (event group 23) alone publishes, so no bus callback ever waits on this component's
// items.
#pragma once

#include "cvnBCComponent.h"
#include "cvnDataIDs.h"
#include "cvnCDataItem.h"
#include "cvnCDataSmartPtr.h"
#include "cvnCEventGroupThread.h"
#include "cvnCurrentManeuver.h"
#include "cvnLDPGuidance.h"
#include "cvnLDPRoutePath.h"

#include "RoutingService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace RouteCalculation {

// Where a position lies along a calculated road route, and the route's maneuvers along it.
// Distances in metres on a plane about the route's first point.
class RouteTrack {
public:
    struct Place {
        double offRoute = 0.0;   // from the route's line
        double along = 0.0;      // from the route's start, along its line
    };

    RouteTrack(const PathLists& paths, const ManeuverList& maneuvers, double seconds);

    bool IsEmpty() const { return m_points.size() < 2; }
    // The nearest point of the line; ties go to the one nearer to hint (the last place).
    Place Locate(double latitude, double longitude, double hint) const;
    // Where the road part of the route begins and ends, along the line.
    double Start() const { return m_start; }
    double End() const { return m_end; }
    // Index of the first maneuver ahead of along (the arrival once past every turn); -1 none.
    int NextManeuver(double along) const;
    double ManeuverAlong(int index) const { return m_maneuverAlong.at(static_cast<size_t>(index)); }
    const PathManeuver& Maneuver(int index) const { return m_maneuvers.at(static_cast<size_t>(index)); }
    // Seconds for metres at the route's own average speed; -1 when it has none.
    int32_t SecondsFor(double metres) const;
    // The current maneuver record of a place.
    cvnCurrentManeuver_t Current(const Place& place) const;

private:
    struct Xy {
        double x = 0.0;
        double y = 0.0;
    };
    Xy ToPlane(double latitude, double longitude) const;
    Xy ToPlane(const RoadRoutePoint& p, const cvnMdStoreTransform& t) const;
    double Project(const Xy& p, double* offRoute, double hint) const;

    double m_latitude0 = 0.0;
    double m_longitude0 = 0.0;
    double m_cosine = 1.0;
    std::vector<Xy> m_points;
    std::vector<double> m_cumulative;
    std::vector<PathManeuver> m_maneuvers;
    std::vector<double> m_maneuverAlong;
    double m_start = 0.0;
    double m_end = 0.0;
    double m_metresPerSecond = 0.0;
};

// The road path as positioning reads it (ACTIVE_ROUTELIST's path).
class RouteListPath final : public cvnIRoutePath {
public:
    explicit RouteListPath(const PathLists& paths, int32_t kind);
    bool ContainsSegment(const CRoadSegment& segment) const override;
    uint32_t GetSegmentCount() const override { return static_cast<uint32_t>(m_segments.size()); }
    CRoadSegment GetSegment(uint32_t index) const override;
    int32_t GetRemainingDistance(uint32_t index) const override;
    uint32_t GetTotalLength() const override { return m_total; }
    int32_t GetKind() const override { return m_kind; }

private:
    std::vector<CRoadSegment> m_segments;
    std::vector<int32_t> m_remaining;
    uint32_t m_total = 0;
    int32_t m_kind = 0;
};

class RouteList final : public cvnILDPRouteList {
public:
    static constexpr uint32_t kId = 0x03000015;
    // Without paths: the empty list (state 0), which ends positioning's route.
    RouteList(const PathLists* paths, int32_t kind, int32_t count);
    int32_t State() const override { return m_path ? 2 : 0; }
    const cvnIRoutePath* Path() const override { return m_path.get(); }
    int32_t Count() const override { return m_count; }

private:
    std::unique_ptr<RouteListPath> m_path;
    int32_t m_count;
};

}  // namespace RouteCalculation

class cvnRouteGuidanceComponent;

class cvnCRouteGuidanceWorker final : public cvnCEventGroupThread {
public:
    static constexpr int kGroup = 23;
    static constexpr int kEvents = 1;
    explicit cvnCRouteGuidanceWorker(cvnRouteGuidanceComponent* owner);
    ~cvnCRouteGuidanceWorker() override;
    void Run() override;
    void OnResume() override {}
    int OnStart() override { return 0; }

private:
    cvnRouteGuidanceComponent* m_owner;
};

class cvnRouteGuidanceComponent final : public cvnBCComponent {
public:
    static constexpr uint32_t kComponentId = 0x03000000;
    static constexpr uint32_t kCurrentManeuver = CVN_ID_CURRENT_MANEUVER;
    static constexpr uint32_t kActiveRouteList = RouteCalculation::RouteList::kId;
    static constexpr uint32_t kPvt = 0x02000003;
    // Off the route: farther than this from its line for this many fixes in a row.
    static constexpr double kOffRouteMetres = 50.0;
    static constexpr int kOffRouteFixes = 5;

    using Recalculate = std::function<void()>;

    cvnRouteGuidanceComponent();
    ~cvnRouteGuidanceComponent() override;

    // A new component entered in the manager's table: 0, -1.
    static int RegisterInManager();
    // The registered component, or null.
    static cvnRouteGuidanceComponent* Registered();

    // The active trip's route (null paths: none any more). recalculate runs on the worker when
    // the positions have left the route; the next route given replaces the request.
    void SetRoute(const cvnCDataSmartPtr<cvnRCPathListsData_t>& paths,
                  const cvnCDataSmartPtr<cvnRCManeuverListData_t>& maneuvers, double seconds,
                  Recalculate recalculate);

    int Init() override;
    cvnData* GetDataObject(uint32_t dataId) override;
    cvnDataCallback GetCallback(uint32_t dataId) override;
    static int OnData(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);

private:
    friend class cvnCRouteGuidanceWorker;

    // Worker's side: takes the newest route and position and publishes what follows.
    void Work();

    cvnCDataItem<cvnCurrentManeuver_t> m_maneuver{kCurrentManeuver, true};
    cvnCDataSmartPtr<cvnILDPRouteList> m_list;

    std::mutex m_workerLock;
    cvnCRouteGuidanceWorker* m_worker = nullptr;

    // What the worker has not taken yet.
    std::mutex m_pendingLock;
    bool m_routeChanged = false;
    cvnCDataSmartPtr<cvnRCPathListsData_t> m_pendingPaths;
    cvnCDataSmartPtr<cvnRCManeuverListData_t> m_pendingManeuvers;
    double m_pendingSeconds = 0.0;
    Recalculate m_pendingRecalculate;
    // Fixes since the worker last looked; only the newest position is kept.
    int m_pendingFixes = 0;
    double m_latitude = 0.0;
    double m_longitude = 0.0;

    // The worker's own.
    std::unique_ptr<RouteCalculation::RouteTrack> m_track;
    Recalculate m_recalculate;
    int32_t m_routeCount = 0;
    double m_along = 0.0;
    int m_offFixes = 0;
    bool m_recalculating = false;
};
