// Track play over saved tracks of a real user store on a fresh device root, on a stepped clock:
// the pace and its factors, segments passed over, pause and resume, the end announced once, and
// on products with media the stops at media points and the jumps between them.
#include "CPlayTrackProvider.h"

#include "ProductConfig.h"
#include "UGDS.h"
#include "UgdsTestStore.h"
#include "UgdsTrackFormat.h"
#include "UgdsTrackStore.h"
#include "cvnHost.h"

#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace {

constexpr double kLatitude = 47.0;
constexpr double kLongitude = 8.0;
constexpr double kMetresPerDegree = 111120.0;  // a nautical mile per minute
constexpr uint32_t kStartTime = 1000000000;
constexpr int kStepMs = 100;
// Within a tenth of a metre.
constexpr double kNear = 1e-6;

std::atomic<uint32_t> g_now{1000};
uint32_t SteppedClock() { return g_now.load(); }

// A point this many metres north of the start, recorded at start + seconds.
TrackPoint North(double metres, uint32_t seconds, int32_t flags = 0)
{
    UgdsStorePoint_t p;
    UgdsApi::LatToStoreUnits(p, kLatitude + metres / kMetresPerDegree);
    UgdsApi::LonToStoreUnits(p, kLongitude);
    return {p.lon, p.lat, kStartTime + seconds, flags};
}

double LatitudeOf(const TrackPoint& point) { return 90.0 - point.lat * 8.381903172319932e-08; }
double MetresOf(double latitude) { return (latitude - kLatitude) * kMetresPerDegree; }

// The play-track screen's side: what it heard.
class Screen : public QObject {
    Q_OBJECT

public:
    std::vector<QStringList> media;
    int ends = 0;

public slots:
    void OnMedia(QStringList& files) { media.push_back(files); }
    void OnEnd() { ++ends; }
};

struct MessageBox {
    QString text;
    QString title;
    unsigned short buttons = 0;
    QObject* receiver = nullptr;
    QByteArray slot;
};

class PlayTrackTest : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([](std::u16string_view) {});
        params_.mountedStorages = 1;
        ASSERT_TRUE(Open());
        g_now = 1000;
        cvnHost::SetTickSource(&SteppedClock);
    }
    void TearDown() override
    {
        cvnHost::SetTickSource(nullptr);
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }

    // This product has no media: a model that has, for the media branches.
    static void WithMedia()
    {
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::ResetForTest(0);
        ASSERT_TRUE(ProductConfig::HasMedia());
    }

    uint32_t StoreTrack(std::vector<TrackPoint> points)
    {
        UgdsTrackSession session(Engine());
        const uint32_t id = TRKI_NewTrackID(Engine());
        TrackHeader h;
        h.flags = TrackHeaderFlags::kShown;
        EXPECT_EQ(TRKI_UpdateBin(Engine(), h, points.data(), static_cast<uint32_t>(points.size())), 1);
        EXPECT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
        return id;
    }

    // The provider with its end message box recorded.
    std::unique_ptr<CPlayTrackProvider> Play(const PlayTrackObject& track)
    {
        auto provider = std::make_unique<CPlayTrackProvider>(&api_, track);
        provider->SetMessageBoxCallForTest([this](const QString& text, const QString& title, unsigned short buttons,
                                                  QObject* receiver, const char* slot) {
            boxes.push_back({text, title, buttons, receiver, QByteArray(slot)});
        });
        return provider;
    }

    // Steps the clock by kStepMs until ms have passed, asking for the position after each step;
    // the last position given and the milliseconds until latitude was first reached (-1: never).
    struct Run {
        double latitude = 0.0;
        double longitude = 0.0;
        int reachedAfter = -1;
        int answers = 0;
    };
    Run Step(IPlayTrackManager& play, int ms, double latitude = 1000.0)
    {
        Run run;
        for (int t = kStepMs; t <= ms; t += kStepMs) {
            g_now += kStepMs;
            double lat = 0.0;
            double lon = 0.0;
            if (!play.GetCurrentPosition(lat, lon))
                continue;
            ++run.answers;
            run.latitude = lat;
            run.longitude = lon;
            if (run.reachedAfter < 0 && std::fabs(lat - latitude) < kNear)
                run.reachedAfter = t;
        }
        return run;
    }

    std::vector<MessageBox> boxes;
};

TEST_F(PlayTrackTest, HundredMetresRecordedInFiftySecondsTakeFiftySecondsOverTheFactor)
{
    const std::vector<TrackPoint> points = {North(0, 0), North(100, 50), North(200, 100)};
    const uint32_t id = StoreTrack(points);
    const struct {
        double factor;
        int arrivalMs;
    } cases[] = {{1, 50000}, {2, 25000}, {5, 10000}, {10, 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        auto play = Play({id, nullptr});
        play->SetSpeedFactor(c.factor);
        const Run halfway = Step(*play, c.arrivalMs / 2);
        EXPECT_NEAR(MetresOf(halfway.latitude), 50.0, 0.25);
        EXPECT_NEAR(halfway.longitude, kLongitude, kNear);
        const Run rest = Step(*play, c.arrivalMs, LatitudeOf(points[1]));
        // The marker takes the point within half a metre of it, a step before the full time.
        EXPECT_GE(c.arrivalMs / 2 + rest.reachedAfter, c.arrivalMs - 2 * kStepMs);
        EXPECT_LE(c.arrivalMs / 2 + rest.reachedAfter, c.arrivalMs);
    }

    // The map view's source: the same position, longitude first.
    auto play = Play({id, nullptr});
    g_now += 10000;
    const auto source = ReplayPositionSourceOf(play.get());
    double longitude = 0.0;
    double latitude = 0.0;
    ASSERT_TRUE(source(longitude, latitude));
    EXPECT_NEAR(MetresOf(latitude), 20.0, 0.1);
    EXPECT_NEAR(longitude, kLongitude, kNear);
    EXPECT_FALSE(ReplayPositionSourceOf(nullptr)(longitude, latitude));
}

TEST_F(PlayTrackTest, SlowAndCloseSegmentsArePassedOverAtOnce)
{
    const std::vector<TrackPoint> points = {
        North(0, 0),
        North(1, 10),     // 0.1 m/s: standing
        North(6, 10),     // recorded in the same second: closer than a second's travel
        North(106, 60),   // 2 m/s
        North(206, 110),
    };
    auto play = Play({StoreTrack(points), nullptr});
    double latitude = 0.0;
    double longitude = 0.0;
    ASSERT_TRUE(play->GetCurrentPosition(latitude, longitude));
    EXPECT_NEAR(latitude, LatitudeOf(points[2]), kNear) << "the marker starts past the slow and the close point";
    play->SetSpeedFactor(10);
    EXPECT_NE(Step(*play, 5000, LatitudeOf(points[3])).reachedAfter, -1);
}

TEST_F(PlayTrackTest, ATwentySecondPauseResumesWhereItStopped)
{
    auto play = Play({StoreTrack({North(0, 0), North(100, 50), North(200, 100)}), nullptr});
    EXPECT_NEAR(MetresOf(Step(*play, 2000).latitude), 4.0, 0.05);
    play->Pause();
    EXPECT_TRUE(play->IsPaused());
    EXPECT_EQ(Step(*play, 20000).answers, 0) << "no position while paused";
    play->Resume();
    EXPECT_NEAR(MetresOf(Step(*play, 1000).latitude), 6.0, 0.05) << "the pause is no travel";
}

TEST_F(PlayTrackTest, TheEndIsAnnouncedOnceAndItsAnswerEndsTheTrack)
{
    const std::vector<TrackPoint> points = {North(0, 0), North(100, 50), North(200, 100)};
    auto play = Play({StoreTrack(points), nullptr});
    Screen screen;
    // A second identical connection replaces the first.
    play->ConnectEndOfTrack(&screen, SLOT(OnEnd()));
    play->ConnectEndOfTrack(&screen, SLOT(OnEnd()));
    play->SetSpeedFactor(10);
    const Run run = Step(*play, 30000, LatitudeOf(points[2]));
    EXPECT_NE(run.reachedAfter, -1) << "the last point is shown";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "End of Track");
    EXPECT_EQ(boxes[0].title, "Info");
    EXPECT_EQ(boxes[0].buttons, 0x4010);
    EXPECT_EQ(boxes[0].receiver, play.get());
    EXPECT_EQ(boxes[0].slot, "1OnEndOfPlayTrack(int)");
    // The screens' texts name these letter for letter.
    const QMetaObject* meta = play->metaObject();
    EXPECT_GE(meta->indexOfSlot(boxes[0].slot.mid(1).constData()), 0);
    EXPECT_GE(meta->indexOfSignal("SrartPlayTrackMediaSignal(QStringList&)"), 0);
    EXPECT_GE(meta->indexOfSignal("EndOfTrackSignal()"), 0);
    EXPECT_EQ(screen.ends, 0);
    // The message box answers through the slot's signature.
    ASSERT_TRUE(QMetaObject::invokeMethod(play.get(), "OnEndOfPlayTrack", Q_ARG(int, 16)));
    EXPECT_EQ(screen.ends, 1);
}

TEST_F(PlayTrackTest, ATrackThatCannotPlayReportsTheEndAtOnce)
{
    const uint32_t single = StoreTrack({North(0, 0)});
    const uint32_t three = StoreTrack({North(0, 0), North(100, 50), North(200, 100)});
    const struct {
        const char* name;
        uint32_t id;
        int start;
    } cases[] = {
        {"one point", single, 0},
        {"a start at the last point", three, 2},
        {"a start past it", three, 7},
        {"a negative start", three, -1},
        {"no such track", 0x7FF0u | 6u, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        auto play = Play({three, nullptr});
        EXPECT_FALSE(play->Start({c.id, nullptr}, c.start));
        EXPECT_EQ(Step(*play, 1000).answers, 0);
        EXPECT_EQ(boxes.size(), 1u);
    }
    CPlayTrackProvider storeless(nullptr, {three, nullptr});
    double latitude = 0.0;
    double longitude = 0.0;
    EXPECT_FALSE(storeless.GetCurrentPosition(latitude, longitude));
}

TEST_F(PlayTrackTest, WithMediaTheMarkerStopsAtAMediaPointUntilResumed)
{
    WithMedia();
    constexpr int32_t kMedia = TrackFlags::kMedia;
    const std::vector<TrackPoint> points = {North(0, 0), North(100, 50, kMedia), North(200, 100, kMedia),
                                            North(300, 150)};
    // The first marked point has nothing in the list: nothing to show, and no stop there.
    auto media = std::make_shared<std::vector<PlayTrackMedia>>(std::vector<PlayTrackMedia>{
        {"\\Pictures\\a.jpg", "2"}, {"\\Sounds\\b.wav", "2"}, {"\\Pictures\\c.jpg", "x"}});
    auto play = Play({StoreTrack(points), media});
    EXPECT_EQ(play->LowestMediaIndex(), 2);
    EXPECT_EQ(play->HighestMediaIndex(), 2);
    Screen screen;
    play->ConnectPlayTrackMedia(&screen, SLOT(OnMedia(QStringList&)));
    play->SetSpeedFactor(10);

    const Run toMedia = Step(*play, 10000 + kStepMs, LatitudeOf(points[2]));
    ASSERT_NE(toMedia.reachedAfter, -1);
    ASSERT_EQ(screen.media.size(), 1u);
    EXPECT_EQ(screen.media[0], (QStringList{"\\Pictures\\a.jpg", "\\Sounds\\b.wav"}));
    EXPECT_TRUE(play->IsPaused());
    EXPECT_NEAR(toMedia.latitude, LatitudeOf(points[2]), kNear) << "shown at the media point";
    EXPECT_EQ(Step(*play, 3000).answers, 0);
    EXPECT_EQ(screen.media.size(), 1u) << "shown once";

    play->Resume();
    const Run on = Step(*play, 5000, LatitudeOf(points[3]));
    EXPECT_GE(on.reachedAfter, 4800);
    EXPECT_EQ(screen.media.size(), 1u);
}

TEST_F(PlayTrackTest, MediaJumpsGoBetweenTheMarkedPoints)
{
    WithMedia();
    constexpr int32_t kMedia = TrackFlags::kMedia;
    auto media = std::make_shared<std::vector<PlayTrackMedia>>(
        std::vector<PlayTrackMedia>{{"\\Pictures\\two.jpg", "2"}, {"\\Pictures\\four.jpg", "4"}});
    const std::vector<TrackPoint> points = {North(0, 0),           North(100, 50),  North(200, 100, kMedia),
                                            North(300, 150),       North(400, 200, kMedia), North(500, 250)};
    auto play = Play({StoreTrack(points), media});
    Screen screen;
    play->ConnectPlayTrackMedia(&screen, SLOT(OnMedia(QStringList&)));
    EXPECT_TRUE(play->HasNextMediaPoint());
    EXPECT_FALSE(play->HasPrevMediaPoint());

    ASSERT_TRUE(play->NextMediaPoint());
    EXPECT_EQ(play->CurrentIndex(), 2);
    double latitude = 0.0;
    double longitude = 0.0;
    ASSERT_TRUE(play->GetCurrentPosition(latitude, longitude));
    EXPECT_NEAR(latitude, LatitudeOf(points[2]), kNear);
    ASSERT_EQ(screen.media.size(), 1u);
    EXPECT_EQ(screen.media[0], QStringList{"\\Pictures\\two.jpg"});
    EXPECT_TRUE(play->HasPrevMediaPoint()) << "the point shown is itself a media point";

    ASSERT_TRUE(play->NextMediaPoint());
    EXPECT_EQ(play->CurrentIndex(), 4);
    EXPECT_FALSE(play->HasNextMediaPoint());
    EXPECT_FALSE(play->NextMediaPoint()) << "none after the last";
    ASSERT_TRUE(play->PrevMediaPoint());
    EXPECT_EQ(play->CurrentIndex(), 2);
    EXPECT_FALSE(play->PrevMediaPoint()) << "none before the first";
    EXPECT_EQ(play->CurrentIndex(), 2);
}

TEST_F(PlayTrackTest, TheVideoWindowNoticesSetTheFlagAndLeaveTheReplayAlone)
{
    auto play = Play({StoreTrack({North(0, 0), North(100, 50), North(200, 100)}), nullptr});
    IPlayTrackManager& manager = *play;
    EXPECT_FALSE(play->IsVideoWindowShown());
    EXPECT_NEAR(MetresOf(Step(manager, 2000).latitude), 4.0, 0.05);

    manager.VideoWindowShown();
    EXPECT_TRUE(play->IsVideoWindowShown());
    manager.VideoWindowShown();
    EXPECT_TRUE(play->IsVideoWindowShown()) << "a second notice changes nothing";
    EXPECT_FALSE(play->IsPaused());
    EXPECT_NEAR(MetresOf(Step(manager, 1000).latitude), 6.0, 0.05) << "the replay goes on under the window";

    manager.VideoWindowHidden();
    EXPECT_FALSE(play->IsVideoWindowShown());
    manager.VideoWindowHidden();
    EXPECT_FALSE(play->IsVideoWindowShown());
    EXPECT_NEAR(MetresOf(Step(manager, 1000).latitude), 8.0, 0.05);
}

}  // namespace

#include "CPlayTrackProviderTest.moc"
