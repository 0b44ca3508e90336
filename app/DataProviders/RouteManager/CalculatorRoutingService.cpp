#include "CalculatorRoutingService.h"

#include "CMapDbSet.h"
#include "CRoutePath.h"
#include "CRouteProfileTable.h"
#include "EndpointHandles.h"
#include "EndpointSearch.h"
#include "RouteEndpoint.h"
#include "SessionRoutePathMap.h"
#include "cvnRCCreateCalculator.h"
#include "cvnZephraManager.h"

#include <QMetaObject>

#include <utility>

namespace RouteCalculation {

namespace {

constexpr int32_t kStartNotFound = 10;
constexpr int32_t kDestinationNotFound = 11;
constexpr int32_t kGeneralFailure = 0;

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
    }
    ~Worker()
    {
        // The calculator and the search go with the session, before the map goes back.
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

        RoadRoutePath drawn;
        for (uint32_t i = 0; i < path.GetSegmentCount(); ++i)
            drawn.segments.push_back({*path.GetSegment(i), {}});
        const cvnRCEndpointCandidate* arrival = ArrivalCandidate(destination, path);
        auto* lists = new PathLists(std::move(drawn), request.handle, request.routeType, result.length,
                                    arrival != nullptr ? arrival->y : to.y, arrival != nullptr ? arrival->x : to.x,
                                    request.destinationLatitude, request.destinationLongitude, std::move(path));
        outcome.paths.Assign(lists);
        outcome.route.Assign(new RouteData(request.handle, request.routeType, lists, result.time, result.length));
        outcome.status = 2;
        return outcome;
    }

private:
    IRoutingMapSource& m_maps;
    CMapListNode* m_map = nullptr;
    std::unique_ptr<SessionRoutePathMap> m_endpoints;
    std::unique_ptr<IEndpointSearchService> m_search;
    std::unique_ptr<IRouteCalculator> m_calculator;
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
