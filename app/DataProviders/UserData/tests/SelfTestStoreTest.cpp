// The store's self-test on a scratch store with small limits: the frame of its log, the six
// questions of one asked pass, the abort, the active track that no test removes or rewrites,
// FillStore up to the limits, and the random index that reaches the whole list.
#include "SelfTestBoxes.h"
#include "UdoStoreFixture.h"
#include "UgdsSelfTest.h"
#include "UgdsTrackFormat.h"
#include "cvnMainFrameRoot.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace UgdsManagerTesting {
namespace {

using SelfTestTesting::ScriptedBoxFlow;
using UserDataObjects::StoreTestSizes;
using UserDataObjects::UgdsSelfTest;

// Occurrences of the text in the log.
int CountOf(const std::string& log, const std::string& text)
{
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

class SelfTestStoreTest : public UdoStoreTest {
protected:
    void BeforeInit() override
    {
        ini_[QStringLiteral("MaxWaypointsCount")] = QStringLiteral("6");
        ini_[QStringLiteral("MaxGeocachesCount")] = QStringLiteral("4");
        ini_[QStringLiteral("MaxTracksCount")] = QStringLiteral("3");
        ini_[QStringLiteral("MaxTrackPointsCount")] = QStringLiteral("20");
        ini_[QStringLiteral("MaxRoutesCount")] = QStringLiteral("2");
        ini_[QStringLiteral("MaxRoutePointsCount")] = QStringLiteral("4");
    }
    void SetUp() override
    {
        UdoStoreTest::SetUp();
        if (HasFatalFailure())
            return;
        cvnUICoreTesting::ShowMainFrameAsRoot();
        ScriptedBoxFlow::Register();
        parent_ = std::make_unique<QWidget>();
        parent_->resize(240, 320);
        parent_->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        parent_.reset();
        ScriptedBoxFlow::Unregister();
        SetRootFrame(nullptr);
        UdoStoreTest::TearDown();
    }

    int Count(const char* query)
    {
        QVector<UgdsManager::UgdsID_t> ids;
        EXPECT_TRUE(M().Search(QString::fromLatin1(query), ids)) << query;
        return static_cast<int>(ids.size());
    }
    void RecordActiveTrack()
    {
        for (uint32_t i = 0; i < 4; ++i) {
            TrackPoint p;
            UgdsStorePoint_t store;
            p.lat = UgdsApi::LatToStoreUnits(store, 48.0 + i * 0.001);
            p.lon = UgdsApi::LonToStoreUnits(store, 11.0);
            p.time = 1000000000 + 10 * i;
            ASSERT_EQ(M().Store()->TRK_AddActivePoint(p), 1);
        }
    }
    std::string Log() const { return ReadHost("HDD/UgdsTest.log"); }
    static QStringList Questions()
    {
        QStringList asked;
        for (const SelfTestTesting::BoxRequest& request : ScriptedBoxFlow::requests()) {
            if (request.resultSlot == "1OnTestCompleted(int)")
                asked.append(request.text.section(QStringLiteral(" completed!"), 0, 0));
        }
        return asked;
    }
    static QString LastBox()
    {
        return ScriptedBoxFlow::requests().isEmpty() ? QString() : ScriptedBoxFlow::requests().last().text;
    }

    std::unique_ptr<QWidget> parent_;
};

TEST_F(SelfTestStoreTest, FillStoreCountsUpToTheLimits)
{
    UgdsSelfTest test(&M(), parent_.get());
    ASSERT_TRUE(test.FillStore());
    EXPECT_EQ(Count("SEARCH(Waypoints),SORT_BY(NAME)"), 6);
    EXPECT_EQ(Count("SEARCH(Geocaches),SORT_BY(NAME)"), 4);
    EXPECT_EQ(Count("SEARCH(Routes),SORT_BY(NAME)"), 2);
    QVector<UgdsManager::UgdsID_t> tracks;
    ASSERT_TRUE(M().Search(QStringLiteral("SEARCH(Tracks),SORT_BY(NAME)"), tracks));
    int saved = 0;
    for (UgdsManager::UgdsID_t id : tracks) {
        if (id == UgdsManager::kActiveTrackId)
            continue;
        ++saved;
        QVector<TrackPoint> points;
        ASSERT_TRUE(M().ReadTrackPoints(id, points));
        EXPECT_EQ(points.size(), 20);
    }
    EXPECT_EQ(saved, 3);
    EXPECT_EQ(LastBox(), QStringLiteral("Waypoints: 6<br>Geocaches: 4<br>Tracks (20 pts): 3<br>Routes (4 pts): 2<br>"));
    EXPECT_EQ(test.Popup(), nullptr) << "deleted at the end";
    EXPECT_FALSE(ExistsHost("HDD/UgdsTest.log")) << "FillStore writes no log";
}

TEST_F(SelfTestStoreTest, WithoutAParentOrAVisibleFlowNothingRuns)
{
    UgdsSelfTest fill(&M(), parent_.get());
    ASSERT_TRUE(fill.FillStore());
    ScriptedBoxFlow::Unregister();
    ASSERT_EQ(GetTopVisibleFlow(), nullptr);
    EXPECT_FALSE(UserDataObjects::FillStore(nullptr));
    EXPECT_FALSE(UserDataObjects::RunStoreTest(nullptr, 1, false));
    EXPECT_EQ(Count("SEARCH(Waypoints),SORT_BY(NAME)"), 6) << "the store is not cleaned";
    EXPECT_FALSE(ExistsHost("HDD/UgdsTest.log"));
}

TEST_F(SelfTestStoreTest, AnAskedPassAnsweredContinueAsksSixTimesAndKeepsTheActiveTrack)
{
    RecordActiveTrack();
    UgdsSelfTest fill(&M(), parent_.get());
    ASSERT_TRUE(fill.FillStore());
    RecordActiveTrack();
    QVector<TrackPoint> before;
    ASSERT_TRUE(M().ReadTrackPoints(UgdsManager::kActiveTrackId, before));
    ASSERT_FALSE(before.isEmpty());

    ScriptedBoxFlow::requests().clear();
    ScriptedBoxFlow::script() = {4, 4, 4, 4, 4, 4};
    UgdsSelfTest test(&M(), parent_.get());
    // Larger than the store holds: the deletions and modifications pick at random.
    test.SetSizes(StoreTestSizes{3, 2, 4, 1});
    ASSERT_TRUE(test.RunStoreTest(1, true));

    EXPECT_EQ(Questions(), (QStringList{QStringLiteral("Delete test"), QStringLiteral("Insert test"),
                                        QStringLiteral("Query test"), QStringLiteral("Access/Modify test"),
                                        QStringLiteral("Map search test"), QStringLiteral("Delete test")}));
    EXPECT_TRUE(LastBox().startsWith(QStringLiteral("Test completed!<br>Log file: <br>"))) << LastBox().toStdString();
    EXPECT_TRUE(LastBox().endsWith(QStringLiteral("//UgdsTest.log")));

    const std::string log = Log();
    ASSERT_EQ(log.rfind("\r\n--------------------------------------------------\r\n\r\n", 0), 0u) << log.substr(0, 80);
    const size_t start = log.find(" | Starting UGDS test...\r\n\r\n");
    EXPECT_EQ(start, 56u + 12u) << "timestamped, right after the separator";
    EXPECT_EQ(log.compare(log.size() - 12, 12, " FINISHED!\r\n"), 0) << log.substr(log.size() - 40);
    // The final insert test ends the pass.
    EXPECT_EQ(CountOf(log, "Delete test...\r\n"), 2);
    EXPECT_EQ(CountOf(log, "Insert test...\r\n"), 2);
    EXPECT_LT(log.rfind("Map search test..."), log.rfind("Insert test..."));
    // Sound objects pass every check; only the fourth saved track finds the store full, in
    // each insert test.
    EXPECT_EQ(CountOf(log, "FAIL!"), 2) << log;
    EXPECT_EQ(CountOf(log, "Inserting Track \"TRK4\" (20 points)...FAIL!\r\n"), 2);
    EXPECT_EQ(CountOf(log, "Checking...OK\r\n"), 3 + 2) << "waypoints and geocaches modified";
    EXPECT_EQ(CountOf(log, " - OK\r\n"), 16);
    EXPECT_EQ(CountOf(log, " - Error!"), 0) << log;
    EXPECT_EQ(CountOf(log, "Bounding Box: [(-180.000000, 90.000000); (180.000000, -90.000000)]\r\n"), 1);
    EXPECT_EQ(CountOf(log, "   Scale ["), 28);

    // No test removed or rewrote the active track.
    EXPECT_EQ(CountOf(log, "SKIPPED (Active Track)\r\n"), 2);
    EXPECT_EQ(CountOf(log, "OK --- Active track\r\n"), 1);
    QVector<TrackPoint> after;
    ASSERT_TRUE(M().ReadTrackPoints(UgdsManager::kActiveTrackId, after));
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].lat, before[i].lat);
        EXPECT_EQ(after[i].lon, before[i].lon);
    }
    EXPECT_EQ(test.Popup(), nullptr);
}

TEST_F(SelfTestStoreTest, AnAnswerOtherThanContinueAbortsTheRun)
{
    ScriptedBoxFlow::script() = {8};
    UgdsSelfTest test(&M(), parent_.get());
    test.SetSizes(StoreTestSizes{2, 2, 1, 1});
    ASSERT_TRUE(test.RunStoreTest(0, true));
    EXPECT_EQ(Questions(), QStringList{QStringLiteral("Delete test")});
    EXPECT_EQ(LastBox().section(QStringLiteral("<br>"), 0, 0), QStringLiteral("Test aborted!"));
    const std::string log = Log();
    EXPECT_EQ(log.compare(log.size() - 11, 11, " ABORTED!\r\n"), 0) << log.substr(log.size() - 40);
    EXPECT_EQ(CountOf(log, "Insert test..."), 0);
    // An empty store: the delete test logs its query lines only.
    EXPECT_EQ(CountOf(log, "Removing"), 0);
    EXPECT_EQ(CountOf(log, "SEARCH(Routes),SORT_BY(NAME) : 0\r\n"), 1);
}

TEST(SelfTestRandomIndex, SpreadsOverTheWholeListAndStaysInside)
{
    struct Case {
        int random;
        int count;
        int index;
    };
    // Integer division made every value below the maximum pick the first id; each id takes an
    // equal part of the range.
    const Case cases[] = {{0, 10, 0},    {3276, 10, 0},  {3277, 10, 1},  {16384, 10, 5}, {32766, 10, 9},
                          {32767, 10, 9}, {32767, 1, 0},  {20000, 0, 0},  {16383, 2, 0},  {16384, 2, 1},
                          {32767, 2, 1},  {10922, 3, 0},  {10923, 3, 1},  {32767, 3, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(UserDataObjects::SelfTestRandomIndex(c.random, c.count), c.index) << c.random << " of " << c.count;

    UserDataObjects::SelfTestSeed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int r = UserDataObjects::SelfTestRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, UserDataObjects::kSelfTestRandMax);
        seen.insert(UserDataObjects::SelfTestRandomIndex(r, 5));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST(SelfTestTrackWalk, StepsOfTheScaleWithTheCountdownInTheElevationField)
{
    UserDataObjects::SelfTestSeed(0);
    const int n = 200;
    const QVector<TrackPoint> walk = UgdsSelfTest::RandomTrackWalk(100, n);
    ASSERT_EQ(walk.size(), n);
    int segmentEnds = 0;
    double total = 0.0;
    for (int k = 0; k < n; ++k) {
        const uint32_t flags = static_cast<uint32_t>(walk[k].flags);
        EXPECT_EQ(flags >> 8, static_cast<uint32_t>(n - 1 - k));
        EXPECT_EQ(walk[k].time, 123456789u);
        const uint32_t low = flags & 0xFF;
        EXPECT_TRUE(low == 0 || (low == 8 && (n - 1 - k) % 2 == 0)) << k;
        segmentEnds += low == 8 ? 1 : 0;
        if (k > 0) {
            // A step of (1 + m) * scale with |m| <= 1, plus a jitter of under 30 m at either end.
            const double dLat = UgdsApi::StoreUnitsToLat(walk[k].lat) - UgdsApi::StoreUnitsToLat(walk[k - 1].lat);
            const double dLon = UgdsApi::StoreUnitsToLon(walk[k].lon) - UgdsApi::StoreUnitsToLon(walk[k - 1].lon);
            const double step = std::hypot(dLat / 8.990503780381972e-06, dLon / 1.7981007560763945e-05);
            EXPECT_LT(step, 260.0) << k;
            total += step;
        }
    }
    EXPECT_GT(total / (n - 1), 70.0);
    EXPECT_LT(total / (n - 1), 130.0);
    EXPECT_GT(segmentEnds, 0);
    EXPECT_LT(segmentEnds, n / 4);
}

}  // namespace
}  // namespace UgdsManagerTesting
