// Route lists, route simulation, the track player and the guidance items of the component.
#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <cmath>
#include <functional>

#include "DegreesToMicrodegrees.h"
#include "EnginePoolTest.h"
#include "cvnCLDP_COM.h"
#include "cvnCLockGuard.h"
#include "cvnFakeGuidance.h"
#include "cvnFakeRoutePath.h"
#include "cvnFakeTickClock.h"
#include "cvnCommandParams.h"
#include "cvnIntValue.h"
#include "cvnGeodesy.h"
#include "cvnHost.h"
#include "cvnLDPWorker.h"
#include "cvnCSerialBuffer.h"
#include "cvnSerialRef.h"
#include "cvnPositioningTestSupport.h"
#include "bvErrorLog.h"
#include "cvnRoadNetworkFixture.h"
#include "testing/cvnHostTestRoot.h"
#include "cvnItemRecord.h"

#include <filesystem>

namespace {

using cvnPositioningTesting::cvnFakeManeuverGenerator;
using cvnPositioningTesting::cvnFakeManeuverScript;
using cvnPositioningTesting::cvnFakeRouteList;
using cvnPositioningTesting::cvnFakeRoutePath;
using cvnPositioningTesting::cvnFakeTrackPlayer;
using cvnPositioningTesting::cvnRoadNetworkFixture;
using cvnPositioningTesting::cvnFakeTickClock;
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
        return cvntest::LockedRecord<T>(GetDataObject(dataId));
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
    void SetStaticNavigation(int on) override
    {
        staticCalls.push_back(on);
        cvnCLDP_COM::SetStaticNavigation(on);
    }
    std::vector<int> staticCalls;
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
        // The worker stops while the test's component is whole: a late event (11 after the
        // speed-limit item was wanted) still reaches its Publish.
        component->Shutdown();
        component.reset();
        cvnLDP_SetTrackPlayer(nullptr);
        cvnMG_InstallServices(nullptr);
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
        // Nothing keeps the dropped route's path.
        cvnCLockGuard guard(component->LdpLock());
        EXPECT_FALSE(component->Simulator().Ready());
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
    cvnMG_InstallServices(cvnFakeManeuverGenerator::Services());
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
    cvnMG_InstallServices(cvnFakeManeuverGenerator::Services());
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

// A second whose RMC was read before the player started is not the player's: the propagation
// starts from the player's position.
TEST_F(RouteOutputsTest, ThePlayersPositionReachesThePropagationOverAHalfReadSecond)
{
    cvnFakeTrackPlayer player;
    cvnPVTData_t at;
    at.position.latitude = 47.5;
    at.position.longitude = 8.25;
    at.position.status = 1;
    at.speed = 3.0f;
    player.script = {{1, at, {}}};
    cvnLDP_SetTrackPlayer(&player);
    cvnCLockGuard guard(component->LdpLock());
    const std::string rmc = cvntest::Sentence("GPRMC,120000.00,A,4600.000000,N,00700.000000,E,10.00,45.00,150624,,");
    ASSERT_TRUE(component->NmeaParser().Parse(rmc.c_str(), rmc.size()));
    component->StartPlayer(true);
    ASSERT_EQ(component->SimulationStep(), 0);
    cvnCLockGuard caller(component->Propagation()->CallerLock());
    EXPECT_EQ(component->Propagation()->Record().rawLatitude, 47500000);
    EXPECT_EQ(component->Propagation()->Record().rawLongitude, 8250000);
}

// Commands, sent one after the other to one component, each row with what it leaves.
class CommandsTest : public RouteOutputsTest {
protected:
    template <class T>
    void Send(uint32_t id, const T& value)
    {
        cvnCDataItem<T> item(id, true);
        item.Record() = value;
        component->ProcessData(&item);
    }
    cvnCommandParams_t Text(const std::u16string& path, int32_t mode = 0, uint8_t flag = 0)
    {
        cvnCommandParams_t t;
        std::copy(path.begin(), path.end(), t.path);
        t.mode = mode;
        t.flag = flag;
        return t;
    }
    // A binary recording of seven records 10 s apart, made on the fake clock.
    void WriteRecording(const std::u16string& path)
    {
        cvnRecorder recorder;
        ASSERT_TRUE(recorder.StartPvtRecordingNamed(path));
        for (int i = 0; i <= 6; ++i) {
            const std::string s = "$GPGGA,record " + std::to_string(i);
            ASSERT_TRUE(recorder.WriteRecord(static_cast<uint32_t>(s.size()), s.c_str()));
            clock.Advance(10000);
        }
        recorder.StopPvtRecording();
    }

    cvnFakeTickClock clock;
};

TEST_F(CommandsTest, EveryCommandBeforeInitIsIgnored)
{
    RouteComponent fresh(nullptr, 2);
    cvnMGConfig_t config;
    config.lastValue = 9;
    cvnCDataItem<cvnMGConfig_t> item(cvnBCLDP::kManeuverConfig, true);
    item.Record() = config;
    fresh.ProcessData(&item);
    EXPECT_EQ(fresh.ManeuverConfig().Record().lastValue, 2);
    cvnCDataItem<cvnCommandParams_t> off(0x02001002, true);
    fresh.ProcessData(&off);
    EXPECT_TRUE(fresh.ReceiverInput());
    cvnCDataItem<cvnCommandParams_t> record(0x02004001, true);
    fresh.ProcessData(&record);
    EXPECT_EQ(fresh.RecorderState().load(), cvnBCLDP::kRecorderIdle);
}

TEST_F(CommandsTest, TheCommandTable)
{
    WriteHost("rec.log", "$GPGGA,1*00\r\n$GPRMC,1*00\r\n");
    WriteRecording(u"\\rec.bin");
    route = std::make_unique<cvnFakeRoutePath>(net->Client(), Road({0, 300, 600}));
    component->session = &*net;
    cvnCDataSmartPtr<cvnILDPRouteList> list = List(1, route.get(), 3);
    cvnBCLDP::OnRouteListData(component.get(), nullptr, cvnBCLDP::kActiveRouteList, list.Get());
    ASSERT_TRUE(Eventually([&] { return component->CurrentRouteList() == list.Get(); }));
    cvnFakeTrackPlayer player;
    cvnLDP_SetTrackPlayer(&player);
    component->OnItemStart(cvnBCLDP::kStatus);

    cvnIntPairData_t none;
    cvnSimulationParams_t factor;
    factor.speedFactor = 2.5f;
    cvnPlayerParams_t track;
    track.values[0] = 12;
    track.values[1] = 3;
    cvnIntValue_t seven(7);
    cvnSimulationParams_t jump;
    jump.first = 100;
    jump.second = 0;
    cvnCommandParams_t manual;
    manual.longitude = 8.5;
    manual.latitude = 47.125;
    manual.altitude = 400.0;
    using Status = cvnLDPStatus_t;
    struct Row {
        const char* name;
        std::function<void()> send;
        int recorder;       // recorder state after
        int32_t status;     // status mode after
        bool input;         // receiver input after
        int timer;          // -1 not looked at, else whether the worker's timer runs
        std::function<bool()> also;   // further checks, may be empty
    };
    auto text = [this](uint32_t id, cvnCommandParams_t value) { return [this, id, value] { Send(id, value); }; };
    const Row rows[] = {
        {"receiver input off", text(0x02001002, {}), 0, Status::kLive, false, -1, {}},
        {"receiver input on", text(0x02001001, {}), 0, Status::kLive, true, -1, {}},
        {"unknown command", text(0x02001FFF, {}), 0, Status::kLive, true, -1, {}},
        {"replay stop while idle", text(0x02004004, {}), 0, Status::kLive, true, -1, {}},
        {"recording to a log", text(0x02004001, Text(u"\\out.log")), 5, Status::kLive, true, -1,
         [&] { return component->Item<Status>(cvnBCLDP::kStatus).recording == 1; }},
        {"recording stop", text(0x02004002, {}), 0, Status::kLive, true, -1, {}},
        {"log replay, looping", text(0x02004003, Text(u"\\rec.log", 1)), 4, Status::kReplaying, true, -1, {}},
        {"recording refused while replaying", text(0x02004001, Text(u"\\x.bin")), 4, Status::kReplaying, true, -1,
         {}},
        {"pause", text(0x02004009, {}), 4, Status::kReplayPaused, true, -1, [&] { return component->ReplayPaused(); }},
        {"resume", text(0x0200400A, {}), 4, Status::kReplaying, true, -1, [&] { return !component->ReplayPaused(); }},
        {"replay stop", text(0x02004004, {}), 0, Status::kLive, true, -1, {}},
        {"binary replay", text(0x02004003, Text(u"\\rec.bin")), 1, Status::kReplaying, true, -1, {}},
        {"to 10 s", text(0x02004008, Text(u"", 10)), 1, Status::kReplaying, true, -1,
         [&] { return component->Recorder()->PvtReplaySeconds() == 10; }},
        {"forward 30 s", text(0x02004006, {}), 1, Status::kReplaying, true, -1,
         [&] { return component->Recorder()->PvtReplaySeconds() == 40; }},
        {"to 20 s", text(0x02004008, Text(u"", 20)), 1, Status::kReplaying, true, -1, {}},
        {"back 30 s stops at the start", text(0x02004007, {}), 1, Status::kReplaying, true, -1,
         [&] { return component->Recorder()->PvtReplaySeconds() == 0; }},
        {"missing replay file", text(0x02004003, Text(u"\\none.bin")), 1, Status::kReplaying, true, -1, {}},
        {"route simulation stops the replay", text(0x02005001, {}), 0, Status::kSimulating, true, 1,
         [&] { return component->RouteSimulation() && !component->Recorder()->IsPvtReplaying(); }},
        {"speed factor", [&] { Send(0x02005004, factor); }, 0, Status::kSimulating, true, 1,
         [&] { return component->Simulator().SpeedFactor() == 2.5f; }},
        {"simulation values: a jump on the worker", [&] { Send(0x02005003, jump); }, 0, Status::kSimulating, true, 1,
         [&] {
             return Eventually([&] {
                 cvnCLockGuard guard(component->LdpLock());
                 return component->Simulator().Distance() == 100.0f;
             });
         }},
        {"player ignored while simulating", [&] { Send(0x02005005, track); }, 0, Status::kSimulating, true, 1,
         [&] { return !component->PlayerRuns() && player.started.empty(); }},
        {"simulation stop", text(0x02005002, {}), 0, Status::kLive, true, 0,
         [&] { return !component->RouteSimulation() && !component->Simulator().Ready(); }},
        {"track player", [&] { Send(0x0200500A, track); }, 0, Status::kSimulating, true, 1,
         [&] { return component->PlayerRuns() && player.started.back() == std::vector<int32_t>{12, 3, 1}; }},
        {"player stop", text(0x02005002, {}), 0, Status::kLive, true, 0,
         [&] { return !component->PlayerRuns() && player.stops == 1; }},
        {"travel mode 2: no propagation on foot", [&] { Send(0x02003005, cvnIntValue_t(2)); }, 0, Status::kLive, true,
         -1, [&] { return component->PropagationHold(); }},
        {"travel mode 7 clears the propagation flag", [&] { Send(0x02003005, seven); }, 0, Status::kLive, true, -1,
         [&] { return !component->PropagationHold(); }},
        {"navigation and ephemeris modes of 0", [&] { Send(0x02002006, none); }, 0, Status::kLive, true, -1, {}},
        {"snap to road", text(0x02003004, Text(u"", 0, 1)), 0, Status::kLive, true, -1, {}},
        {"a position by hand", text(0x02002001, manual), 0, Status::kLive, true, -1,
         [&] {
             const cvnPVTData_t v = component->Item<cvnPVTData_t>(cvnBCLDP::kPvt);
             return component->Item<cvnPositionData_t>(cvnBCLDP::kPosition).latitude == 47.125 &&
                    v.position.longitude == 8.5 && v.source == cvnPVTData_t::kSourceRestored;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.send();
        EXPECT_EQ(component->RecorderState().load(), row.recorder);
        EXPECT_EQ(component->Item<Status>(cvnBCLDP::kStatus).mode, row.status);
        EXPECT_EQ(component->ReceiverInput(), row.input);
        if (row.timer >= 0) {
            EXPECT_TRUE(Eventually([&] { return component->Worker()->TimerRuns() == (row.timer == 1); }, 5000));
        }
        if (row.also) {
            EXPECT_TRUE(row.also());
        }
    }
}

TEST_F(CommandsTest, ThePlayerDuringAReplayTakesOverTheInputAndGivesItBack)
{
    WriteRecording(u"\\rec.bin");
    cvnFakeTrackPlayer player;
    cvnLDP_SetTrackPlayer(&player);
    Send(0x02004003, Text(u"\\rec.bin"));
    ASSERT_EQ(component->RecorderState().load(), cvnBCLDP::kReplayPvt);
    cvnPlayerParams_t track;
    Send(0x02005005, track);
    EXPECT_TRUE(component->PlayerRuns());
    EXPECT_FALSE(component->ReceiverInput());
    EXPECT_EQ(component->RecorderState().load(), cvnBCLDP::kReplayPvt);   // the replay goes on
    Send(0x02005002, Text(u""));
    EXPECT_FALSE(component->PlayerRuns());
    EXPECT_TRUE(component->ReceiverInput());
    // A player that cannot start leaves the component paused.
    player.startResult = -1;
    Send(0x02005005, track);
    EXPECT_FALSE(component->PlayerRuns());
    EXPECT_TRUE(component->ReplayPaused());
}

// The propagation starts from the receiver's own report of the second (its RMC), though the
// published fix is the standing average; a second without an RMC starts from its own fix.
TEST_F(CommandsTest, PropagationTakesTheReceiversOwnFixOfTheSecond)
{
    component->OnItemStart(cvnBCLDP::kMMResult);
    const auto play = [&](int second, double latitude, bool withRmc) {
        char time[16];
        std::snprintf(time, sizeof time, "1200%02d.00", second);
        char position[64];
        std::snprintf(position, sizeof position, "%02d%09.6f,N,00815.000000,E", static_cast<int>(latitude),
                      (latitude - static_cast<int>(latitude)) * 60.0);
        std::vector<std::string> sentences = {
            cvntest::Sentence(std::string("GPGGA,") + time + "," + position + ",1,08,1.0,420.0,M,48.0,M,,"),
            cvntest::Sentence("GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,2.0,1.0,1.5")};
        sentences.push_back(withRmc ? cvntest::Sentence(std::string("GPRMC,") + time + ",A," + position +
                                                        ",0.00,45.00,150624,,")
                                    : cvntest::Sentence("GPVTG,45.00,T,,M,0.00,N,0.00,K"));
        cvnCLockGuard guard(component->LdpLock());
        for (const std::string& s : sentences) {
            EXPECT_TRUE(component->NmeaParser().Parse(s.c_str(), s.size())) << s;
        }
        cvnCLockGuard caller(component->Propagation()->CallerLock());
        return component->Propagation()->Record();
    };
    play(0, 47.5, true);
    const PPData_t own = play(1, 47.5001, true);
    const cvnPositionData_t averaged = component->Item<cvnPositionData_t>(cvnBCLDP::kPosition);
    EXPECT_NEAR(averaged.latitude, 47.50005, 1e-7);
    EXPECT_EQ(own.rawLatitude, DegreesToMicrodegrees(47.5001));
    EXPECT_EQ(own.rawLongitude, DegreesToMicrodegrees(8.25));
    EXPECT_EQ(own.rawHeading, 45);
    const PPData_t withoutRmc = play(2, 47.5004, false);
    const cvnMMResult_t m = component->Item<cvnMMResult_t>(cvnBCLDP::kMMResult);
    EXPECT_EQ(withoutRmc.rawLatitude, m.rawLatitude);
    EXPECT_NE(withoutRmc.rawLatitude, own.rawLatitude);
}

TEST_F(CommandsTest, ThePropagatedPositionGoesToTheCallersRecord)
{
    component->OnItemStart(cvnBCLDP::kMMResult);
    component->session = &*net;
    route = std::make_unique<cvnFakeRoutePath>(net->Client(), Road({0, 300, 600}));
    PPData_t record;
    cvnSerialRef_t request;
    request.target = &record;
    {
        cvnCLockGuard guard(component->LdpLock());
        ASSERT_EQ(component->Simulator().Start(&*net, route.get(), 1), 0);
    }
    Send(0x02005001, Text(u""));
    {
        cvnCLockGuard guard(component->LdpLock());
        ASSERT_EQ(component->SimulationStep(), 0);
    }
    const cvnMMResult_t m = component->Item<cvnMMResult_t>(cvnBCLDP::kMMResult);
    clock.Advance(500);
    Send(0x02006001, request);
    // Half a second at the result's 16 m/s beyond the simulated place, on the road (the element
    // holds the progress in whole metres).
    const cvnMicroDegPoint at{static_cast<int32_t>(std::lround(record.position.longitude * 1e6)),
                              static_cast<int32_t>(std::lround(record.position.latitude * 1e6))};
    EXPECT_NEAR(cvnGeoInverseMicroDeg({m.matchedLongitude, m.matchedLatitude}, at, nullptr, nullptr, 0), 8.0, 1.0);
    EXPECT_EQ(at.y, m.matchedLatitude);
    EXPECT_EQ(record.matchedLatitude, m.matchedLatitude);
}

// The command's record must be a PPData_t: a record of another type is never written, and the
// next request with the right type is answered as usual.
TEST_F(CommandsTest, APropagationRequestForAnotherRecordTypeWritesNothing)
{
    component->OnItemStart(cvnBCLDP::kMMResult);
    component->session = &*net;
    route = std::make_unique<cvnFakeRoutePath>(net->Client(), Road({0, 300, 600}));
    {
        cvnCLockGuard guard(component->LdpLock());
        ASSERT_EQ(component->Simulator().Start(&*net, route.get(), 1), 0);
    }
    Send(0x02005001, Text(u""));
    {
        cvnCLockGuard guard(component->LdpLock());
        ASSERT_EQ(component->SimulationStep(), 0);
    }
    const cvnMMResult_t m = component->Item<cvnMMResult_t>(cvnBCLDP::kMMResult);
    auto form = [](const cvnSerialObject& record) {
        cvnCSerialBuffer buffer;
        EXPECT_EQ(record.Serialize(buffer), 0);
        return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetLength());
    };
    cvnMMResult_t other;
    other.matchedLatitude = 11;
    other.state = cvnMMResult_t::kUnmatched;
    other.confidence = 42;
    const std::vector<uint8_t> before = form(other);
    cvnSerialRef_t request;
    request.target = &other;
    clock.Advance(500);
    Send(0x02006001, request);
    EXPECT_EQ(form(other), before);

    PPData_t record;
    request.target = &record;
    Send(0x02006001, request);
    EXPECT_EQ(record.matchedLatitude, m.matchedLatitude);
}

// A route path that counts the matcher's questions.
class CountingRoutePath final : public cvnIRoutePath {
public:
    explicit CountingRoutePath(const cvnFakeRoutePath& inner) : m_inner(inner) {}
    bool ContainsSegment(const CRoadSegment& segment) const override
    {
        ++queries;
        return m_inner.ContainsSegment(segment);
    }
    uint32_t GetSegmentCount() const override { return m_inner.GetSegmentCount(); }
    CRoadSegment GetSegment(uint32_t index) const override { return m_inner.GetSegment(index); }
    int32_t GetRemainingDistance(uint32_t index) const override { return m_inner.GetRemainingDistance(index); }
    uint32_t GetTotalLength() const override { return m_inner.GetTotalLength(); }
    int32_t GetKind() const override { return m_inner.GetKind(); }
    mutable std::atomic<int> queries{0};

private:
    const cvnFakeRoutePath& m_inner;
};

// Receiver fixes along a road, matched by the component's own matcher.
class MatchingTest : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        road = Road({0, 400, 800});
        component->session = &*net;
        component->OnItemStart(cvnBCLDP::kMMResult);
    }
    // One complete epoch: 10 m/s east, six map units north of the road.
    cvnMMResult_t Drive(int second)
    {
        cvnCLockGuard guard(component->LdpLock());
        component->SetGpsTime(120000.0 + second, 201226);
        cvnBCLDP::Epoch& e = component->WorkingEpoch();
        const cvnMicroDegPoint p = MicroDeg({kX0 + 20 + 9 * second, kY0 + 6});
        e.position.latitude = p.y / 1e6;
        e.position.longitude = p.x / 1e6;
        e.position.altitude = 400.0;
        e.position.status = 1;
        e.pvt.course = 90.0f;
        e.pvt.speed = 10.0f;
        e.pvt.fixType = 0;
        e.detailed.satellitesUsed = 8;
        e.detailed.fixQuality = 90;
        e.detailed.horizontalError = 5.0f;
        e.detailed.hdop = 1.0f;
        e.gga = e.rmc = e.gsa = true;
        EXPECT_TRUE(component->OnEpochComplete());
        return component->Item<cvnMMResult_t>(cvnBCLDP::kMMResult);
    }
    // Fixes until the result is matched; the number of fixes it took, or -1.
    int DriveUntilMatched(int& second)
    {
        for (int n = 1; n <= 15; ++n) {
            if (Drive(second++).state == kMMStateMatched)
                return n;
        }
        return -1;
    }
    cvnMMCounters_t Counters()
    {
        cvnCLockGuard guard(component->LdpLock());
        cvnMMHandle handle = component->Matcher();
        cvnMMCounters_t c{};
        EXPECT_EQ(cvnMM_GetCounters(&handle, c), 0);
        return c;
    }
    std::vector<CRoadSegment> road;
};

TEST_F(MatchingTest, AFixBesideARoadGoesOutMatchedOnTheRoad)
{
    int second = 0;
    ASSERT_GT(DriveUntilMatched(second), 0);
    ASSERT_NE(component->Matcher(), nullptr);
    const cvnMMResult_t m = component->Item<cvnMMResult_t>(cvnBCLDP::kMMResult);
    EXPECT_TRUE(m.segment.IsFilled());
    EXPECT_NE(m.segment.Compare(road[0]) + m.segment.Compare(road[1]), 0);
    // Snapped onto the road, six map units south of the fix.
    EXPECT_NEAR(m.matchedLatitude, MicroDeg({kX0, kY0}).y, 2);
    EXPECT_NE(m.rawLatitude, m.matchedLatitude);
    EXPECT_EQ(component->published[cvnBCLDP::kMMResult], second);
}

TEST_F(MatchingTest, SnappingPutsTheNextFixOnTheLastMatch)
{
    int second = 0;
    ASSERT_GT(DriveUntilMatched(second), 0);
    const int32_t road = MicroDeg({kX0, kY0}).y;
    Drive(second++);
    EXPECT_NE(DegreesToMicrodegrees(component->Item<cvnPositionData_t>(cvnBCLDP::kPosition).latitude), road);
    Send(0x02003004, Text(u"", 0, 1));
    const cvnMMResult_t last = Drive(second++);
    const cvnPositionData_t snapped = component->Item<cvnPositionData_t>(cvnBCLDP::kPosition);
    EXPECT_NEAR(DegreesToMicrodegrees(snapped.latitude), road, 2);
    EXPECT_EQ(last.state, kMMStateMatched);
}

TEST_F(MatchingTest, WithoutASessionOrWithMatchingOffTheFixGoesOutUnmatched)
{
    component->session = nullptr;
    EXPECT_FALSE(Drive(0).segment.IsFilled());
    EXPECT_EQ(component->Matcher(), nullptr);
    component->session = &*net;
    Send(0x02003002, Text(u""));   // matching off
    int second = 1;
    EXPECT_EQ(DriveUntilMatched(second), -1);
    EXPECT_EQ(component->Matcher(), nullptr);
}

// After a simulation, a receiver fix is propagated from its own arrival: half a second after
// an unmatched fix, the step is half a second's travel, not the travel since the simulation.
TEST_F(MatchingTest, AReceiverFixIsPropagatedFromItsOwnArrival)
{
    route = std::make_unique<cvnFakeRoutePath>(net->Client(), Road({0, 300, 600}));
    {
        cvnCLockGuard guard(component->LdpLock());
        ASSERT_EQ(component->Simulator().Start(&*net, route.get(), 1), 0);
    }
    Send(0x02005001, Text(u""));
    {
        cvnCLockGuard guard(component->LdpLock());
        ASSERT_EQ(component->SimulationStep(), 0);
    }
    Send(0x02005002, Text(u""));
    clock.Advance(5000);
    int second = 0;
    ASSERT_GT(DriveUntilMatched(second), 0);
    Drive(second++);
    clock.Advance(1000);
    Send(0x02003002, Text(u""));   // matching off: the next fix goes out unmatched
    const cvnMMResult_t m = Drive(second++);
    ASSERT_GT(m.speed, 0);
    clock.Advance(500);
    PPData_t record{};
    cvnSerialRef_t request;
    request.target = &record;
    Send(0x02006001, request);
    EXPECT_NEAR(record.step, 0.5f * m.speed, 0.5f);
}

TEST_F(MatchingTest, CommandsResetTheMatcherAndGiveAndTakeItsRoute)
{
    int second = 0;
    ASSERT_GT(DriveUntilMatched(second), 0);
    // Stopping a simulation resets the matcher: it searches again.
    Send(0x02005002, Text(u""));
    EXPECT_EQ(Counters().state, kMMStateSearching);
    ASSERT_GT(DriveUntilMatched(second), 0);

    const cvnFakeRoutePath inner(net->Client(), road);
    CountingRoutePath path(inner);
    cvnCDataSmartPtr<cvnILDPRouteList> list = List(1, &path, 1);
    cvnBCLDP::OnRouteListData(component.get(), nullptr, cvnBCLDP::kActiveRouteList, list.Get());
    ASSERT_TRUE(Eventually([&] { return component->CurrentRouteList() == list.Get(); }));
    Drive(second++);
    Drive(second++);
    EXPECT_GT(path.queries.load(), 0) << "the matcher scores against the route";
    // Dropping the route (event 1) clears it from the matcher.
    Send(0x02003003, Text(u""));
    ASSERT_TRUE(Eventually([&] { return component->CurrentRouteList() == nullptr; }));
    const int before = path.queries.load();
    Drive(second++);
    Drive(second++);
    EXPECT_EQ(path.queries.load(), before);
}

TEST_F(MatchingTest, TravelModesSetTheMatcherOptionAndStaticNavigation)
{
    struct Step {
        int32_t mode;
        uint16_t searchBetween;    // the matcher's option record after
        bool hold;                 // the propagation flag after
        std::vector<int> calls;    // static-navigation calls so far
    } const steps[] = {
        {4, 40, false, {1}},      // the first mode: static on
        {2, 12, true, {1, 0}},    // on foot: static off
        {2, 12, true, {1, 0}},    // the same mode again: nothing
        {7, 12, false, {1, 0}},   // above 5: only the propagation flag
        {1, 50, false, {1, 0, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        Send(0x02003005, cvnIntValue_t(s.mode));
        ASSERT_NE(component->Matcher(), nullptr);   // made by the first travel mode
        cvnMMHandle handle = component->Matcher();
        EXPECT_EQ(cvnMM_GetParams(&handle)->DistBetweenSegSearch, s.searchBetween);
        EXPECT_EQ(component->PropagationHold(), s.hold);
        EXPECT_EQ(component->staticCalls, s.calls);
    }
}

// The result item's last subscriber goes while another thread asks for propagated positions:
// the object and the matcher are released between commands, never under a caller.
TEST_F(MatchingTest, GivingUpTheResultItemReleasesThePropagationAndMatcherBetweenCalls)
{
    component->OnItemStart(cvnBCLDP::kMMResult);
    ASSERT_NE(component->Propagation(), nullptr);
    Send(0x02003005, cvnIntValue_t(0));
    ASSERT_NE(component->Matcher(), nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> asked{0};
    std::thread asker([&] {
        PPData_t record;
        cvnSerialRef_t request;
        request.target = &record;
        while (!stop.load()) {
            Send(0x02006001, request);
            ++asked;
        }
    });
    ASSERT_TRUE(Eventually([&] { return asked.load() > 10; }));
    {
        // The bus may stop the item while the LDP lock is held elsewhere: no wait, no release.
        cvnCLockGuard guard(component->LdpLock());
        component->OnItemStop(cvnBCLDP::kMMResult);
        EXPECT_NE(component->Propagation(), nullptr);
    }
    EXPECT_TRUE(Eventually([&] {
        cvnCLockGuard guard(component->LdpLock());
        return component->Propagation() == nullptr;
    }));
    {
        cvnCLockGuard guard(component->LdpLock());
        EXPECT_EQ(component->Matcher(), nullptr);
    }
    const int before = asked.load();
    EXPECT_TRUE(Eventually([&] { return asked.load() > before + 10; }));   // requests go on, answered by nothing
    stop = true;
    asker.join();
}

}  // namespace
