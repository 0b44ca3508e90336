#include "UgdsRouteTesting.h"
#include "../../tracks/tests/UgdsTrackTestPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace UgdsRouteTesting;
using UgdsTrackTesting::PointAt;

class RouteTest : public RouteStoreTest {
protected:
    void Configure(UgdsInitParams_t& params) override
    {
        params.routeSlots = 5;  // slots 2, 3 and 4 for user routes
        params.pointsPerRoute = 40;
    }
    uint32_t StoreTrack(const std::vector<TrackPoint>& points, uint8_t flags = TrackHeaderFlags::kShown)
    {
        UgdsTrackSession session(Engine());
        const uint32_t id = TRKI_NewTrackID(Engine());
        TrackHeader h;
        h.flags = flags;
        std::vector<TrackPoint> copy = points;
        EXPECT_EQ(TRKI_UpdateBin(Engine(), h, copy.data(), static_cast<uint32_t>(copy.size())), 1);
        EXPECT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
        EXPECT_EQ(session.End(), 1);
        return id;
    }
    std::vector<RoutePoint> Create(uint32_t track, uint32_t wanted, bool reverse = false)
    {
        std::vector<RoutePoint> out(wanted + 1);
        int32_t n = -1;
        EXPECT_EQ(RTE_CreateRoute(Engine(), track, wanted, out.data(), &n, reverse), 1);
        EXPECT_GE(n, 0);
        out.resize(static_cast<size_t>(std::max(n, 0)));
        return out;
    }
};

TEST_F(RouteTest, SlotsStartAtTwoAndRunOutWithTwelve)
{
    UgdsTrackSession session(Engine());
    EXPECT_EQ(RTEI_NewRouteID(Engine()), 0x28u);
    EXPECT_EQ(RTEI_NewRouteID(Engine()), 0x38u);
    EXPECT_EQ(RTEI_NewRouteID(Engine()), 0x48u);
    EXPECT_EQ(RTEI_NewRouteID(Engine()), 0u);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_NO_ROUTE_SLOT);
    EXPECT_EQ(RTEI_FreeRouteSlot(Engine(), 0x38), 1);
    EXPECT_EQ(RTEI_NewRouteID(Engine()), 0x38u) << "a freed slot is reused";
    // Wrong kinds and unused slots.
    RouteHeader h;
    EXPECT_EQ(RTEI_ReadHeader(Engine(), 0x27, h), 0);
    EXPECT_EQ(RTEI_ReadHeader(Engine(), 0x18, h), 0) << "the fixed route is not made yet";
    EXPECT_EQ(RTEI_FreeRouteSlot(Engine(), 0x58), 0);
    EXPECT_EQ(session.End(), 1);
}

TEST_F(RouteTest, HeaderDescribesThePointsAndTheDrawingBlockClosesTheShape)
{
    const std::vector<RoutePoint> points = {RoutePointAt(47.0, 8.0, 400, 0x11), RoutePointAt(47.01, 8.02, 380, 0x01),
                                            RoutePointAt(46.99, 8.01, 420, 0x03)};
    const uint32_t id = Store(points);
    const RouteHeader h = Header(id);
    EXPECT_EQ(h.count, 3);
    EXPECT_EQ(h.minPt[0], points[0].lon);
    EXPECT_EQ(h.maxPt[0], points[1].lon);
    EXPECT_EQ(h.minPt[1], points[1].lat) << "store latitude grows southward";
    EXPECT_EQ(h.maxPt[1], points[2].lat);
    EXPECT_EQ(static_cast<int32_t>(h.minPt[2]) >> 8, 380 * 256);
    EXPECT_EQ(static_cast<int32_t>(h.maxPt[2]) >> 8, 420 * 256);
    EXPECT_EQ(h.minPt[2] & 0xFF, 0x01u) << "AND of the flag bytes";
    EXPECT_EQ(h.maxPt[2] & 0xFF, 0x13u) << "OR of the flag bytes";
    EXPECT_EQ(h.firstPt[0], points[0].lon);
    EXPECT_EQ(h.lastPt[1], points[2].lat);
    EXPECT_NEAR(h.length, 1880 + 2350, 40);  // the two legs, about 1.9 and 2.35 km
    EXPECT_EQ(h.flags & RouteHeaderFlags::kCrossesMeridian, 0);
    const std::vector<uint32_t> draw = DrawingBlock(h);
    const std::vector<uint32_t> expected = {points[0].lon, points[0].lat, points[1].lon, points[1].lat,
                                            points[2].lon, points[2].lat, points[0].lon, points[0].lat};
    EXPECT_EQ(draw, expected);
    ExpectSound();
}

TEST_F(RouteTest, EmptyRouteHasNoBlocksAndRebuildsFreeTheOldOnes)
{
    RouteHeader h;
    const uint32_t id = Store({RoutePointAt(1, 1), RoutePointAt(2, 2)}, RouteHeaderFlags::kShown, &h);
    {
        UgdsTrackSession session(Engine());
        EXPECT_EQ(RTEI_BuildHeader(Engine(), h, nullptr, 0), 1);
        EXPECT_EQ(RTEI_WriteHeader(Engine(), id, h), 1);
        EXPECT_EQ(session.End(), 1);
    }
    const RouteHeader empty = Header(id);
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.drawCount, 0);
    EXPECT_EQ(empty.chain, 0u);
    EXPECT_EQ(empty.length, 0.0f);
    ExpectSound();  // the old drawing block and chain went back to the free list
}

TEST_F(RouteTest, PointsPastTheLimitAreNotStored)
{
    std::vector<RoutePoint> points;
    for (int i = 0; i < 45; ++i)
        points.push_back(RoutePointAt(10.0 + i * 0.001, 20.0));
    const uint32_t id = Store(points);
    EXPECT_EQ(Header(id).count, 40);
    EXPECT_EQ(Header(id).lastPt[1], points[39].lat);
    ExpectSound();
}

TEST_F(RouteTest, ReadingPointsChecksTheRange)
{
    std::vector<RoutePoint> points;
    for (int i = 0; i < 12; ++i) {
        points.push_back(RoutePointAt(10.0 + i * 0.001, 20.0));
        points.back().sym = static_cast<uint16_t>(100 + i);
        points.back().name[0] = static_cast<char16_t>(u'a' + i);
    }
    const uint32_t id = Store(points);
    struct Case {
        int32_t first, count;
        bool buffer;
        int expected;
    };
    const Case cases[] = {{0, 0, true, 12}, {3, 5, false, 12}, {0, 12, true, 12}, {4, 8, true, 8},
                          {5, 8, true, 0},  {-1, 2, true, 0},  {2, -1, true, 0}, {11, 1, true, 1}};
    for (const Case& c : cases) {
        std::vector<RoutePoint> out(16);
        const int n = RTE_ReadRoutePoints(Engine(), id, c.first, c.count, c.buffer ? out.data() : nullptr);
        EXPECT_EQ(n, c.expected) << c.first << "+" << c.count;
        if (c.buffer && c.count > 0 && n == c.count) {
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(out[i].sym, 100 + c.first + i);
                EXPECT_EQ(out[i].name[0], u'a' + c.first + i);
                EXPECT_EQ(out[i].lat, points[c.first + i].lat);
            }
        }
    }
    EXPECT_EQ(RTE_ReadRoutePoints(Engine(), 0x58, 0, 0, nullptr), 0) << "no such route";
}

TEST_F(RouteTest, StepAcrossTheMeridianSetsTheFlagAndAWrappedBox)
{
    const uint32_t id = Store({RoutePointAt(-17.0, 178.5), RoutePointAt(-17.2, 179.6), RoutePointAt(-17.4, -179.2)});
    const RouteHeader h = Header(id);
    EXPECT_NE(h.flags & RouteHeaderFlags::kCrossesMeridian, 0);
    EXPECT_GT(h.minPt[0], h.maxPt[0]) << "west edge east of the east edge";
    EXPECT_EQ(h.minPt[0], RoutePointAt(0, 178.5).lon);
    EXPECT_EQ(h.maxPt[0], RoutePointAt(0, -179.2).lon);
}

// Tracks made of legs: a heading in degrees (0 north) and a length in metres for each.
std::vector<TrackPoint> Legs(const std::vector<std::pair<double, double>>& legs, double lat = 45.0, double lon = 7.0)
{
    std::vector<TrackPoint> out{PointAt(lat, lon, 1000, 0)};
    for (const auto& [heading, metres] : legs) {
        // Every leg as ten points, so that the filter sees its direction.
        for (int k = 0; k < 10; ++k) {
            const double step = metres / 10;
            lat += step * std::cos(heading * M_PI / 180) / 111195.0;
            lon += step * std::sin(heading * M_PI / 180) / (111195.0 * std::cos(lat * M_PI / 180));
            out.push_back(PointAt(lat, lon, 1000 + static_cast<uint32_t>(out.size()), 0));
        }
    }
    return out;
}

bool Same(const RoutePoint& r, const TrackPoint& t) { return r.lon == t.lon && r.lat == t.lat && r.ele == t.flags; }

TEST_F(RouteTest, RouteFromAStraightTrackIsItsTwoEnds)
{
    const std::vector<TrackPoint> track = Legs({{30, 3000}});
    const uint32_t id = StoreTrack(track);
    for (bool reverse : {false, true}) {
        const std::vector<RoutePoint> r = Create(id, 30, reverse);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_TRUE(Same(r[0], reverse ? track.back() : track.front()));
        EXPECT_TRUE(Same(r[1], reverse ? track.front() : track.back()));
        EXPECT_EQ(r[0].name[0], 0);
        EXPECT_EQ(r[0].type, 0);
    }
    // The track's own reverse flag turns the walk too.
    const uint32_t reversed = StoreTrack(track, TrackHeaderFlags::kShown | TrackHeaderFlags::kReverse);
    const std::vector<RoutePoint> r = Create(reversed, 30);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(Same(r[0], track.back()));
}

TEST_F(RouteTest, TinyLimitsGiveTheEndsAtOnce)
{
    // Many sharp turns: no thinning setting would leave fewer than three points.
    std::vector<std::pair<double, double>> legs;
    for (int i = 0; i < 30; ++i)
        legs.push_back({i % 2 ? 100.0 : 0.0, 500});
    const std::vector<TrackPoint> track = Legs(legs);
    const uint32_t id = StoreTrack(track);
    struct Case {
        uint32_t wanted;
        size_t points;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
        const std::vector<RoutePoint> r = Create(id, c.wanted);
        ASSERT_EQ(r.size(), c.points) << c.wanted;
        if (c.points >= 1) {
            EXPECT_TRUE(Same(r[0], track.front()));
        }
        if (c.points == 2) {
            EXPECT_TRUE(Same(r[1], track.back()));
        }
    }
}

TEST_F(RouteTest, TurnsThatDoNotFitRelaxTheAngleFirst)
{
    // Five 120-degree corners between wiggles of 60 degrees: the wiggles drop out once the
    // angle passes 60, the corners stay until it passes 120.
    std::vector<std::pair<double, double>> legs;
    double base = 0;
    for (int corner = 0; corner < 6; ++corner) {
        for (int w = 0; w < 4; ++w)
            legs.push_back({base + (w % 2 ? 60 : 0), 1000});
        base += 120;
    }
    const std::vector<TrackPoint> track = Legs(legs);
    const uint32_t id = StoreTrack(track);
    const std::vector<RoutePoint> tight = Create(id, 8);
    EXPECT_EQ(tight.size(), 7u) << "first, the five corners, last";
    EXPECT_TRUE(Same(tight.front(), track.front()));
    EXPECT_TRUE(Same(tight.back(), track.back()));
    const std::vector<RoutePoint> loose = Create(id, 40);
    EXPECT_GT(loose.size(), 7u) << "with room the wiggles stay";
    EXPECT_LE(loose.size(), 40u);
}

TEST_F(RouteTest, HairpinsPastTheLargestAngleDoubleTheDistance)
{
    // Back and forth with 178-degree turns: no angle below 180 drops a turn, only a distance
    // longer than the legs does.
    std::vector<std::pair<double, double>> legs;
    for (int i = 0; i < 40; ++i)
        legs.push_back({i % 2 ? 182.0 : 0.0, 1500});
    const std::vector<TrackPoint> track = Legs(legs);
    const uint32_t id = StoreTrack(track);
    const std::vector<RoutePoint> r = Create(id, 5);
    ASSERT_GE(r.size(), 2u);
    EXPECT_LE(r.size(), 5u);
    EXPECT_TRUE(Same(r.front(), track.front()));
    EXPECT_TRUE(Same(r.back(), track.back()));
}

TEST_F(RouteTest, WithoutABufferTheRouteBecomesTheFixedRoute)
{
    const std::vector<TrackPoint> track = Legs({{0, 2000}, {90, 2000}});
    const uint32_t id = StoreTrack(track);
    int32_t n = 0;
    ASSERT_EQ(RTE_CreateRoute(Engine(), id, 100, nullptr, &n, false), 1);
    // The filter keeps the corner and the point after it.
    ASSERT_EQ(n, 4);
    const RouteHeader h = Header(UgdsRouteFormat::kFixedRouteId);
    EXPECT_EQ(h.count, 4);
    std::vector<RoutePoint> stored(4);
    EXPECT_EQ(RTE_ReadRoutePoints(Engine(), UgdsRouteFormat::kFixedRouteId, 0, 4, stored.data()), 4);
    EXPECT_TRUE(Same(stored[0], track.front()));
    EXPECT_TRUE(Same(stored[1], track[10]));
    EXPECT_TRUE(Same(stored[3], track.back()));
    // A second one replaces the points.
    ASSERT_EQ(RTE_CreateRoute(Engine(), id, 2, nullptr, &n, false), 1);
    EXPECT_EQ(Header(UgdsRouteFormat::kFixedRouteId).count, 2);
    ExpectSound();
    // The fixed route takes no user slot.
    UgdsTrackSession session(Engine());
    EXPECT_EQ(RTEI_NewRouteID(Engine()), 0x28u);
    EXPECT_EQ(session.End(), 1);
}

// A store of few blocks, filled up.
class FullRouteStoreTest : public RouteTest {
protected:
    void Configure(UgdsInitParams_t& params) override
    {
        RouteTest::Configure(params);
        params.batEntries = 4096;
    }
    std::vector<uint32_t> Fill()
    {
        UgdsTrackSession session(Engine());
        std::vector<uint32_t> taken;
        for (int32_t block; (block = Blocks().FragmentedDataWrite(0, Blocks().BlockSize(), UgdsFormat::kBatEnd)) > 0;)
            taken.push_back(static_cast<uint32_t>(block));
        EXPECT_EQ(session.End(), 1);
        return taken;
    }
    void Free(const std::vector<uint32_t>& taken)
    {
        UgdsTrackSession session(Engine());
        for (uint32_t block : taken)
            Blocks().ChainFree(block);
        EXPECT_EQ(session.End(), 1);
    }
};

// New points that no longer fit: the route is left without points, and its header names none of
// the blocks that were given back.
TEST_F(FullRouteStoreTest, PointsThatDoNotFitLeaveTheRouteWithoutPoints)
{
    std::vector<RoutePoint> two = {RoutePointAt(1, 1), RoutePointAt(2, 2)};
    ASSERT_EQ(RTE_WriteGpx(Engine(), UgdsRouteFormat::kFixedRouteId, two.data(), 2), 2);
    const std::vector<uint32_t> taken = Fill();
    ASSERT_FALSE(taken.empty());
    std::vector<RoutePoint> many;
    for (int i = 0; i < 30; ++i)
        many.push_back(RoutePointAt(1 + 0.01 * i, 1));
    EXPECT_EQ(RTE_WriteGpx(Engine(), UgdsRouteFormat::kFixedRouteId, many.data(), 30), 0);
    const RouteHeader h = Header(UgdsRouteFormat::kFixedRouteId);
    EXPECT_EQ(h.count, 0);
    EXPECT_EQ(h.drawCount, 0);
    EXPECT_EQ(h.chain, 0u);
    Free(taken);
    ExpectSound();
}

TEST_F(RouteTest, CreateFailsForMissingOrUnmountedTracks)
{
    int32_t n = 0;
    std::vector<RoutePoint> out(10);
    EXPECT_EQ(RTE_CreateRoute(Engine(), 0x57, 10, out.data(), &n, false), 0);
    const uint32_t id = StoreTrack(Legs({{0, 1000}}), TrackHeaderFlags::kShown | (1 << 3));  // storage 1
    EXPECT_EQ(RTE_CreateRoute(Engine(), id, 10, out.data(), &n, false), 0);
}

TEST_F(RouteTest, DeletingFreesTheBlocksAndTheSlot)
{
    const std::vector<TrackPoint> track = Legs({{0, 2000}, {90, 2000}});
    int32_t n = 0;
    ASSERT_EQ(RTE_CreateRoute(Engine(), StoreTrack(track), 100, nullptr, &n, false), 1);
    EXPECT_EQ(RTE_DeleteRoute(Engine(), UgdsRouteFormat::kFixedRouteId), 1);
    RouteHeader h;
    EXPECT_EQ(RTEI_ReadHeader(Engine(), UgdsRouteFormat::kFixedRouteId, h), 0);
    EXPECT_EQ(RTE_DeleteRoute(Engine(), UgdsRouteFormat::kFixedRouteId), 0) << "gone already";
    ExpectSound();
}

TEST_F(RouteTest, UnmountedRouteIsNotDeleted)
{
    const uint32_t id = Store({RoutePointAt(1, 1), RoutePointAt(2, 2)}, RouteHeaderFlags::kShown | (2 << 3));
    EXPECT_EQ(RTE_DeleteRoute(Engine(), id), 0);
    EXPECT_EQ(Header(id).count, 2);
}

TEST_F(RouteTest, RewrittenFixedRouteReadsItsNewPoints)
{
    using UgdsRouteFormat::kFixedRouteId;
    auto line = [](double lat, int count) {
        std::vector<RoutePoint> out;
        for (int i = 0; i < count; ++i)
            out.push_back(RoutePointAt(lat + i * 0.01, 7.0 + (i % 2) * 0.01, 100 + i));
        return out;
    };
    auto expectStored = [&](const std::vector<RoutePoint>& want) {
        ASSERT_EQ(RTE_ReadRoutePoints(Engine(), kFixedRouteId, 0, 0, nullptr), static_cast<int>(want.size()));
        std::vector<RoutePoint> got(want.size());
        ASSERT_EQ(RTE_ReadRoutePoints(Engine(), kFixedRouteId, 0, static_cast<int32_t>(got.size()), got.data()),
                  static_cast<int>(got.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].lat, want[i].lat) << i;
            EXPECT_EQ(got[i].lon, want[i].lon) << i;
            EXPECT_EQ(got[i].ele, want[i].ele) << i;
        }
    };
    std::vector<RoutePoint> small = line(40.0, 2);
    ASSERT_EQ(RTE_WriteGpx(Engine(), kFixedRouteId, small.data(), 2), 2);
    expectStored(line(40.0, 2));
    // A user route's blocks pass through the cache and are freed; the fixed route rewritten in
    // place with more points takes them into its point chain.
    std::vector<RoutePoint> user = line(10.0, 3);
    const uint32_t id = Store(user);
    {
        UgdsTrackSession session(Engine());
        ASSERT_EQ(RTEI_DeleteRoute(Engine(), id, false), 1);
        ASSERT_EQ(session.End(), 1);
    }
    std::vector<RoutePoint> large = line(48.0, 40);
    ASSERT_EQ(RTE_WriteGpx(Engine(), kFixedRouteId, large.data(), 40), 40);
    expectStored(line(48.0, 40));
    // And back to a few points, made from a track.
    const std::vector<TrackPoint> south = Legs({{180, 3000}}, 40.0, 9.0);
    int32_t n = 0;
    ASSERT_EQ(RTE_CreateRoute(Engine(), StoreTrack(south), 100, nullptr, &n, false), 1);
    ASSERT_EQ(n, 2);
    std::vector<RoutePoint> ends(2);
    ASSERT_EQ(RTE_ReadRoutePoints(Engine(), kFixedRouteId, 0, 2, ends.data()), 2);
    EXPECT_TRUE(Same(ends[0], south.front()));
    EXPECT_TRUE(Same(ends[1], south.back()));
    ExpectSound();
}

}  // namespace
