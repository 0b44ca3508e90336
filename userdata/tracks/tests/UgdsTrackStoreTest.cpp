#include "UGDS.h"
#include "UgdsBlockFileChecker.h"
#include "UgdsTestStore.h"
#include "UgdsTrackChains.h"
#include "UgdsTrackStore.h"
#include "UgdsTrackTestPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace UgdsTesting;
using namespace UgdsTrackTesting;

class TrackStoreTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([this](std::u16string_view text) { trace_ += cvnHost::ToUtf8(text); });
        params_.mountedStorages = 1;
        ASSERT_TRUE(Open());
    }
    void TearDown() override
    {
        if (api_.Engine() && Engine().Initialised()) {
            api_.DeInit();
            CheckSound();
        }
        cvnHost::SetDebugSink({});
        StoreTest::TearDown();
    }
    std::string trace_;
    void CheckSound()
    {
        const BlockFileImage image = CheckBlockFile(Host(kBinHost), {}).image;
        const CheckResult check = CheckBlockFile(Host(kBinHost), TrackChains(image));
        EXPECT_EQ(check.verdict, Verdict::Sound) << check.problem;
    }

    // A saved track of the points (without a file), its identifier.
    uint32_t Store(std::vector<TrackPoint> points, TrackHeader* header = nullptr)
    {
        UgdsTrackSession session(Engine());
        EXPECT_TRUE(session.Ok());
        const uint32_t id = TRKI_NewTrackID(Engine());
        EXPECT_NE(id, 0u);
        TrackHeader h;
        h.flags = TrackHeaderFlags::kShown;
        EXPECT_EQ(TRKI_UpdateBin(Engine(), h, points.data(), static_cast<uint32_t>(points.size())), 1);
        EXPECT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
        EXPECT_EQ(session.End(), 1);
        if (header)
            *header = h;
        return id;
    }
    std::vector<TrackPoint> ReadAll(uint32_t id)
    {
        const int n = TRK_ReadTrackPoints(Engine(), id, 0, 0, nullptr);
        std::vector<TrackPoint> out(static_cast<size_t>(std::max(n, 0)));
        EXPECT_EQ(TRK_ReadTrackPoints(Engine(), id, 0, n, out.data()), n);
        return out;
    }
    // The points of one scale, the repeated first points of later descriptors left out.
    std::vector<TrackPoint> ScalePoints(const TrackHeader& h, int k, std::vector<uint32_t>* counts = nullptr)
    {
        std::vector<TrackPoint> out;
        for (int32_t i = 0; i < h.scale[k].descriptors; ++i) {
            TrackBlockDesc desc;
            EXPECT_TRUE(UgdsTracks::ReadDescriptor(Engine(), h.scale[k], static_cast<uint32_t>(i), desc));
            std::vector<TrackPoint> points(desc.Count());
            EXPECT_TRUE(UgdsTracks::ReadDescriptorPoints(Engine(), desc, points.data()));
            if (counts)
                counts->push_back(desc.Count());
            if (i > 0) {
                EXPECT_TRUE(SamePoint(points[0], out.back())) << "descriptor " << i << " repeats the last point";
                points.erase(points.begin());
            }
            out.insert(out.end(), points.begin(), points.end());
        }
        return out;
    }
    void Reopen()
    {
        ASSERT_EQ(api_.DeInit(), 1);
        ASSERT_TRUE(Open());
    }
};

TEST_F(TrackStoreTest, PointsReadBackAsStoredAcrossBlockBoundaries)
{
    const struct {
        size_t points;
        int descriptors;
    } cases[] = {{1, 1}, {511, 1}, {512, 1}, {513, 2}, {1023, 2}, {1024, 3}, {5000, 10}};
    std::vector<std::pair<uint32_t, std::vector<TrackPoint>>> stored;
    for (const auto& c : cases) {
        std::vector<TrackPoint> points = Wander(c.points, 47.0, 8.0, 8.0, static_cast<uint32_t>(c.points));
        points[c.points / 2].flags |= TrackFlags::kSegmentEnd;
        TrackHeader h;
        const uint32_t id = Store(points, &h);
        EXPECT_EQ(h.scale[0].descriptors, c.descriptors) << c.points;
        EXPECT_EQ(h.count, static_cast<int32_t>(c.points));
        EXPECT_TRUE(SamePoint(h.firstPt, points.front()));
        EXPECT_TRUE(SamePoint(h.lastPt, points.back()));
        if (c.points == 513) {
            TrackBlockDesc second;
            ASSERT_TRUE(UgdsTracks::ReadDescriptor(Engine(), h.scale[0], 1, second));
            EXPECT_EQ(second.Count(), 2u) << "points 511 and 512";
        }
        if (c.points <= 512) {
            EXPECT_EQ(h.scales, 1) << "a single descriptor gets no coarser scale";
        }
        stored.push_back({id, points});
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [id, points] : stored) {
            const std::vector<TrackPoint> back = ReadAll(id);
            ASSERT_EQ(back.size(), points.size());
            for (size_t i = 0; i < points.size(); ++i)
                ASSERT_TRUE(SamePoint(back[i], points[i])) << points.size() << " points, at " << i << " pass " << pass;
            // A window from the middle.
            if (points.size() > 600) {
                std::vector<TrackPoint> part(100);
                ASSERT_EQ(TRK_ReadTrackPoints(Engine(), id, 500, 100, part.data()), 100);
                EXPECT_TRUE(SamePoint(part[0], points[500]));
                EXPECT_TRUE(SamePoint(part[99], points[599]));
            }
            EXPECT_EQ(TRK_ReadTrackPoints(Engine(), id, static_cast<int32_t>(points.size()) - 1, 2, nullptr),
                      static_cast<int>(points.size())) << "no buffer: the count";
            TrackPoint one;
            EXPECT_EQ(TRK_ReadTrackPoints(Engine(), id, static_cast<int32_t>(points.size()), 1, &one), 0);
        }
        Reopen();
    }
}

TEST_F(TrackStoreTest, CoarseScalesThinTheTrackAndKeepItsEnds)
{
    const std::vector<TrackPoint> points = Wander(20000, 46.0, 7.0, 6.0);
    TrackHeader h;
    const uint32_t id = Store(points, &h);
    // 1.5 m keeps too many points for half as many blocks: the scales are 19.5 m and 115 m.
    ASSERT_EQ(h.scales, 3);
    EXPECT_EQ(h.scale[1].tolerance, 19.5f);
    EXPECT_EQ(h.scale[2].tolerance, 115.0f);
    EXPECT_EQ(h.scale[2].descriptors, 1) << "the last scale has a single descriptor";
    std::vector<TrackPoint> input = ReadAll(id);
    size_t previous = input.size();
    for (int k = 1; k < h.scales; ++k) {
        const std::vector<TrackPoint> scale = ScalePoints(h, k);
        EXPECT_LT(scale.size(), previous) << "scale " << k << " is thinner";
        previous = scale.size();
        EXPECT_TRUE(SamePoint(scale.front(), input.front()));
        EXPECT_TRUE(SamePoint(scale.back(), input.back()));
        // Every kept point is a point of the track, in order.
        size_t at = 0;
        for (const TrackPoint& p : scale) {
            while (at < input.size() && !SamePoint(input[at], p))
                ++at;
            ASSERT_LT(at, input.size()) << "scale " << k << " holds a point not in the track";
        }
    }
    // The header's box covers every point.
    for (const TrackPoint& p : input) {
        ASSERT_GE(p.lon, h.minPt[0]);
        ASSERT_LE(p.lon, h.maxPt[0]);
        ASSERT_GE(p.lat, h.minPt[1]);
        ASSERT_LE(p.lat, h.maxPt[1]);
    }
    EXPECT_EQ(h.minPt[2], kStartTime);
    EXPECT_EQ(h.maxPt[2], kStartTime + 19999);
    EXPECT_NEAR(h.length, 19999 * 6.0, 19999 * 6.0 * 0.01);
}

TEST_F(TrackStoreTest, SegmentBreaksAreKeptOrBridgedAtACoarseScale)
{
    // A straight line east in 5 m steps; breaks where the next point is 1 m on (bridged at
    // 1.5 m), 100 m on (kept), and 1 m on but off the route (kept).
    std::vector<TrackPoint> points;
    double lon = 9.0;
    const size_t bridged = 300, far = 700, onRoute = 900;
    for (size_t i = 0; i < 1200; ++i) {
        int32_t flags = i > onRoute ? TrackFlags::kOnRoute : 0;
        if (i == bridged || i == far || i == onRoute)
            flags |= TrackFlags::kSegmentEnd;
        points.push_back(PointAt(45.0, lon, kStartTime + static_cast<uint32_t>(i), 100, flags));
        lon += (i == bridged || i == onRoute ? 1.0 : i == far ? 100.0 : 5.0) / 78600.0;
    }
    const std::vector<TrackPoint> original = points;
    TrackHeader h;
    Store(points, &h);
    ASSERT_GE(h.scales, 2);
    const std::vector<TrackPoint> scale = ScalePoints(h, 1);
    auto find = [&](size_t i) {
        return std::find_if(scale.begin(), scale.end(), [&](const TrackPoint& p) {
            return p.lon == original[i].lon && p.lat == original[i].lat && p.time == original[i].time;
        });
    };
    for (size_t kept : {far, onRoute}) {
        auto at = find(kept);
        ASSERT_NE(at, scale.end()) << kept;
        EXPECT_TRUE(at->flags & TrackFlags::kSegmentEnd) << kept;
        ASSERT_NE(at + 1, scale.end());
        EXPECT_EQ((at + 1)->time, original[kept + 1].time) << "the next segment starts at once";
    }
    for (const TrackPoint& p : scale) {
        if (p.flags & TrackFlags::kSegmentEnd) {
            EXPECT_TRUE(p.time == original[far].time || p.time == original[onRoute].time) << p.time - kStartTime;
        }
    }
    // The straight line itself is thinned away.
    EXPECT_LT(scale.size(), 20u);
    // Scale 0 keeps every break.
    const std::vector<TrackPoint> all = ScalePoints(h, 0);
    EXPECT_TRUE(all[bridged].flags & TrackFlags::kSegmentEnd);
}

TEST_F(TrackStoreTest, SlotsAreReusedAndTheTableGrowsByBlocks)
{
    std::vector<uint32_t> ids;
    for (int i = 0; i < 20; ++i)
        ids.push_back(Store(Wander(3, 40.0 + i)));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ids[i], UgdsTracks::IdOf(2 + i));
    EXPECT_EQ(TRK_DeleteSavedTrack(Engine(), ids[4], false), 1);
    EXPECT_EQ(TRK_DeleteSavedTrack(Engine(), ids[4], false), 0) << "already gone";
    TrackHeader h;
    EXPECT_EQ(TRKI_ReadHeader(Engine(), ids[4], h, false), 0);
    EXPECT_EQ(Store(Wander(5)), ids[4]) << "the lowest free slot";
    EXPECT_EQ(TRKI_ReadHeader(Engine(), 0x26, h, false), 0) << "not a track identifier";
    EXPECT_EQ(TRKI_FreeTrackSlot(Engine(), UgdsTracks::IdOf(40)), 0);
    Reopen();
    ASSERT_EQ(TRKI_ReadHeader(Engine(), ids[19], h, false), 1);
    EXPECT_EQ(h.count, 3);
}

TEST_F(TrackStoreTest, DeletingOnAnUnmountedStorageFailsAndKeepsTheTrack)
{
    TrackHeader h;
    const uint32_t id = Store(Wander(600), &h);
    h.flags = static_cast<uint8_t>(h.flags | (2 << 3));  // storage 2
    {
        UgdsTrackSession session(Engine());
        ASSERT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
    }
    EXPECT_EQ(TRK_DeleteSavedTrack(Engine(), id, true), 0);
    EXPECT_EQ(ReadAll(id).size(), 600u);
    Engine().SetMountedStorages(1 | 4);
    EXPECT_EQ(TRK_DeleteSavedTrack(Engine(), id, false), 1);
    EXPECT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 0);
}

TEST_F(TrackStoreTest, MediaFlagsOnPointsAndTheNearestPointByTime)
{
    TrackHeader h;
    const uint32_t id = Store(Wander(1200), &h);
    // 511 is the last point of the first descriptor and the first of the second.
    const struct {
        uint32_t time;
        int index;
    } times[] = {{kStartTime, 0}, {kStartTime + 511, 511}, {kStartTime + 1199, 1199}, {kStartTime + 5000, -1},
                 {kStartTime - 10, -1}};
    for (const auto& t : times)
        EXPECT_EQ(TRKI_FindPointByTime(Engine(), id, t.time), t.index) << t.time - kStartTime;
    {
        UgdsTrackSession session(Engine());
        ASSERT_EQ(TRKI_MarkMediaPoints(Engine(), id, {511, 700}), 1);
    }
    ASSERT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
    EXPECT_TRUE(h.maxPt[3] & TrackFlags::kMedia);
    TrackBlockDesc first, second;
    ASSERT_TRUE(UgdsTracks::ReadDescriptor(Engine(), h.scale[0], 0, first));
    ASSERT_TRUE(UgdsTracks::ReadDescriptor(Engine(), h.scale[0], 1, second));
    EXPECT_TRUE(first.maxPt[3] & TrackFlags::kMedia) << "the repeated point sits in both";
    EXPECT_TRUE(second.maxPt[3] & TrackFlags::kMedia);
    std::vector<TrackPoint> points = ReadAll(id);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ((points[i].flags & TrackFlags::kMedia) != 0, i == 511 || i == 700) << i;
    {
        UgdsTrackSession session(Engine());
        ASSERT_EQ(TRKI_MarkMediaPoints(Engine(), id, {5}), 1);
    }
    points = ReadAll(id);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ((points[i].flags & TrackFlags::kMedia) != 0, i == 5) << i;
    ASSERT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
    TrackBlockDesc third;
    ASSERT_TRUE(UgdsTracks::ReadDescriptor(Engine(), h.scale[0], 2, third));
    EXPECT_FALSE(third.maxPt[3] & TrackFlags::kMedia);
}

TEST_F(TrackStoreTest, ReplacingPointsRebuildsTheScalesWithoutLeakingBlocks)
{
    const uint32_t id = Store(Wander(3000));
    std::vector<TrackPoint> fewer = Wander(700, 10.0, 10.0);
    EXPECT_EQ(TRK_ReplacePoints(Engine(), id, fewer.data(), 700), 700);
    EXPECT_EQ(ReadAll(id).size(), 700u);
    EXPECT_EQ(TRK_ReplacePoints(Engine(), 0x17, fewer.data(), 700), 0) << "not the active track";
    // TearDown checks that every block belongs to a chain.
}

// A track box is the grid's box (three words unsigned, the fourth by its upper 24 bits signed)
// with the flag byte ANDed into the minimum and ORed into the maximum: both against the rule
// written plainly.
TEST(TrackBoxTest, GridAndTrackWideningFollowThePlainRule)
{
    const uint32_t words[] = {0, 1, 0xFF, 0x100, 0x7FFFFFFF, 0x7FFFFF00, 0x80000000, 0x800000FF, 0xFFFFFF00, 0xFFFFFFFF,
                              0x12345678};
    size_t cases = 0;
    for (uint32_t low : words) {
        for (uint32_t high : words) {
            if (high < low)
                continue;
            for (uint32_t value : words) {
                const TrackPoint p{value, value ^ 0x55, value + 3, static_cast<int32_t>(value)};
                uint32_t boxMin[4] = {low, low, low, low};
                uint32_t boxMax[4] = {high, high, high, high};
                uint32_t wantMin[4], wantMax[4];
                std::memcpy(wantMin, boxMin, sizeof(wantMin));
                std::memcpy(wantMax, boxMax, sizeof(wantMax));
                const uint32_t point[4] = {p.lon, p.lat, p.time, static_cast<uint32_t>(p.flags)};
                for (int k = 0; k < 3; ++k) {
                    wantMin[k] = std::min(wantMin[k], point[k]);
                    wantMax[k] = std::max(wantMax[k], point[k]);
                }
                const int32_t upper = static_cast<int32_t>(point[3]) >> 8;
                const auto upperOf = [](uint32_t word) { return static_cast<int32_t>(word) >> 8; };
                wantMin[3] = (static_cast<uint32_t>(std::min(upperOf(wantMin[3]), upper)) << 8) | (wantMin[3] & 0xFF);
                wantMax[3] = (static_cast<uint32_t>(std::max(upperOf(wantMax[3]), upper)) << 8) | (wantMax[3] & 0xFF);
                uint32_t gridMin[4], gridMax[4];
                std::memcpy(gridMin, boxMin, sizeof(gridMin));
                std::memcpy(gridMax, boxMax, sizeof(gridMax));
                UgdsGeometry::ExtendBox(gridMin, gridMax, point);
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(gridMin[k], wantMin[k]) << "grid " << k << " " << low << " " << high << " " << value;
                    EXPECT_EQ(gridMax[k], wantMax[k]) << "grid " << k << " " << low << " " << high << " " << value;
                }
                wantMin[3] = (wantMin[3] & ~0xFFu) | (wantMin[3] & value & 0xFF);
                wantMax[3] |= value & 0xFF;
                UgdsTracks::ExtendBox(boxMin, boxMax, p);
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(boxMin[k], wantMin[k]) << k << " " << low << " " << high << " " << value;
                    EXPECT_EQ(boxMax[k], wantMax[k]) << k << " " << low << " " << high << " " << value;
                }
                ++cases;
            }
        }
    }
    EXPECT_GT(cases, 0u);

    uint32_t boxMin[4] = {50, 60, 70, (static_cast<uint32_t>(-5) << 8) | 0x13};
    uint32_t boxMax[4] = {50, 60, 70, (5u << 8) | 0x22};
    UgdsTracks::ExtendBox(boxMin, boxMax, {40, 90, 71, static_cast<int32_t>((static_cast<uint32_t>(-9) << 8) | 0x06)});
    EXPECT_EQ(boxMin[3], (static_cast<uint32_t>(-9) << 8) | 0x02) << "signed minimum, flags ANDed";
    EXPECT_EQ(boxMax[3], (5u << 8) | 0x26) << "signed maximum kept, flags ORed";
    EXPECT_EQ(boxMin[0], 40u);
    EXPECT_EQ(boxMax[1], 90u);
    EXPECT_EQ(boxMax[2], 71u);
}

}  // namespace
