// Route lists, route simulation, the track player and the guidance items of the component.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "EnginePoolTest.h"
#include "cvnCLDP_COM.h"
#include "cvnCLockGuard.h"
#include "cvnFakeGuidance.h"
#include "cvnFakeRoutePath.h"
#include "cvnHost.h"
#include "cvnLDPWorker.h"
#include "cvnPositioningTestSupport.h"
#include "bvErrorLog.h"
#include "cvnRoadNetworkFixture.h"
#include "testing/cvnHostTestRoot.h"

#include <filesystem>

namespace {

using cvnPositioningTesting::cvnFakeManeuverGenerator;
using cvnPositioningTesting::cvnFakeManeuverScript;
using cvnPositioningTesting::cvnFakeRouteList;
using cvnPositioningTesting::cvnFakeRoutePath;
using cvnPositioningTesting::cvnFakeTrackPlayer;
using cvnPositioningTesting::cvnRoadNetworkFixture;
using cvntest::Eventually;

constexpr int32_t kX0 = 1000000;
constexpr int32_t kY0 = 50000;

class RouteComponent : public cvnCLDP_COM {
public:
    using cvnCLDP_COM::cvnCLDP_COM;
    int Publish(uint32_t dataId) override
    {
        ++published[dataId];
        return cvnCLDP_COM::Publish(dataId);
    }
    IMapDbSession* WorkerSession() override { return session.load(); }
    template <class T>
    T Item(uint32_t dataId)
    {
        auto* item = static_cast<cvnCDataItem<T>*>(GetDataObject(dataId));
        item->Lock();
        T value = item->Record();
        item->Unlock();
        return value;
    }
    template <class T>
    void SetItem(uint32_t dataId, const T& value)
    {
        auto* item = static_cast<cvnCDataItem<T>*>(GetDataObject(dataId));
        item->Lock();
        item->Record() = value;
        item->Unlock();
    }
    void StartPlayer(bool inputBefore)
    {
        m_inputBeforePlayer = inputBefore;
        m_playerRuns = true;
    }
    void SetRouteSimulation(bool on) { m_routeSimulation = on; }
    void SetInput(bool on) { m_receiverInput = on; }
    void SetMatch(const cvnMMResult_t& m) { m_match = m; }
    std::atomic<IMapDbSession*> session{nullptr};
    std::map<uint32_t, int> published;
};

class RouteOutputsTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        using Pool = cvnMapTesting::CCountingEnginePool;
        Pool::live = 0;
        Pool::allowance = -1;
        EngPoolSetCallbacks(&Pool::Alloc, &Pool::Realloc, &Pool::Free, &Pool::Size);
        cvnHost::SetDebugSink([this](std::u16string_view text) {
            std::lock_guard lock(debugMutex);
            debug += cvnHost::ToUtf8(text);
        });
        net = std::make_unique<cvnRoadNetworkFixture>();
        ASSERT_TRUE(net->Ready());
        component = std::make_unique<RouteComponent>(nullptr, 2);
        ASSERT_EQ(component->cvnBCLDP::Init(), 0);
    }
    void TearDown() override
    {
        component.reset();
        cvnLDP_SetTrackPlayer(nullptr);
        cvnLDP_SetManeuverGeneratorFactory(nullptr);
        cvnFakeManeuverGenerator::Script() = nullptr;
        route.reset();
        net.reset();
        cvnHost::SetDebugSink(nullptr);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(cvnMapTesting::CCountingEnginePool::live, 0) << "engine pool blocks left over";
        DeviceRootTest::TearDown();
    }
    std::vector<CRoadSegment> Road(std::vector<int32_t> xs)
    {
        cvnRoadNetworkFixture::Road road;
        road.speedCategory = 4;
        for (int32_t x : xs)
            road.points.push_back(GeoMapPoint{kX0 + x, kY0});
        const uint32_t r = net->AddRoad(road);
        std::vector<CRoadSegment> segments;
        for (uint32_t e = 0; e + 1 < xs.size(); ++e)
            segments.push_back(net->Segment(r, e));
        return segments;
    }
    std::string Debug()
    {
        std::lock_guard lock(debugMutex);
        return debug;
    }
    cvnCDataSmartPtr<cvnILDPRouteList> List(int32_t state, const cvnIRoutePath* path, int32_t count)
    {
        cvnCDataSmartPtr<cvnILDPRouteList> held;
        held.Assign(new cvnFakeRouteList(state, path, count));
        return held;
    }
    cvnMicroDegPoint MicroDeg(GeoMapPoint p)
    {
        cvnMicroDegPoint out{0, 0};
        cvnMapPointToMicroDeg(net->Client(), p, out);
        return out;
    }

    std::mutex debugMutex;
    std::string debug;
    std::unique_ptr<cvnRoadNetworkFixture> net;
    std::unique_ptr<cvnFakeRoutePath> route;
    std::unique_ptr<RouteComponent> component;
};

TEST_F(RouteOutputsTest, RouteListsAreTakenWithAMapSessionAndDroppedWithoutAPath)
{
    route = std::make_unique<cvnFakeRoutePath>(net->Client(), Road({0, 300}));
    cvnCDataSmartPtr<cvnILDPRouteList> list = List(1, route.get(), 7);

    std::filesystem::create_directories(Host("log"));
    ASSERT_EQ(bvErrorLog_Init("\\log\\", 0), 0);
    // Before the worker has its map session: logged, not taken.
    cvnBCLDP::OnRouteListData(component.get(), nullptr, cvnBCLDP::kActiveRouteList, list.Get());
    EXPECT_NE(Debug().find("Valid Route List Consumed before DB Handle obtained"), std::string::npos);
    EXPECT_EQ(component->PendingRouteList(), nullptr);

    component->session = &*net;
    cvnBCLDP::OnRouteListData(component.get(), nullptr, cvnBCLDP::kActiveRouteList, list.Get());
    ASSERT_TRUE(Eventually([&] { return component->CurrentRouteList() == list.Get(); }));
    {
        cvnCLockGuard guard(component->LdpLock());
        EXPECT_EQ(component->PendingRouteList(), nullptr);
        EXPECT_TRUE(component->Simulator().Ready());
    }

    // State 1 without a path, and any other state, drop the route.
    for (int32_t state : {1, 0}) {
        SCOPED_TRACE(state);
        cvnBCLDP::OnRouteListData(component.get(), nullptr, cvnBCLDP::kActiveRouteList, list.Get());
        ASSERT_TRUE(Eventually([&] { return component->CurrentRouteList() == list.Get(); }));
        cvnCDataSmartPtr<cvnILDPRouteList> empty = List(state, state == 1 ? nullptr : route.get(), 8);
        cvnBCLDP::OnRouteListData(component.get(), nullptr, cvnBCLDP::kActiveRouteList, empty.Get());
        EXPECT_TRUE(Eventually([&] { return component->CurrentRouteList() == nullptr; }));
    }
}

TEST_F(RouteOutputsTest, RouteSimulationPublishesThePlaceOnTheRoad)
{
    route = std::make_unique<cvnFakeRoutePath>(net->Client(), Road({0, 300, 600}));
    component->session = &*net;
    component->OnItemStart(cvnBCLDP::kPosition);
    component->OnItemStart(cvnBCLDP::kPvt);
    component->OnItemStart(cvnBCLDP::kMMResult);
    cvnCLockGuard guard(component->LdpLock());
    ASSERT_EQ(component->Simulator().Start(&*net, route.get(), 1), 0);
    component->SetRouteSimulation(true);
    ASSERT_TRUE(component->SimulatorReady());
    const int positions = component->published[cvnBCLDP::kPosition];
    const int results = component->published[cvnBCLDP::kMMResult];
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(component->SimulationStep(), 0);
        EXPECT_EQ(component->published[cvnBCLDP::kPosition], positions + i);
        EXPECT_EQ(component->published[cvnBCLDP::kMMResult], results + i);
    }
    const cvnPositionData_t p = component->Item<cvnPositionData_t>(cvnBCLDP::kPosition);
    const cvnMMResult_t m = component->Item<cvnMMResult_t>(cvnBCLDP::kMMResult);
    EXPECT_DOUBLE_EQ(p.latitude, m.matchedLatitude * 1e-6);
    EXPECT_EQ(m.matchedLatitude, -kY0 * 10);
    EXPECT_EQ(m.confidence, cvnMMResult_t::kSimulatedConfidence);
    EXPECT_EQ(m.rawLatitude, 0);
    const cvnPVTData_t v = component->Item<cvnPVTData_t>(cvnBCLDP::kPvt);
    EXPECT_EQ(v.speed, 16.0f);
    EXPECT_EQ(v.course, 90.0f);
    const cvnDetailedPVTData_t d = component->Item<cvnDetailedPVTData_t>(cvnBCLDP::kDetailedPvt);
    EXPECT_STREQ(d.fixDimension, "2D");
    EXPECT_EQ(d.fixQuality, 99);
    EXPECT_EQ(d.satellitesUsed, 6);
    // The propagation follows the simulator's candidate.
    EXPECT_TRUE(component->Propagation()->Following());
    EXPECT_EQ(component->Propagation()->Record().matchedLatitude, m.matchedLatitude);
}

TEST_F(RouteOutputsTest, SpeedLimitStatesAndOnePublicationPerSegment)
{
    const std::vector<CRoadSegment> road = Road({0, 300, 600, 900});
    const std::vector<CRoadSegment> other = Road({0, 1200});
    net->AddSpeedLimit(0, 0, 90);
    net->AddSpeedLimit(0, 1, 90);
    net->AddSpeedLimit(0, 2, 60);
    net->AddSpeedLimit(1, 0, 90);
    component->session = &*net;
    cvnFakeManeuverScript script;
    cvnFakeManeuverGenerator::Script() = &script;
    cvnLDP_SetManeuverGeneratorFactory(&cvnFakeManeuverGenerator::Create);
    cvnCLockGuard guard(component->LdpLock());
    component->OnItemStart(cvnBCLDP::kOnFlaggedRoad);
    component->GenerateManeuvers();   // creates the generator
    ASSERT_NE(component->ManeuverGenerator(), nullptr);
    component->OnItemStart(cvnBCLDP::kSpeedLimit);
    struct Case {
        const char* name;
        CRoadSegment segment;
        int32_t x;   // the matched point on it
        float kmh;
        bool flagged;
        int32_t state;
        int publications;   // so far
    } cases[] = {
        {"first limit, below", road[0], 150, 80.0f, false, 0, 1},
        {"same limit, over by more than 5 mph", road[1], 450, 100.0f, false, 1, 2},
        {"the same segment again", road[1], 460, 120.0f, false, 1, 2},
        {"another limit, over", road[2], 750, 100.0f, false, 2, 3},
        {"another limit on a flagged road: 10 mph", other[0], 600, 100.0f, true, 0, 4},
        {"no limit on the road", CRoadSegment::Empty(), 0, 100.0f, false, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cvnMMResult_t m;
        m.segment = c.segment;
        const cvnMicroDegPoint at = MicroDeg({kX0 + c.x, kY0});
        m.matchedLongitude = at.x;
        m.matchedLatitude = at.y;
        component->SetItem(cvnBCLDP::kMMResult, m);
        cvnPVTData_t v;
        v.speed = c.kmh / 3.6f;
        component->SetItem(cvnBCLDP::kPvt, v);
        script.flagged = c.flagged;
        component->UpdateSpeedLimit();
        EXPECT_EQ(component->published[cvnBCLDP::kSpeedLimit], c.publications);
        const cvnSpeedLimitData_t limit = component->Item<cvnSpeedLimitData_t>(cvnBCLDP::kSpeedLimit);
        EXPECT_EQ(limit.state, c.state);
    }
}

TEST_F(RouteOutputsTest, ManeuverItemsGoOutOnlyWhileWanted)
{
    cvnFakeManeuverScript script;
    cvnFakeManeuverGenerator::Script() = &script;
    cvnLDP_SetManeuverGeneratorFactory(&cvnFakeManeuverGenerator::Create);
    cvnCLockGuard guard(component->LdpLock());
    cvnMMResult_t m;
    m.state = cvnMMResult_t::kMatched;
    component->SetMatch(m);
    component->GenerateManeuvers();
    EXPECT_EQ(script.created, 0);

    component->OnItemStart(cvnBCLDP::kManeuverText);
    component->OnItemStart(cvnBCLDP::kUpcomingSegments);
    script.upcoming = {CRoadSegment::Empty(), CRoadSegment::Empty()};
    component->GenerateManeuvers();
    EXPECT_EQ(script.created, 1);
    EXPECT_EQ(component->published[cvnBCLDP::kManeuverText], 1);
    EXPECT_EQ(component->Item<cvnManeuverText_t>(cvnBCLDP::kManeuverText).length, 9);
    EXPECT_EQ(component->published[cvnBCLDP::kUpcomingSegments], 1);
    EXPECT_EQ(component->Item<cvnSegmentListData_t>(cvnBCLDP::kUpcomingSegments).segments.size(), 2u);
    // No new text and the same match state: the text item stays.
    script.textResult = -1;
    component->GenerateManeuvers();
    EXPECT_EQ(component->published[cvnBCLDP::kManeuverText], 1);
    // A result the generator refuses publishes nothing.
    script.processResult = -1;
    component->GenerateManeuvers();
    EXPECT_EQ(component->published[cvnBCLDP::kUpcomingSegments], 2);

    script.processResult = 0;
    component->OnItemStop(cvnBCLDP::kManeuverText);
    component->OnItemStop(cvnBCLDP::kUpcomingSegments);
    component->GenerateManeuvers();
    EXPECT_EQ(component->published[cvnBCLDP::kManeuverText], 1);
    EXPECT_EQ(component->published[cvnBCLDP::kUpcomingSegments], 2);
    EXPECT_EQ(script.created, 1);
}

TEST_F(RouteOutputsTest, ThePlayersEndRestoresReceiverInputAndLiveStatus)
{
    cvnFakeTrackPlayer player;
    cvnPVTData_t at;
    at.position.latitude = 47.5;
    at.position.longitude = 8.25;
    at.position.status = 1;
    at.speed = 3.0f;
    cvnExtSimState_t state;
    state.second = 4;
    player.script = {{1, at, state}, {0, {}, {}}};
    cvnLDP_SetTrackPlayer(&player);
    component->OnItemStart(cvnBCLDP::kPvt);
    component->OnItemStart(cvnBCLDP::kStatus);
    component->OnItemStart(cvnBCLDP::kExtSimState);
    cvnCLockGuard guard(component->LdpLock());
    component->SetInput(false);
    component->StartPlayer(true);
    ASSERT_TRUE(component->PlayerRuns());

    ASSERT_EQ(component->SimulationStep(), 0);
    const int fixes = component->published[cvnBCLDP::kPvt];
    EXPECT_DOUBLE_EQ(component->Item<cvnPVTData_t>(cvnBCLDP::kPvt).position.latitude, 47.5);
    EXPECT_EQ(component->Item<cvnMMResult_t>(cvnBCLDP::kMMResult).matchedLatitude, 47500000);
    EXPECT_EQ(component->published[cvnBCLDP::kExtSimState], 1);
    EXPECT_EQ(component->Item<cvnExtSimState_t>(cvnBCLDP::kExtSimState).second, 4);
    ASSERT_EQ(component->SimulationStep(), 0);   // nothing new
    EXPECT_EQ(component->published[cvnBCLDP::kPvt], fixes);

    EXPECT_EQ(component->SimulationStep(), -1);   // the end of its data
    EXPECT_FALSE(component->PlayerRuns());
    EXPECT_TRUE(component->ReceiverInput());
    EXPECT_EQ(player.stops, 1);
    EXPECT_EQ(component->Item<cvnLDPStatus_t>(cvnBCLDP::kStatus).mode, cvnLDPStatus_t::kLive);
    EXPECT_EQ(component->Item<cvnLDPStatus_t>(cvnBCLDP::kStatus).receiverInput, 1);
}

}  // namespace
