// The go-to route: its point, bounds, length and elevation change, the destination while
// guiding, its state in the route section and the restore of a damaged or outdated state.
#include "BusSettings.h"
#include "RouteManagerFixture.h"
#include "RecordingSwitches.h"
#include "UgdsManager.h"
#include "cvnPVTData.h"

#include <gtest/gtest.h>

using namespace routetest;
using RouteObjects::StateKey;
using RouteObjects::StateKeyId;

namespace {

class GotoRouteTest : public RouteManagerTest {
public:
    void Put(StateKey key, const cvnCSettingValue& value)
    {
        ASSERT_EQ(store->SetValue(StateKeyId(kRouteSection, key), value), 0);
    }
    void PutText(StateKey key, const char16_t* text) { Put(key, cvnCSettingValue(text)); }
    // A complete go-to state: a waypoint 12 at 46.5/7.25 started from 46/7 at 500 m.
    void PutGoodState(bool withName = true)
    {
        Put(RouteObjects::CRI_GOTO_LAT, cvnCSettingValue(46.5));
        Put(RouteObjects::CRI_GOTO_LON, cvnCSettingValue(7.25));
        Put(RouteObjects::CRI_GOTO_ORG_LAT, cvnCSettingValue(46.0));
        Put(RouteObjects::CRI_GOTO_ORG_LON, cvnCSettingValue(7.0));
        Put(RouteObjects::CRI_GOTO_ORG_ALT, cvnCSettingValue(500.0));
        if (withName)
            PutText(RouteObjects::CRI_GOTO_NAME, u"Alp");
        Put(RouteObjects::CRI_GOTO_POINT_TYPE, cvnCSettingValue(static_cast<int32_t>(0)));
        Put(RouteObjects::CRI_GOTO_POINT_ID, cvnCSettingValue(static_cast<int32_t>(12)));
        PutText(RouteObjects::CRI_TIME_ON_ROUTE, u"20261230174500");
    }
};

}  // namespace

TEST_F(GotoRouteTest, PointBoundsLengthAndDestinationWhileGuiding)
{
    const RouteManager::IRoutePtr route = GotoRoute(47.25 + 0.01, 8.5 + 0.01);
    PointInfo point;
    ASSERT_TRUE(route->GetPoint(0, point));
    EXPECT_EQ(point.name, QStringLiteral("Hut"));
    EXPECT_FALSE(route->GetPoint(1, point));
    EXPECT_FALSE(route->GetPoint(-1, point));
    EXPECT_EQ(route->GetPointCount(), 1);
    EXPECT_EQ(route->GetCurrentPointIndex(), -1);

    RouteManager::RouteCorner northWest, southEast;
    ASSERT_TRUE(route->GetBounds(northWest, southEast));
    EXPECT_DOUBLE_EQ(northWest.longitude, 8.5);
    EXPECT_DOUBLE_EQ(northWest.latitude, 47.26);
    EXPECT_DOUBLE_EQ(southEast.longitude, 8.51);
    EXPECT_DOUBLE_EQ(southEast.latitude, 47.25);
    // About 1.1 km north, 0.75 km east.
    EXPECT_NEAR(route->GetLength(), 1350.0, 20.0);
    EXPECT_DOUBLE_EQ(route->GetElevationChange(), 0.0 - 410.0);

    RouteManager::IGotoRoute* goTo = route->AsGotoRoute();
    ASSERT_NE(goTo, nullptr);
    EXPECT_EQ(route->AsPointListRoute(), nullptr);
    EXPECT_EQ(route->AsTrackRoute(), nullptr);
    ASSERT_TRUE(route->GetGuidance()->Start());
    EXPECT_EQ(route->GetCurrentPointIndex(), 0);
    PointInfo other;
    other.name = QStringLiteral("Elsewhere");
    EXPECT_FALSE(goTo->SetDestination(other));
    EXPECT_EQ(goTo->GetDestination()->name, QStringLiteral("Hut"));
    EXPECT_TRUE(route->GetGuidance()->Stop());
    EXPECT_TRUE(route->GetGuidance()->Stop());  // not started: nothing sent
    EXPECT_EQ(recorder->Taken().size(), 2u);
}

TEST_F(GotoRouteTest, BoundsUseTheCurrentPositionWhileTheStartIsUnset)
{
    position = {};  // no fix yet
    CGotoRoute route;
    position = {10.0, 50.0, 0.0};
    PointInfo destination;
    destination.longitude = 11.0;
    destination.latitude = 49.0;
    ASSERT_TRUE(route.SetDestination(destination));
    EXPECT_FALSE(route.GetStartPosition().IsSet());
    RouteManager::RouteCorner northWest, southEast;
    ASSERT_TRUE(route.GetBounds(northWest, southEast));
    EXPECT_DOUBLE_EQ(northWest.longitude, 10.0);
    EXPECT_DOUBLE_EQ(northWest.latitude, 50.0);
    EXPECT_DOUBLE_EQ(southEast.longitude, 11.0);
    EXPECT_DOUBLE_EQ(southEast.latitude, 49.0);
}

TEST_F(GotoRouteTest, StateRoundTripOnTheSettingsStore)
{
    const RouteManager::IRoutePtr saved = GotoRoute(46.5, 7.25, RouteObjects::kGeocachePoint, 31);
    ASSERT_TRUE(saved->GetGuidance()->Start());
    ASSERT_TRUE(saved->SaveState(kRouteSection));

    CGotoRoute restored;
    ASSERT_TRUE(restored.RestoreState(kRouteSection));
    const PointInfo* destination = restored.GetDestination();
    EXPECT_EQ(destination->name, QStringLiteral("Hut"));
    EXPECT_DOUBLE_EQ(destination->latitude, 46.5);
    EXPECT_DOUBLE_EQ(destination->longitude, 7.25);
    EXPECT_EQ(destination->objectType, RouteObjects::kGeocachePoint);  // no store to ask: kept
    EXPECT_EQ(destination->storeId, 31);
    EXPECT_DOUBLE_EQ(restored.GetStartPosition().latitude, 47.25);
    EXPECT_DOUBLE_EQ(restored.GetStartPosition().longitude, 8.5);
    EXPECT_DOUBLE_EQ(restored.GetStartPosition().elevation, 410.0);
    // Whole seconds survive.
    EXPECT_EQ(restored.GetStartTime().toString(QStringLiteral("yyyyMMddhhmmss")),
              saved->GetStartTime().toString(QStringLiteral("yyyyMMddhhmmss")));
    EXPECT_FALSE(restored.IsStarted());
}

TEST_F(GotoRouteTest, RestoreTable)
{
    struct Case {
        const char* what;
        std::function<void(GotoRouteTest&)> damage;
        bool withStore;
        bool restored;
        int type;
        int32_t id;
    };
    using T = GotoRouteTest;
    // A key never written: the store is fresh.
    PutGoodState(false);
    CGotoRoute missing;
    EXPECT_FALSE(missing.RestoreState(kRouteSection));
    EXPECT_DOUBLE_EQ(missing.GetDestination()->latitude, 0.0);

    const Case cases[] = {
        {"good, no store", [](T&) {}, false, true, 0, 12},
        {"latitude as an int",
         [](T& t) { t.Put(RouteObjects::CRI_GOTO_LAT, cvnCSettingValue(static_cast<int32_t>(46))); }, false, false, 0,
         0},
        {"point type as a double", [](T& t) { t.Put(RouteObjects::CRI_GOTO_POINT_TYPE, cvnCSettingValue(1.0)); },
         false, false, 0, 0},
        {"point type 5 is a free point",
         [](T& t) { t.Put(RouteObjects::CRI_GOTO_POINT_TYPE, cvnCSettingValue(static_cast<int32_t>(5))); }, false,
         true, 2, 12},
        {"point type 6 is refused",
         [](T& t) { t.Put(RouteObjects::CRI_GOTO_POINT_TYPE, cvnCSettingValue(static_cast<int32_t>(6))); }, false,
         false, 0, 0},
        {"point type 4 kept",
         [](T& t) { t.Put(RouteObjects::CRI_GOTO_POINT_TYPE, cvnCSettingValue(static_cast<int32_t>(4))); }, true,
         true, 4, 12},
        {"deleted waypoint", [](T&) {}, true, true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutGoodState();
        c.damage(*this);
        std::unique_ptr<UserDataObjects::UgdsManager> userData;
        if (c.withStore) {
            userData = std::make_unique<UserDataObjects::UgdsManager>();  // holds no objects
            UserDataObjects::UgdsManager::SetInstance(userData.get());
        }
        CGotoRoute route;
        const bool restored = route.RestoreState(kRouteSection);
        UserDataObjects::UgdsManager::SetInstance(nullptr);
        ASSERT_EQ(restored, c.restored);
        if (!restored) {
            // Nothing changed.
            EXPECT_EQ(route.GetDestination()->name, QString());
            continue;
        }
        EXPECT_EQ(route.GetDestination()->objectType, c.type);
        EXPECT_EQ(route.GetDestination()->storeId, c.id);
        EXPECT_EQ(route.GetDestination()->name, QStringLiteral("Alp"));
        EXPECT_EQ(route.GetStartTime(), QDateTime(QDate(2026, 12, 30), QTime(17, 45)));
    }
}

TEST_F(GotoRouteTest, ObjectChangesWhileGuiding)
{
    UserDataObjects::UgdsManager userData;
    UserDataObjects::UgdsManager::SetInstance(&userData);
    struct Case {
        const char* what;
        int type;
        UGDS_Object_e kind;
        uint32_t id, newId;
        int typeAfter;
        int32_t idAfter;
    };
    const Case cases[] = {
        {"waypoint saved again", 0, UGDS_Object_e::Waypoint, 12, 40, 0, 40},
        {"waypoint deleted", 0, UGDS_Object_e::Waypoint, 12, 0, 2, 0},
        {"all waypoints deleted", 0, UGDS_Object_e::Waypoint, 0, 0, 2, 0},
        {"another waypoint", 0, UGDS_Object_e::Waypoint, 13, 0, 0, 12},
        {"a geocache of that id", 0, UGDS_Object_e::Geocache, 12, 0, 0, 12},
        {"geocache deleted", 1, UGDS_Object_e::Geocache, 12, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RouteManager::IRoutePtr route = GotoRoute(1.0, 2.0, c.type, 12);
        ASSERT_TRUE(route->GetGuidance()->Start());
        emit userData.ObjectChangeNotify(c.kind, c.id, c.newId);
        EXPECT_EQ(route->AsGotoRoute()->GetDestination()->objectType, c.typeAfter);
        EXPECT_EQ(route->AsGotoRoute()->GetDestination()->storeId, c.idAfter);
        ASSERT_TRUE(route->GetGuidance()->Stop());
        // Not guiding: ignored.
        emit userData.ObjectChangeNotify(c.kind, 0, 0);
        EXPECT_EQ(route->AsGotoRoute()->GetDestination()->objectType, c.typeAfter);
    }
    UserDataObjects::UgdsManager::SetInstance(nullptr);
}

namespace {

// The main position item, on demand.
class PositionProducer : public cvnBCComponent {
public:
    PositionProducer() { SetItemsOnDemand(); }
    cvnData* GetDataObject(uint32_t id) override { return id == RecordingIds::kPosition ? &item : nullptr; }
    cvnCDataItem<cvnPVTData_t> item{RecordingIds::kPosition, true};
};

}  // namespace

TEST_F(GotoRouteTest, WithoutASourceTheStartIsTheMainPositionItem)
{
    RouteObjects::SetCurrentPositionSource(nullptr);
    EXPECT_FALSE(CGotoRoute().GetStartPosition().IsSet());  // no position yet

    auto* producer = new PositionProducer;  // the manager's table owns it
    ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, producer), 0);
    producer->item.Record().position.latitude = 46.25;
    producer->item.Record().position.longitude = 6.5;
    producer->item.Record().position.altitude = -2e20;  // none
    CGotoRoute route;
    EXPECT_DOUBLE_EQ(route.GetStartPosition().latitude, 46.25);
    EXPECT_DOUBLE_EQ(route.GetStartPosition().longitude, 6.5);
    EXPECT_DOUBLE_EQ(route.GetStartPosition().elevation, 0.0);
}
