#include "UGDS.h"
#include "UgdsActiveTrack.h"
#include "UgdsTestStore.h"
#include "UgdsTrackSearch.h"
#include "UgdsTrackStore.h"
#include "UgdsTrackTestPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

using namespace UgdsTesting;
using namespace UgdsTrackTesting;

constexpr char16_t kActiveFile[] = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";

struct Rect {
    double west, north, east, south;
};

class TrackSearchTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([](std::u16string_view) {});
        params_.mountedStorages = 1;
        params_.activeTrackFile = kActiveFile;
        ASSERT_TRUE(Open());
    }
    void TearDown() override
    {
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }
    uint32_t Store(std::vector<TrackPoint> points, bool shown = true)
    {
        UgdsTrackSession session(Engine());
        const uint32_t id = TRKI_NewTrackID(Engine());
        TrackHeader h;
        h.flags = shown ? TrackHeaderFlags::kShown : 0;
        h.sym[0] = 11;
        h.sym[1] = 22;
        EXPECT_EQ(TRKI_UpdateBin(Engine(), h, points.data(), static_cast<uint32_t>(points.size())), 1);
        EXPECT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
        return id;
    }
    // The points of a scale in order, with each point's segment-end flag.
    std::vector<TrackPoint> ScalePoints(uint32_t id, int k)
    {
        TrackHeader h;
        EXPECT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
        std::vector<TrackPoint> out;
        for (int32_t i = 0; i < h.scale[k].descriptors; ++i) {
            TrackBlockDesc desc;
            EXPECT_TRUE(UgdsTracks::ReadDescriptor(Engine(), h.scale[k], static_cast<uint32_t>(i), desc));
            std::vector<TrackPoint> points(desc.Count());
            EXPECT_TRUE(UgdsTracks::ReadDescriptorPoints(Engine(), desc, points.data()));
            out.insert(out.end(), points.begin() + (i > 0 ? 1 : 0), points.end());
        }
        return out;
    }
    struct Found {
        uint32_t id;
        std::vector<std::vector<std::pair<uint32_t, uint32_t>>> runs;
        std::vector<uint16_t> styles;
    };
    std::vector<Found> Passive(const Rect& r, double scale, bool hidden = false, uint32_t requested = 0)
    {
        std::vector<Found> found;
        EXPECT_EQ(TRK_BeginSearchPassive(Engine(), r.west, r.north, r.east, r.south, scale, hidden, requested, false), 1);
        uint32_t id = 0;
        while (TRK_GetNextTrackPassive(Engine(), nullptr, nullptr, &id)) {
            Found f{id, {}, {}};
            const uint32_t* run = nullptr;
            uint16_t style = 0;
            while (int n = TRK_GetNextBlockPassive(Engine(), &run, &style)) {
                std::vector<std::pair<uint32_t, uint32_t>> points;
                for (int i = 0; i < n; ++i)
                    points.push_back({run[2 * i], run[2 * i + 1]});
                f.runs.push_back(points);
                f.styles.push_back(style);
            }
            found.push_back(f);
        }
        TRK_EndSearchPassive(Engine());
        return found;
    }
    static bool Beyond(const Rect& r, const TrackPoint& a, const TrackPoint& b)
    {
        UgdsStorePoint_t lo, hi;
        UgdsApi::LatToStoreUnits(lo, r.north);
        UgdsApi::LonToStoreUnits(lo, r.west);
        UgdsApi::LatToStoreUnits(hi, r.south);
        UgdsApi::LonToStoreUnits(hi, r.east);
        return (a.lon >= hi.lon && b.lon >= hi.lon) || (a.lon <= lo.lon && b.lon <= lo.lon) ||
               (a.lat >= hi.lat && b.lat >= hi.lat) || (a.lat <= lo.lat && b.lat <= lo.lat);
    }
};

TEST_F(TrackSearchTest, RunsCoverEverySegmentInTheRectangleAtEachScale)
{
    std::vector<TrackPoint> points = Wander(20000, 46.0, 7.0, 6.0);
    points[3000].flags |= TrackFlags::kSegmentEnd;
    points[7000].flags |= TrackFlags::kSegmentEnd;
    for (size_t i = 7001; i < 9000; ++i)
        points[i].flags |= TrackFlags::kOnRoute;
    const uint32_t id = Store(points);
    TrackHeader h;
    ASSERT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
    ASSERT_GE(h.scales, 3);
    // A rectangle around the middle of the track's box.
    const double north = UgdsApi::StoreUnitsToLat(h.minPt[1]), south = UgdsApi::StoreUnitsToLat(h.maxPt[1]);
    const double west = UgdsApi::StoreUnitsToLon(h.minPt[0]), east = UgdsApi::StoreUnitsToLon(h.maxPt[0]);
    const Rect r{west + (east - west) * 0.3, north - (north - south) * 0.3, east - (east - west) * 0.3,
                 south + (north - south) * 0.3};
    // Scale values: the zoom times 0.025 against the tolerances.
    const struct {
        double scale;
        int expected;
    } zooms[] = {{10, 0}, {60, 0}, {1000, 1}, {5000, 2}, {1e9, 2}};
    for (const auto& z : zooms) {
        SCOPED_TRACE(z.scale);
        const std::vector<TrackPoint> scale = ScalePoints(id, z.expected);
        std::map<std::pair<uint32_t, uint32_t>, size_t> index;
        for (size_t i = 0; i < scale.size(); ++i)
            index[{scale[i].lon, scale[i].lat}] = i;
        const std::vector<Found> found = Passive(r, z.scale);
        ASSERT_EQ(found.size(), 1u);
        std::set<size_t> drawn;  // segments by the index of their first point
        for (size_t k = 0; k < found[0].runs.size(); ++k) {
            const auto& run = found[0].runs[k];
            ASSERT_GE(run.size(), 2u);
            size_t at = index.at(run[0]);
            for (size_t i = 1; i < run.size(); ++i) {
                ASSERT_EQ(index.at(run[i]), at + 1) << "a run is a stretch of the scale's points";
                ASSERT_FALSE(scale[at].flags & TrackFlags::kSegmentEnd) << "no run goes on past a segment end";
                drawn.insert(at++);
            }
            EXPECT_FALSE(Beyond(r, scale[index.at(run[0])], scale[index.at(run[1])])) << "trimmed at the front";
            // On-route runs take the first style word: a run with an on-route point never the second.
            bool onRoute = false;
            for (const auto& p : run)
                onRoute = onRoute || (scale[index.at(p)].flags & TrackFlags::kOnRoute);
            EXPECT_TRUE(found[0].styles[k] == 11 || (found[0].styles[k] == 22 && !onRoute));
        }
        size_t inside = 0;
        for (size_t i = 0; i + 1 < scale.size(); ++i) {
            if ((scale[i].flags & TrackFlags::kSegmentEnd) || Beyond(r, scale[i], scale[i + 1]))
                continue;
            ++inside;
            ASSERT_TRUE(drawn.count(i)) << "segment " << i << " crosses the rectangle and is not drawn";
        }
        EXPECT_GT(inside, 0u);
    }
}

TEST_F(TrackSearchTest, HiddenTracksOnlyOnRequestAndTheDateLineFromBothSides)
{
    const uint32_t shown = Store(Wander(50, 10.0, 179.999, 20.0, 3));
    const uint32_t hidden = Store(Wander(50, 10.0, 179.999, 20.0, 3), false);
    const Rect east{179.9, 10.1, 180.0, 9.9};
    const Rect west{-180.0, 10.1, -179.9, 9.9};
    for (const Rect& r : {east, west}) {
        std::vector<Found> found = Passive(r, 10);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].id, shown);
        EXPECT_FALSE(found[0].runs.empty());
        found = Passive(r, 10, false, hidden);
        ASSERT_EQ(found.size(), 2u) << "the requested hidden one too";
        found = Passive(r, 10, true);
        EXPECT_EQ(found.size(), 2u) << "every track with the include-hidden flag";
    }
    // Far away: nothing.
    EXPECT_TRUE(Passive({20, 50, 21, 49}, 10).empty());
    // Listing: the hidden one is left out.
    ASSERT_EQ(TRK_SetSearchParams(Engine(), east.west, east.north, east.east, east.south, 10, 0), 1);
    uint32_t id = 0;
    ASSERT_EQ(TRK_GetNextTrack(Engine(), &id), 1);
    EXPECT_EQ(id, shown);
    EXPECT_EQ(TRK_GetNextTrack(Engine(), &id), 0);
    TRK_EndSearchPassive(Engine());
}

TEST_F(TrackSearchTest, TheActiveTrackIsListedFirstAndDrawnFromMemoryInSegments)
{
    const uint32_t saved = Store(Wander(30, 45.0, 9.0));
    std::vector<TrackPoint> points = Wander(300, 45.0, 9.0, 5.0, 9);
    points[100].flags |= TrackFlags::kSegmentEnd;
    for (const TrackPoint& p : points)
        ASSERT_EQ(TRK_AddActivePoint(Engine(), p), 1);
    const Rect r{8.9, 45.1, 9.1, 44.9};
    ASSERT_EQ(TRK_BeginSearchActive(Engine(), r.west, r.north, r.east, r.south, 10, 0, false, false, nullptr, nullptr), 1);
    EXPECT_EQ(TRK_BeginSearchPassive(Engine(), r.west, r.north, r.east, r.south, 10, false, 0, false), 0);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_BUSY);
    const uint32_t* run = nullptr;
    int32_t flags = 0;
    std::vector<int> lengths;
    while (int n = TRK_GetNextBlockActive(Engine(), &run, &flags))
        lengths.push_back(n);
    TRK_EndSearchPassive(Engine());
    EXPECT_EQ(lengths, (std::vector<int>{101, 199})) << "two segment runs from the open block";

    ASSERT_EQ(TRK_SetSearchParams(Engine(), r.west, r.north, r.east, r.south, 10, 0), 1);
    uint32_t id = 0;
    ASSERT_EQ(TRK_GetNextTrack(Engine(), &id), 1);
    EXPECT_EQ(id, 0x17u);
    ASSERT_EQ(TRK_GetNextTrack(Engine(), &id), 1);
    EXPECT_EQ(id, saved);
    EXPECT_EQ(TRK_GetNextTrack(Engine(), &id), 0);
    TRK_EndSearchPassive(Engine());

    // Hidden and not forced: no search starts, and the saved tracks are still listed.
    Engine().ActiveTrack().header.flags = 0;
    EXPECT_EQ(TRK_BeginSearchActive(Engine(), r.west, r.north, r.east, r.south, 10, 0, false, false, nullptr, nullptr), 0);
    EXPECT_FALSE(Engine().Flags() & UGDS::kFlagSearch);
    ASSERT_EQ(TRK_SetSearchParams(Engine(), r.west, r.north, r.east, r.south, 10, 0), 1);
    ASSERT_EQ(TRK_GetNextTrack(Engine(), &id), 1);
    EXPECT_EQ(id, saved);
    TRK_EndSearchPassive(Engine());
    EXPECT_EQ(TRK_GetNextTrackPassive(Engine(), nullptr, nullptr, &id), 0);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_NO_SEARCH);
}

TEST_F(TrackSearchTest, AnActiveTrackOfManyBlocksIsDrawnWhole)
{
    std::vector<TrackPoint> points = Wander(3000, 45.0, 9.0, 5.0, 4);
    for (const TrackPoint& p : points)
        ASSERT_EQ(TRK_AddActivePoint(Engine(), p), 1);
    const Rect everywhere{-180, 90, 180, -90};
    for (double scale : {10.0, 1000.0, 1e9}) {
        ASSERT_EQ(TRK_BeginSearchActive(Engine(), everywhere.west, everywhere.north, everywhere.east, everywhere.south,
                                        scale, 0, false, false, nullptr, nullptr), 1);
        const uint32_t* run = nullptr;
        int32_t flags = 0;
        std::vector<std::pair<uint32_t, uint32_t>> drawn;
        while (int n = TRK_GetNextBlockActive(Engine(), &run, &flags)) {
            if (!drawn.empty()) {
                EXPECT_EQ(drawn.back(), std::make_pair(run[0], run[1])) << "runs join up";
            }
            for (int i = drawn.empty() ? 0 : 1; i < n; ++i)
                drawn.push_back({run[2 * i], run[2 * i + 1]});
        }
        TRK_EndSearchPassive(Engine());
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front(), std::make_pair(points.front().lon, points.front().lat)) << scale;
        EXPECT_EQ(drawn.back(), std::make_pair(points.back().lon, points.back().lat)) << scale;
        if (scale == 10.0) {
            EXPECT_EQ(drawn.size(), points.size());
        }
    }
}

// A block that does not read ends the track; the log line names the routine, the track and
// the block, so that a damaged track can be told from the others.
TEST_F(TrackSearchTest, ABlockThatDoesNotReadEndsTheTrackAndTheLogNamesIt)
{
    std::u16string log;
    cvnHost::SetDebugSink([&log](std::u16string_view text) { log += text; });
    struct Quiet {
        ~Quiet() { cvnHost::SetDebugSink([](std::u16string_view) {}); }
    } quiet;  // the store logs on after the test's own log is gone
    struct Case {
        const char* what;
        bool table;  // the descriptor table, else the first descriptor's point block
        std::vector<const char16_t*> lines;
    };
    const Case cases[] = {
        {"descriptor table", true, {u"-> ::TRK_GetNextTrackPassive() Ridge - Scale (max) : 0 (1) -  Block : 0x000FFFFF."}},
        {"point block", false,
         {u"-> ::TRKI_GetNextBlock(_2_) Ridge - Scale (max) : 0 (1) -  BlockGeoData : 0x000FFFFF",
          u">> ::TRKI_GetNextBlock(_2_) Ridge - HeaderBlockID (max) : 0 (1) - PointsCount : 40."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t id = Store(Wander(40, 45.0, 9.0));
        {
            UgdsTrackSession session(Engine());
            TrackHeader h;
            ASSERT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
            ASSERT_EQ(h.scales, 1);
            std::copy_n(u"Ridge", 5, h.name);
            if (c.table) {
                h.scale[0].table = 0xFFFFF;
            } else {
                uint8_t* table = Engine().Blocks().BlockGet(h.scale[0].table);
                ASSERT_NE(table, nullptr);
                TrackBlockDesc desc;
                std::memcpy(&desc, table, sizeof desc);
                desc.SetPointBlock(0xFFFFF);
                std::memcpy(table, &desc, sizeof desc);
                ASSERT_EQ(Engine().Blocks().BlockPut(table, true), 1);
            }
            ASSERT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
        }
        log.clear();
        const std::vector<Found> found = Passive({8.9, 45.1, 9.1, 44.9}, 10);
        for (const Found& f : found)
            EXPECT_TRUE(f.id != id || f.runs.empty()) << "no run of the damaged track";
        for (const char16_t* line : c.lines)
            EXPECT_NE(log.find(line), std::u16string::npos) << cvnHost::ToUtf8(log);
        // Delete it again, so that the next case's search meets only its own.
        UgdsTrackSession session(Engine());
        TrackHeader h;
        ASSERT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
        h.flags = 0;
        ASSERT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
    }
}

}  // namespace
