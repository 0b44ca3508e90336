// The recording switches and bus readers over the real settings store, a navigation-
// information node that records every command with its record, a position producer, and
// doubles of the user-data store and the route manager.
#include "ActiveTrackRecorder.h"
#include "MapServiceLinks.h"
#include "NavInfoTripReset.h"
#include "RecordingSwitches.h"
#include "SettingsStoreFixture.h"
#include "UgdsApi.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnPVTData.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace RecordingIds;
using settingstest::Int;
using settingstest::Text;

// One line per command: its identifier, and the record of the two that carry one.
class NavInfoRecorder : public cvnBCComponent {
public:
    void ProcessData(cvnData* item) override
    {
        std::lock_guard<std::mutex> hold(lock);
        char line[64];
        std::snprintf(line, sizeof line, "%08X", item->GetDataID());
        std::string text = line;
        if (auto* trip = dynamic_cast<cvnCDataItem<ActiveTrackRecordingState>*>(item)) {
            text += " " + std::to_string(trip->Record().state) + "," + std::to_string(trip->Record().flag);
        } else if (auto* reset = dynamic_cast<cvnCDataItem<NavInfoTripReset>*>(item)) {
            std::snprintf(line, sizeof line, " mask %X", reset->Record().mask);
            text += line;
        }
        commands.push_back(text);
    }
    std::vector<std::string> Taken()
    {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<std::string> taken;
        taken.swap(commands);
        return taken;
    }

    std::mutex lock;
    std::vector<std::string> commands;
};

// Publishes one position record on the calling thread.
class PositionProducer : public cvnBCComponent {
public:
    PositionProducer() { SetItemsOnDemand(); }
    cvnData* GetDataObject(uint32_t id) override { return id == kPosition && held ? &item : nullptr; }
    void Set(const cvnPVTData_t& record)
    {
        item.Lock();
        item.Record() = record;
        item.Unlock();
        held = true;
        SetDataObject(kPosition, &item);
        Publish(kPosition);
    }
    cvnCDataItem<cvnPVTData_t> item{kPosition, true};
    bool held = false;
};

class ServiceDoubles : public IUserDataStoreLink, public IRouteManagerLink {
public:
    ServiceDoubles()
    {
        SetUserDataStoreLink(this);
        SetRouteManagerLink(this);
    }
    ~ServiceDoubles() override
    {
        SetUserDataStoreLink(nullptr);
        SetRouteManagerLink(nullptr);
    }
    int DeleteObjects(uint32_t kind, const uint32_t* ids, uint32_t count) override
    {
        char line[64];
        std::snprintf(line, sizeof line, "delete %X %X %u", kind, count > 0 ? ids[0] : 0u, count);
        calls.push_back(line);
        return deleteResult;
    }
    QPixmap GetSymbolPixmap(uint32_t, int, int, int) override { return QPixmap(); }
    int StopActiveRoute() override
    {
        calls.push_back("stop route");
        return stopResult;
    }

    std::vector<std::string> calls;
    int deleteResult = 1;
    int stopResult = 1;
};

class RecordingSwitches : public settingstest::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        StartStore();
        if (WithNavInfo()) {
            ASSERT_EQ(cvnCManager::RegisterComponent(0x04000000, navInfo), 0);
            ownNavInfo.release();
        }
        ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, position), 0);
    }
    virtual bool WithNavInfo() const { return true; }
    // The four switches' settings, as "started paused trip backtrack".
    static std::string Flags()
    {
        return std::to_string(IsTrackRecordingStarted()) + std::to_string(IsTrackRecordingPaused()) +
               std::to_string(IsTripRecordingStarted()) + std::to_string(IsBacktrackMode());
    }
    void SetFlags(const std::string& flags)
    {
        const uint32_t ids[] = {kTrackRecordingStarted, kTrackRecordingPaused, kTripRecordingStarted, kBacktrackMode};
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(store->SetValue(ids[i], Int(flags[i] == '1')), 0);
    }
    static QString TextSetting(uint32_t id)
    {
        cvnCDataItem<cvnCSettingValue> item(id, true);
        if (cvnCManager::GetData(&item) != 0 || item.Record().GetText() == nullptr)
            return QString();
        return QString::fromUtf16(item.Record().GetText());
    }

    // The table owns what is entered in it.
    std::unique_ptr<NavInfoRecorder> ownNavInfo = std::make_unique<NavInfoRecorder>();
    NavInfoRecorder* navInfo = ownNavInfo.get();
    PositionProducer* position = new PositionProducer;
    ServiceDoubles services;
};

TEST_F(RecordingSwitches, EachSwitchWritesItsSettingsThenSendsItsCommands)
{
    struct Case {
        const char* name;
        std::function<int()> run;
        const char* before;
        const char* after;
        std::vector<std::string> commands;
        std::vector<std::string> calls;
        int result;
    };
    const std::vector<std::string> none;
    const Case cases[] = {
        {"start track", StartTrackRecording, "0100", "1000", {"04002001"}, none, 0},
        {"pause track", PauseTrackRecording, "1000", "1100", {"04002004"}, none, 0},
        {"resume track", ResumeTrackRecording, "1100", "1000", {"04002005"}, none, 0},
        {"start backtrack", StartBacktrack, "0100", "1001", {"04002001"}, none, 0},
        {"clear backtrack", ClearBacktrack, "1101", "1000", {"04002005"}, none, 0},
        {"start trip, no reset", [] { return StartTripRecording(false); }, "0000", "1011",
         {"04002007 1,1", "04002001"}, none, 0},
        {"start trip with reset", [] { return StartTripRecording(true); }, "0000", "1011",
         {"04002007 1,1", "04001001 mask F", "04002001"}, {"delete 80 17 1"}, 0},
        {"stop trip", StopTripRecording, "1011", "1000", {"04002007 1,0", "04002005"}, {"stop route"}, 0},
        {"reset trip", ResetTrip, "1011", "1011", {"04001001 mask F"}, {"delete 80 17 1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFlags(c.before);
        ASSERT_EQ(store->SetValue(kTripAverageTimeToFind, Text(u"90(3)")), 0);
        ASSERT_EQ(store->SetValue(kTrackAverageTimeToFind, Text(u"8(2)")), 0);
        navInfo->Taken();
        services.calls.clear();
        EXPECT_EQ(c.run(), c.result);
        EXPECT_EQ(Flags(), c.after);
        EXPECT_EQ(navInfo->Taken(), c.commands);
        EXPECT_EQ(services.calls, c.calls);
        // Only a trip reset clears the averages.
        const bool reset = c.calls == std::vector<std::string>{"delete 80 17 1"};
        EXPECT_EQ(TextSetting(kTripAverageTimeToFind), reset ? QStringLiteral("0(0)") : QStringLiteral("90(3)"));
        EXPECT_EQ(TextSetting(kTrackAverageTimeToFind), reset ? QStringLiteral("0(0)") : QStringLiteral("8(2)"));
    }
}

TEST_F(RecordingSwitches, RefusalsOfTheStoreAndTheRouteManager)
{
    // The store keeps the active track: no reset is sent, and the trip still starts.
    services.deleteResult = 0;
    SetFlags("0000");
    EXPECT_EQ(ResetTrip(), -1);
    EXPECT_TRUE(navInfo->Taken().empty());
    EXPECT_EQ(StartTripRecording(true), 0);
    EXPECT_EQ(navInfo->Taken(), (std::vector<std::string>{"04002007 1,1", "04002001"}));
    EXPECT_EQ(Flags(), "1011");

    // The route cannot be stopped: the trip is off, the track stays tied to it.
    services.stopResult = 0;
    EXPECT_EQ(StopTripRecording(), -1);
    EXPECT_EQ(navInfo->Taken(), (std::vector<std::string>{"04002007 1,0"}));
    EXPECT_EQ(Flags(), "1001");

    // Without a store at all the active track is not deleted either.
    SetUserDataStoreLink(nullptr);
    EXPECT_EQ(ResetTrip(), -1);
    SetUserDataStoreLink(&services);
}

TEST_F(RecordingSwitches, PausingTheActiveTrackTiesItToARunningTripOnly)
{
    struct Case {
        const char* before;
        const char* after;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"0000", "0000", {}},            // not recorded
        {"0010", "0010", {}},
        {"1100", "1100", {}},            // already paused
        {"1110", "1110", {}},
        {"1000", "1100", {"04002004"}},  // no trip: backtrack mode left as it was
        {"1001", "1101", {"04002004"}},
        {"1010", "1111", {"04002004"}},  // trip running: backtrack mode on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        SetFlags(c.before);
        navInfo->Taken();
        EXPECT_EQ(PauseActiveTrack(), 0);
        EXPECT_EQ(Flags(), c.after);
        EXPECT_EQ(navInfo->Taken(), c.commands);
    }
}

class RecordingWithoutNavInfo : public RecordingSwitches {
protected:
    bool WithNavInfo() const override { return false; }
};

TEST_F(RecordingWithoutNavInfo, AFailedSendLeavesTheSettingsAsRequested)
{
    SetFlags("0100");
    EXPECT_EQ(StartTrackRecording(), -1);
    EXPECT_EQ(Flags(), "1000");
    EXPECT_EQ(PauseTrackRecording(), -1);
    EXPECT_EQ(Flags(), "1100");
    EXPECT_EQ(StartTripRecording(false), -1);
    EXPECT_EQ(Flags(), "1011");
    // The trip-off write succeeded and no route was active: the resume send's failure.
    EXPECT_EQ(StopTripRecording(), -1);
    EXPECT_EQ(Flags(), "1000");
    EXPECT_TRUE(navInfo->Taken().empty());
}

TEST_F(RecordingSwitches, AveragesFromTotalAndCount)
{
    struct Case {
        const char* name;
        cvnCSettingValue value;
        unsigned average;
    };
    const Case cases[] = {
        {"nothing found yet", Text(u"0(0)"), 0},
        {"three finds", Text(u"90(3)"), 30},
        {"integer division", Text(u"7(2)"), 3},
        {"an integer setting", Int(90), 0},
        {"no count", Text(u"90(0)"), 0},
        {"no total", Text(u"0(4)"), 0},
        {"no brackets", Text(u"90"), 0},
        {"a space before the bracket", Text(u"90 (3)"), 0},
        {"leading spaces", Text(u"  90(3)"), 30},
        {"a total beyond 32 bits", Text(u"99999999999(3)"), 0},
        {"the largest total", Text(u"4294967295(5)"), 858993459},
        {"words", Text(u"many(few)"), 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(store->SetValue(kTripAverageTimeToFind, c.value), 0) << c.name;
        EXPECT_EQ(GetAverageFromSetting(kTripAverageTimeToFind), c.average) << c.name;
    }
    // A setting that was never written.
    EXPECT_EQ(GetAverageFromSetting(kTrackAverageTimeToFind), 0u);
}

TEST_F(RecordingSwitches, CurrentPositionAsStoreAndTrackPoints)
{
    EXPECT_EQ(GetCurrentPosition().latitude, 0.0);  // nothing published yet
    StoreTrackPoint empty;
    empty.time = 5;
    GetCurrentTrackPoint(empty);
    EXPECT_EQ(empty.time, 0u);

    struct Case {
        double altitude;
        uint16_t week;
        double seconds;
        int32_t elevation;  // 1/256 m
        uint32_t time;
    };
    const Case cases[] = {
        {-0.5, 1500, 3600.75, -128, 1500u * 604800u + 3600u},
        {100.7, 2000, 0.0, 25779, 2000u * 604800u},
        {-100.7, 2000, 604799.9, -25779, 2000u * 604800u + 604799u},
        {0.0, 0, 0.0, 0, 0},
        // A missing altitude is held at the field's bounds, not converted wildly.
        {-2.0e20, 1, 1.0, -8388608, 604801u},
        {40000.0, 1, 1.0, 8388607, 604801u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitude);
        cvnPVTData_t record;
        record.position.longitude = 8.541694;
        record.position.latitude = 47.376887;
        record.position.altitude = c.altitude;
        record.time.gpsWeek = c.week;
        record.time.secondsOfWeek = c.seconds;
        position->Set(record);

        const CurrentPosition now = GetCurrentPosition();
        EXPECT_EQ(now.longitude, 8.541694);
        EXPECT_EQ(now.latitude, 47.376887);
        EXPECT_EQ(now.altitude, c.altitude);
        double lon = 0.0;
        double lat = 0.0;
        GetCurrentLonLat(lon, lat);
        EXPECT_EQ(std::make_pair(lon, lat), std::make_pair(8.541694, 47.376887));

        UgdsStorePoint_t expected;
        UgdsApi::LatToStoreUnits(expected, 47.376887);
        UgdsApi::LonToStoreUnits(expected, 8.541694);
        UgdsStorePoint_t storePoint;
        GetCurrentStorePoint(storePoint);
        EXPECT_EQ(std::make_pair(storePoint.lon, storePoint.lat), std::make_pair(expected.lon, expected.lat));

        StoreTrackPoint point;
        GetCurrentTrackPoint(point);
        EXPECT_EQ(std::make_pair(point.lon, point.lat), std::make_pair(expected.lon, expected.lat));
        EXPECT_EQ(point.time, c.time);
        EXPECT_EQ(point.elevation & 0xFF, 0u);
        EXPECT_EQ(static_cast<int32_t>(point.elevation) >> 8, c.elevation);
    }
}

}  // namespace
