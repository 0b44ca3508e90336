// The track items pulled as the renderer pulls them, over a real user store on a fresh device
// root: the active track up to the position, the saved tracks by SHOW_TRACKS and the replay, one
// skin lookup per colour, one chosen track with its closing segment, and the replay ring.
#include "MapTrackLayers.h"

#include "IMapRenderer.h"
#include "MapServiceLinks.h"
#include "UGDS.h"
#include "UgdsTestStore.h"
#include "UgdsTrackFormat.h"
#include "UgdsTrackStore.h"
#include "UserLayerTestSupport.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace userlayertest;

constexpr char16_t kActiveFile[] = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
constexpr double kEverywhere[4] = {-180.0, 90.0, 180.0, -90.0};
constexpr int32_t kZoom = 3;

using Vertex = std::pair<uint32_t, uint32_t>;

// A user-data skin of line styles that counts how often each is asked for.
class CountingSkin final : public SkinStub {
public:
    const SymbolVariants* FindStyles(int category, int identifier) const override
    {
        ++lookups[{category, identifier}];
        const auto found = styles.find({category, identifier});
        return found != styles.end() ? &found->second : nullptr;
    }
    // A distinct style entry for (category, identifier).
    SymbolVariants* Add(int category, int identifier) { return &styles[{category, identifier}]; }

    std::map<std::pair<int, int>, SymbolVariants> styles;
    mutable std::map<std::pair<int, int>, int> lookups;
};

struct Record {
    std::vector<Vertex> vertices;
    const void* style = nullptr;  // the first level's table, to tell styles apart
};
struct Pass {
    bool prepared = false;
    std::vector<Record> records;
};

Vertex StoreVertex(double latitude, double longitude)
{
    UgdsStorePoint_t p;
    UgdsApi::LatToStoreUnits(p, latitude);
    UgdsApi::LonToStoreUnits(p, longitude);
    return {p.lon, p.lat};
}

TrackPoint PointAt(double latitude, double longitude, uint32_t time, int32_t flags = 0)
{
    const Vertex v = StoreVertex(latitude, longitude);
    return {v.first, v.second, time, flags};
}

// n points north-east from (latitude, longitude), about 10 m and one second apart.
std::vector<TrackPoint> Walk(size_t n, double latitude, double longitude, int32_t flags = 0)
{
    std::vector<TrackPoint> points;
    for (size_t i = 0; i < n; ++i) {
        const double step = 0.0001 * static_cast<double>(i);
        points.push_back(PointAt(latitude + step, longitude + step, 1000000000u + static_cast<uint32_t>(i), flags));
    }
    return points;
}

Pass Pull(cvnMdLineUserData& item, const Home& home = Home(0.0, 0.0))
{
    Pass pass;
    pass.prepared = item.Prepare(kEverywhere, kZoom, home.words) != 0;
    if (!pass.prepared)
        return pass;
    OverlayPartC part;
    while (item.Next(&part) != 0) {
        Record record;
        const auto* words = static_cast<const uint32_t*>(part.points);
        for (int32_t i = 0; i < part.count; ++i)
            record.vertices.push_back({words[2 * i], words[2 * i + 1]});
        record.style = part.styles.levels;
        pass.records.push_back(record);
        // Each record's vertices are read before the next: the item may reuse them.
        part.points = nullptr;
    }
    item.Finish();
    return pass;
}

// A style entry whose first level tells it apart from others by address.
const void* StyleKey(const SymbolVariants* style) { return style != nullptr ? style->levels : nullptr; }

class TrackLayersTest : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([](std::u16string_view) {});
        params_.mountedStorages = 1;
        params_.activeTrackFile = kActiveFile;
        ASSERT_TRUE(Open());
        // Styles tell apart by their level tables: give each a distinct one.
        for (int id : {kAuto, kActive, kPreview, kFallback, 5, 6}) {
            SymbolVariants* style = skin_.Add(kLineStyleCategory, id);
            style->levels = &levels_[static_cast<size_t>(id)];
            style->levelCount = 1;
        }
        symbols_.ids = {{{kLineStyleTable, "AUTO TRACK LINE"}, kAuto},
                        {{kLineStyleTable, "ACTIVE TRACK LINE"}, kActive},
                        {{kLineStyleTable, "ROUTE PREVIEW"}, kPreview},
                        {{kLineStyleTable, "DARK_BLUE_TRACK"}, kFallback}};
    }
    void TearDown() override
    {
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }

    TrackLayerServices Services() { return {&api_, &symbols_, &skin_}; }

    // A saved track of these points, marked to be shown or not, in colour id colour.
    uint32_t StoreTrack(std::vector<TrackPoint> points, bool shown, uint16_t colour)
    {
        UgdsTrackSession session(Engine());
        const uint32_t id = TRKI_NewTrackID(Engine());
        TrackHeader h;
        h.flags = shown ? TrackHeaderFlags::kShown : 0;
        h.sym[0] = colour;
        h.sym[1] = colour;
        EXPECT_EQ(TRKI_UpdateBin(Engine(), h, points.data(), static_cast<uint32_t>(points.size())), 1);
        EXPECT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
        return id;
    }
    void AddActive(const std::vector<TrackPoint>& points)
    {
        for (const TrackPoint& p : points)
            ASSERT_EQ(api_.TRK_AddActivePoint(p), 1);
    }

    static constexpr int kAuto = 1;
    static constexpr int kActive = 2;
    static constexpr int kPreview = 3;
    static constexpr int kFallback = 4;

    std::array<const cvnSkin::StyleRecord*, 8> levels_{};
    SymbolTables symbols_;
    CountingSkin skin_;
};

TEST_F(TrackLayersTest, TheActiveTrackReachesThePositionUnlessItsLastBlockEndsASegment)
{
    const double latitude = 45.0;
    const double longitude = 9.0;
    const Vertex position = StoreVertex(45.01, 9.02);
    const struct {
        const char* name;
        int32_t lastFlags;  // of the newest point
        int32_t pointFlags;
        bool reachesPosition;
        int style;
    } cases[] = {
        {"recording on", 0, 0, true, kAuto},
        {"a segment ends at the newest point", TrackFlags::kSegmentEnd, 0, false, kAuto},
        {"recorded by the user", 0, TrackFlags::kOnRoute, true, kActive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(api_.TRK_DeleteTrack(UgdsIds::kActiveTrack, nullptr), 1);
        std::vector<TrackPoint> points = Walk(20, latitude, longitude, c.pointFlags);
        points.back().flags |= c.lastFlags;
        AddActive(points);

        ActiveTrackUserData newest(ActiveTrackUserData::kNewestPoints, Services());
        const Pass pass = Pull(newest, Home(9.02, 45.01));
        ASSERT_TRUE(pass.prepared);
        ASSERT_EQ(pass.records.size(), 1u);
        const Record& line = pass.records.front();
        EXPECT_EQ(line.style, StyleKey(skin_.Add(kLineStyleCategory, c.style)));
        ASSERT_EQ(line.vertices.size(), points.size() + (c.reachesPosition ? 1 : 0));
        EXPECT_EQ(line.vertices.front(), Vertex(points.front().lon, points.front().lat));
        EXPECT_EQ(line.vertices.back(), c.reachesPosition ? position : Vertex(points.back().lon, points.back().lat));
    }
}

TEST_F(TrackLayersTest, TheRecordedPartEndsAtTheMarkAndTheNewestPointsGoOnFromItToThePosition)
{
    const std::vector<TrackPoint> points = Walk(3000, 45.0, 9.0);
    AddActive(points);
    ActiveTrackUserData recorded(ActiveTrackUserData::kRecordedPart, Services());
    ActiveTrackUserData newest(ActiveTrackUserData::kNewestPoints, Services());
    const Home home(10.0, 46.0);
    const Pass older = Pull(recorded, home);
    const Pass newer = Pull(newest, home);
    ASSERT_FALSE(older.records.empty()) << "the stored blocks";
    ASSERT_FALSE(newer.records.empty());
    for (const Record& r : older.records)
        EXPECT_NE(r.vertices.back(), StoreVertex(46.0, 10.0)) << "stored blocks end segments: no position";
    EXPECT_EQ(older.records.front().vertices.front(), Vertex(points.front().lon, points.front().lat));
    EXPECT_EQ(newer.records.back().vertices.back(), StoreVertex(46.0, 10.0));
    EXPECT_EQ(newer.records.back().vertices[newer.records.back().vertices.size() - 2],
              Vertex(points.back().lon, points.back().lat));

    // Hidden by the user: nothing, though the pass runs.
    Engine().ActiveTrack().header.flags = 0;
    const Pass hidden = Pull(newest, home);
    EXPECT_TRUE(hidden.prepared);
    EXPECT_TRUE(hidden.records.empty());
}

TEST_F(TrackLayersTest, ShowTracksAndTheReplayChooseTheSavedTracks)
{
    const uint32_t shownA = StoreTrack(Walk(5, 10.0, 10.0), true, 5);
    const uint32_t hidden = StoreTrack(Walk(5, 20.0, 20.0), false, 6);
    const uint32_t shownC = StoreTrack(Walk(5, 30.0, 30.0), true, 5);
    const std::map<Vertex, uint32_t> byStart = {
        {StoreVertex(10.0, 10.0), shownA}, {StoreVertex(20.0, 20.0), hidden}, {StoreVertex(30.0, 30.0), shownC}};
    const struct {
        int32_t show;
        uint32_t replay;
        bool drawn;
        std::vector<uint32_t> tracks;
    } cases[] = {
        {0, 0, false, {}},
        {0, hidden, true, {hidden}},
        {1, 0, true, {shownA, hidden, shownC}},
        {1, hidden, true, {hidden}},
        {2, 0, true, {shownA, shownC}},
        {2, hidden, true, {shownA, hidden, shownC}},
    };
    SavedTracksUserData saved(Services());
    EXPECT_EQ(saved.ShowTracks(), 2) << "before any publication";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SHOW_TRACKS " << c.show << ", replay " << c.replay);
        saved.ApplyShowTracks(c.show);
        saved.SetReplayTrackId(c.replay);
        const Pass pass = Pull(saved);
        EXPECT_EQ(pass.prepared, c.drawn);
        std::vector<uint32_t> tracks;
        for (const Record& r : pass.records) {
            ASSERT_EQ(r.vertices.size(), 5u);
            tracks.push_back(byStart.at(r.vertices.front()));
        }
        EXPECT_EQ(tracks, c.tracks);
    }
}

TEST_F(TrackLayersTest, EachColourIsLookedUpInTheSkinOnceAndAMissingOneFallsBack)
{
    StoreTrack(Walk(4, 10.0, 10.0), true, 5);
    StoreTrack(Walk(4, 11.0, 11.0), true, 5);
    StoreTrack(Walk(4, 12.0, 12.0), true, 6);
    StoreTrack(Walk(4, 13.0, 13.0), true, 7);  // no style of its own
    SavedTracksUserData saved(Services());
    for (int pass = 0; pass < 2; ++pass) {
        const Pass drawn = Pull(saved);
        ASSERT_EQ(drawn.records.size(), 4u);
        EXPECT_EQ(drawn.records[0].style, StyleKey(skin_.Add(kLineStyleCategory, 5)));
        EXPECT_EQ(drawn.records[1].style, drawn.records[0].style);
        EXPECT_EQ(drawn.records[2].style, StyleKey(skin_.Add(kLineStyleCategory, 6)));
        EXPECT_EQ(drawn.records[3].style, StyleKey(skin_.Add(kLineStyleCategory, kFallback)));
    }
    EXPECT_EQ((skin_.lookups[{kLineStyleCategory, 5}]), 1);
    EXPECT_EQ((skin_.lookups[{kLineStyleCategory, 6}]), 1);
    EXPECT_EQ((skin_.lookups[{kLineStyleCategory, 7}]), 1);
    EXPECT_EQ(saved.CachedStyleCount(), 3u);

    // Without the fallback the pass ends at the track without a style; the store's search ends
    // with it, so the next item's search starts.
    symbols_.ids.erase({kLineStyleTable, "DARK_BLUE_TRACK"});
    SavedTracksUserData strict(Services());
    EXPECT_EQ(Pull(strict).records.size(), 3u);
    ActiveTrackUserData after(ActiveTrackUserData::kNewestPoints, Services());
    AddActive(Walk(3, 40.0, 40.0));
    EXPECT_EQ(Pull(after).records.size(), 1u);

    // Without a skin every track is drawn in the renderer's default.
    SavedTracksUserData plain({&api_, &symbols_, nullptr});
    const Pass unstyled = Pull(plain);
    ASSERT_EQ(unstyled.records.size(), 4u);
    for (const Record& r : unstyled.records)
        EXPECT_EQ(r.style, nullptr);
}

TEST(SavedTracksBus, ShowTracksArrivesFromTheSavedSettingsThread)
{
    Bus bus;
    auto* store = new OneItemProducer<cvnCSettingValue>(SavedTracksUserData::kShowTracksId, cvnCSettingValue(1));
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, store), 0);
    {
        SavedTracksUserData saved(TrackLayerServices{});
        EXPECT_EQ(saved.ShowTracks(), 1) << "the held value arrives with the subscription";
        std::thread producer([&] { store->Change(cvnCSettingValue(0)); });
        producer.join();
        EXPECT_EQ(saved.ShowTracks(), 0);
        EXPECT_EQ(saved.Prepare(kEverywhere, kZoom, Home(0.0, 0.0).words), 0) << "no store, no replay: nothing";
    }
    store->Change(cvnCSettingValue(2));
}

TEST_F(TrackLayersTest, AnAreaPreviewClosesItsOutlineFromTheFirstPointToTheLast)
{
    std::vector<TrackPoint> points = Walk(12, 10.0, 10.0);
    points[3].flags |= TrackFlags::kSegmentEnd;
    points[7].flags |= TrackFlags::kSegmentEnd;
    const uint32_t id = StoreTrack(points, false, 5);
    StoreTrack(Walk(4, 10.0, 10.0), true, 5);  // another track in view: not drawn here
    const Vertex first(points.front().lon, points.front().lat);
    const Vertex last(points.back().lon, points.back().lat);
    // The store flag asks for whole blocks, not cut at segment ends.
    const struct {
        const char* name;
        bool wholeBlocks;
        bool close;
        int mode;
        size_t records;
    } cases[] = {{"route preview", false, false, 0, 3},
                 {"area preview", false, true, 0, 4},
                 {"area line, mode 1", false, true, 1, 3},
                 {"area preview of whole blocks", true, true, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrackPreviewUserData preview(id, c.wholeBlocks, c.close, c.mode, Services());
        for (int pass = 0; pass < 2; ++pass) {
            const Pass drawn = Pull(preview);
            ASSERT_EQ(drawn.records.size(), c.records);
            EXPECT_EQ(drawn.records.front().vertices.front(), first);
            for (const Record& r : drawn.records)
                EXPECT_EQ(r.style, StyleKey(skin_.Add(kLineStyleCategory, kPreview)));
            if (c.close && c.mode != 1) {
                EXPECT_EQ(drawn.records.back().vertices, (std::vector<Vertex>{first, last}));
            }
        }
    }
    TrackRoutePreviewUserData route(id, Services());
    EXPECT_EQ(Pull(route).records.size(), 3u);
}

TEST_F(TrackLayersTest, ThePreviewOfTheActiveTrackShowsItHiddenAndClosesAtThePosition)
{
    const std::vector<TrackPoint> points = Walk(10, 10.0, 10.0);
    AddActive(points);
    Engine().ActiveTrack().header.flags = 0;
    TrackPreviewUserData area(TrackPreviewUserData::kActiveTrackId, true, true, 2, Services());
    const Pass drawn = Pull(area, Home(10.5, 10.5));
    ASSERT_EQ(drawn.records.size(), 2u);
    EXPECT_EQ(drawn.records[0].vertices.back(), StoreVertex(10.5, 10.5));
    EXPECT_EQ(drawn.records[1].vertices,
              (std::vector<Vertex>{Vertex(points.front().lon, points.front().lat), StoreVertex(10.5, 10.5)}));
}

TEST(PlayTrackMarker, ARingOfThirteenVerticesAtTheReplayPositionOncePerPass)
{
    PlayTrackMarkerUserData marker;
    EXPECT_EQ(marker.GetItemKind(), MapDrawKindItem::kSymbol);
    EXPECT_EQ(marker.GetItemFormat(), MapDrawKindItem::kGeographic);
    const auto& ring = marker.Ring();
    EXPECT_EQ(ring.front().x, 7);
    EXPECT_EQ(ring.front().y, 0);
    EXPECT_EQ(ring.back().x, ring.front().x) << "the ring is closed";
    EXPECT_EQ(ring.back().y, ring.front().y);
    EXPECT_EQ(ring[3].x, 0);
    EXPECT_EQ(ring[3].y, -6) << "the integer part of -6.5";
    EXPECT_EQ(ring[9].y, 7);

    marker.MoveTo(8.5, 47.25);
    OverlayPartB part;
    EXPECT_EQ(marker.Next(&part), 0) << "nothing before a pass";
    ASSERT_EQ(marker.Prepare(kEverywhere, kZoom, Home(0.0, 0.0).words), 1);
    ASSERT_EQ(marker.Next(&part), 1);
    EXPECT_EQ(part.point[0], 8.5);
    EXPECT_EQ(part.point[1], 47.25);
    EXPECT_EQ(part.shape, ring.data());
    EXPECT_EQ(part.shapeCount, 13);
    EXPECT_EQ(part.colour, 960);
    EXPECT_EQ(part.fill, 1);
    EXPECT_EQ(part.lineWidth, 1);
    EXPECT_EQ(marker.Next(&part), 0);
    marker.Finish();
}

}  // namespace
