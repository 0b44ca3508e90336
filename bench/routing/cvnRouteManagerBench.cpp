// Road routes as the application asks for them: the calculation manager's preview over the
// routing service and the real calculator, on the seeded town of the route manager's whole-route
// tests and for its pairs, against Boost Graph Library's Dijkstra over the same road network.
// Reports time per route (request to delivered preview) and its ratio to Dijkstra, the cost
// ratio r = cost / optimum and how many reachable pairs got a route.
#include "CFixtureRoutingMap.h"
#include "CRouteProfileTable.h"
#include "CalculatorRoutingService.h"
#include "EndpointHandles.h"
#include "EndpointSearch.h"
#include "GridHierarchy.h"
#include "GridReferenceRun.h"
#include "RoadTownNetwork.h"
#include "RouteCalculationDoubles.h"
#include "RouteObjects.h"
#include "SessionRoutePathMap.h"
#include "cvnCRouteCalculationManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using cvnMapTesting::CFixtureRoutingMap;
using grid_reference::Percentile;
using grid_reference::ReportTimes;
using roadtown::Pair;
using roadtown::Reference;
using roadtown::Town;
using roadtown::TownMapSource;

template <typename Done>
bool ProcessUntil(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// 0 quickest, 1 shortest.
void BM_RouteManagerPreview(benchmark::State& state)
{
    const int routing = static_cast<int>(state.range(0));
    const Town town(roadtown::kSeed);
    const std::vector<Pair> pairs = roadtown::MakePairs(town);
    CFixtureRoutingMap map;
    town.Draw(map.fixture, map.geometry);
    if (!map.Open()) {
        state.SkipWithError("the town's map did not open");
        return;
    }
    CDefaultSession* session = CMapSetSessions::GetDefaultSession(map.node);
    CRouteProfileTable table;
    table.Load("/nonexistent/", "", 1);
    // The tests' exact profile: one level, the straight-line estimate weighted 0.
    cvnRCProfile exact = grid_hierarchy::ExactProfile(1);
    for (cvnRCIteration& it : exact.classes[0].iterations)
        it.weights = {cvnRCFraction::Of(0, 1)};
    exact.available = 1;
    table.StoreProfile(kRCQuickest, exact);
    table.StoreProfile(kRCShortest, exact);
    std::unique_ptr<SessionRoutePathMap> endpoints = SessionRoutePathMap::ForMap(map.node);
    std::unique_ptr<IEndpointSearchService> search = CreateEndpointSearchService(endpoints->GetEndpointSearchMap());
    RouteManager::RoutePosition here;
    RouteObjects::SetCurrentPositionSource([&here] { return here; });
    RouteCalculation::CalculatorRoutingService service(std::make_unique<TownMapSource>(map.node), &table);
    RouteCalculation::InstallRoutingService(&service);
    Reference reference(town, *session->GetRoadNetwork(), routing == 1, true);

    std::vector<double> times, referenceTimes, ratios;
    uint64_t found = 0, reachable = 0;
    for (auto _ : state) {
        times.clear();
        referenceTimes.clear();
        ratios.clear();
        found = reachable = 0;
        cvnCRouteCalculationManager calc;
        QSignalSpy failed(&calc, &cvnCRouteCalculationManager::RouteCalculationFailed);
        calc.OnVehicleRoutingChanged(routing);
        for (const Pair& pair : pairs) {
            RouteEndpoint start;
            RouteEndpoint destination;
            search->FindByPosition(pair.from, 0, EndpointSearcher::kNearestOnly, start, nullptr);
            search->FindByPosition(pair.to, 1, EndpointSearcher::kNearestOnly, destination, nullptr);
            std::vector<std::pair<CRoadSegment, uint64_t>> from, to;
            for (uint32_t i = 0; i < start.GetCandidateCount(); ++i)
                from.push_back({start.GetCandidate(i)->segment,
                                reference.Share(start.GetCandidate(i)->segment, start.GetCandidate(i)->startDistanceCopy)});
            for (uint32_t i = 0; i < destination.GetCandidateCount(); ++i) {
                const CRoadSegment driven = destination.GetCandidate(i)->segment.Reversed();
                to.push_back({driven, reference.Share(driven, destination.GetCandidate(i)->startDistanceCopy)});
            }
            const auto referenceBegin = std::chrono::steady_clock::now();
            const uint64_t optimum = reference.Optimum(from, to);
            referenceTimes.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - referenceBegin).count());

            here = {pair.from.x, pair.from.y, 400.0};
            calc.OnRoutingMethodChanged(3);
            failed.clear();
            const auto begin = std::chrono::steady_clock::now();
            calc.OnPreviewRoute(RouteManager::IRoutePtr(
                new routetest::ListRoute(RouteManager::kGotoRoute, {routetest::Point(pair.to.y, pair.to.x, "To")}, 0)));
            if (!ProcessUntil([&] { return calc.PreviewStatus() == 15 || failed.count() > 0; })) {
                state.SkipWithError("a preview was never delivered");
                break;
            }
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
            if (optimum == UINT64_MAX)
                continue;
            ++reachable;
            const cvnATCHelper::Triple* triple = failed.count() > 0 ? nullptr : calc.FindRequestData(0, 0);
            const auto* lists =
                triple != nullptr ? dynamic_cast<const RouteCalculation::PathLists*>(triple->paths.Get()) : nullptr;
            if (lists == nullptr)
                continue;
            ++found;
            const CRoutePath& path = lists->Calculated();
            const uint32_t n = path.GetSegmentCount();
            if (n < 2 || n == CRoutePath::kNoList)
                continue;
            // The path's cost: the endpoints' shares and the whole segments between them.
            uint64_t cost = 0;
            for (uint32_t i = 0; i < start.GetCandidateCount(); ++i) {
                if (path.GetSegment(0)->SameSegment(start.GetCandidate(i)->segment) == CRoadSegment::kSameDirection)
                    cost += reference.Share(start.GetCandidate(i)->segment, start.GetCandidate(i)->startDistanceCopy);
            }
            for (uint32_t i = 0; i < destination.GetCandidateCount(); ++i) {
                const CRoadSegment driven = destination.GetCandidate(i)->segment.Reversed();
                if (path.GetSegment(n - 1)->SameSegment(driven) == CRoadSegment::kSameDirection)
                    cost += reference.Share(driven, destination.GetCandidate(i)->startDistanceCopy);
            }
            for (uint32_t i = 1; i + 1 < n; ++i)
                cost += reference.Cost(*path.GetSegment(i));
            ratios.push_back(optimum > 0 ? double(cost) / double(optimum) : 1.0);
        }
    }
    RouteCalculation::InstallRoutingService(nullptr);
    RouteObjects::SetCurrentPositionSource(nullptr);
    search.reset();
    endpoints.reset();
    state.counters["pairs"] = static_cast<double>(pairs.size());
    ReportTimes(state, times, referenceTimes);
    state.counters["r_p50"] = Percentile(ratios, 0.5);
    state.counters["r_max"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    state.counters["found"] = static_cast<double>(found);
    state.counters["reachable"] = static_cast<double>(reachable);
}
BENCHMARK(BM_RouteManagerPreview)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
