#include "UgdsRouteSearch.h"
#include "UgdsRouteTesting.h"
#include "UgdsTrackSearch.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace UgdsRouteTesting;

using Positions = std::vector<std::pair<double, double>>;  // lon, lat in degrees

struct Found {
    uint32_t colour;
    Positions points;
};

class RouteSearchTest : public RouteStoreTest {
protected:
    uint32_t StoreColoured(const std::vector<RoutePoint>& points, uint32_t colour, uint8_t flags = RouteHeaderFlags::kShown)
    {
        RouteHeader h;
        const uint32_t id = Store(points, flags, &h);
        h.color = colour;
        UgdsTrackSession session(Engine());
        EXPECT_EQ(RTEI_WriteHeader(Engine(), id, h), 1);
        EXPECT_EQ(session.End(), 1);
        return id;
    }
    std::vector<Found> Search(double west, double north, double east, double south, bool selection = false,
                              uint32_t requested = 0, bool closed = false)
    {
        std::vector<Found> out;
        EXPECT_EQ(RTE_BeginSearch(Engine(), west, north, east, south, selection, requested, closed), 1);
        const uint32_t* run = nullptr;
        uint32_t colour = 0;
        while (const int n = RTE_GetNextRoute(Engine(), &run, &colour)) {
            EXPECT_GE(n, 2);
            Found f{colour, {}};
            for (int i = 0; i < n; ++i)
                f.points.push_back({UgdsApi::StoreUnitsToLon(run[2 * i]), UgdsApi::StoreUnitsToLat(run[2 * i + 1])});
            out.push_back(f);
        }
        RTE_EndSearch(Engine());
        return out;
    }
    static std::vector<uint32_t> Colours(const std::vector<Found>& found)
    {
        std::vector<uint32_t> out;
        for (const Found& f : found)
            out.push_back(f.colour);
        return out;
    }
};

std::vector<RoutePoint> Line(double lat, double lon1, double lon2, int n = 3)
{
    std::vector<RoutePoint> out;
    for (int i = 0; i < n; ++i)
        out.push_back(RoutePointAt(lat, lon1 + (lon2 - lon1) * i / (n - 1)));
    return out;
}

TEST_F(RouteSearchTest, WhichRoutesAreWanted)
{
    const uint32_t shown = StoreColoured(Line(10, 10, 11), 0xA);
    const uint32_t hidden = StoreColoured(Line(10.5, 10, 11), 0xB, 0);
    StoreColoured(Line(40, 10, 11), 0xC);  // outside the window
    StoreColoured({}, 0xD);                // no points
    {
        UgdsTrackSession session(Engine());
        RouteHeader h;
        ASSERT_EQ(RTEI_AllocRouteSlot(Engine(), 1), 1);
        const std::vector<RoutePoint> fixed = Line(10.2, 10, 11);
        ASSERT_EQ(RTEI_BuildHeader(Engine(), h, fixed.data(), 3), 1);
        h.color = 0xF;
        h.flags = RouteHeaderFlags::kShown;
        ASSERT_EQ(RTEI_WriteHeader(Engine(), UgdsRouteFormat::kFixedRouteId, h), 1);
        ASSERT_EQ(session.End(), 1);
    }
    struct Case {
        bool selection;
        uint32_t requested;
        std::vector<uint32_t> colours;
    };
    const Case cases[] = {
        {false, 0, {0xA}},
        {false, hidden, {0xA, 0xB}},
        {true, hidden, {0xB}},
        {true, 0, {0xA, 0xB}},
        {true, shown, {0xA}},
        {false, UgdsRouteFormat::kFixedRouteId, {0xF, 0xA}},
        {true, UgdsRouteFormat::kFixedRouteId, {0xF}},
        {false, UgdsRoutes::IdOf(300), {0xA}},  // beyond the table: none requested
    };
    for (const Case& c : cases)
        EXPECT_EQ(Colours(Search(9, 12, 12, 8, c.selection, c.requested)), c.colours)
            << c.selection << " " << std::hex << c.requested;
}

TEST_F(RouteSearchTest, RunsAreTrimmedAndClosedOnRequest)
{
    StoreColoured(Line(10, 0, 10, 11), 1);
    const std::vector<Found> found = Search(3.5, 11, 6.5, 9);
    ASSERT_EQ(found.size(), 1u);
    // The segments wholly west of 3.5 and east of 6.5 are dropped.
    ASSERT_EQ(found[0].points.size(), 5u);
    EXPECT_NEAR(found[0].points.front().first, 3, 1e-6);
    EXPECT_NEAR(found[0].points.back().first, 7, 1e-6);
    // Closed: the first point again after the last; the window holds all of it.
    const std::vector<Found> closed = Search(-1, 11, 11, 9, false, 0, true);
    ASSERT_EQ(closed.size(), 1u);
    ASSERT_EQ(closed[0].points.size(), 12u);
    EXPECT_EQ(closed[0].points.back(), closed[0].points.front());
}

TEST_F(RouteSearchTest, MeridianSplitsTheRunAndTheBlockIsRestored)
{
    // 178 E, 179.5 E, then 179.5 W (a step of 1 degree across), 178.5 W, then back east.
    const std::vector<RoutePoint> points = {RoutePointAt(-16.0, 178.0), RoutePointAt(-16.5, 179.5),
                                            RoutePointAt(-17.5, -179.5), RoutePointAt(-18.0, -178.5),
                                            RoutePointAt(-18.4, 179.9), RoutePointAt(-18.6, 179.0)};
    RouteHeader h;
    const uint32_t id = Store(points, RouteHeaderFlags::kShown, &h);
    const std::vector<uint32_t> before = DrawingBlock(h);
    const std::vector<Found> found = Search(-180, 0, 180, -30);
    ASSERT_EQ(found.size(), 3u);
    const Positions& a = found[0].points;
    const Positions& b = found[1].points;
    const Positions& c = found[2].points;
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 4u);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_NEAR(a[0].first, 178.0, 1e-6);
    EXPECT_NEAR(a[2].first, 180.0, 1e-6) << "ends on the meridian on its own side";
    EXPECT_NEAR(a[2].second, -17.0, 1e-6) << "latitude halfway, as the meridian is";
    EXPECT_NEAR(b[0].first, -180.0, 1e-6) << "starts on the other side";
    EXPECT_NEAR(b[0].second, -17.0, 1e-6);
    EXPECT_NEAR(b[1].first, -179.5, 1e-6);
    EXPECT_NEAR(b[3].first, -180.0, 1e-6);
    // 178.5 W to 179.9 E: 1.5 degrees to the meridian of 1.6, the latitude 15/16 of the way.
    EXPECT_NEAR(b[3].second, -18.0 - 0.4 * 1.5 / 1.6, 1e-6);
    EXPECT_NEAR(c[0].first, 180.0, 1e-6);
    EXPECT_NEAR(c[2].first, 179.0, 1e-6);
    EXPECT_EQ(DrawingBlock(Header(id)), before) << "the split changes are undone";
    // Leaving early restores them too.
    ASSERT_EQ(RTE_BeginSearch(Engine(), -180, 0, 180, -30, false, 0, false), 1);
    const uint32_t* run = nullptr;
    uint32_t colour = 0;
    EXPECT_EQ(RTE_GetNextRoute(Engine(), &run, &colour), 3);
    // A write-back while the run is out stores the route's own points, not the crossing.
    EXPECT_EQ(DrawingBlock(Header(id)), before);
    RTE_EndSearch(Engine());
    EXPECT_EQ(DrawingBlock(Header(id)), before);
}

TEST_F(RouteSearchTest, OnlyOneSearchAtATimeAndCallsNeedOne)
{
    StoreColoured(Line(10, 10, 11), 1);
    const uint32_t* run = nullptr;
    uint32_t colour = 0;
    EXPECT_EQ(RTE_GetNextRoute(Engine(), &run, &colour), 0);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_NO_SEARCH);
    RTE_EndSearch(Engine());
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_NO_SEARCH);
    ASSERT_EQ(TRK_BeginSearchPassive(Engine(), 0, 20, 20, 0, 1000, false, 0, false), 1);
    EXPECT_EQ(RTE_BeginSearch(Engine(), 0, 20, 20, 0, false, 0, false), 0);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_BUSY);
    TRK_EndSearchPassive(Engine());
    ASSERT_EQ(RTE_BeginSearch(Engine(), 0, 20, 20, 0, false, 0, false), 1);
    EXPECT_EQ(RTE_BeginSearch(Engine(), 0, 20, 20, 0, false, 0, false), 0);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_BUSY);
    RTE_EndSearch(Engine());
}

TEST_F(RouteSearchTest, PointWalkGivesTheRequestedRoutesPointsInside)
{
    const uint32_t id = StoreColoured(Line(10, 0, 10, 11), 1);
    ASSERT_EQ(RTE_BeginSearch(Engine(), 2.5, 11, 5.5, 9, false, id, false), 1);
    std::vector<int32_t> indexes;
    const uint32_t* pair = nullptr;
    int32_t index = -1;
    while (RTE_GetNextPointBlock(Engine(), &pair, &index) == 1) {
        indexes.push_back(index);
        EXPECT_NEAR(UgdsApi::StoreUnitsToLon(pair[0]), index, 1e-6);
    }
    RTE_EndSearch(Engine());
    EXPECT_EQ(indexes, (std::vector<int32_t>{3, 4, 5}));
    // Without a requested route there is nothing to walk.
    ASSERT_EQ(RTE_BeginSearch(Engine(), 2.5, 11, 5.5, 9, false, 0, false), 1);
    EXPECT_EQ(RTE_GetNextPointBlock(Engine(), &pair, &index), 0);
    RTE_EndSearch(Engine());
}

}  // namespace
