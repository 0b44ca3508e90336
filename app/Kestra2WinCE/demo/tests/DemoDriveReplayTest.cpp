// The demo drive as the start-up plays it, in a loop from its log, over a wrap of the loop and
// a restart of the program: the times of the replayed fixes run on with the device's clock, so
// a track recorded from them reads true.
#include "DemoDrive.h"
#include "TrackStatsAccumulator.h"
#include "UgdsApi.h"
#include "cvnCLDP_COM.h"
#include "cvnGpsWeek.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnItemRecord.h"
#include "cvnPositioningTestSupport.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The device's clock: Monday 4 January 2027, 08:00 UTC, moved on by the replay's own pacing,
// so that the drive plays at its pace without the test waiting for it.
constexpr int64_t kClockStartMs = (20822LL * 86400 + 8 * 3600) * 1000;
std::atomic<int64_t> g_clockMs{kClockStartMs};

cvnHost::SystemTime Clock()
{
    const int64_t ms = g_clockMs.load();
    const int64_t days = ms / 86400000;
    const int64_t ofDay = ms % 86400000;
    cvnHost::SystemTime t;
    // The clock stays within its first day.
    t.year = 2027;
    t.month = 1;
    t.day = static_cast<uint16_t>(4 + (days - 20822));
    t.hour = static_cast<uint16_t>(ofDay / 3600000);
    t.minute = static_cast<uint16_t>(ofDay / 60000 % 60);
    t.second = static_cast<uint16_t>(ofDay / 1000 % 60);
    t.milliseconds = static_cast<uint16_t>(ofDay % 1000);
    return t;
}

// The positioning component over a recorder whose pacing waits move the device's clock.
class PacedPositioning : public cvnCLDP_COM {
public:
    explicit PacedPositioning(const char16_t* ini) : cvnCLDP_COM(ini, 2)
    {
        cvnRecorder::Hooks hooks;
        hooks.sleep = [](uint32_t ms) { g_clockMs += ms; };
        m_recorder = std::make_unique<cvnRecorder>(hooks);
        OnItemStart(kPvt);
    }
    int Publish(uint32_t dataId) override
    {
        if (dataId == kPvt) {
            const cvnPVTData_t pvt = cvntest::LockedRecord<cvnPVTData_t>(GetDataObject(kPvt));
            // What the active track takes: receiver and replay fixes.
            if (pvt.source == cvnPVTData_t::kSourceReplay) {
                std::lock_guard<std::mutex> hold(m_lock);
                m_fixes.push_back(pvt);
            }
        }
        return cvnCLDP_COM::Publish(dataId);
    }
    std::vector<cvnPVTData_t> Fixes()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_fixes;
    }

private:
    std::mutex m_lock;
    std::vector<cvnPVTData_t> m_fixes;
};

class DemoDriveReplay : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        g_clockMs = kClockStartMs;
        cvnHost::SetSystemTimeSource(&Clock);
    }
    void TearDown() override
    {
        cvnHost::SetSystemTimeSource(nullptr);
        DeviceRootTest::TearDown();
    }

    // One run of the program: the log played in a loop until `count` fixes came.
    void Run(size_t count, std::vector<cvnPVTData_t>& fixes)
    {
        WriteHost("App/Tesca.ini", "[LDP]\n");
        PacedPositioning positioning(u"\\App\\Tesca.ini");
        ASSERT_EQ(positioning.Init(), 0);
        ASSERT_TRUE(positioning.Recorder()->OpenLogReplay(cvnHost::ToUtf16(cvnDemoRoot::kDriveLogPath), 0));
        positioning.RecorderState().store(cvnBCLDP::kReplayLogLoop);
        EXPECT_TRUE(cvntest::Eventually([&] { return positioning.Fixes().size() >= count; }, 60000));
        positioning.Uninit();
        const std::vector<cvnPVTData_t> taken = positioning.Fixes();
        fixes.insert(fixes.end(), taken.begin(), taken.end());
    }
};

// The track's time and length over the fixes up to `end`, as its statistics give them.
struct Figures {
    uint32_t seconds = 0;
    double metres = 0.0;
};

Figures Statistics(const std::vector<cvnPVTData_t>& fixes, size_t end)
{
    Tracks::TrackStatsAccumulator stats(false);
    for (size_t i = 0; i < end; ++i) {
        const cvnPVTData_t& f = fixes[i];
        UgdsStorePoint_t units;
        UgdsApi::LonToStoreUnits(units, f.position.longitude);
        UgdsApi::LatToStoreUnits(units, f.position.latitude);
        stats.AddPoint({units.lon, units.lat,
                        cvnGpsWeekToSeconds(f.time.gpsWeek, static_cast<int32_t>(f.time.secondsOfWeek)), 0});
    }
    stats.Finish();
    return {stats.maxTime - stats.minTime, stats.distance};
}

TEST_F(DemoDriveReplay, TimesRunOnOverTheLoopAndARestartAndTheTrackGrowsWithThem)
{
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteDemoDriveLog(Host(""), error)) << error;
    size_t loop = 0;
    {
        std::istringstream lines(cvnDemoRoot::DemoDriveNmea());
        for (std::string line; std::getline(lines, line);) {
            loop += line.rfind("$GPGGA,", 0) == 0 ? 1 : 0;
        }
    }
    ASSERT_GT(loop, 100u);
    constexpr size_t kPast = 30;
    std::vector<cvnPVTData_t> fixes;
    ASSERT_NO_FATAL_FAILURE(Run(loop + kPast, fixes));
    const size_t beforeRestart = fixes.size();
    ASSERT_NO_FATAL_FAILURE(Run(kPast, fixes));

    // Each fix after the one before, on the device's date.
    for (size_t i = 1; i < fixes.size(); ++i) {
        const cvnGPSTime_t& a = fixes[i - 1].time;
        const cvnGPSTime_t& b = fixes[i].time;
        ASSERT_TRUE(b.gpsWeek > a.gpsWeek || (b.gpsWeek == a.gpsWeek && b.secondsOfWeek > a.secondsOfWeek))
            << "fix " << i << " of " << fixes.size() << (i >= beforeRestart ? " after the restart" : "");
    }
    for (const cvnPVTData_t& f : fixes) {
        ASSERT_EQ(f.time.year * 10000 + f.time.month * 100 + f.time.day, 20270104);
    }

    // The track's time and length grow together: over the first loop, past its wrap, past the
    // restart, each step adds to both at the drive's pace.
    const Figures loopEnd = Statistics(fixes, loop - 1);
    ASSERT_GT(loopEnd.seconds, 60u);
    const double pace = loopEnd.metres / loopEnd.seconds;
    for (size_t end : {loop + kPast, fixes.size()}) {
        SCOPED_TRACE(end);
        const Figures f = Statistics(fixes, end);
        EXPECT_GT(f.seconds, loopEnd.seconds);
        EXPECT_GT(f.metres, loopEnd.metres);
        EXPECT_NEAR(f.metres / f.seconds, pace, 0.05 * pace);
    }
}

}  // namespace
