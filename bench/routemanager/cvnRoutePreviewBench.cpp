// A route preview end to end against Calculate alone, on a grid of 316 streets and 316 avenues
// (about 10^5 junctions, 111 m apart) written as fixture roads over a map's default session.
// The preview: the calculation manager's request, the routing service's worker finding both
// endpoints and calculating, the result queued back and handled until the preview status is 15.
// Calculate alone: the same calculator type between endpoints found once.
#include "CCountingEnginePool.h"
#include "CFixtureRoutingMap.h"
#include "CFixtureSegmentGeometry.h"
#include "CMapContext.h"
#include "CMapSessions.h"
#include "CRouteProfileTable.h"
#include "CRoutingLayers.h"
#include "CalculatorRoutingService.h"
#include "EndpointHandles.h"
#include "EndpointSearch.h"
#include "EngMemory.h"
#include "GridHierarchy.h"
#include "MapDatabaseServices.h"
#include "RouteObjects.h"
#include "SessionRoutePathMap.h"
#include "cvnBenchRatios.h"
#include "cvnCRouteCalculationManager.h"
#include "cvnRCCreateCalculator.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using cvnMapTesting::CFixtureMapParts;
using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;
using Pool = cvnMapTesting::CCountingEnginePool;

constexpr int kSide = 316;
constexpr int32_t kSpacing = 100;
constexpr double kDeg = CFixtureSegmentGeometry::kDegreesPerUnit;
const GeoPoint kFrom{5030 * kDeg, 5000 * kDeg};
const GeoPoint kTo{25000 * kDeg, 20060 * kDeg};

struct Grid {
    cvnMapTesting::CFixtureRoutingMap map;
    CMapListNode* node = nullptr;
    CRouteProfileTable table;

    Grid()
    {
        EngPoolSetCallbacks(&Pool::Alloc, &Pool::Realloc, &Pool::Free, &Pool::Size);
        cvnMapTesting::CFixtureRoutingMap::DrawGrid(map.fixture, kSide, kSpacing);
        map.Open();
        node = map.node;
        table.Load("/nonexistent/", "", 1);
        cvnRCProfile exact = grid_hierarchy::ExactProfile(1);
        exact.available = 1;
        table.StoreProfile(kRCQuickest, exact);
    }
};

Grid& Shared()
{
    static Grid* grid = new Grid;   // kept to the end: the worker's calculator hangs off its session
    return *grid;
}

class FixtureMapSource final : public RouteCalculation::IRoutingMapSource {
public:
    explicit FixtureMapSource(CMapListNode* map) : m_map(map) {}
    CMapListNode* Obtain() override { return m_map; }
    void Release(CMapListNode*) override {}
    bool HasRoutingData() override { return true; }

private:
    CMapListNode* m_map;
};

// The route of one destination point.
class Destination : public RouteManager::IRoute {
public:
    int GetPointCount() const override { return 1; }
    int GetRouteType() const override { return RouteManager::kGotoRoute; }
    bool SaveState(int) const override { return true; }
    bool RestoreState(int) override { return true; }
    bool GetPoint(int index, PointInfo& point) const override
    {
        point.latitude = kTo.y;
        point.longitude = kTo.x;
        return index == 0;
    }
    int GetCurrentPointIndex() const override { return 0; }
};

void BM_CalculateAlone(benchmark::State& state)
{
    Grid& grid = Shared();
    std::unique_ptr<SessionRoutePathMap> endpoints = SessionRoutePathMap::ForMap(grid.node);
    std::unique_ptr<IEndpointSearchService> search = CreateEndpointSearchService(endpoints->GetEndpointSearchMap());
    RouteEndpoint start;
    RouteEndpoint destination;
    search->FindByPosition(kFrom, 0, EndpointSearcher::kNearestOnly, start, nullptr);
    search->FindByPosition(kTo, 1, EndpointSearcher::kNearestOnly, destination, nullptr);
    std::unique_ptr<IRouteCalculator> calculator = cvnRC_CreateCalculator(grid.node, {0, 0}, grid.table);
    for (auto _ : state) {
        CRoutePath path;
        cvnRCCalcResult result;
        calculator->Calculate(result, start, destination, path, nullptr, nullptr, 0, nullptr);
        if (result.status != 0)
            state.SkipWithError("no route");
        benchmark::DoNotOptimize(path.GetSegmentCount());
    }
}
BENCHMARK(BM_CalculateAlone)->Unit(benchmark::kMillisecond);

void BM_PreviewEndToEnd(benchmark::State& state)
{
    Grid& grid = Shared();
    RouteCalculation::CalculatorRoutingService service(std::make_unique<FixtureMapSource>(grid.node), &grid.table);
    RouteCalculation::InstallRoutingService(&service);
    RouteObjects::SetCurrentPositionSource([] { return RouteManager::RoutePosition{kFrom.x, kFrom.y, 0.0}; });
    cvnCRouteCalculationManager calc;
    calc.OnRoutingMethodChanged(3);
    const RouteManager::IRoutePtrConst route(new Destination);
    for (auto _ : state) {
        calc.OnPreviewRoute(route);
        while (calc.PreviewStatus() != 15 && (calc.PreviewStatus() & 1) != 0 && calc.FailureCount() == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (calc.PreviewStatus() != 15)
            state.SkipWithError("no preview");
    }
    calc.CleanPreview();
    RouteObjects::SetCurrentPositionSource(nullptr);
    service.MapsReloading();
    RouteCalculation::InstallRoutingService(nullptr);
}
BENCHMARK(BM_PreviewEndToEnd)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv, {{"preview end to end / Calculate alone", "BM_PreviewEndToEnd",
                                                    "BM_CalculateAlone"}});
}
