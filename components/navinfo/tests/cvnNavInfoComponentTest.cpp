#include "cvnTestJournal.h"
#include "testing/cvnHostThreadState.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ActiveTrackRecorder.h"
#include "BarometerHistory.h"
#include "CBarometerHistory.h"
#include "NavInfoTripData.h"
#include "NavInfoTripReset.h"
#include "bvErrorLog.h"
#include "cvnAltimeterData.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnDetailedPVTData.h"
#include "cvnHost.h"
#include "cvnIntValue.h"
#include "cvnNavInfoComponent.h"
#include "cvnTripComputer.h"
#include "testing/cvnHostTestRoot.h"

namespace {

using Lines = std::vector<std::string>;
using PositionItem = cvnCDataItem<cvnDetailedPVTData_t>;
using SettingItem = cvnCDataItem<cvnCSettingValue>;
using IntItem = cvnCDataItem<cvnIntValue_t>;
using TripItem = cvnCDataItem<NavInfoTripData>;

bool Eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 20000 && !condition(); ++i) {
        cvnOS_Sleep(1);
    }
    return condition();
}

using Journal = cvntest::Journal;

// Trip computer double: scripted results, an optional gate that holds the worker inside
// UpdateFromPvt, and records with recognisable values.
struct TripScript {
    Journal* journal = nullptr;
    int startResult = 0;
    int updateResult = 0;
    int resetResult = 0;
    cvnTripRecord current;
    cvnTripRecord cumulative;
    std::mutex gateLock;
    std::condition_variable gateChanged;
    bool gateClosed = false;
    std::atomic<int> alive{0};

    void Close()
    {
        std::lock_guard<std::mutex> hold(gateLock);
        gateClosed = true;
    }
    void Open()
    {
        std::lock_guard<std::mutex> hold(gateLock);
        gateClosed = false;
        gateChanged.notify_all();
    }
};
TripScript* g_trip = nullptr;

class FakeTripComputer : public cvnTripComputer {
public:
    FakeTripComputer() { ++g_trip->alive; }
    ~FakeTripComputer() override
    {
        g_trip->journal->Add("trip deleted");
        --g_trip->alive;
    }
    int Load() override
    {
        g_trip->journal->Add("trip start");
        return g_trip->startResult;
    }
    void Destroy() override { g_trip->journal->Add("trip stop"); }
    int UpdateFromPvt(const cvnDetailedPVTData_t& position) override
    {
        g_trip->journal->Add("trip update " + std::to_string(position.satellitesUsed));
        std::unique_lock<std::mutex> hold(g_trip->gateLock);
        g_trip->gateChanged.wait(hold, [] { return !g_trip->gateClosed; });
        return g_trip->updateResult;
    }
    int SetFineAltitude(uint8_t fine) override { return fine != 0 ? -1 : 0; }
    int ResetCurrentFields(const NavInfoTripReset& groups) override
    {
        g_trip->journal->Add("reset current " + std::to_string(groups.mask));
        return g_trip->resetResult;
    }
    int ResetCumulativeFields(const NavInfoTripReset& groups) override
    {
        g_trip->journal->Add("reset cumulative " + std::to_string(groups.mask));
        return g_trip->resetResult;
    }
    int SetPaused(int value) override
    {
        g_trip->journal->Add("paused " + std::to_string(value));
        return 0;
    }
    void GetCurrent(cvnTripRecord& record) const override { record = g_trip->current; }
    void GetCumulative(cvnTripRecord& record) const override { record = g_trip->cumulative; }
};

cvnTripComputer* CreateTrip() { return new FakeTripComputer; }

class FakeRecorder : public ActiveTrackRecorder {
public:
    explicit FakeRecorder(Journal& journal) : m_journal(journal) {}

    int AddPosition(const cvnPVTData_t& position) override
    {
        m_journal.Add("add " + std::to_string(static_cast<int>(position.position.longitude)));
        std::lock_guard<std::mutex> hold(m_lock);
        if (addResults.empty()) {
            return 0;
        }
        const int result = addResults.front();
        addResults.pop_front();
        return result;
    }
    int SetParameters(const ActiveTrackParameters& p) override
    {
        m_journal.Add("parameters " + std::to_string(p.collectMode) + " " +
                      std::to_string(static_cast<int>(p.minimumValue)) + " " + std::to_string(p.interval) + " " +
                      std::to_string(p.state));
        std::lock_guard<std::mutex> hold(m_lock);
        parameters = p;
        return 0;
    }
    void GetParameters(ActiveTrackParameters& p) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        p = parameters;
    }
    int SetState(int32_t state) override
    {
        m_journal.Add("state " + std::to_string(state));
        return stateResult.load();
    }
    int Restart() override
    {
        m_journal.Add("restart");
        return 0;
    }
    int Flush() override
    {
        m_journal.Add("flush");
        return -1;
    }
    int SetRecordingState(const ActiveTrackRecordingState& s) override
    {
        m_journal.Add("recording " + std::to_string(s.state) + " " + std::to_string(s.flag));
        return 0;
    }

    void Script(std::initializer_list<int> results)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        addResults.assign(results.begin(), results.end());
    }
    // Parameters as the recorder holds them (also set directly by a test).
    ActiveTrackParameters parameters;
    std::atomic<int> stateResult{0};

private:
    Journal& m_journal;
    std::mutex m_lock;
    std::deque<int> addResults;
};

class FakeBarometer : public IBarometerHistory {
public:
    int Load() override
    {
        ++loads;
        return 0;
    }
    int Clear() override { return -1; }
    int Advance(int) override { return -1; }
    int Store(int32_t) override { return -1; }
    const BarometerHistoryRecord& GetRecord() const override { return record; }

    BarometerHistoryRecord record;
    int loads = 0;
};

// A producer of the subscribed items: positioning, saved settings or the retrieval producer.
class Producer : public cvnBCComponent {
public:
    cvnData* GetDataObject(uint32_t id) override
    {
        auto found = items.find(id);
        return found != items.end() ? found->second.get() : nullptr;
    }
    template <class TRecord>
    void Add(uint32_t id)
    {
        items[id] = std::make_unique<cvnCDataItem<TRecord>>(id, true);
    }
    template <class TRecord>
    void Set(uint32_t id, const TRecord& value)
    {
        auto* item = static_cast<cvnCDataItem<TRecord>*>(items.at(id).get());
        item->Lock();
        item->SetRecord(value);
        item->Unlock();
        Publish(id);
    }
    std::map<uint32_t, std::unique_ptr<cvnData>> items;
};

// Subscribes to the component's items and keeps every value delivered.
class Listener : public cvnBCComponent {
public:
    cvnDataCallback GetCallback(uint32_t) override { return &Listener::OnData; }
    static int OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t id, cvnData* item)
    {
        auto* self = static_cast<Listener*>(consumer);
        std::lock_guard<std::mutex> hold(self->m_lock);
        if (auto* trip = dynamic_cast<TripItem*>(item)) {
            self->trips[id].push_back(trip->Record());
            uint8_t* bytes = nullptr;
            uint32_t length = 0;
            uint16_t tag = 0;
            if (trip->ToBytes(bytes, length, tag) == 0) {
                self->tripBytes[id].assign(bytes, bytes + length);
            }
            delete[] bytes;
        } else if (auto* status = dynamic_cast<IntItem*>(item)) {
            self->statuses[id].push_back(status->Record().m_value);
        } else if (auto* reading = dynamic_cast<cvnCDataItem<cvnAltimeterData_t>*>(item)) {
            self->readings.push_back(reading->Record());
        } else if (auto* history = dynamic_cast<cvnCDataItem<BarometerHistoryRecord>*>(item)) {
            self->histories.push_back(history->Record());
        }
        return 0;
    }
    template <class T>
    T Get(const T& field)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return field;
    }

    std::mutex m_lock;
    std::map<uint32_t, std::vector<NavInfoTripData>> trips;
    std::map<uint32_t, std::vector<uint8_t>> tripBytes;
    std::map<uint32_t, std::vector<int>> statuses;
    std::vector<cvnAltimeterData_t> readings;
    std::vector<BarometerHistoryRecord> histories;
};

class TestManager : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

constexpr uint32_t kRetrievalPrefix = 0x1F000000;

cvnDetailedPVTData_t Position(int longitude, int tag = 0, int32_t fixType = 0, int32_t status = 1)
{
    cvnDetailedPVTData_t p;
    p.pvt.position.longitude = longitude;
    p.pvt.position.status = status;
    p.pvt.fixType = fixType;
    p.fixType = fixType;
    p.satellitesUsed = static_cast<uint8_t>(tag);
    return p;
}

class NavInfo : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("Log"));
        bvErrorLog_ResetForTest();
        ASSERT_EQ(bvErrorLog_Init("\\Log\\", 0), 0);
        cvnHost::SetDebugSink([this](std::u16string_view line) {
            std::lock_guard<std::mutex> hold(m_logLock);
            m_log.push_back(cvnHost::ToUtf8(line));
        });
        script.journal = &journal;
        g_trip = &script;
        cvnTrip_SetFactory(&CreateTrip);
        SetActiveTrackRecorder(&recorder);
        SetBarometerHistoryInterface(&barometer);

        positioning = new Producer;
        positioning->Add<cvnDetailedPVTData_t>(cvnNavInfoComponent::kDetailedPosition);
        ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_POSITIONING, positioning), 0);
        settings = new Producer;
        for (uint32_t id = cvnNavInfoComponent::kCollectModeSetting; id <= cvnNavInfoComponent::kRefPressureSetting;
             ++id) {
            settings->Add<cvnCSettingValue>(id);
        }
    }
    void TearDown() override
    {
        component.reset();
        TestManager().Shutdown();
        if (!settingsRegistered) {
            delete settings;
        }
        SetActiveTrackRecorder(nullptr);
        SetBarometerHistoryInterface(nullptr);
        cvnTrip_SetFactory(nullptr);
        g_trip = nullptr;
        cvnHost::SetDebugSink(nullptr);
        bvErrorLog_ResetForTest();
        DeviceRootTest::TearDown();
    }

    void RegisterSettings()
    {
        ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_SETTINGS, settings), 0);
        settingsRegistered = true;
    }
    void RegisterRetrieval()
    {
        retrieval = new Producer;
        retrieval->Add<cvnDetailedPVTData_t>(cvnNavInfoComponent::kRetrievedPosition);
        retrieval->Add<cvnIntValue_t>(cvnNavInfoComponent::kRetrievalStart);
        retrieval->Add<cvnIntValue_t>(cvnNavInfoComponent::kRetrievalEnd);
        ASSERT_EQ(cvnCManager::RegisterComponent(kRetrievalPrefix, retrieval), 0);
    }
    // Settings registered, the component initialised and its start-up settled.
    void Start()
    {
        RegisterSettings();
        component = std::make_unique<cvnNavInfoComponent>();
        ASSERT_EQ(component->Init(), 0);
        Settle();
        startLines = journal.Take();
    }
    void Listen(uint32_t id) { ASSERT_EQ(listener.Subscribe(component.get(), id, CVN_DEFAULT_PRIORITY), 0); }
    // Waits until everything queued before has been carried out.
    void Settle()
    {
        const int before = journal.Count("restart");
        Send<cvnIntValue_t>(cvnNavInfoComponent::kRecorderRestart);
        ASSERT_TRUE(Eventually([&] { return journal.Count("restart") > before; }));
        Lines lines = journal.Take();
        lines.erase(std::find(lines.rbegin(), lines.rend(), "restart").base() - 1);
        for (const std::string& line : lines) {
            journal.Add(line);
        }
    }
    void Move(const cvnDetailedPVTData_t& position)
    {
        positioning->Set(cvnNavInfoComponent::kDetailedPosition, position);
    }
    template <class TRecord>
    void Send(uint32_t id, const TRecord& value = TRecord())
    {
        cvnCDataItem<TRecord> item(id, true);
        item.SetRecord(value);
        component->ProcessData(&item);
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
    Lines startLines;  // what the start-up made the doubles do
    TripScript script;
    FakeRecorder recorder{journal};
    FakeBarometer barometer;
    Producer* positioning = nullptr;
    Producer* settings = nullptr;
    Producer* retrieval = nullptr;
    bool settingsRegistered = false;
    Listener listener;
    std::unique_ptr<cvnNavInfoComponent> component;

private:
    std::mutex m_logLock;
    Lines m_log;
};

TEST_F(NavInfo, InitStartsTheTripComputerAndFailsWithoutItsNeighbours)
{
    struct Case {
        const char* what;
        bool factory;
        int startResult;
        bool settings;
        int init;
        Lines journal;  // after Init and the component's destruction
    };
    const Lines started = {"trip start", "trip stop", "trip deleted"};
    // The positioning item's first value (no fix) reaches the trip computer.
    const Lines ran = {"trip start", "trip update 0", "trip stop", "trip deleted"};
    const Case cases[] = {
        {"all there", true, 0, true, 0, ran},
        {"no trip computer", false, 0, true, -1, {}},
        {"active trip file not opened", true, 3, true, -1, started},
        {"current record not reset", true, -1, true, -1, started},
        {"no saved settings", true, 0, false, -1, ran},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestManager().Shutdown();  // the previous case's producers
        positioning = new Producer;
        positioning->Add<cvnDetailedPVTData_t>(cvnNavInfoComponent::kDetailedPosition);
        ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_POSITIONING, positioning), 0);
        if (c.settings) {
            auto* caseSettings = new Producer;
            caseSettings->Add<cvnCSettingValue>(cvnNavInfoComponent::kCollectModeSetting);
            ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_SETTINGS, caseSettings), 0);
        }
        cvnTrip_SetFactory(c.factory ? &CreateTrip : nullptr);
        script.startResult = c.startResult;

        component = std::make_unique<cvnNavInfoComponent>();
        EXPECT_EQ(component->Init(), c.init);
        EXPECT_TRUE(component->IsStarted());
        // Ignored by a component whose worker never ran; carried out before the end otherwise.
        Send<cvnIntValue_t>(cvnNavInfoComponent::kRecorderRestart);
        component.reset();

        Lines lines = journal.Take();
        std::erase_if(lines,
                      [](const std::string& line) { return line.rfind("parameters", 0) == 0 || line == "restart"; });
        EXPECT_EQ(lines, c.journal);
        EXPECT_EQ(script.alive.load(), 0);
    }
}

TEST_F(NavInfo, PositionsAreQueuedOnlyAfterInit)
{
    RegisterSettings();
    component = std::make_unique<cvnNavInfoComponent>();
    Move(Position(1, 1));  // nobody subscribed yet
    ASSERT_EQ(component->Init(), 0);
    Settle();
    // The subscription delivered the current value at once: that is the first queued position
    // (the settings' first values follow it).
    const Lines first = journal.Take();
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(Lines(first.begin(), first.begin() + 3), (Lines{"trip start", "trip update 1", "add 1"}));

    struct Case {
        const char* what;
        cvnDetailedPVTData_t position;
        int tripResult;
        Lines expected;
    };
    const Case cases[] = {
        {"valid fix", Position(2, 2), 0, {"trip update 2", "add 2"}},
        {"no fix: trip only", Position(3, 3, cvnPVTData_t::kNoFix), 0, {"trip update 3"}},
        {"position not valid", Position(4, 4, 0, 2), 0, {"trip update 4"}},
        {"trip update failed: recorder still fed", Position(5, 5), -1, {"trip update 5", "add 5"}},
    };
    Listen(cvnNavInfoComponent::kCurrentTrip);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script.updateResult = c.tripResult;
        const size_t published = listener.Get(listener.trips[cvnNavInfoComponent::kCurrentTrip]).size();
        Move(c.position);
        Settle();
        EXPECT_EQ(journal.Take(), c.expected);
        EXPECT_EQ(listener.Get(listener.trips[cvnNavInfoComponent::kCurrentTrip]).size(),
                  published + (c.tripResult == 0 ? 1 : 0));
    }
}

TEST_F(NavInfo, TripItemsCarryTheTripComputerRecords)
{
    Start();
    Listen(cvnNavInfoComponent::kCurrentTrip);
    Listen(cvnNavInfoComponent::kCumulativeTrip);
    cvnTripRecord& r = script.current;
    r.startTime = 1;
    r.lastTime = 2;
    r.totalTime = 3;
    r.distance = 4;
    r.maxSpeed = 5;
    r.movingAverageSpeed = 6;
    r.movingDistance = 7;
    r.flags = NavInfoTripData::kFlagPaused;
    r.movingTime = 8;
    r.stoppedTime = 9;
    r.averageSpeed = 10;
    r.netElevationChange = -11;
    r.totalDescent = 111;  // the computer's own: never published
    r.totalAscent = 222;
    r.absoluteElevationChange = 12;
    r.ascentTime = 13;
    r.ascentDistance = 14;
    r.descentTime = 15;
    r.descentDistance = 16;
    r.averageAscentSpeed = 17;
    r.averageDescentSpeed = 18;
    r.maxAscentSpeed = 19;
    r.maxDescentSpeed = 20;
    r.reserved = 0x5A;
    script.cumulative.distance = 99;
    Move(Position(1));
    Settle();

    const std::vector<uint8_t> bytes = listener.Get(listener.tripBytes[cvnNavInfoComponent::kCurrentTrip]);
    ASSERT_EQ(bytes.size(), NavInfoTripData::kByteFormSize);
    auto at = [&](size_t offset, auto sample) {
        decltype(sample) value{};
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    };
    const size_t offsets[] = {0, 8, 16, 24, 32, 40, 48, 60, 68, 76, 88, 96, 104, 112, 120, 128, 136, 144, 152};
    const double values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (size_t i = 0; i < std::size(offsets); ++i) {
        EXPECT_EQ(at(offsets[i], 0.0), values[i]) << "offset " << offsets[i];
    }
    EXPECT_EQ(at(56, int16_t{}), NavInfoTripData::kFlagPaused);
    EXPECT_EQ(at(58, int16_t{}), 2);
    EXPECT_EQ(at(84, int32_t{}), -11);
    EXPECT_EQ(bytes[160], 0x5A);
    const std::vector<NavInfoTripData> cumulative = listener.Get(listener.trips[cvnNavInfoComponent::kCumulativeTrip]);
    ASSERT_FALSE(cumulative.empty());
    EXPECT_EQ(cumulative.back().distance, 99);
}

TEST_F(NavInfo, StoreStatusIsPublishedOnlyOnChanges)
{
    Start();
    Listen(cvnNavInfoComponent::kStoreStatus);
    Listen(cvnNavInfoComponent::kBufferedStoreStatus);
    auto published = [&](uint32_t id) {
        std::vector<int> values = listener.Get(listener.statuses[id]);
        values.erase(values.begin());  // the value delivered on subscription
        return values;
    };
    recorder.Script({0, 504, 504, -1, 0, 0, 504, -1});
    for (int i = 0; i < 8; ++i) {
        Move(Position(i));
    }
    Settle();
    EXPECT_EQ(published(cvnNavInfoComponent::kStoreStatus), (std::vector<int>{504, 0, 504}));

    // The recorder's state changes follow the same rule.
    recorder.stateResult = 0;
    Send<cvnIntValue_t>(cvnNavInfoComponent::kRecorderStart);
    Settle();
    recorder.stateResult = 504;
    Send<cvnIntValue_t>(cvnNavInfoComponent::kRecorderStop);
    Settle();
    recorder.stateResult = -1;
    Send<cvnIntValue_t>(cvnNavInfoComponent::kRecorderHold);
    Settle();
    EXPECT_EQ(published(cvnNavInfoComponent::kStoreStatus), (std::vector<int>{504, 0, 504, 0, 504}));

    // While buffering the status goes to its own item.
    Send<cvnIntValue_t>(cvnNavInfoComponent::kStartBuffering);
    recorder.stateResult = 0;
    Send<cvnIntValue_t>(cvnNavInfoComponent::kRecorderHold);
    Settle();
    EXPECT_EQ(published(cvnNavInfoComponent::kBufferedStoreStatus), (std::vector<int>{0}));
    EXPECT_EQ(published(cvnNavInfoComponent::kStoreStatus).size(), 5u);
}

TEST_F(NavInfo, CommandsReachTheTripComputerAndTheRecorder)
{
    Start();
    Listen(cvnNavInfoComponent::kCurrentTrip);
    Listen(cvnNavInfoComponent::kCumulativeTrip);
    ActiveTrackParameters parameters;
    parameters.collectMode = 0;
    parameters.minimumValue = 7.0f;
    parameters.interval = 12;
    parameters.state = 2;
    ActiveTrackRecordingState recording;
    recording.state = 3;
    recording.flag = 1;

    struct Case {
        const char* what;
        std::function<void()> send;
        Lines expected;
        size_t currentPublished;
        size_t cumulativePublished;
    };
    const Case cases[] = {
        {"pause", [&] { Send(cvnNavInfoComponent::kSetTripPaused, cvnIntValue_t(1)); }, {"paused 1"}, 1, 0},
        {"low byte only", [&] { Send(cvnNavInfoComponent::kSetTripPaused, cvnIntValue_t(0x102)); }, {"paused 2"}, 1, 0},
        {"reset current",
         [&] { Send(cvnNavInfoComponent::kResetCurrentTrip, NavInfoTripReset(0x0F)); },
         {"reset current 15"},
         1,
         0},
        {"reset odometer",
         [&] { Send(cvnNavInfoComponent::kResetCumulativeTrip, NavInfoTripReset(0x30)); },
         {"reset cumulative 48"},
         0,
         1},
        {"stop", [&] { Send<cvnIntValue_t>(cvnNavInfoComponent::kRecorderStop); }, {"state 0"}, 0, 0},
        {"start", [&] { Send<cvnIntValue_t>(cvnNavInfoComponent::kRecorderStart); }, {"state 1"}, 0, 0},
        {"hold", [&] { Send<cvnIntValue_t>(cvnNavInfoComponent::kRecorderHold); }, {"state 2"}, 0, 0},
        {"resume", [&] { Send<cvnIntValue_t>(cvnNavInfoComponent::kRecorderResume); }, {"state 1"}, 0, 0},
        {"flush", [&] { Send<cvnIntValue_t>(cvnNavInfoComponent::kRecorderFlush); }, {"flush"}, 0, 0},
        {"parameters",
         [&] { Send(cvnNavInfoComponent::kRecorderParameters, parameters); },
         {"parameters 0 7 12 2"},
         0,
         0},
        {"recording state", [&] { Send(cvnNavInfoComponent::kRecordingState, recording); }, {"recording 3 1"}, 0, 0},
        {"reset command with the wrong record",
         [&] { Send(cvnNavInfoComponent::kResetCurrentTrip, cvnIntValue_t(1)); },
         {},
         0,
         0},
        {"unknown command", [&] { Send<cvnIntValue_t>(0x04002100); }, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t current = listener.Get(listener.trips[cvnNavInfoComponent::kCurrentTrip]).size();
        const size_t cumulative = listener.Get(listener.trips[cvnNavInfoComponent::kCumulativeTrip]).size();
        c.send();
        Settle();
        EXPECT_EQ(journal.Take(), c.expected);
        EXPECT_EQ(listener.Get(listener.trips[cvnNavInfoComponent::kCurrentTrip]).size(), current + c.currentPublished);
        EXPECT_EQ(listener.Get(listener.trips[cvnNavInfoComponent::kCumulativeTrip]).size(),
                  cumulative + c.cumulativePublished);
    }

    // A failed reset publishes nothing.
    script.resetResult = -1;
    const size_t current = listener.Get(listener.trips[cvnNavInfoComponent::kCurrentTrip]).size();
    Send(cvnNavInfoComponent::kResetCurrentTrip, NavInfoTripReset(1));
    Settle();
    EXPECT_EQ(journal.Take(), (Lines{"reset current 1"}));
    EXPECT_EQ(listener.Get(listener.trips[cvnNavInfoComponent::kCurrentTrip]).size(), current);
}

// A trip reset sent over the bus with bits above its six flags set (a sender writes the word in
// its item): the trip computer gets the six flags alone.
TEST_F(NavInfo, TripResetsReachTheTripComputerWithTheirSixFlagsAlone)
{
    Start();
    // The bus hands commands to the component; the fixture keeps owning it.
    ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_NAVINFO, component.get(), [](cvnBCComponent*) {}), 0);
    const struct {
        uint32_t id;
        uint32_t word;
        const char* expected;
    } cases[] = {
        {cvnNavInfoComponent::kResetCurrentTrip, 0xFFFFFFC2u, "reset current 2"},
        {cvnNavInfoComponent::kResetCumulativeTrip, 0x80000030u, "reset cumulative 48"},
        {cvnNavInfoComponent::kResetCurrentTrip, 0x00000040u, "reset current 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        cvnCDataItem<NavInfoTripReset> item(c.id, true);
        item.Record().mask = c.word;
        ASSERT_EQ(cvnCManager::SendDataTo(c.id, &item), 0);
        Settle();
        EXPECT_EQ(journal.Take(), (Lines{c.expected}));
    }
}

TEST_F(NavInfo, ActiveTrackSettingsAdjustTheRecorderParameters)
{
    Start();
    // The initial (empty) settings: collect mode 0 is set, the minimum value 0, the state 0.
    EXPECT_EQ(startLines, (Lines{"trip start", "trip update 0", "parameters 0 1 30 1", "parameters 0 0 30 1",
                                 "parameters 0 0 30 0"}));
    recorder.SetParameters(ActiveTrackParameters());
    journal.Take();

    struct Case {
        uint32_t setting;
        int32_t value;
        Lines expected;
    };
    const Case cases[] = {
        {cvnNavInfoComponent::kCollectModeSetting, 2, {}},  // remembered only
        {cvnNavInfoComponent::kMinValueSetting, 5, {"parameters 2 5 30 1"}},
        {cvnNavInfoComponent::kCollectModeSetting, 1, {"parameters 1 5 30 1"}},
        {cvnNavInfoComponent::kStateSetting, 2, {"parameters 1 5 30 2"}},
        {cvnNavInfoComponent::kAltitudeSourceSetting, 1, {}},
        {cvnNavInfoComponent::kRefPressureSetting, 1013, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        settings->Set(c.setting, cvnCSettingValue(c.value));
        Settle();
        EXPECT_EQ(journal.Take(), c.expected);
    }
}

TEST_F(NavInfo, BarometerHistoryIsPublishedAtStart)
{
    struct Case {
        int16_t slot;
        bool reading;
    };
    for (const Case& c : {Case{5, true}, Case{96, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.slot);
        component = std::make_unique<cvnNavInfoComponent>();
        Listener early;
        ASSERT_EQ(early.Subscribe(component.get(), cvnNavInfoComponent::kBarometerHistory, CVN_DEFAULT_PRIORITY), 0);
        ASSERT_EQ(early.Subscribe(component.get(), cvnNavInfoComponent::kBarometerReading, CVN_DEFAULT_PRIORITY), 0);
        barometer.record.lastUpdate = 777;
        barometer.record.currentSlot = c.slot;
        barometer.record.samples[5] = 1013;
        barometer.record.samples[6] = 1001;
        if (!settingsRegistered) {
            RegisterSettings();
        }
        ASSERT_EQ(component->Init(), 0);

        // The subscriptions delivered the initial values; Init added the history and maybe the
        // reading.
        const std::vector<BarometerHistoryRecord> histories = early.Get(early.histories);
        ASSERT_EQ(histories.size(), 2u);
        EXPECT_EQ(histories[0].lastUpdate, BarometerHistoryRecord::kNever);
        EXPECT_EQ(histories[1].lastUpdate, 777);
        EXPECT_EQ(histories[1].currentSlot, c.slot);
        EXPECT_EQ(histories[1].samples[6], 1001);
        const std::vector<cvnAltimeterData_t> readings = early.Get(early.readings);
        ASSERT_EQ(readings.size(), c.reading ? 2u : 1u);
        EXPECT_EQ(readings.back().altitude, DBL_MAX);
        EXPECT_EQ(readings.back().reading, c.reading ? 1013.0 : DBL_MAX);
        component.reset();
    }
    EXPECT_EQ(barometer.loads, 3);
}

// The real history reads its file (no ini: "barhistory.sav" below the root) when the
// component starts; the component publishes what it read.
TEST_F(NavInfo, TheHistorysFileIsPublishedAtStart)
{
    const auto image = [](int16_t slot) {
        std::string bytes(CBarometerHistory::kFileBytes, '\0');
        const auto put = [&](size_t at, uint32_t value) {
            for (size_t i = 0; i < 4; ++i) {
                bytes[at + i] = static_cast<char>(value >> (8 * i));
            }
        };
        put(4, 1);
        put(8, 777);
        bytes[12] = static_cast<char>(slot);
        for (size_t i = 0; i < BarometerHistoryRecord::kSlots; ++i) {
            put(16 + 4 * i, i == 5 ? 1013u : static_cast<uint32_t>(-1));
        }
        return bytes;
    };
    struct Case {
        const char* what;
        std::string file;  // empty: none
        int32_t lastUpdate;
        int16_t slot;
        double reading;  // DBL_MAX: none published
    };
    const Case cases[] = {
        {"slot 5", image(5), 777, 5, 1013.0},
        {"a slot outside the ring", image(96), 777, 96, DBL_MAX},
        // No sample, not a zero pressure.
        {"no file", "", BarometerHistoryRecord::kNever, 0, -1.0},
    };
    RegisterSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Host("barhistory.sav"));
        if (!c.file.empty()) {
            WriteHost("barhistory.sav", c.file);
        }
        CBarometerHistory history;
        SetBarometerHistoryInterface(&history);
        component = std::make_unique<cvnNavInfoComponent>();
        Listener early;
        ASSERT_EQ(early.Subscribe(component.get(), cvnNavInfoComponent::kBarometerHistory, CVN_DEFAULT_PRIORITY), 0);
        ASSERT_EQ(early.Subscribe(component.get(), cvnNavInfoComponent::kBarometerReading, CVN_DEFAULT_PRIORITY), 0);
        ASSERT_EQ(component->Init(), 0);

        const std::vector<BarometerHistoryRecord> histories = early.Get(early.histories);
        ASSERT_EQ(histories.size(), 2u);
        EXPECT_EQ(histories[1].lastUpdate, c.lastUpdate);
        EXPECT_EQ(histories[1].currentSlot, c.slot);
        EXPECT_EQ(histories[1].samples[5], c.file.empty() ? -1 : 1013);
        EXPECT_EQ(histories[1].samples[6], -1);
        EXPECT_EQ(early.Get(early.readings).back().reading, c.reading);
        component.reset();
        SetBarometerHistoryInterface(nullptr);
    }
}

TEST_F(NavInfo, AFullQueueLogsAndLosesTheCommand)
{
    Start();
    script.Close();
    // Positions cost 40 of the queue's 16384 words, the one in progress included.
    constexpr int kFits = 16384 / 40;
    constexpr int kPosted = kFits + 5;
    for (int i = 0; i < kPosted; ++i) {
        Move(Position(i, i % 200));
    }
    EXPECT_EQ(Reported("NavInfo: Failed to enqueue command."), kPosted - kFits);
    // Commands are refused the same way once the rest of the room is gone.
    int refused = 0;
    for (int i = 0; i < 10; ++i) {
        Send(cvnNavInfoComponent::kResetCurrentTrip, NavInfoTripReset(1));
    }
    refused = Reported("NavInfo: Failed to enqueue command.") - (kPosted - kFits);
    EXPECT_GT(refused, 0);
    script.Open();
    ASSERT_TRUE(Eventually([&] { return journal.Count("reset current 1") == 10 - static_cast<int>(refused); }));
    Lines lines = journal.Take();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("trip update", 0) == 0; }),
        kFits);
}

TEST_F(NavInfo, DestructionCarriesOutWhatWasQueued)
{
    Start();
    script.Close();
    Move(Position(1, 1));
    ASSERT_TRUE(Eventually([&] { return journal.Has("trip update 1"); }));
    Send<cvnIntValue_t>(cvnNavInfoComponent::kRecorderFlush);
    Send(cvnNavInfoComponent::kResetCumulativeTrip, NavInfoTripReset(2));
    // The gate opens once the destruction waits for the held worker.
    const pid_t destroying = cvnHostTesting::CurrentThreadId();
    std::thread opener([&] {
        EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(destroying));
        script.Open();
    });
    component.reset();
    opener.join();
    EXPECT_EQ(journal.Take(),
              (Lines{"trip update 1", "add 1", "flush", "reset cumulative 2", "trip stop", "trip deleted"}));
}

TEST_F(NavInfo, BufferedPositionsWaitForTheEndOfARetrieval)
{
    RegisterRetrieval();
    Start();
    Listen(cvnNavInfoComponent::kBufferedStoreStatus);
    recorder.Script({504});

    Send<cvnIntValue_t>(cvnNavInfoComponent::kStartBuffering);
    Move(Position(1));
    Move(Position(2));
    retrieval->Set(cvnNavInfoComponent::kRetrievedPosition, Position(100));
    Settle();
    EXPECT_EQ(journal.Take(), (Lines{"add 100"}));  // retrieved: recorder only
    EXPECT_EQ(listener.Get(listener.statuses[cvnNavInfoComponent::kBufferedStoreStatus]), (std::vector<int>{0, 504}));

    // A new retrieval drops what was buffered before it.
    retrieval->Set(cvnNavInfoComponent::kRetrievalStart, cvnIntValue_t(0));
    Move(Position(3));
    Move(Position(4));
    retrieval->Set(cvnNavInfoComponent::kRetrievalEnd, cvnIntValue_t(0));
    EXPECT_FALSE(cvnNavInfoComponent::IsBuffering());
    // The moved positions wait for the next wake, and come before the live one that wakes it.
    Move(Position(5, 5));
    Settle();
    EXPECT_EQ(journal.Take(), (Lines{"add 3", "add 4", "trip update 5", "add 5"}));

    // Retrieved positions outside a retrieval are ignored.
    retrieval->Set(cvnNavInfoComponent::kRetrievedPosition, Position(101));
    Settle();
    EXPECT_EQ(journal.Take(), Lines{});
}

}  // namespace
