#include "CalculatorRoutingService.h"

#include "CMapDbSet.h"
#include "CMapSessions.h"
#include "CRoutePath.h"
#include "CRoadNetwork.h"
#include "CRouteProfileTable.h"
#include "CRoutingConfig.h"
#include "EndpointHandles.h"
#include "EndpointSearch.h"
#include "RouteEndpoint.h"
#include "SessionRoutePathMap.h"
#include "cvnRCCreateCalculator.h"
#include "MapRouteLayers.h"
#include "cvnManeuverGenerator.h"
#include "cvnPathManeuvers.h"
#include "cvnZephraManager.h"

#include <QMetaObject>

#include <cmath>
#include <utility>
#include <vector>

namespace RouteCalculation {

namespace {

constexpr int32_t kStartNotFound = 10;
constexpr int32_t kDestinationNotFound = 11;
constexpr int32_t kGeneralFailure = 0;
// The calculator measures in kilometres; the route data and the path lists carry metres.
constexpr double kMetresPerKilometre = 1000.0;

class HandleManagerMapSource final : public IRoutingMapSource {
public:
    CMapListNode* Obtain() override
    {
        CMapHandle* handle = nullptr;
        if (cvnZephraManager::ObtainDbHandle(handle) != 0)
            return nullptr;
        return reinterpret_cast<CMapListNode*>(handle);
    }
    void Release(CMapListNode* map) override
    {
        if (map != nullptr)
            cvnZephraManager::ReleaseDbHandle(reinterpret_cast<CMapHandle*>(map));
    }
    bool HasRoutingData() override
    {
        CMapDbSet* set = CMapDbSet::GetInstance();
        return set != nullptr && set->GetRoadNetwork() != nullptr;
    }
};

// Turn classes by the heading change at a junction, degrees.
constexpr double kStraightBelow = 30.0;
constexpr double kSlightBelow = 60.0;
constexpr double kNormalBelow = 135.0;
constexpr double kSharpBelow = 170.0;
constexpr double kSecondsPerHour = 3600.0;

RoadRoutePoint StorePoint(double longitude, double latitude)
{
    const IMapViewRoute::StorePoint p = StorePointOf(longitude, latitude);
    return {p.x, p.y};
}

// Clockwise from north, degrees, over a plane scaled by the cosine of the latitude.
double Bearing(const GeoPoint& from, const GeoPoint& to)
{
    const double dx = (to.x - from.x) * std::cos((from.y + to.y) * 0.5 * M_PI / 180.0);
    const double dy = to.y - from.y;
    return std::atan2(dx, dy) * 180.0 / M_PI;
}

// To (-180, 180].
double TurnAngle(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (a <= -180.0)
        a += 360.0;
    else if (a > 180.0)
        a -= 360.0;
    return a;
}

// The segment's shape in degrees, its end A first; empty when the network cannot give it.
std::vector<GeoPoint> ShapeOf(CRoadNetwork& network, const CRoutingConfig& config, const CRoadSegment& segment)
{
    uint32_t count = 0;
    if (CRoadNetwork::GetPointCount(segment, count) != 1 || count < 2)
        return {};
    std::vector<GeoMapPoint> points(count);
    if (network.GetShapePoints(segment, points.data(), count) != 1)
        return {};
    std::vector<GeoPoint> shape(count);
    for (uint32_t i = 0; i < count; ++i)
        config.MapToGeoPoint(points[i], shape[i]);
    return shape;
}

// The first shape point apart from the given end, looking along the shape from it.
bool Leg(const std::vector<GeoPoint>& shape, bool atEnd, GeoPoint& from, GeoPoint& to)
{
    if (shape.size() < 2)
        return false;
    const size_t n = shape.size();
    const GeoPoint& end = atEnd ? shape[n - 1] : shape[0];
    for (size_t k = 1; k < n; ++k) {
        const GeoPoint& other = atEnd ? shape[n - 1 - k] : shape[k];
        if (other.x != end.x || other.y != end.y) {
            from = atEnd ? other : end;
            to = atEnd ? end : other;
            return true;
        }
    }
    return false;
}

void ClassifyTurn(double change, PathManeuver& m)
{
    const double size = std::fabs(change);
    m.headingChange = change;
    if (size < kStraightBelow) {
        m.type = kManeuverStraight;
        m.subType = kTurnNormal;
    } else if (size >= kSharpBelow) {
        m.type = kManeuverUTurn;
        m.subType = kTurnNormal;
    } else {
        m.type = change < 0 ? kManeuverLeft : kManeuverRight;
        m.subType = size < kSlightBelow ? kTurnSlight : size < kNormalBelow ? kTurnNormal : kTurnSharp;
    }
}

// What the path gives the map and the turn list: each segment's shape and the maneuvers the
// maneuver generator makes at its junctions, then the arrival.
struct DrawnPath {
    RoadRoutePath path;
    std::vector<PathManeuver> maneuvers;
    // Each segment's length over its speed: the calculator's time total is its own search
    // measure (speed times length), not a time.
    double seconds = 0.0;
};

DrawnPath DrawPath(IRoutePathMap& map, CRoutePath& path, cvnManeuverGenerator* generator,
                   const QString& destinationName)
{
    DrawnPath out;
    const uint32_t n = path.GetSegmentCount();
    if (n == CRoutePath::kNoList)
        return out;
    CRoadNetwork* network = map.GetRoadNetwork();
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    std::vector<std::vector<GeoPoint>> shapes(n);
    std::vector<CRoadSegment> segments;
    for (uint32_t i = 0; i < n; ++i) {
        RoadRoutePath::Segment drawn{*path.GetSegment(i), {}};
        segments.push_back(drawn.segment);
        if (network != nullptr && config != nullptr)
            shapes[i] = ShapeOf(*network, *config, drawn.segment);
        for (const GeoPoint& p : shapes[i])
            drawn.shape.push_back(StorePoint(p.x, p.y));
        out.path.segments.push_back(std::move(drawn));
    }
    // The heading change onto each segment, from the legs either side of its junction.
    std::vector<double> turns(n, 0.0);
    for (uint32_t i = 1; i < n; ++i) {
        GeoPoint a, b, c, d;
        if (Leg(shapes[i - 1], true, a, b) && Leg(shapes[i], false, c, d))
            turns[i] = TurnAngle(Bearing(c, d) - Bearing(a, b));
    }
    std::vector<cvnPathManeuver> made;
    if (generator == nullptr || cvnMG_MakePathManeuvers(*generator, segments, turns, made) != 0)
        made.clear();   // a path the generator cannot describe: the arrival only

    double metres = 0.0;
    double seconds = 0.0;
    const auto addSegment = [&](uint32_t i) {
        float length = 0.0f;
        float hours = 0.0f;
        if (path.GetSegmentLengthAndTime(map, i, length, hours, true) == 1) {
            metres += length * kMetresPerKilometre;
            const double segmentSeconds = hours > 0.0f ? hours * kSecondsPerHour : 0.0;
            seconds += segmentSeconds;
            out.seconds += segmentSeconds;
        }
    };
    const auto close = [&](PathManeuver& m) {
        m.distance = static_cast<int32_t>(std::lround(metres));
        m.time = static_cast<int32_t>(std::lround(seconds));
        metres = 0.0;
        seconds = 0.0;
        // The arrival shares the last segment with a turn onto it: that turn keeps its segment.
        if (!out.maneuvers.empty())
            out.maneuvers.back().lastSegment = std::max(out.maneuvers.back().segment, m.segment > 0 ? m.segment - 1 : 0);
        out.maneuvers.push_back(m);
    };
    size_t next = 0;
    for (uint32_t i = 0; i + 1 < n; ++i) {
        addSegment(i);
        if (next >= made.size() || made[next].segment != i + 1)
            continue;
        const cvnPathManeuver& junction = made[next++];
        PathManeuver m;
        m.segment = junction.segment;
        ClassifyTurn(junction.headingChange, m);
        m.name = QString::fromStdU16String(junction.road).trimmed();
        close(m);
    }
    if (n > 0) {
        addSegment(n - 1);
        PathManeuver arrival;
        arrival.segment = n - 1;
        arrival.type = kManeuverArrival;
        arrival.name = destinationName;
        close(arrival);
        out.maneuvers.back().lastSegment = n - 1;
    }
    return out;
}

// The candidate the path arrives on: its last segment is the candidate's turned round.
const cvnRCEndpointCandidate* ArrivalCandidate(const RouteEndpoint& destination, const CRoutePath& path)
{
    const uint32_t n = path.GetSegmentCount();
    if (destination.GetCandidateCount() == 0)
        return nullptr;
    if (n != CRoutePath::kNoList && n > 0) {
        const CRoadSegment& last = *path.GetSegment(n - 1);
        for (uint32_t j = 0; j < destination.GetCandidateCount(); ++j) {
            if (last.SameSegment(destination.GetCandidate(j)->segment) == CRoadSegment::kReversed)
                return destination.GetCandidate(j);
        }
    }
    return destination.GetCandidate(0);
}

}  // namespace

std::unique_ptr<IRoutingMapSource> MakeHandleManagerMapSource() { return std::make_unique<HandleManagerMapSource>(); }

// What the worker holds while it has a map: the endpoint search and the calculator over it.
class CalculatorRoutingService::Worker {
public:
    Worker(IRoutingMapSource& maps, const CRouteProfileTable& profiles) : m_maps(maps)
    {
        m_map = maps.Obtain();
        if (m_map == nullptr)
            return;
        m_endpoints = SessionRoutePathMap::ForMap(m_map);
        if (m_endpoints && m_endpoints->GetEndpointSearchMap() != nullptr)
            m_search = CreateEndpointSearchService(m_endpoints->GetEndpointSearchMap());
        m_calculator = cvnRC_CreateCalculator(m_map, {0, 0}, profiles);
        // The maneuvers of each path, over the map's session.
        if (CDefaultSession* session = CMapSetSessions::GetDefaultSession(m_map)) {
            auto generator = std::make_unique<cvnManeuverGenerator>(session, nullptr);
            if (generator->IsValid())
                m_generator = std::move(generator);
        }
    }
    ~Worker()
    {
        // The calculator, the generator and the search go with the session, before the map goes back.
        m_generator.reset();
        m_calculator.reset();
        m_search.reset();
        m_endpoints.reset();
        m_maps.Release(m_map);
    }
    bool IsReady() const { return m_search && m_calculator; }
    IRouteCalculator& Calculator() { return *m_calculator; }

    Outcome Calculate(const Request& request)
    {
        Outcome outcome;
        outcome.handle = request.handle;
        outcome.routeType = request.routeType;
        outcome.status = 0;
        outcome.reason = kGeneralFailure;
        if (!IsReady())
            return outcome;
        const GeoPoint from{request.startLongitude * 1e-6, request.startLatitude * 1e-6};
        const GeoPoint to{request.destinationLongitude, request.destinationLatitude};
        RouteEndpoint start;
        RouteEndpoint destination;
        if (m_search->FindByPosition(from, 0, EndpointSearcher::kNearestOnly, start, nullptr) != 0 ||
            start.GetCandidateCount() == 0) {
            outcome.reason = kStartNotFound;
            return outcome;
        }
        if (m_search->FindByPosition(to, 1, EndpointSearcher::kNearestOnly, destination, nullptr) != 0 ||
            destination.GetCandidateCount() == 0) {
            outcome.reason = kDestinationNotFound;
            return outcome;
        }
        cvnRCRouteOptions options;
        m_calculator->GetOptions(options);
        const int profile = ProfileOfRouteType(request.routeType);
        options.profileIndex = profile >= 0 ? static_cast<uint32_t>(profile) : 0u;
        m_calculator->SetOptions(options);
        CRoutePath path;
        cvnRCCalcResult result;
        m_calculator->Calculate(result, start, destination, path, nullptr, nullptr, 0, nullptr);
        if (result.status != 0 || path.GetSegmentCount() == CRoutePath::kNoList)
            return outcome;

        DrawnPath drawn = DrawPath(*m_endpoints, path, m_generator.get(), request.destinationName);
        const cvnRCEndpointCandidate* arrival = ArrivalCandidate(destination, path);
        const EndpointRecord& onRoad = path.GetStart();
        // The start position, where it meets the road, where the road ends, the destination.
        drawn.path.corners = {{StorePoint(request.startLongitude * 1e-6, request.startLatitude * 1e-6),
                              onRoad.valid != 0 ? StorePoint(onRoad.candidate.x, onRoad.candidate.y)
                                                : StorePoint(from.x, from.y),
                              StorePoint(arrival != nullptr ? arrival->x : to.x, arrival != nullptr ? arrival->y : to.y),
                              StorePoint(request.destinationLongitude, request.destinationLatitude)}};
        drawn.path.hasCorner = {true, true, true, true};
        const double metres = result.length * kMetresPerKilometre;
        outcome.maneuvers.Assign(new ManeuverList(std::move(drawn.maneuvers), request.handle, request.routeType));
        auto* lists = new PathLists(std::move(drawn.path), request.handle, request.routeType, metres,
                                    arrival != nullptr ? arrival->y : to.y, arrival != nullptr ? arrival->x : to.x,
                                    request.destinationLatitude, request.destinationLongitude, std::move(path));
        outcome.paths.Assign(lists);
        outcome.route.Assign(new RouteData(request.handle, request.routeType, lists, drawn.seconds, metres));
        outcome.status = 2;
        return outcome;
    }

private:
    IRoutingMapSource& m_maps;
    CMapListNode* m_map = nullptr;
    std::unique_ptr<SessionRoutePathMap> m_endpoints;
    std::unique_ptr<IEndpointSearchService> m_search;
    std::unique_ptr<IRouteCalculator> m_calculator;
    std::unique_ptr<cvnManeuverGenerator> m_generator;
};

CalculatorRoutingService::CalculatorRoutingService(std::unique_ptr<IRoutingMapSource> maps,
                                                   const CRouteProfileTable* profiles)
    : m_maps(std::move(maps)), m_profiles(profiles != nullptr ? profiles : &CRouteProfileTable::Instance())
{
}

CalculatorRoutingService::~CalculatorRoutingService() { StopWorker(); }

uint32_t CalculatorRoutingService::NewHandle()
{
    uint32_t handle = ++m_nextHandle;
    while (handle == 0)
        handle = ++m_nextHandle;
    return handle;
}

bool CalculatorRoutingService::HasRoutingData() { return m_maps && m_maps->HasRoutingData(); }

int CalculatorRoutingService::Send(const Request& request, QObject* context, Deliver deliver)
{
    if (request.kind != kCalculate || request.handle == 0 || !m_maps)
        return -1;
    std::lock_guard<std::mutex> hold(m_lock);
    // Only the newest preview waits; the active trip's calculation is never given up for one.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->request.handle != m_activeHandle)
            it = m_pending.erase(it);
        else
            ++it;
    }
    if (m_runningHandle != 0 && m_runningHandle != m_activeHandle) {
        m_runningCancelled = true;
        if (m_cancel != nullptr)
            m_cancel->Cancel();
    }
    m_pending.push_back({request, context, std::move(deliver)});
    StartWorker();
    m_wake.notify_all();
    return 0;
}

void CalculatorRoutingService::StartWorker()
{
    if (m_running || m_suspended)
        return;
    if (m_thread.joinable())
        m_thread.join();   // a worker that ended on its own
    m_stop = false;
    m_running = true;
    m_thread = std::thread([this] { Run(); });
}

void CalculatorRoutingService::Cancel(uint32_t handle)
{
    if (handle == 0)
        return;
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->request.handle == handle)
            it = m_pending.erase(it);
        else
            ++it;
    }
    if (m_runningHandle == handle) {
        m_runningCancelled = true;
        if (m_cancel != nullptr)
            m_cancel->Cancel();
    }
    if (m_last.job.request.handle == handle)
        m_last = Finished{};
}

void CalculatorRoutingService::SetActiveTrip(uint32_t handle)
{
    Finished again;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const uint32_t previous = m_activeHandle;
        m_activeHandle = handle;
        if (handle == 0) {
            // The trip ends: its calculation with it.
            if (previous != 0 && m_runningHandle == previous) {
                m_runningCancelled = true;
                if (m_cancel != nullptr)
                    m_cancel->Cancel();
            }
            for (auto it = m_pending.begin(); it != m_pending.end();) {
                if (previous != 0 && it->request.handle == previous)
                    it = m_pending.erase(it);
                else
                    ++it;
            }
            return;
        }
        if (m_last.valid && m_last.job.request.handle == handle)
            again = m_last;
    }
    if (again.valid) {
        again.outcome.kind = Outcome::kActiveTrip;
        Post(again.job, again.outcome);
    }
}

void CalculatorRoutingService::Post(const Job& job, const Outcome& outcome)
{
    if (!job.context || !job.deliver)
        return;
    // Dropped by Qt once the context is gone.
    QMetaObject::invokeMethod(
        job.context.data(), [deliver = job.deliver, outcome] { deliver(outcome); }, Qt::QueuedConnection);
}

void CalculatorRoutingService::Run()
{
    std::unique_ptr<Worker> worker;
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stop || !m_pending.empty(); });
        if (m_stop)
            break;
        Job job = std::move(m_pending.front());
        m_pending.pop_front();
        m_runningHandle = job.request.handle;
        m_runningCancelled = false;
        hold.unlock();
        if (!worker)
            worker = std::make_unique<Worker>(*m_maps, *m_profiles);
        hold.lock();
        m_cancel = worker->IsReady() ? &worker->Calculator().GetCancelHandle() : nullptr;
        // A cancel that came before the search started is seen below.
        const bool cancelledEarly = m_runningCancelled || m_stop;
        hold.unlock();
        Outcome outcome;
        if (!cancelledEarly)
            outcome = worker->Calculate(job.request);
        hold.lock();
        m_cancel = nullptr;
        const bool cancelled = cancelledEarly || m_runningCancelled || m_stop;
        m_runningHandle = 0;
        if (cancelled)
            continue;
        outcome.kind = job.request.handle == m_activeHandle ? Outcome::kActiveTrip : Outcome::kPreview;
        m_last.valid = true;
        m_last.job = job;
        m_last.outcome = outcome;
        Post(job, outcome);
    }
    m_running = false;
    hold.unlock();
    // The map goes back on this thread.
    worker.reset();
}

void CalculatorRoutingService::StopWorker()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
        if (m_cancel != nullptr)
            m_cancel->Cancel();
        m_wake.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> hold(m_lock);
    // What was asked of the old maps is asked again after the reload.
    m_pending.clear();
    m_last = Finished{};
    m_running = false;
}

void CalculatorRoutingService::MapsReloading()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_suspended = true;
    }
    StopWorker();
}

void CalculatorRoutingService::MapsReloaded()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_suspended = false;
    if (!m_pending.empty())
        StartWorker();
}

bool CalculatorRoutingService::WorkerRunning() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_running;
}

}  // namespace RouteCalculation
