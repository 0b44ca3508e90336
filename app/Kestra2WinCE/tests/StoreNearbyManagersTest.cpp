// Search Nearby's stored objects over a real store in the test's device root: the waypoints
// nearest first, the saved track with its points and box, positions read back, and nothing
// from a closed store; the trip planner's stop order through the routing library's solvers.
#include "MainMenuFlowLinks.h"
#include "MainMenuUserDataLink.h"
#include "CoordinateConversions.h"
#include "DemoGeocaches.h"
#include "DemoRoutes.h"
#include "DemoWaypoints.h"
#include "StoreNearbyManagers.h"
#include "TripStopSolver.h"
#include "UgdsApi.h"
#include "UgdsTrackFormat.h"
#include "WaypointInterfaces.h"
#include "cvnTestUserStore.h"
#include "testing/cvnHostTestRoot.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {

using namespace SearchNearby;

constexpr double kLongitude = 7.25;
constexpr double kLatitude = 46.5;

// Metres along the meridian between two latitudes near kLatitude (WGS 84).
double MeridianMetres(double latitude1, double latitude2)
{
    constexpr double a = 6378137.0;
    constexpr double e2 = 0.00669437999014;
    const double phi = (latitude1 + latitude2) / 2 * M_PI / 180;
    const double s = std::sin(phi);
    const double m = a * (1 - e2) / std::pow(1 - e2 * s * s, 1.5);
    return std::fabs(latitude2 - latitude1) * M_PI / 180 * m;
}

class StoreNearbyManagersTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        store_ = std::make_unique<cvnScreensTesting::TestUserStore>(Host(""));
        store_->current = {kLongitude, kLatitude, 480.0};
    }
    void TearDown() override
    {
        RemoveMainMenuUserDataLink();
        store_.reset();
        DeviceRootTest::TearDown();
    }

    // The active track's points saved as a stored track, one point every 0.001 degree north.
    void SaveTrack(int points)
    {
        UgdsApi& api = *store_->Manager().Store();
        for (int i = 0; i < points; ++i) {
            TrackPoint p;
            UgdsStorePoint_t units;
            p.lat = UgdsApi::LatToStoreUnits(units, kLatitude + i * 0.001);
            p.lon = UgdsApi::LonToStoreUnits(units, kLongitude);
            p.time = 1000u + uint32_t(i) * 60u;
            p.flags = 100 << 8;
            ASSERT_EQ(api.TRK_AddActivePoint(p), 1);
        }
        InstallMainMenuUserDataLink();
        auto track = GetMainMenuUserData()->GetActiveTrack();
        ASSERT_NE(track, nullptr);
        ASSERT_TRUE(track->Save());
    }

    static QString NearestQuery(const char* type, const char* filter)
    {
        return QStringLiteral("SEARCH(%1),SORT_BY(NEAREST(%2, %3)),%4")
            .arg(QLatin1String(type), QString::number(kLatitude, 'f', 6), QString::number(kLongitude, 'f', 6),
                 QLatin1String(filter));
    }

    std::unique_ptr<cvnScreensTesting::TestUserStore> store_;
};

TEST_F(StoreNearbyManagersTest, StoredWaypointsAndTracksComeNearestFirstWithTheirPlaces)
{
    ASSERT_TRUE(store_->Open());
    // Stored farthest first, so that only the query's order can put them right.
    const auto ids = store_->Store({{QStringLiteral("Far"), kLatitude + 0.006, kLongitude},
                                    {QStringLiteral("Near"), kLatitude + 0.001, kLongitude},
                                    {QStringLiteral("Middle"), kLatitude + 0.003, kLongitude}});
    ASSERT_EQ(std::count(ids.begin(), ids.end(), 0u), 0);
    ASSERT_NO_FATAL_FAILURE(SaveTrack(4));

    InstallStoreNearbyManagers();
    const std::shared_ptr<IUserDataManagers> managers = MakeUserDataManagers();
    RemoveStoreNearbyManagers();
    ASSERT_NE(managers, nullptr);

    const auto waypoints = managers->Query(kWaypoints, NearestQuery("WAYPOINTS", "NO_CHILD_WPTS"));
    ASSERT_NE(waypoints, nullptr);
    ASSERT_EQ(waypoints->Count(), 3);
    const double expected[] = {kLatitude + 0.001, kLatitude + 0.003, kLatitude + 0.006};
    const UgdsManager::UgdsID_t order[] = {ids[1], ids[2], ids[0]};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(waypoints->ObjectId(i), order[i]);
        UgdsStorePoint_t raw;
        ASSERT_TRUE(managers->GetObjectShortInfo(waypoints->ObjectId(i), raw));
        EXPECT_NEAR(MeridianMetres(kLatitude, RawLatitudeToDegrees(raw)), MeridianMetres(kLatitude, expected[i]), 0.5);
        EXPECT_NEAR(RawLongitudeToDegrees(raw), kLongitude, 1e-6);
    }
    EXPECT_EQ(waypoints->ObjectId(3), 0u) << "past the list";
    EXPECT_EQ(waypoints->ObjectId(-1), 0u);
    const auto children = managers->Query(kChildWaypoints, NearestQuery("WAYPOINTS", "CHILD_WPTS_ONLY"));
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->Count(), 0);

    const QString trackQuery = managers->TrackQueryText(kLongitude, kLatitude);
    EXPECT_TRUE(trackQuery.contains(QLatin1String("NEAREST"))) << trackQuery.toStdString();
    const auto tracks = managers->QueryTracks(trackQuery);
    ASSERT_NE(tracks, nullptr);
    // The active track comes too; Search Nearby passes over it.
    std::vector<int> saved;
    for (int i = 0; i < tracks->Count(); ++i) {
        if (tracks->ObjectId(i) != UgdsIds::kActiveTrack)
            saved.push_back(i);
    }
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_FALSE(tracks->IsExcluded(saved[0]));
    EXPECT_EQ(tracks->PointCountText(saved[0]).toInt(), 4);
    GeoBox box;
    ASSERT_TRUE(managers->GetTrackBox(tracks->ObjectId(saved[0]), box));
    EXPECT_NEAR(box.latitude1, kLatitude, 1e-6);
    EXPECT_NEAR(box.latitude2, kLatitude + 0.003, 1e-6);
    EXPECT_NEAR(box.longitude1, kLongitude, 1e-6);
    EXPECT_NEAR(box.longitude2, kLongitude, 1e-6);
    EXPECT_FALSE(managers->GetTrackBox(ids[0], box)) << "a waypoint has no track points";
    EXPECT_FALSE(managers->GetRouteBox(ids[0], box));

    EXPECT_EQ(managers->Query(kWaypoints, QString()), nullptr) << "an empty text";
    EXPECT_EQ(managers->Query(kPlaces, NearestQuery("WAYPOINTS", "")), nullptr) << "places are not stored objects";
}

// The demo device's waypoint, geocache and route files, read by the store at its start as on
// the running device, come back nearest first from the position they were laid around.
TEST_F(StoreNearbyManagersTest, TheDemoObjectsComeNearestFirst)
{
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteDemoWaypoints(Host(""), kLatitude, kLongitude, error)) << error;
    ASSERT_TRUE(cvnDemoRoot::WriteDemoGeocaches(Host(""), kLatitude, kLongitude, error)) << error;
    ASSERT_TRUE(cvnDemoRoot::WriteDemoRoutes(Host(""), kLatitude, kLongitude, error)) << error;
    ASSERT_TRUE(store_->Open());
    const std::shared_ptr<IUserDataManagers> managers = CreateStoreNearbyManagers();
    const auto list = managers->Query(kWaypoints, NearestQuery("WAYPOINTS", "NO_CHILD_WPTS"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 6);

    // Names in the order of their distance on a sphere, from the file's own offsets.
    struct Offset {
        const char* name;
        double north, east;
    };
    std::vector<Offset> offsets{{"Town Hall", 0.0004, 0.0003}, {"Bakery", -0.0011, 0.0015},
                                {"Bridge", 0.0021, -0.0018},   {"Lookout", 0.0036, 0.0029},
                                {"Car Park", -0.0027, -0.0032}, {"Camp", 0.0052, -0.0046}};
    const double cosine = std::cos(kLatitude * M_PI / 180);
    std::sort(offsets.begin(), offsets.end(), [cosine](const Offset& a, const Offset& b) {
        return std::hypot(a.north, a.east * cosine) < std::hypot(b.north, b.east * cosine);
    });
    Waypoints::IWaypointsDataManagerPtr waypoints;
    Waypoints::CreateWaypointsDataManager(waypoints);
    for (int i = 0; i < list->Count(); ++i) {
        SCOPED_TRACE(i);
        Waypoints::IWaypointPtr waypoint = waypoints->GetObject(list->ObjectId(i));
        ASSERT_TRUE(waypoint);
        EXPECT_EQ(waypoint->GetName().toStdString(), offsets[size_t(i)].name);
    }

    // Geocaches by the distance of the positions the store gives back.
    const auto geocaches = managers->Query(kGeocaches, NearestQuery("GEOCACHES", "").chopped(1));
    ASSERT_NE(geocaches, nullptr);
    ASSERT_GT(geocaches->Count(), 1);
    double previous = 0.0;
    for (int i = 0; i < geocaches->Count(); ++i) {
        SCOPED_TRACE(i);
        UgdsStorePoint_t raw;
        ASSERT_TRUE(managers->GetObjectShortInfo(geocaches->ObjectId(i), raw));
        const double north = RawLatitudeToDegrees(raw) - kLatitude;
        const double east = (RawLongitudeToDegrees(raw) - kLongitude) * cosine;
        const double distance = std::hypot(north, east);
        EXPECT_GE(distance, previous - 1e-7);
        previous = distance;
    }
    // Every route has its box.
    const auto routes = managers->Query(kRoutes, NearestQuery("ROUTES", "").chopped(1));
    ASSERT_NE(routes, nullptr);
    ASSERT_GT(routes->Count(), 0);
    for (int i = 0; i < routes->Count(); ++i) {
        GeoBox box;
        EXPECT_TRUE(managers->GetRouteBox(routes->ObjectId(i), box)) << i;
        EXPECT_LE(box.latitude1, box.latitude2);
        EXPECT_NEAR(box.latitude1, kLatitude, 0.1);
    }
}

TEST_F(StoreNearbyManagersTest, AStoreThatDidNotStartFindsNothing)
{
    const std::shared_ptr<IUserDataManagers> managers = CreateStoreNearbyManagers();
    EXPECT_EQ(managers->Query(kWaypoints, NearestQuery("WAYPOINTS", "NO_CHILD_WPTS")), nullptr);
    EXPECT_EQ(managers->QueryTracks(QStringLiteral("SEARCH(TRACKS)")), nullptr);
    UgdsStorePoint_t raw;
    EXPECT_FALSE(managers->GetObjectShortInfo(0x11, raw));
    GeoBox box;
    EXPECT_FALSE(managers->GetTrackBox(0x80 | 1 << 4, box));
    EXPECT_FALSE(managers->GetRouteBox(0x100 | 1 << 4, box));
}

// Stops on a meridian, given out of order: the solved order visits them going north, for the
// exact solver (few stops) and for farthest insertion (many).
TEST(TripStopSolverTest, StopsAlongALineAreVisitedInTheirOrderAlongIt)
{
    struct Case {
        int stops;
        bool keepLast;
    };
    for (const Case c : {Case{2, false}, Case{5, false}, Case{5, true}, Case{12, false}, Case{12, true}}) {
        SCOPED_TRACE(testing::Message() << c.stops << " stops, keep last " << c.keepLast);
        // Stop k lies (k + 1) km north; they are listed in a scrambled order.
        std::vector<int> listed(size_t(c.stops));
        std::iota(listed.begin(), listed.end(), 0);
        for (size_t i = 0; i + 1 < listed.size(); i += 2)
            std::swap(listed[i], listed[i + 1]);
        std::vector<AddressBook::StopPoint> stops;
        for (int k : listed)
            stops.push_back({kLatitude + (k + 1) * 0.009, kLongitude});
        if (c.keepLast)
            stops.push_back({kLatitude - 0.5, kLongitude});   // the destination stays last
        const auto solver = CreateTripStopSolver();
        const auto order = AddressBook::OrderStops({kLatitude, kLongitude}, stops, c.keepLast, solver.get());
        ASSERT_TRUE(order.has_value());
        ASSERT_EQ(order->size(), stops.size());
        for (int i = 0; i < c.stops; ++i)
            EXPECT_EQ(listed[size_t((*order)[size_t(i)])], i);
        if (c.keepLast) {
            EXPECT_EQ(order->back(), c.stops);
        }
    }
}

TEST(TripStopSolverTest, AProblemOutsideTheSolversBoundsIsRefused)
{
    const auto solver = CreateTripStopSolver();
    AddressBook::TourOrder order;
    AddressBook::TourCostMatrix three(3);
    EXPECT_NE(solver->Solve(three, 3, -1), 0) << "start outside the stops";
    EXPECT_NE(solver->Solve(three, 0, 5), 0) << "end outside the stops";
    EXPECT_NE(solver->Solve(AddressBook::TourCostMatrix(0), 0, -1), 0) << "no stops";
    EXPECT_NE(solver->GetOrder(order), 0) << "nothing solved";
    std::fill(three.flags.begin(), three.flags.end(), uint8_t(1));
    three.Cost(0, 1) = -5;   // a negative cost counts as none
    ASSERT_EQ(solver->Solve(three, 0, -1), 0);
    ASSERT_EQ(solver->GetOrder(order), 0);
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(order.front(), 0);
}

}  // namespace
