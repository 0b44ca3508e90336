#include "cvnP2PComponent.h"
#include "testing/cvnHostThreadState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "IPointToPointProcess.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnOSAbstraction.h"
#include "cvnTestJournal.h"

namespace {

using Lines = std::vector<std::string>;

bool Eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 20000 && !condition(); ++i) {
        cvnOS_Sleep(1);
    }
    return condition();
}

// Computes nothing: it keeps one record, marks it changed on every input and says what it
// was asked.
class ScriptedUtility : public IPointToPointProcess {
public:
    int UpdatePosition(const cvnDetailedPVTData_t& position) override
    {
        entered.store(true);
        while (hold.load()) {
            cvnOS_Sleep(1);
        }
        std::lock_guard<std::mutex> guard(m_lock);
        ++updates;
        lastLatitude = position.pvt.position.latitude;
        // Latitude 0 stands for a position out of range: the value the position item holds
        // before the first fix, which a start's subscription delivers.
        if (!m_active || position.pvt.position.latitude == 0) {
            return -1;
        }
        m_record.distanceToTarget = static_cast<uint32_t>(position.pvt.position.latitude);
        m_dirty = true;
        return 0;
    }
    int StartGoTo(double, double, double, double, int32_t kind) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        journal.Add("StartGoTo " + std::to_string(kind));
        Begin(0);
        m_record.targetKind = kind;
        return 0;
    }
    int StartRouteGuidance(double, double, uint16_t route, int32_t firstLeg) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        journal.Add("StartRoute " + std::to_string(route) + " " + std::to_string(firstLeg));
        Begin(firstLeg);
        return 0;
    }
    int Stop() override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        journal.Add("Stop");
        m_record.valid = 0;
        const bool was = m_active;
        m_active = false;
        return was ? 0 : -1;
    }
    int SetParameters(const uint32_t* words) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::memcpy(parameters, words, sizeof parameters);
        ++parameterCalls;
        return 0;
    }
    int GetGuidanceData(cvnOffRoadGuidanceData_t& out, int compute) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (compute == 0) {
            out = m_record;
            return 2;
        }
        if (!m_active) {
            return -1;
        }
        out = m_record;
        if (!m_dirty) {
            return 2;
        }
        m_dirty = false;
        return 0;
    }
    int IsActive() override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_active ? 1 : 0;
    }
    int SetCurrentLeg(int32_t leg, int32_t) override { return Move(leg, "SetCurrentLeg"); }
    int NextLeg() override { return Move(m_record.targetIndex + 1, "NextLeg"); }
    int PreviousLeg() override { return Move(m_record.targetIndex - 1, "PreviousLeg"); }

    // The utility ends guidance on its own (the last point was reached).
    void Deactivate()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_active = false;
    }
    uint32_t Parameter(int word)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return parameters[word];
    }
    int ParameterCalls()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return parameterCalls;
    }

    cvntest::Journal journal;
    std::atomic<bool> hold{false};
    std::atomic<bool> entered{false};
    int updates = 0;
    double lastLatitude = 0;

private:
    void Begin(int32_t leg)
    {
        m_active = true;
        m_record = cvnOffRoadGuidanceData_t();
        m_record.valid = 1;
        m_record.targetIndex = leg < 0 ? 0 : leg;
        m_record.originLatitude = 47.5;  // the utility's own: never published
        m_record.originLongitude = 8.5;
        m_dirty = true;
    }
    int Move(int32_t leg, const char* what)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        journal.Add(what);
        m_record.targetIndex = leg;
        m_dirty = true;
        return 1;
    }

    std::mutex m_lock;
    cvnOffRoadGuidanceData_t m_record;
    bool m_active = false;
    bool m_dirty = false;
    uint32_t parameters[4] = {0, 0, 0, 0};
    int parameterCalls = 0;
};

class Producer : public cvnBCComponent {
public:
    template <class TRecord>
    void Add(uint32_t dataId)
    {
        m_items[dataId] = std::make_unique<cvnCDataItem<TRecord>>(dataId, true);
    }
    template <class TRecord>
    void Set(uint32_t dataId, const TRecord& value)
    {
        auto* item = dynamic_cast<cvnCDataItem<TRecord>*>(m_items.at(dataId).get());
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->SetRecord(value);
        item->Unlock();
        Publish(dataId);
    }
    cvnData* GetDataObject(uint32_t dataId) override
    {
        const auto found = m_items.find(dataId);
        return found == m_items.end() ? nullptr : found->second.get();
    }

private:
    std::map<uint32_t, std::unique_ptr<cvnData>> m_items;
};

// Writes what the component publishes as lines: "S<state>", "L<leg>", "G<valid> t<target>
// d<distance>".
class Listener : public cvnBCComponent {
public:
    cvnDataCallback GetCallback(uint32_t) override { return &Listener::OnData; }
    static int OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
    {
        auto* self = static_cast<Listener*>(consumer);
        std::string line;
        if (auto* state = dynamic_cast<cvnCDataItem<cvnIntValue_t>*>(item); state && dataId == cvnP2PComponent::kState) {
            line = 'S' + std::to_string(state->Record().m_value);
        } else if (auto* leg = dynamic_cast<cvnCDataItem<cvnP2PLegData_t>*>(item)) {
            line = 'L' + std::to_string(leg->Record().legIndex);
        } else if (auto* guidance = dynamic_cast<cvnCDataItem<cvnOffRoadGuidanceData_t>*>(item)) {
            cvnOffRoadGuidanceData_t copy;
            guidance->GetRecord(copy);
            line = 'G' + std::to_string(copy.valid) + " t" + std::to_string(copy.targetIndex) + " d" +
                   std::to_string(copy.distanceToTarget);
            if (copy.originLatitude != 0 || copy.originLongitude != 0) {
                line += " origin!";
            }
        }
        self->series.Add(line);
        return 0;
    }
    cvntest::Journal series;
};

class TestManager : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};
void Keep(cvnBCComponent*) {}

cvnCSettingValue Setting(int32_t value) { return cvnCSettingValue(value); }

class P2P : public ::testing::Test {
public:
    void SetUp() override
    {
        utility = std::make_unique<ScriptedUtility>();
        positioningPtr = std::make_unique<Producer>();
        settingsPtr = std::make_unique<Producer>();
        cvnCPointToPointUtility::SetProcessInterface(utility.get());
        positioning().Add<cvnDetailedPVTData_t>(cvnP2PComponent::kDetailedPvt);
        for (uint32_t id : {cvnP2PComponent::kOffRoadThreshold, cvnP2PComponent::kApproachDistance,
                            cvnP2PComponent::kArrivalAlarmDistance}) {
            settings().Add<cvnCSettingValue>(id);
        }
        ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, positioningPtr.get(), &Keep), 0);
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, settingsPtr.get(), &Keep), 0);
        // Each case starts as a program does.
        cvnP2PComponent::RearmFirstPosition();
        component = std::make_unique<cvnP2PComponent>();
        ASSERT_EQ(cvnCManager::RegisterComponent(cvnP2PComponent::kComponentId, component.get(), &Keep), 0);
        ASSERT_EQ(component->Init(), 0);
        for (uint32_t id : {cvnP2PComponent::kGuidance, cvnP2PComponent::kState, cvnP2PComponent::kCurrentLeg}) {
            listener.Subscribe(component.get(), id, CVN_DEFAULT_PRIORITY);
        }
        Sync();
        listener.series.Take();  // the values a new subscriber receives
    }
    void TearDown() override
    {
        utility->hold.store(false);
        listener.UnsubscribeAll();
        component.reset();
        TestManager().Shutdown();
        cvnCPointToPointUtility::SetProcessInterface(nullptr);
    }

    // Returns once the worker has run everything queued before.
    void Sync()
    {
        const int before = utility->ParameterCalls();
        settings().Set(cvnP2PComponent::kOffRoadThreshold, Setting(++m_sync));
        // Settings changed just before arrive as calls of their own: wait for the one that
        // carries this marker, so that every earlier change has been applied.
        ASSERT_TRUE(Eventually([&] {
            return utility->ParameterCalls() > before && utility->Parameter(0) == static_cast<uint32_t>(m_sync);
        }));
    }
    template <class TRecord>
    void Send(uint32_t id, const TRecord& record)
    {
        cvnCDataItem<TRecord> item(id, true);
        item.SetRecord(record);
        EXPECT_EQ(cvnCManager::SendData(&item), 0);
    }
    void Send(uint32_t id) { Send(id, cvnIntValue_t(0)); }
    void GoTo(int32_t kind = 3)
    {
        cvnP2PGoToParams_t params;
        params.destinationLatitude = 47.1;
        params.targetKind = kind;
        Send(cvnP2PComponent::kCmdStartGoTo, params);
    }
    void Route(int32_t firstLeg)
    {
        cvnP2PRouteParams_t params;
        params.routeId = 7;
        params.firstLeg = firstLeg;
        Send(cvnP2PComponent::kCmdStartRoute, params);
    }
    void SetLeg(int32_t leg)
    {
        cvnP2PLegData_t params;
        params.legIndex = leg;
        Send(cvnP2PComponent::kCmdSetLeg, params);
    }
    void Position(double latitude, int32_t status = 1)
    {
        cvnDetailedPVTData_t fix;
        fix.pvt.position.latitude = latitude;
        fix.pvt.position.status = status;
        positioning().Set(cvnP2PComponent::kDetailedPvt, fix);
    }
    cvnOffRoadGuidanceData_t GuidanceItem()
    {
        auto* item = dynamic_cast<cvnCDataItem<cvnOffRoadGuidanceData_t>*>(
            component->GetDataObject(cvnP2PComponent::kGuidance));
        cvnOffRoadGuidanceData_t record;
        item->GetRecord(record);
        return record;
    }

    std::unique_ptr<ScriptedUtility> utility;
    std::unique_ptr<Producer> positioningPtr;
    std::unique_ptr<Producer> settingsPtr;
    Producer& positioning() { return *positioningPtr; }
    Producer& settings() { return *settingsPtr; }
    Listener listener;
    std::unique_ptr<cvnP2PComponent> component;
    int m_sync = 0;
};

TEST_F(P2P, CommandSequencesPublishInTheirOrder)
{
    using Action = std::function<void(P2P&)>;
    const struct {
        const char* what;
        std::vector<Action> actions;
        Lines series;
    } cases[] = {
        {"go-to: state 1, record, leg", {[](P2P& t) { t.GoTo(); }}, {"S1", "G1 t0 d0", "L0"}},
        {"route start: leg, record, state 2", {[](P2P& t) { t.Route(2); }}, {"L2", "G1 t2 d0", "S2"}},
        {"stop publishes state 0 alone",
         {[](P2P& t) { t.GoTo(); }, [](P2P& t) { t.Send(cvnP2PComponent::kCmdStop); }},
         {"S1", "G1 t0 d0", "L0", "S0"}},
        {"a position is published record first",
         {[](P2P& t) { t.GoTo(); }, [](P2P& t) { t.Position(12); }},
         {"S1", "G1 t0 d0", "L0", "G1 t0 d12", "L0"}},
        {"pause gates positions, not legs; resume lets them through",
         {[](P2P& t) { t.Route(0); }, [](P2P& t) { t.Send(cvnP2PComponent::kCmdPause); },
          [](P2P& t) { t.Position(12); }, [](P2P& t) { t.Send(cvnP2PComponent::kCmdNextLeg); },
          [](P2P& t) { t.Send(cvnP2PComponent::kCmdResume); }, [](P2P& t) { t.Position(13); }},
         {"L0", "G1 t0 d0", "S2", "L1", "G1 t1 d0", "G1 t1 d13", "L1"}},
        {"leg commands publish leg first",
         {[](P2P& t) { t.Route(1); }, [](P2P& t) { t.SetLeg(4); },
          [](P2P& t) { t.Send(cvnP2PComponent::kCmdPreviousLeg); }},
         {"L1", "G1 t1 d0", "S2", "L4", "G1 t4 d0", "L3", "G1 t3 d0"}},
        {"an inactive utility resets silently",
         {[](P2P& t) { t.GoTo(); }, [](P2P& t) { t.utility->Deactivate(); }, [](P2P& t) { t.Position(12); }},
         {"S1", "G1 t0 d0", "L0"}},
        {"a go-to during route guidance stops it first",
         {[](P2P& t) { t.Route(1); }, [](P2P& t) { t.GoTo(); }},
         {"L1", "G1 t1 d0", "S2", "S1", "G1 t0 d0", "L0"}},
        {"positions after a stop are dropped",
         {[](P2P& t) { t.GoTo(); }, [](P2P& t) { t.Send(cvnP2PComponent::kCmdStop); },
          [](P2P& t) { t.Position(12); }},
         {"S1", "G1 t0 d0", "L0", "S0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        for (const Action& action : c.actions) {
            action(*this);
            Sync();
        }
        EXPECT_EQ(listener.series.Take(), c.series);
    }
}

TEST_F(P2P, StopLeavesTheDefaultRecordAndAResetLeg)
{
    Route(3);
    Sync();
    Send(cvnP2PComponent::kCmdStop);
    Sync();
    const cvnOffRoadGuidanceData_t record = GuidanceItem();
    EXPECT_EQ(record.valid, 0);
    EXPECT_EQ(record.timeToTarget, -1);
    EXPECT_EQ(record.timeToDestination, -1);
    EXPECT_EQ(record.targetIndex, 0);
    EXPECT_TRUE(utility->journal.Has("Stop"));
}

TEST_F(P2P, OnlyTheFirstPositionMayLackTheValidMark)
{
    // The item's value when the start subscribes reaches the worker first.
    Position(20, 0);
    GoTo();
    Sync();
    Position(21, 0);
    Sync();
    Position(22, 1);
    Sync();
    EXPECT_EQ(listener.series.Take(), (Lines{"S1", "G1 t0 d0", "L0", "G1 t0 d20", "L0", "G1 t0 d22", "L0"}));
}

TEST_F(P2P, TheUnmarkedFirstPositionIsTheProcesssNotEachComponents)
{
    Position(20, 0);
    GoTo();
    Sync();
    EXPECT_EQ(listener.series.Take(), (Lines{"S1", "G1 t0 d0", "L0", "G1 t0 d20", "L0"}));

    // The component goes and a later one comes in the same process (the manager's table still
    // names the first: the later one takes its commands directly).
    listener.UnsubscribeAll();
    component.reset();
    component = std::make_unique<cvnP2PComponent>();
    ASSERT_EQ(component->Init(), 0);
    listener.Subscribe(component.get(), cvnP2PComponent::kGuidance, CVN_DEFAULT_PRIORITY);
    Sync();
    listener.series.Take();
    cvnCDataItem<cvnP2PGoToParams_t> start(cvnP2PComponent::kCmdStartGoTo, true);
    start.SetRecord(cvnP2PGoToParams_t());
    component->ProcessData(&start);
    // The start's subscription queued the unmarked position before the start published.
    ASSERT_TRUE(Eventually([&] { return listener.series.Has("G1 t0 d0"); }));
    Sync();
    Position(22, 1);
    Sync();
    EXPECT_EQ(listener.series.Take(), (Lines{"G1 t0 d0", "G1 t0 d22"}));
}

TEST_F(P2P, PublishedCopiesCarryNoOrigin)
{
    GoTo();
    Sync();
    const cvnOffRoadGuidanceData_t record = GuidanceItem();
    EXPECT_EQ(record.originLatitude, 0.0);
    EXPECT_EQ(record.originLongitude, 0.0);
    EXPECT_EQ(record.valid, 1);
    for (const std::string& line : listener.series.Take()) {
        EXPECT_EQ(line.find("origin"), std::string::npos) << line;
    }
}

TEST_F(P2P, TheLastChangedApproachSettingHoldsWordTwo)
{
    settings().Set(cvnP2PComponent::kApproachDistance, Setting(30));
    settings().Set(cvnP2PComponent::kArrivalAlarmDistance, Setting(40));
    Sync();
    EXPECT_EQ(utility->Parameter(2), 40u);
    settings().Set(cvnP2PComponent::kArrivalAlarmDistance, Setting(50));
    settings().Set(cvnP2PComponent::kApproachDistance, Setting(60));
    Sync();
    EXPECT_EQ(utility->Parameter(2), 60u);
    EXPECT_EQ(utility->Parameter(0), static_cast<uint32_t>(m_sync));
    EXPECT_EQ(utility->Parameter(1), 0u);
    EXPECT_EQ(utility->Parameter(3), 0u);
}

TEST_F(P2P, CommandsFitWhileAStalledUtilityGetsPositions)
{
    GoTo();
    Sync();
    // The start's publications reach the listener on their own time: drain them all first.
    ASSERT_TRUE(Eventually([&] { return listener.series.Has("L0"); }));
    listener.series.Take();
    utility->entered.store(false);
    utility->hold.store(true);
    Position(1);
    ASSERT_TRUE(Eventually([&] { return utility->entered.load(); }));
    for (int i = 2; i <= 101; ++i) {
        Position(i);
    }
    for (int leg = 1; leg <= 5; ++leg) {
        SetLeg(leg);
    }
    Send(cvnP2PComponent::kCmdStop);
    GoTo();
    utility->hold.store(false);
    Sync();
    // The position in progress, the newest one, the legs, the stop, the new start, and the
    // position its subscription delivers.
    EXPECT_EQ(listener.series.Take(),
              (Lines{"G1 t0 d1", "L0", "G1 t0 d101", "L0", "L1", "G1 t1 d101", "L2", "G1 t2 d101", "L3", "G1 t3 d101",
                     "L4", "G1 t4 d101", "L5", "G1 t5 d101", "S0", "S1", "G1 t0 d0", "L0", "G1 t0 d101", "L0"}));
    EXPECT_EQ(utility->updates, 4);  // the first start's subscription delivered one more
    EXPECT_EQ(utility->lastLatitude, 101);
}

TEST_F(P2P, QueuedCommandsRunBeforeTheWorkerEnds)
{
    GoTo();
    Sync();
    utility->entered.store(false);
    utility->hold.store(true);
    Position(5);
    ASSERT_TRUE(Eventually([&] { return utility->entered.load(); }));
    Send(cvnP2PComponent::kCmdStop);
    std::atomic<bool> released{false};
    // Released once the destruction waits for the held worker.
    const pid_t destroying = cvnHostTesting::CurrentThreadId();
    std::thread release([&] {
        EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(destroying));
        released.store(true);
        utility->hold.store(false);
    });
    listener.UnsubscribeAll();
    component.reset();
    release.join();
    EXPECT_TRUE(released.load());
    EXPECT_TRUE(utility->journal.Has("Stop"));
}

TEST(P2PRecords, GuidanceByteFormIs83BytesInItsOrder)
{
    cvnCDataItem<cvnOffRoadGuidanceData_t> item(cvnP2PComponent::kGuidance, true);
    cvnOffRoadGuidanceData_t& g = item.Record();
    g.distanceToDestination = 1;
    g.distanceToTarget = 2;
    g.elapsedTime = 3;
    g.timeToDestination = 4;
    g.timeToTarget = 5;
    g.bearingToDestination = 6;
    g.bearingToTarget = 7;
    g.offCourseAngle = 8;
    g.steerLeft = 9;
    g.desiredTrack = 10;
    g.crossTrackError = 11;
    g.closingSpeed = 12.5f;
    g.distanceMadeGood = 13;
    g.targetIndex = 14;
    g.originLongitude = 99;
    g.originLatitude = 98;
    g.targetLongitude = 15.5;
    g.targetLatitude = 16.5;
    g.reserved = 17.5;
    g.arrived = 18;
    g.valid = 19;
    g.targetKind = 20;
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    uint16_t tag = 0;
    ASSERT_EQ(item.ToBytes(bytes, length, tag), 0);
    const std::vector<uint8_t> form(bytes, bytes + length);
    delete[] bytes;
    ASSERT_EQ(form.size(), 83u);
    auto at = [&](size_t offset, auto sample) {
        decltype(sample) value{};
        std::memcpy(&value, form.data() + offset, sizeof value);
        return value;
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(at(4 * i, int32_t{}), i + 1) << i;
    }
    EXPECT_EQ(form[32], 9);
    EXPECT_EQ(at(33, int32_t{}), 10);
    EXPECT_EQ(at(37, uint32_t{}), 11u);
    EXPECT_EQ(at(41, int32_t{}), 13);  // distance made good before the closing speed
    EXPECT_EQ(at(45, float{}), 12.5f);
    EXPECT_EQ(at(49, int32_t{}), 14);
    EXPECT_EQ(at(53, double{}), 15.5);
    EXPECT_EQ(at(61, double{}), 16.5);
    EXPECT_EQ(at(69, double{}), 17.5);
    EXPECT_EQ(form[77], 18);
    EXPECT_EQ(form[78], 19);
    EXPECT_EQ(at(79, int32_t{}), 20);

    cvnOffRoadGuidanceData_t copy;
    copy = g;
    EXPECT_EQ(copy.originLongitude, 0);
    EXPECT_EQ(copy.originLatitude, 0);
    EXPECT_EQ(copy.targetKind, 20);
    const cvnOffRoadGuidanceData_t fresh;
    EXPECT_EQ(fresh.timeToTarget, -1);
    EXPECT_EQ(fresh.timeToDestination, -1);
    EXPECT_EQ(fresh.valid, 0);
}

}  // namespace
