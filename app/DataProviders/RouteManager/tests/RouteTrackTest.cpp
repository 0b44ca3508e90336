// Where a position lies along a calculated road route and what its next maneuver is: a route
// east 200 m, north 200 m (its shape stored the other way round), east 100 m, with a turn at
// each junction and the arrival 80 m into the last street.
#include "MapRouteLayers.h"
#include "RouteGuidanceComponent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using RouteCalculation::PathManeuver;
using RouteCalculation::RouteTrack;

constexpr double kLatitude = 47.0;
constexpr double kLongitude = 8.0;
constexpr double kMetresPerDegree = 6371000.0 * M_PI / 180.0;

// Degrees of a point east and north of the route's first point, in metres.
double Lat(double north) { return kLatitude + north / kMetresPerDegree; }
double Lon(double east) { return kLongitude + east / (kMetresPerDegree * std::cos(kLatitude * M_PI / 180.0)); }

RoadRoutePoint At(double east, double north)
{
    const IMapViewRoute::StorePoint p = StorePointOf(Lon(east), Lat(north));
    return {p.x, p.y};
}

struct Fixture {
    Fixture()
    {
        RoadRoutePath path;
        path.segments.push_back({CRoadSegment::Empty(), {At(0, 0), At(100, 0), At(200, 0)}});
        path.segments.push_back({CRoadSegment::Empty(), {At(200, 200), At(200, 0)}});   // stored reversed
        path.segments.push_back({CRoadSegment::Empty(), {At(200, 200), At(300, 200)}});
        path.corners = {At(20, -30), At(20, 0), At(280, 200), At(280, 230)};
        path.hasCorner = {true, true, true, true};
        std::vector<PathManeuver> entries(3);
        entries[0].segment = 1;
        entries[0].type = RouteCalculation::kManeuverLeft;
        entries[0].name = "North St";
        entries[1].segment = 2;
        entries[1].type = RouteCalculation::kManeuverRight;
        entries[1].name = "East St";
        entries[2].segment = 2;
        entries[2].type = RouteCalculation::kManeuverArrival;
        entries[2].name = "Home";
        paths = new RouteCalculation::PathLists(std::move(path), 1, RouteCalculation::kFastest, 460, 0, 0, 0, 0);
        maneuvers = new RouteCalculation::ManeuverList(std::move(entries), 1, RouteCalculation::kFastest);
        held.Assign(paths);
        heldManeuvers.Assign(maneuvers);
    }
    RouteCalculation::PathLists* paths;
    RouteCalculation::ManeuverList* maneuvers;
    cvnCDataSmartPtr<cvnRCPathListsData_t> held;
    cvnCDataSmartPtr<cvnRCManeuverListData_t> heldManeuvers;
};

TEST(RouteTrack, EachPlaceGivesTheManeuverAheadWithItsDistanceAndTheDistanceLeft)
{
    Fixture f;
    // 460 m of road in 46 s: 10 m a second.
    const RouteTrack track(*f.paths, *f.maneuvers, 46.0);
    ASSERT_FALSE(track.IsEmpty());
    EXPECT_NEAR(track.Start(), 20.0, 0.5);
    EXPECT_NEAR(track.End(), 480.0, 0.5);
    const struct Case {
        const char* where;
        double east, north;
        int index;
        double toManeuver, left, off;
    } cases[] = {
        {"at the road's start", 20, 0, 0, 180, 460, 0},
        {"beside the first street", 150, 8, 0, 50, 330, 8},
        {"just before the first turn", 199, 0, 0, 1, 281, 0},
        {"half-way up the reversed street", 200, 100, 1, 100, 180, 0},
        {"in the last street", 250, 200, 2, 30, 30, 0},
        {"past the destination", 320, 200, 2, 0, 0, 20},
        {"a street away, nearest the second street", 100, 150, 1, 50, 130, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const RouteTrack::Place place = track.Locate(Lat(c.north), Lon(c.east), 0.0);
        EXPECT_NEAR(place.offRoute, c.off, 1.0);
        const cvnCurrentManeuver_t current = track.Current(place);
        EXPECT_EQ(current.index, c.index);
        EXPECT_EQ(current.type, f.maneuvers->Entries()[c.index].type);
        EXPECT_NEAR(current.distance, c.toManeuver, 1.5);
        EXPECT_NEAR(current.remainingDistance, c.left, 1.5);
        EXPECT_NEAR(current.time, c.toManeuver / 10.0, 1.0);
        ASSERT_NE(current.Text(), nullptr);
        EXPECT_EQ(std::u16string(current.Text()), f.maneuvers->Entries()[c.index].name.toStdU16String());
    }
}

// Where the route passes one place twice, the place nearer the last one along it is taken.
TEST(RouteTrack, ARoutePassingOnePlaceTwiceKeepsToThePartDrivenLast)
{
    RoadRoutePath path;
    path.segments.push_back({CRoadSegment::Empty(), {At(0, 0), At(200, 0)}});
    path.segments.push_back({CRoadSegment::Empty(), {At(200, 0), At(200, 50)}});
    path.segments.push_back({CRoadSegment::Empty(), {At(200, 50), At(100, 50), At(100, -100)}});
    std::vector<PathManeuver> entries(3);
    entries[0].segment = 1;
    entries[1].segment = 2;
    entries[2].segment = 2;
    entries[2].type = RouteCalculation::kManeuverArrival;
    cvnCDataSmartPtr<cvnRCPathListsData_t> paths(new RouteCalculation::PathLists(std::move(path), 1, 16, 500, 0, 0, 0, 0));
    cvnCDataSmartPtr<cvnRCManeuverListData_t> maneuvers(new RouteCalculation::ManeuverList(std::move(entries), 1, 16));
    const RouteTrack track(*dynamic_cast<const RouteCalculation::PathLists*>(paths.Get()),
                           *dynamic_cast<const RouteCalculation::ManeuverList*>(maneuvers.Get()), 0.0);
    // (100, 0) is 100 m along the first street and 400 m along the last one.
    EXPECT_NEAR(track.Locate(Lat(0), Lon(100), 90.0).along, 100.0, 1.0);
    EXPECT_NEAR(track.Locate(Lat(0), Lon(100), 390.0).along, 400.0, 1.0);
    // Without a travel time there is no time to a maneuver.
    EXPECT_EQ(track.Current(track.Locate(Lat(0), Lon(100), 90.0)).time, -1);
}

}  // namespace
