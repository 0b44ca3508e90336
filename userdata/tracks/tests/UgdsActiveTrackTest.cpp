#include "UGDS.h"
#include "UgdsActiveTrack.h"
#include "UgdsBlockFileChecker.h"
#include "UgdsTestStore.h"
#include "UgdsTrackChains.h"
#include "UgdsTrackStore.h"
#include "UgdsTrackTestPoints.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace UgdsTesting;
using namespace UgdsTrackTesting;

// The paths the shipped ini file names, which the track saver reads.
constexpr char16_t kActiveFile[] = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
constexpr char16_t kMediaList[] = u"\\HDD\\Tracks\\ActiveTrackMediaList.xml";
constexpr char kActiveHost[] = "HDD/Tracks/Corvana_ActiveTrack.dat";
constexpr char kMediaHost[] = "HDD/Tracks/ActiveTrackMediaList.xml";
constexpr uint32_t kActive = 0x17;

class ActiveTrackTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([this](std::u16string_view text) { trace_ += cvnHost::ToUtf8(text); });
        params_.activeTrackFile = kActiveFile;
        params_.activeTrackMediaList = kMediaList;
        params_.mountedStorages = 1;
    }
    void TearDown() override
    {
        if (api_.Engine() && Engine().Initialised()) {
            api_.DeInit();
            const BlockFileImage image = CheckBlockFile(Host(kBinHost), {}).image;
            const CheckResult check = CheckBlockFile(Host(kBinHost), TrackChains(image));
            EXPECT_EQ(check.verdict, Verdict::Sound) << check.problem;
        }
        cvnHost::SetDebugSink({});
        StoreTest::TearDown();
    }
    void Restart()
    {
        ASSERT_EQ(api_.DeInit(), 1);
        ASSERT_TRUE(Open());
    }
    // The file as `od -A d -t d4 -w16` shows it: offset, then four signed 32-bit words.
    std::vector<std::array<int64_t, 5>> Od()
    {
        const std::string command = "od -A d -t d4 -w16 -v '" + Host(kActiveHost) + "'";
        std::vector<std::array<int64_t, 5>> rows;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            return rows;
        char line[256];
        while (std::fgets(line, sizeof line, pipe)) {
            std::istringstream in(line);
            std::array<int64_t, 5> row{};
            if (in >> row[0] >> row[1] >> row[2] >> row[3] >> row[4])
                rows.push_back(row);
        }
        ::pclose(pipe);
        return rows;
    }
    std::vector<TrackPoint> FileRecords()
    {
        const std::string bytes = ReadHost(kActiveHost);
        std::vector<TrackPoint> out(bytes.size() / 16);
        if (!out.empty())
            std::memcpy(out.data(), bytes.data(), out.size() * 16);
        return out;
    }
    void WriteRecords(const std::vector<TrackPoint>& records, const std::string& extra = {})
    {
        std::string bytes(records.size() * 16, '\0');
        if (!records.empty())
            std::memcpy(bytes.data(), records.data(), bytes.size());
        WriteHost(kActiveHost, bytes + extra);
    }
    std::vector<TrackPoint> StoreRecords()
    {
        const int n = TRK_ReadTrackPoints(Engine(), kActive, 0, 0, nullptr);
        std::vector<TrackPoint> out(static_cast<size_t>(std::max(n, 0)));
        if (n > 0) {
            EXPECT_EQ(TRK_ReadTrackPoints(Engine(), kActive, 0, n, out.data()), n);
        }
        return out;
    }
    void Add(const std::vector<TrackPoint>& points)
    {
        for (const TrackPoint& p : points)
            ASSERT_EQ(TRK_AddActivePoint(Engine(), p), 1);
    }
    std::string trace_;
};

TEST_F(ActiveTrackTest, RecordsReachTheFileInBatchesByteForByte)
{
    ASSERT_TRUE(Open());
    EXPECT_TRUE(ExistsHost(kActiveHost)) << "no file at start-up: an empty one";
    EXPECT_EQ(ReadHost(kActiveHost).size(), 0u);
    std::vector<TrackPoint> points = Wander(40);
    points[3].flags |= TrackFlags::kMedia;
    points[7].flags = static_cast<int32_t>(-1234 * 256) | TrackFlags::kMedia;  // -4.82 m
    TrackPoint untimed = points[0];
    untimed.time = 0;
    EXPECT_EQ(TRK_AddActivePoint(Engine(), untimed), 1) << "a point without a time is accepted and ignored";
    Add(std::vector<TrackPoint>(points.begin(), points.begin() + 15));
    EXPECT_EQ(ReadHost(kActiveHost).size(), 0u) << "15 records wait for the batch";
    Add({points[15]});
    const auto rows = Od();
    ASSERT_EQ(rows.size(), 16u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], static_cast<int64_t>(16 * i));
        EXPECT_EQ(static_cast<uint32_t>(rows[i][1]), points[i].lon);
        EXPECT_EQ(static_cast<uint32_t>(rows[i][2]), points[i].lat);
        EXPECT_EQ(static_cast<uint32_t>(rows[i][3]), points[i].time);
        EXPECT_EQ(rows[i][4], points[i].flags);
    }
    EXPECT_EQ(rows[7][4] >> 8, -1234) << "elevation in 1/256 m above the flag byte";
    // 120 s after the first buffered record the batch goes out however short.
    TrackPoint later = points[16];
    Add({later});
    later = points[17];
    later.time = points[16].time + 120;
    Add({later});
    EXPECT_EQ(FileRecords().size(), 18u);
    EXPECT_EQ(StoreRecords().size(), 18u);
}

TEST_F(ActiveTrackTest, EdgeCasesOfAppendingAndRestarting)
{
    ASSERT_TRUE(Open());
    const std::vector<TrackPoint> points = Wander(600);
    // The 512th point fills the block: one flush and one store; the 513th is the second point of
    // a block whose first repeats the 512th.
    Add(std::vector<TrackPoint>(points.begin(), points.begin() + 511));
    EXPECT_EQ(Engine().ActiveTrack().header.scale[0].descriptors, 1);
    Add({points[511]});
    EXPECT_EQ(FileRecords().size(), 512u);
    EXPECT_EQ(Engine().ActiveTrack().Count(), 1u);
    Add({points[512]});
    EXPECT_EQ(Engine().ActiveTrack().Count(), 2u);
    EXPECT_TRUE(SamePoint(Engine().ActiveTrack().PointAt(0), points[511]));
    // Monotonic mode: an earlier time becomes the last point's.
    TrackPoint early = points[513];
    early.time = points[100].time;
    ASSERT_EQ(TRK_AddActivePointAlt(Engine(), early), 1);
    std::vector<TrackPoint> stored = StoreRecords();
    ASSERT_EQ(stored.size(), 514u);
    EXPECT_EQ(stored[513].time, points[512].time);
    for (size_t i = 0; i < 513; ++i)
        ASSERT_TRUE(SamePoint(stored[i], points[i])) << i;

    // After a restart the last point carries 0x08 in the file and the store, and the next point
    // starts a new segment.
    Restart();
    std::vector<TrackPoint> file = FileRecords();
    ASSERT_EQ(file.size(), 514u);
    EXPECT_TRUE(file.back().flags & TrackFlags::kSegmentEnd);
    stored = StoreRecords();
    ASSERT_EQ(stored.size(), 514u);
    EXPECT_TRUE(stored.back().flags & TrackFlags::kSegmentEnd);
    Add({points[520]});
    stored = StoreRecords();
    ASSERT_EQ(stored.size(), 515u);
    EXPECT_FALSE(stored.back().flags & TrackFlags::kSegmentEnd);
    EXPECT_TRUE(Engine().ActiveTrack().current.Segmented());
}

TEST_F(ActiveTrackTest, RestartWithAFullBlockKeepsEveryPoint)
{
    ASSERT_TRUE(Open());
    const std::vector<TrackPoint> points = Wander(700);
    std::vector<TrackPoint> first(points.begin(), points.begin() + 512);
    Add(first);
    Restart();
    Add({points[512], points[513]});
    const std::vector<TrackPoint> stored = StoreRecords();
    ASSERT_EQ(stored.size(), 514u) << "the count and the points read agree";
    for (size_t i = 0; i < 511; ++i)
        ASSERT_TRUE(SamePoint(stored[i], points[i])) << i;
    EXPECT_TRUE(stored[511].flags & TrackFlags::kSegmentEnd);
    EXPECT_EQ(stored[512].time, points[512].time) << "the first point after the restart is there";
    EXPECT_EQ(stored[513].time, points[513].time);
    Restart();
    EXPECT_EQ(StoreRecords().size(), 514u);
}

TEST_F(ActiveTrackTest, ACrashRightAfterABlockFilledLosesNoPoint)
{
    ASSERT_TRUE(Open());
    const std::vector<TrackPoint> points = Wander(1100);
    Add(std::vector<TrackPoint>(points.begin(), points.begin() + 1023));  // the second block full
    ASSERT_TRUE(Blocks().FlushNow());
    // What a power loss leaves: the written store and file, no orderly shut-down.
    const std::string bin = ReadHost(kBinHost), file = ReadHost(kActiveHost);
    api_.DeInit();
    WriteHost(kBinHost, bin);
    WriteHost(kActiveHost, file);
    ASSERT_TRUE(Open());
    Add({points[1023], points[1024]});
    const std::vector<TrackPoint> stored = StoreRecords();
    ASSERT_EQ(stored.size(), 1025u) << "the count and the points read agree";
    EXPECT_TRUE(stored[1022].flags & TrackFlags::kSegmentEnd);
    EXPECT_EQ(stored[1023].time, points[1023].time) << "the first point after the restart is there";
    EXPECT_EQ(stored[1024].time, points[1024].time);
}

TEST_F(ActiveTrackTest, StartUpTrimsRebuildsAndMendsTheFile)
{
    const struct Case {
        const char* name;
        size_t records;
        std::string tail;   // bytes of a record cut short
        bool leftover;      // a temporary file of an interrupted trim
        bool media;
        size_t expected;
    } cases[] = {
        {"over the maximum", 50001, "", false, false, 50000},
        {"ragged tail", 40, std::string(7, 'x'), false, false, 40},
        {"leftover of a trim", 30, "", true, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TrackPoint> records = Wander(c.records, 47.0, 8.0, 3.0);
        WriteRecords(records, c.tail);
        if (c.leftover)
            WriteHost(std::string(kActiveHost) + ".tmp", "half a trim");
        if (c.media) {
            WriteHost(kMediaHost, "<?xml version=\"1.0\"?><gpx><extensions><cvn:extensions><cvn:medialist><cvn:media "
                                  "type=\"Picture\">a.jpg</cvn:media></cvn:medialist></cvn:extensions></extensions></gpx>");
        }
        ASSERT_TRUE(Open());
        const std::vector<TrackPoint> file = FileRecords();
        EXPECT_EQ(ReadHost(kActiveHost).size() % 16, 0u);
        ASSERT_EQ(file.size(), c.expected);
        EXPECT_FALSE(ExistsHost(std::string(kActiveHost) + ".tmp"));
        const size_t skipped = c.records - c.expected;
        for (size_t i = 0; i + 1 < file.size(); ++i)
            ASSERT_TRUE(SamePoint(file[i], records[skipped + i])) << i;
        EXPECT_TRUE(file.back().flags & TrackFlags::kSegmentEnd);
        // The store had lost the track: it is rebuilt from the file.
        const std::vector<TrackPoint> stored = StoreRecords();
        ASSERT_EQ(stored.size(), file.size());
        for (size_t i = 0; i < file.size(); ++i)
            ASSERT_TRUE(SamePoint(stored[i], file[i])) << i;
        EXPECT_EQ((Engine().ActiveTrack().header.flags & TrackHeaderFlags::kHasMedia) != 0, c.media);
        api_.DeInit();
        std::remove(Host(kBinHost).c_str());
        std::remove(Host(kActiveHost).c_str());
        std::remove(Host(kMediaHost).c_str());
    }
}

TEST_F(ActiveTrackTest, AStoreOlderThanTheFileIsRebuiltFromIt)
{
    ASSERT_TRUE(Open());
    const std::vector<TrackPoint> points = Wander(64);
    Add(std::vector<TrackPoint>(points.begin(), points.begin() + 32));
    api_.DeInit();
    // A batch that reached the file after the store's last write.
    std::vector<TrackPoint> file = FileRecords();
    file.insert(file.end(), points.begin() + 32, points.begin() + 48);
    WriteRecords(file);
    ASSERT_TRUE(Open());
    const std::vector<TrackPoint> stored = StoreRecords();
    ASSERT_EQ(stored.size(), 48u);
    EXPECT_EQ(stored.back().time, points[47].time);
}

TEST_F(ActiveTrackTest, AFailedBatchWriteLeavesNoPartialRecord)
{
    ASSERT_TRUE(Open());
    const std::vector<TrackPoint> points = Wander(40);
    Add(std::vector<TrackPoint>(points.begin(), points.begin() + 16));
    {
        FileRecorder recorder("Corvana_ActiveTrack.dat");
        // The next batch stores 40 bytes (two and a half records), then the medium fails.
        recorder.FailWrite(1, 40, cvnHost::kErrorDiskFull);
        Add(std::vector<TrackPoint>(points.begin() + 16, points.begin() + 32));
        EXPECT_EQ(Engine().LastError(), UGDS_ERR_IO);
        EXPECT_EQ(ReadHost(kActiveHost).size(), 16u * 16) << "cut back to the whole records";
    }
    // The retry writes the kept batch together with the newer records.
    Add(std::vector<TrackPoint>(points.begin() + 32, points.begin() + 40));
    ASSERT_EQ(TRKI_SaveActiveTrackState(Engine()), 1);
    const std::vector<TrackPoint> file = FileRecords();
    ASSERT_EQ(ReadHost(kActiveHost).size(), 40u * 16);
    for (size_t i = 0; i < 40; ++i)
        ASSERT_TRUE(SamePoint(file[i], points[i])) << i;
}

// Shut-down says so when the active track's last records could not be written.
TEST_F(ActiveTrackTest, DeInitReportsAFailedCloseOfTheActiveTrack)
{
    const struct {
        const char* what;
        bool failing;
        const char* said;
        const char* notSaid;
    } cases[] = {
        {"written", false, "DeInit done.\n", "DeInit done, but with errors!"},
        {"medium full", true, "DeInit done, but with errors!\n", "DeInit done.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Host(kActiveHost));
        ASSERT_TRUE(Open());
        Add(Wander(3));
        trace_.clear();
        {
            FileRecorder recorder("Corvana_ActiveTrack.dat");
            if (c.failing)
                recorder.FailAllWrites(cvnHost::kErrorDiskFull);
            ASSERT_EQ(api_.DeInit(), 1);
        }
        EXPECT_NE(trace_.find(c.said), std::string::npos) << trace_;
        EXPECT_EQ(trace_.find(c.notSaid), std::string::npos) << trace_;
    }
}

TEST_F(ActiveTrackTest, OnRouteSwitchesMarkSegmentsOnlyWhenTheStateChanges)
{
    ASSERT_TRUE(Open());
    const std::vector<TrackPoint> points = Wander(10);
    TRK_SetOnRouteState(Engine(), 1, true, nullptr);  // empty track: the state only
    Add({points[0], points[1]});
    TRK_SetOnRouteState(Engine(), 1, true, nullptr);  // no change
    TRK_SetOnRouteState(Engine(), 2, false, nullptr);  // other kinds do nothing
    EXPECT_EQ(StoreRecords().size(), 2u);
    TRK_SetOnRouteState(Engine(), 1, false, &points[2]);
    std::vector<TrackPoint> stored = StoreRecords();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0].flags & 0xFF, TrackFlags::kOnRoute);
    EXPECT_EQ(stored[2].flags & 0xFF, TrackFlags::kOnRoute | TrackFlags::kSegmentEnd) << "ends the segment";
    EXPECT_EQ(stored[3].flags & 0xFF, 0) << "begins the next, off the route";
    EXPECT_TRUE(SamePoint({stored[3].lon, stored[3].lat, stored[3].time, stored[3].flags},
                          {points[2].lon, points[2].lat, points[2].time, stored[3].flags}));
    // After a segment end a switch adds no points.
    Restart();
    TRK_SetOnRouteState(Engine(), 1, true, nullptr);
    EXPECT_EQ(StoreRecords().size(), 4u);
    Add({points[5]});
    EXPECT_EQ(StoreRecords().back().flags & TrackFlags::kOnRoute, TrackFlags::kOnRoute);
}

TEST_F(ActiveTrackTest, TheStoreKeepsTheNewestPointsAndTheirLength)
{
    params_.pointsPerTrack = 2000;
    ASSERT_TRUE(Open());
    const std::vector<TrackPoint> points = Wander(3100, 47.0, 8.0, 10.0);
    Add(points);
    const TrackHeader& h = Engine().ActiveTrack().header;
    EXPECT_LE(h.count, 2000 + 512);
    const std::vector<TrackPoint> stored = StoreRecords();
    ASSERT_EQ(stored.size(), 2000u);
    for (size_t i = 0; i < stored.size(); ++i)
        ASSERT_TRUE(SamePoint(stored[i], points[1100 + i])) << i;
    // The running length covers what the store holds.
    EXPECT_NEAR(TRKI_StatLength(Engine().ActiveTrack().stats), (h.count - 1) * 10.0, h.count * 10.0 * 0.01);
}

TEST_F(ActiveTrackTest, ClearingTruncatesTheFileAndStartsAgain)
{
    ASSERT_TRUE(Open());
    const std::vector<TrackPoint> points = Wander(700);
    Add(points);
    WriteHost(kMediaHost, "list");
    ASSERT_EQ(TRK_DeleteTrack(Engine(), kActive, &points[0], true), 1);
    EXPECT_EQ(ReadHost(kActiveHost).size(), 0u);
    EXPECT_FALSE(ExistsHost(kMediaHost));
    EXPECT_EQ(StoreRecords().size(), 1u) << "the point given starts the new track";
    Restart();
    EXPECT_EQ(StoreRecords().size(), 1u);
    EXPECT_EQ(FileRecords().size(), 1u);
}

}  // namespace

namespace {

TEST_F(ActiveTrackTest, ARebuiltStoreTakesTheActiveTrackFromItsFile)
{
    ASSERT_TRUE(Open());
    const std::vector<TrackPoint> points = Wander(700);
    for (const TrackPoint& p : points)
        ASSERT_EQ(TRK_AddActivePoint(Engine(), p), 1);
    ASSERT_EQ(api_.Recreate(), 1);
    const std::vector<TrackPoint> stored = StoreRecords();
    ASSERT_EQ(stored.size(), 700u) << "the batch not yet written is not lost";
    EXPECT_EQ(stored.back().time, points.back().time);
}

TEST_F(ActiveTrackTest, TheFacadeForwardsTheTrackEntries)
{
    const std::vector<TrackPoint> points = Wander(20);
    EXPECT_EQ(api_.TRK_AddActivePoint(points[0]), 0) << "no engine yet";
    ASSERT_TRUE(Open());
    for (const TrackPoint& p : points)
        ASSERT_EQ(api_.TRK_AddActivePoint(p), 1);
    std::vector<TrackPoint> back(20);
    EXPECT_EQ(api_.TRK_ReadTrackPoints(kActive, 0, 20, back.data()), 20);
    EXPECT_TRUE(SamePoint(back[19], points[19]));
    ASSERT_EQ(api_.TRK_BeginSearchActive(7.9, 47.1, 8.1, 46.9, 0, 0, 0, 0, 10, 0, false, false, nullptr, nullptr), 1);
    const uint32_t* run = nullptr;
    int32_t flags = 0;
    EXPECT_EQ(api_.TRK_GetNextBlockActive(&run, &flags), 20);
    api_.TRK_EndSearchPassive();
    const char* summary = api_.TRK_GetTrackInfo(kActive, 2, nullptr);
    ASSERT_NE(summary, nullptr);
    EXPECT_NE(std::string(summary).find("<NumOfPoints>20</NumOfPoints>"), std::string::npos);
    EXPECT_EQ(api_.TRK_DeleteTrack(kActive, nullptr), 1);
    EXPECT_EQ(api_.TRK_ReadTrackPoints(kActive, 0, 0, nullptr), 0);
    api_.DeInit();
    EXPECT_EQ(api_.TRK_AddActivePoint(points[0]), 0) << "after DeInit";
}

}  // namespace
