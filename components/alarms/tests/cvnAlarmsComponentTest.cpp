#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bvErrorLog.h"
#include "cvnAlarmsComponent.h"
#include "cvnDataIDs.h"
#include "cvnHost.h"
#include "cvnAlarmsTestSupport.h"
#include "testing/cvnHostTestRoot.h"

namespace {

using namespace alarmstest;

constexpr uint32_t kPositionId = 0x02000003;
constexpr uint32_t kGuidanceId = CVN_ID_P2P_GUIDANCE;
constexpr uint32_t kGuidanceStartedId = 0x1C000025;
constexpr const char* kEnqueueFailed = "Alarms: Failed to enqueue command.";

// The alarm settings in the order the component subscribes to them.
const std::vector<uint32_t> kSettingOrder = {
    0x1B000525, 0x1B000526, 0x1B000527, 0x1B000528, 0x1B000529, 0x1B00052A, 0x1B00052B,
    0x1B00052C, 0x1B00052D, 0x1B00052E, 0x1B00052F, 0x1B000530, 0x1B000531, 0x1B000532,
    0x1B000533, 0x1B000534, 0x1B000535, 0x1B000536, 0x1B000539, 0x1B00053A, 0x1B00053B,
    0x1B000538, 0x1B000537, 0x1B00053D, 0x1B00053E, 0x1B00053F, 0x1B00053C, 0x1B000540,
};

cvnOffRoadGuidanceData_t Guidance(bool active, int32_t distanceToTarget)
{
    cvnOffRoadGuidanceData_t guidance;
    guidance.valid = active ? 1 : 0;
    guidance.distanceToTarget = distanceToTarget;
    return guidance;
}

// The component with fake producers for the settings, the guidance and the positions.
class Alarms : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("Log"));
        bvErrorLog_ResetForTest();
        cvnHost::SetDebugSink([this](std::u16string_view line) {
            std::lock_guard<std::mutex> hold(m_logLock);
            m_log.push_back(cvnHost::ToUtf8(line));
        });
        ASSERT_EQ(bvErrorLog_Init("\\Log\\", 0), 0);
        p2p.Add<cvnOffRoadGuidanceData_t>(kGuidanceId);
        p2p.Add<cvnIntValue_t>(kGuidanceStartedId);
        positioning.Add<cvnPVTData_t>(kPositionId);
    }
    void TearDown() override
    {
        logic.gps.hold.store(false);
        listener.reset();
        alarms.reset();
        TestManager().Shutdown();
        logic.Install(0);
        cvnHost::SetDebugSink(nullptr);
        bvErrorLog_ResetForTest();
        DeviceRootTest::TearDown();
    }

    void Register(bool withSettings = true, bool withFeeds = true)
    {
        if (withSettings) {
            ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_SETTINGS, &settings, &KeepComponent), 0);
        }
        if (withFeeds) {
            ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_P2P, &p2p, &KeepComponent), 0);
            ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_POSITIONING, &positioning, &KeepComponent), 0);
        }
    }
    // Registers the producers, creates the component and runs its Init.
    void Start(unsigned installed = Logic::kAll)
    {
        logic.Install(installed);
        Register();
        alarms = std::make_unique<cvnAlarmsComponent>();
        ASSERT_EQ(alarms->Init(), 0);
        listener = std::make_unique<Listener>(published);
        listener->SubscribeTo(alarms.get(), {0x07000001, 0x07000002, 0x07000003, 0x07000004, 0x07000005});
        published.Take();  // the current values every new subscriber receives
    }
    // Waits until the journal holds the line count times.
    bool Seen(const std::string& line, int count = 1)
    {
        return Eventually([&] { return journal.Count(line) >= count; });
    }
    int Reported(const std::string& text)
    {
        std::lock_guard<std::mutex> hold(m_logLock);
        int count = 0;
        for (const std::string& line : m_log) {
            count += line.find("-->" + text + "\r\n") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    Journal journal;
    Journal subscriptions;
    Journal published;
    Logic logic{journal};
    FakeProducer settings{"settings", subscriptions};
    FakeProducer p2p{"p2p", subscriptions};
    FakeProducer positioning{"positioning", subscriptions};
    std::unique_ptr<cvnAlarmsComponent> alarms;
    std::unique_ptr<Listener> listener;

private:
    std::mutex m_logLock;
    Lines m_log;
};

TEST_F(Alarms, InitSubscribesToTheSettingsThenGuidanceAndPositions)
{
    Lines expected;
    for (uint32_t id : kSettingOrder) {
        expected.push_back("settings " + Hex(id) + " 251");
    }
    expected.push_back("p2p 1C000025 251");
    expected.push_back("p2p 1C000024 251");
    expected.push_back("positioning 02000003 251");

    struct Case {
        const char* what;
        bool withSettings;
        bool withFeeds;
        int result;
        Lines subscriptions;
    };
    const Case cases[] = {
        {"all producers", true, true, 0, expected},
        {"no settings component", false, true, -1, {}},
        {"settings only", true, false, 0, Lines(expected.begin(), expected.begin() + 28)},
    };
    for (const Case& c : cases) {
        Register(c.withSettings, c.withFeeds);
        cvnAlarmsComponent component;
        EXPECT_FALSE(component.IsStarted()) << c.what;
        EXPECT_EQ(component.Init(), c.result) << c.what;
        EXPECT_TRUE(component.IsStarted()) << c.what;
        EXPECT_EQ(subscriptions.Take(), c.subscriptions) << c.what;
        TestManager().Shutdown();
    }

    cvnAlarmsComponent component;
    for (uint32_t id : kSettingOrder) {
        EXPECT_NE(component.GetCallback(id), nullptr) << Hex(id);
    }
    for (uint32_t id : {kGuidanceId, kGuidanceStartedId, kPositionId}) {
        EXPECT_NE(component.GetCallback(id), nullptr) << Hex(id);
    }
    for (uint32_t id : {0x1B000524u, 0x1B000541u, 0x02000004u, 0x1C000026u, 0x07000001u}) {
        EXPECT_EQ(component.GetCallback(id), nullptr) << Hex(id);
    }
    for (uint32_t id = 0x07000001; id <= 0x07000005; ++id) {
        ASSERT_NE(component.GetDataObject(id), nullptr) << Hex(id);
        EXPECT_EQ(component.GetDataObject(id)->GetDataID(), id);
    }
    EXPECT_EQ(component.GetDataObject(0x07000006), nullptr);
}

TEST_F(Alarms, SettingsConfigureTheLogicInTheOrderTheyArrive)
{
    struct Case {
        uint32_t id;
        cvnCSettingValue value;
        Lines calls;
    };
    const Case cases[] = {
        {0x1B000525, cvnCSettingValue(int32_t{1}), {"gps.Enable 1 1"}},
        {0x1B000526, cvnCSettingValue(int32_t{0}), {"gps.Enable 2 0"}},
        {0x1B000527, cvnCSettingValue(int32_t{30}), {"gps.SetTimeout 30"}},
        {0x1B000528, cvnCSettingValue(int32_t{1}), {"guide.Enable 1 1"}},
        {0x1B000529, cvnCSettingValue(int32_t{25}), {"guide.OffCourse 25"}},
        {0x1B00052A, cvnCSettingValue(int32_t{0}), {"guide.Enable 2 0"}},
        {0x1B00052B, cvnCSettingValue(int32_t{15}), {"guide.Arrival 15"}},
        {0x1B00052C, cvnCSettingValue(int32_t{1}), {"guide.Enable 4 1"}},
        {0x1B00052D, cvnCSettingValue(int32_t{60}), {"guide.Waypoint 60"}},
        {0x1B00052E, cvnCSettingValue(int32_t{1}), {"guide.Enable 8 1"}},
        {0x1B00052F, cvnCSettingValue(int32_t{30}), {"guide.Geocache 30"}},
        {0x1B000530, cvnCSettingValue(int32_t{7}), {"guide.Enable 16 1"}},
        {0x1B000531, cvnCSettingValue(int32_t{70}), {"guide.Place 70"}},
        {0x1B000532, cvnCSettingValue(int32_t{1}), {"sun.Enable 1 1"}},
        {0x1B000533, cvnCSettingValue(int32_t{0}), {"sun.Enable 2 0"}},
        {0x1B000534, cvnCSettingValue(int32_t{10}), {"sun.Before 10"}},
        {0x1B000535, cvnCSettingValue(int32_t{20}), {"sun.After 20"}},
        {0x1B000536, cvnCSettingValue(int32_t{0}), {}},
        {0x1B000539, cvnCSettingValue(int32_t{150}), {"anchor.Distance 150", "anchor.Reset"}},
        {0x1B00053A, cvnCSettingValue(47.5), {"anchor.Latitude 47.500000"}},
        {0x1B00053B, cvnCSettingValue(-8.25), {"anchor.Longitude -8.250000"}},
        {0x1B000538, cvnCSettingValue(int32_t{1}), {"anchor.Start 1"}},
        {0x1B000537, cvnCSettingValue(int32_t{0}), {"anchor.Start 0", "anchor.Reset"}},
        {0x1B00053D, cvnCSettingValue(int32_t{40}), {"fence.Border 40"}},
        {0x1B00053E, cvnCSettingValue(int32_t{500}), {"fence.Scan 500"}},
        {0x1B00053F, cvnCSettingValue(int32_t{1}), {"fence.Warning 1"}},
        {0x1B00053C, cvnCSettingValue(u"Lake;Harbour"), {"fence.Settings Lake;Harbour"}},
        {0x1B000540, cvnCSettingValue(int32_t{0}), {"fence.DetailOnly 0"}},
    };
    ASSERT_EQ(std::size(cases), kSettingOrder.size());
    for (const Case& c : cases) {
        settings.Add<cvnCSettingValue>(c.id, c.value);
    }

    // Alarm logic that is missing has its calls skipped, the others still come. The
    // GPS-fix double is always there: a position after the settings is the mark that every
    // setting was carried out.
    const struct {
        unsigned installed;
        std::string prefix;  // of the other calls to expect; empty for all
    } runs[] = {{Logic::kAll, ""}, {Logic::kAnchor, "anchor."}, {Logic::kGeofence, "fence."}};
    const Lines checks = {"gps.Check", "sun.Check", "anchor.Check", "fence.Handle null", "fence.Check"};
    for (const auto& run : runs) {
        Lines expected;
        for (const Case& c : cases) {
            for (const std::string& call : c.calls) {
                if (call.rfind(run.prefix, 0) == 0 || call.rfind("gps.", 0) == 0) {
                    expected.push_back(call);
                }
            }
        }
        logic.Install(run.installed | Logic::kGps);
        Register();
        auto component = std::make_unique<cvnAlarmsComponent>();
        ASSERT_EQ(component->Init(), 0);
        positioning.Set(kPositionId, Position(1.0, 2.0));
        ASSERT_TRUE(Seen("gps.Check")) << run.prefix;
        component.reset();
        Lines calls;
        for (const std::string& line : journal.Take()) {
            if (std::find(checks.begin(), checks.end(), line) == checks.end()) {
                calls.push_back(line);
            }
        }
        EXPECT_EQ(calls, expected) << run.prefix;
        TestManager().Shutdown();
    }
}

TEST_F(Alarms, PositionsAndGuidanceDeliveredDuringInitAreDropped)
{
    // Their current values reach the component while Init is still subscribing.
    positioning.Set(kPositionId, Position(10.0, 20.0));
    p2p.Set(kGuidanceId, Guidance(true, 111));
    p2p.Set(kGuidanceStartedId, cvnIntValue_t(1));
    Start(Logic::kGps | Logic::kGuidance);

    p2p.Set(kGuidanceStartedId, cvnIntValue_t(1));
    p2p.Set(kGuidanceId, Guidance(false, 222));  // no guidance running: not checked
    p2p.Set(kGuidanceId, Guidance(true, 333));
    positioning.Set(kPositionId, Position(10.0, 20.0));
    ASSERT_TRUE(Seen("gps.Check"));
    EXPECT_EQ(journal.Take(), (Lines{"guide.Reset", "guide.Check 333", "gps.Check"}));
}

TEST_F(Alarms, EachEventIsPublishedWithItsValues)
{
    Start();
    const auto check = [&](const std::function<void()>& arm, const std::function<void()>& send,
                           const std::string& done, const Lines& expected) {
        arm();
        send();
        ASSERT_TRUE(Seen(done)) << done;
        // A further update without an event publishes nothing.
        send();
        ASSERT_TRUE(Seen(done, 2)) << done;
        journal.Take();
        EXPECT_EQ(published.Take(), expected) << done;
    };
    const auto position = [&] { positioning.Set(kPositionId, Position(30.0, 40.0)); };

    cvnGpsFixAlarm_t fix;
    fix.state = 2;
    check([&] { logic.gps.next.Arm(fix); }, position, "fence.Check", {"07000001 2"});

    cvnNavAlarm_t guidance;
    guidance.kind = 1;
    guidance.pointIndex = 4;
    guidance.pointKind = 5;
    check([&] { logic.guidance.next.Arm(guidance); }, [&] { p2p.Set(kGuidanceId, Guidance(true, 7)); },
          "guide.Check 7", {"07000002 1 0 0 4 5"});

    cvnSunAlarm_t sun;
    sun.kind = 2;
    sun.minutes = 15;
    check([&] { logic.sun.next.Arm(sun); }, position, "fence.Check", {"07000003 2 15"});
}

TEST_F(Alarms, AnEnabledAnchorArmsOnTheFirstFixAndReportsDrift)
{
    settings.Add<cvnCSettingValue>(0x1B000537, cvnCSettingValue(int32_t{1}));
    settings.Add<cvnCSettingValue>(0x1B000539, cvnCSettingValue(int32_t{100}));
    Start(Logic::kAnchor | Logic::kGeofence);
    ASSERT_TRUE(Seen("anchor.Reset"));  // after the distance; the enabled flag comes next
    journal.Take();

    const struct {
        cvnPVTData_t position;
        Lines calls;
        Lines published;
    } track[] = {
        {Position(47.0, 8.0, cvnPVTData_t::kNoFix), {}, {}},
        {Position(47.1, 8.2),
         {"anchor.Latitude 47.100000", "anchor.Longitude 8.200000", "anchor.Start 1", "anchor.Check"},
         {}},
        {Position(47.1003, 8.2), {"anchor.Check"}, {}},                      // 33 m: within the radius
        {Position(47.1, 8.2, cvnPVTData_t::kNoFix), {"anchor.Check"}, {}},  // armed: checked without fix
        {Position(47.102, 8.2), {"anchor.Check"}, {"07000004 1 222"}},  // 222 m: drifted
    };
    int positions = 0;
    for (const auto& step : track) {
        positioning.Set(kPositionId, step.position);
        ++positions;
        ASSERT_TRUE(Seen("fence.Check")) << positions;
        Lines calls;
        for (const std::string& line : journal.Take()) {
            if (line.rfind("anchor.", 0) == 0) {
                calls.push_back(line);
            }
        }
        EXPECT_EQ(calls, step.calls) << positions;
        EXPECT_EQ(published.Take(), step.published) << positions;
    }

    // Disabling disarms and resets it; positions then leave it alone.
    settings.Set(0x1B000537, cvnCSettingValue(int32_t{0}));
    positioning.Set(kPositionId, Position(47.2, 8.2));
    ASSERT_TRUE(Seen("fence.Check"));
    EXPECT_EQ(journal.Take(), (Lines{"anchor.Start 0", "anchor.Reset", "fence.Handle null", "fence.Check"}));
}

TEST_F(Alarms, EveryGeofenceEntryAndExitIsPublishedOnce)
{
    logic.geofence.areas = {
        {u"Harbour", 50.0, 10.0, 200.0},
        {u"Lake", 50.1, 10.0, 500.0},
        {u"Nature reserve with a name far longer than sixty-three characters, cut", 50.1, 10.0, 1000.0},
        {u"Island", 50.1, 10.001, 300.0},
    };
    Start(Logic::kGeofence);
    // Northwards through the harbour, then a jump into three overlapping areas and out again.
    const double track[][2] = {{49.995, 10.0}, {49.999, 10.0}, {50.0, 10.0}, {50.001, 10.0},
                               {50.003, 10.0}, {50.1, 10.0},   {50.1, 10.0}, {50.2, 10.0}};
    for (const auto& point : track) {
        positioning.Set(kPositionId, Position(point[0], point[1]));
    }
    ASSERT_TRUE(Seen("fence.Check", static_cast<int>(std::size(track))));
    // A position's events are published after its check: wait for the last exit too.
    ASSERT_TRUE(Eventually([&] { return published.Has("07000005 type 2 area 3 'Island'"); }));
    const std::string reserve =
        std::string("Nature reserve with a name far longer than sixty-three characters, cut").substr(0, 63);
    EXPECT_EQ(published.Take(), (Lines{"07000005 type 1 area 0 'Harbour'", "07000005 type 2 area 0 'Harbour'",
                                       "07000005 type 1 area 1 'Lake'", "07000005 type 1 area 2 '" + reserve + "'",
                                       "07000005 type 1 area 3 'Island'", "07000005 type 2 area 1 'Lake'",
                                       "07000005 type 2 area 2 '" + reserve + "'",
                                       "07000005 type 2 area 3 'Island'"}));
    // Without a map platform every position asks for a handle again.
    EXPECT_EQ(journal.Count("fence.Handle null"), static_cast<int>(std::size(track)));
}

TEST_F(Alarms, AResumeResetsTheLogicOnTheNextPositionOnly)
{
    settings.Add<cvnCSettingValue>(0x1B000537, cvnCSettingValue(int32_t{1}));
    Start(Logic::kSun | Logic::kAnchor | Logic::kGeofence);
    positioning.Set(kPositionId, Position(5.0, 5.0));
    ASSERT_TRUE(Seen("fence.Check"));
    journal.Take();

    ASSERT_EQ(alarms->SuspendComponent(), 0);
    EXPECT_EQ(journal.Take(), (Lines{"fence.Handle null"}));  // withdrawn before the worker parks
    ASSERT_EQ(alarms->ResumeComponent(), 0);
    positioning.Set(kPositionId, Position(5.0, 5.0));
    positioning.Set(kPositionId, Position(5.0, 5.0));
    ASSERT_TRUE(Seen("fence.Check", 2));
    EXPECT_EQ(journal.Take(), (Lines{"sun.Reset", "sun.Check", "anchor.Reset", "anchor.Check", "fence.Reset",
                                     "fence.Handle null", "fence.Check", "sun.Check", "anchor.Check",
                                     "fence.Handle null", "fence.Check"}));
}

TEST_F(Alarms, AFullQueueLosesTheCommandAndLogsIt)
{
    Start(Logic::kGps);
    logic.gps.hold.store(true);
    positioning.Set(kPositionId, Position(1.0, 1.0));
    ASSERT_TRUE(Eventually([&] { return logic.gps.entered.load(); }));

    // 512 words hold 18 position records of 27 words and their length words, the one in
    // progress among them.
    constexpr int kSent = 25;
    constexpr int kHeld = 18;
    for (int i = 1; i < kSent; ++i) {
        positioning.Set(kPositionId, Position(1.0, 1.0 + i * 0.001));
    }
    EXPECT_EQ(Reported(kEnqueueFailed), kSent - kHeld);

    logic.gps.hold.store(false);
    ASSERT_TRUE(Seen("gps.Check", kHeld));
    // The lost ones stay lost: one more position makes one more check.
    positioning.Set(kPositionId, Position(2.0, 2.0));
    ASSERT_TRUE(Seen("gps.Check", kHeld + 1));
    // Asleep again, the worker has nothing left in its queue.
    ASSERT_TRUE(cvnHostTesting::EventuallyBlocked(logic.gps.checker.load()));
    EXPECT_EQ(journal.Count("gps.Check"), kHeld + 1);
    EXPECT_EQ(Reported(kEnqueueFailed), kSent - kHeld);
}

}  // namespace
