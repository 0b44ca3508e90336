// The routes over points on a real store: a saved route's points, bounds, length and leg
// following; track routes (their size limit, the temporary route 24 that only a started route
// writes and that a restore reads as it was left) and the track preview with its conversion.
#include "BusSettings.h"
#include "CRouteManager.h"
#include "PointListRoutes.h"
#include "RouteManagerFixture.h"
#include "UgdsManagerFixture.h"
#include "UgdsTrackFormat.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>

using namespace routetest;
using Manager = UserDataObjects::UgdsManager;
using UgdsManagerTesting::RoutePointAt;

namespace {

TrackPoint TrackPointAt(double lat, double lon, uint32_t time, int elevation)
{
    UgdsStorePoint_t store;
    TrackPoint p;
    p.lat = UgdsApi::LatToStoreUnits(store, lat);
    p.lon = UgdsApi::LonToStoreUnits(store, lon);
    p.time = time;
    p.flags = static_cast<uint32_t>(elevation * 256) << 8;
    return p;
}

class PointListRoutesTest : public UgdsManagerTesting::ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        Manager& manager = Make();
        ASSERT_TRUE(manager.Init(nullptr)) << manager.GetLastError();
        Manager::SetInstance(&manager);
        std::filesystem::create_directories(Host("App"));
        SettingsSchema::RegisterSettingsSchema();
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
        settings = cvnSavedSettingsComponent::Instance();
        ASSERT_EQ(settings->SetSettingsPath(settingstest::kSettingsFile, nullptr, nullptr), 0);
        recorder = new P2PRecorder;
        ASSERT_EQ(cvnCManager::RegisterComponent(kP2PComponent, recorder), 0);
        RouteObjects::SetCurrentPositionSource([] { return RouteManager::RoutePosition{11.0, 48.0, 500.0}; });
    }
    void TearDown() override
    {
        RouteObjects::SetCurrentPositionSource(nullptr);
        settingstest::StoreManager bus;
        bus.Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        ManagerTest::TearDown();
    }
    UgdsApi& Store() { return *manager_->Store(); }

    // A saved track of count points zigzagging north from the latitude (no point is thinned
    // out), 10 m higher each point. The active track is emptied first.
    Manager::UgdsID_t NewTrack(const QString& name, double latitude, int count)
    {
        Store().TRK_DeleteTrack(RouteObjects::kActiveTrack, nullptr);
        for (int i = 0; i < count; ++i) {
            const TrackPoint point = TrackPointAt(latitude + i * 0.001, 11.0 + (i % 2) * 0.002, 1000000000 + 10 * i,
                                                  100 + 10 * i);
            EXPECT_EQ(Store().TRK_AddActivePoint(point), 1);
        }
        std::unique_ptr<TrackRecord> record = CreateTrackRecord(2, nullptr);
        record->SetValue(0x2, name);
        return manager_->SaveActiveTrack(record.get(), name, 1);
    }
    int Route24Count() { return Store().RTE_ReadRoutePoints(RouteObjects::kTemporaryRoute, 0, 0, 0, nullptr, 1); }
    double Route24FirstLatitude()
    {
        RoutePoint point;
        if (Store().RTE_ReadRoutePoints(RouteObjects::kTemporaryRoute, 0, 0, 1, &point, 1) != 1)
            return -1.0;
        PointInfo info;
        RouteObjects::PointFromStore(point, info, false);
        return info.latitude;
    }

    cvnSavedSettingsComponent* settings = nullptr;
    P2PRecorder* recorder = nullptr;
};

}  // namespace

TEST_F(PointListRoutesTest, SavedRoutePointsBoundsAcross180AndLegFollowing)
{
    std::unique_ptr<RouteRecord> record = CreateRouteRecord(2, nullptr);
    record->SetValue(0x40, QStringLiteral("Ferry"));
    QVector<RoutePoint> points{RoutePointAt(-16.5, 179.5, u"Start"), RoutePointAt(-17.0, -179.5, u"Islet"),
                               RoutePointAt(-17.5, -179.0, u"End")};
    const Manager::UgdsID_t id = manager_->CreateRouteFile(record.get(), &points);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(RouteObjects::CreateSavedRoute(id + 4096), nullptr);

    const RouteManager::IRoutePtr route(RouteObjects::CreateSavedRoute(id));
    ASSERT_FALSE(route.isNull());
    RouteManager::IPointListRoute* list = route->AsPointListRoute();
    EXPECT_EQ(route->GetRouteType(), RouteManager::kSavedRoute);
    ASSERT_EQ(route->GetPointCount(), 3);
    PointInfo point;
    ASSERT_TRUE(route->GetPoint(1, point));
    EXPECT_EQ(point.name, QStringLiteral("Islet"));
    EXPECT_NEAR(point.latitude, -17.0, 1e-6);
    EXPECT_NEAR(point.longitude, -179.5, 1e-6);
    EXPECT_EQ(point.objectType, RouteObjects::kFreePoint);
    EXPECT_FALSE(route->GetPoint(3, point));
    QVector<RoutePoint> read;
    EXPECT_TRUE(list->ReadPoints(read, 0));
    EXPECT_EQ(read.size(), 3);
    EXPECT_FALSE(list->ReadPoints(read, 3));
    EXPECT_GT(route->GetLength(), 100000.0);

    RouteManager::RouteCorner northWest, southEast;
    ASSERT_TRUE(route->GetBounds(northWest, southEast));
    EXPECT_LE(northWest.longitude, southEast.longitude);  // the east corner lies past 180

    // Guidance: index 0 first; PreviousPoint at 0 sends nothing.
    ASSERT_TRUE(route->GetGuidance()->Start());
    std::vector<P2PRecorder::Command> commands = recorder->Taken();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, RouteObjects::kStartRoute);
    EXPECT_EQ(route->GetCurrentPointIndex(), 0);
    EXPECT_FALSE(list->PreviousPoint());
    EXPECT_TRUE(recorder->Taken().empty());
    EXPECT_TRUE(list->NextPoint());
    EXPECT_FALSE(list->SetCurrentPoint(3));
    EXPECT_TRUE(list->SetCurrentPoint(2));
    commands = recorder->Taken();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].id, RouteObjects::kNextLeg);
    EXPECT_EQ(commands[1].id, RouteObjects::kSetLeg);
    EXPECT_EQ(route->GetCurrentPointIndex(), 0);  // the leg item moves it

    QSignalSpy modified(dynamic_cast<CP2PRouteImpl*>(route.data()), &CP2PRouteImpl::sigCurPointModified);
    recorder->leg.Record().legIndex = 2;
    recorder->DeclareData(RouteObjects::kCurrentLeg);
    recorder->SetDataObject(RouteObjects::kCurrentLeg, &recorder->leg);
    recorder->Publish(RouteObjects::kCurrentLeg);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return modified.count() > 0; }));
    EXPECT_EQ(route->GetCurrentPointIndex(), 2);

    // Round trip of the state; a stored index past the end restarts at 0.
    ASSERT_TRUE(route->SaveState(kRouteSection));
    CP2PRouteImpl restored;
    ASSERT_TRUE(restored.RestoreState(kRouteSection));
    EXPECT_EQ(restored.GetRouteId(), id);
    EXPECT_EQ(restored.GetCurrentPointIndex(), 2);
    ASSERT_EQ(settings->SetValue(RouteObjects::StateKeyId(kRouteSection, RouteObjects::CRI_PTP_POINT_IDX),
                                 cvnCSettingValue(static_cast<int32_t>(7))),
              0);
    CP2PRouteImpl pastTheEnd;
    ASSERT_TRUE(pastTheEnd.RestoreState(kRouteSection));
    EXPECT_EQ(pastTheEnd.GetCurrentPointIndex(), 0);
    EXPECT_TRUE(route->GetGuidance()->Stop());
}

TEST_F(PointListRoutesTest, DeclinedTrackRouteLeavesRoute24ForTheRestore)
{
    const Manager::UgdsID_t north = NewTrack(QStringLiteral("North"), 48.0, 600);
    const Manager::UgdsID_t south = NewTrack(QStringLiteral("South"), 40.0, 5);
    ASSERT_NE(north, 0u);
    ASSERT_NE(south, 0u);

    CRouteManager manager;
    const RouteManager::IRoutePtr guided(RouteObjects::CreateP2PRoute(north, false));
    ASSERT_FALSE(guided.isNull());
    EXPECT_LE(guided->GetPointCount(), RouteObjects::kMaxTrackRoutePoints);
    EXPECT_GT(guided->GetPointCount(), 2);
    PointInfo point;
    ASSERT_TRUE(guided->GetPoint(0, point));
    EXPECT_EQ(point.name, QStringLiteral("North"));
    EXPECT_FALSE(guided->AsTrackRoute()->IsBacktrack());
    EXPECT_NEAR(guided->GetElevationChange(), 599 * 10.0, 1.0);
    ASSERT_TRUE(manager.StartRoute(guided, false));
    EXPECT_NEAR(Route24FirstLatitude(), 48.0, 1e-5);
    ASSERT_TRUE(guided->SaveState(kRouteSection));

    // Another track's route made while guiding: the start is declined, route 24 is untouched.
    const RouteManager::IRoutePtr declined(RouteObjects::CreateP2PRoute(south, false));
    ASSERT_FALSE(declined.isNull());
    const int guidedCount = Route24Count();
    ASSERT_EQ(guidedCount, guided->GetPointCount());
    EXPECT_FALSE(manager.StartRoute(declined, false));
    EXPECT_EQ(Route24Count(), guidedCount);
    EXPECT_NEAR(Route24FirstLatitude(), 48.0, 1e-5);
    ASSERT_TRUE(guided->GetPoint(0, point));
    EXPECT_NEAR(point.latitude, 48.0, 1e-5);

    // The restore reads the route 24 the guided route left.
    CTrackRoute restored;
    ASSERT_TRUE(restored.RestoreState(kRouteSection));
    EXPECT_EQ(restored.GetTrack(), north);
    EXPECT_EQ(restored.GetRouteId(), static_cast<Manager::UgdsID_t>(RouteObjects::kTemporaryRoute));
    EXPECT_EQ(Route24Count(), guidedCount);
    EXPECT_EQ(restored.GetPointCount(), guidedCount);
    ASSERT_TRUE(restored.GetPoint(0, point));
    EXPECT_EQ(point.name, QStringLiteral("North"));
    EXPECT_TRUE(manager.StopActiveRoute());
}

TEST_F(PointListRoutesTest, ARestoredTrackRouteReadsRoute24AsItWasStarted)
{
    // Reversed: a rebuild from the track would come back forward, its index naming another point.
    const Manager::UgdsID_t track = NewTrack(QStringLiteral("Valley"), 44.0, 8);
    ASSERT_NE(track, 0u);
    {
        CRouteManager manager;
        const RouteManager::IRoutePtr guided(RouteObjects::CreateP2PRoute(track, true));
        ASSERT_FALSE(guided.isNull());
        ASSERT_TRUE(manager.StartRoute(guided, false));
        ASSERT_TRUE(guided->SaveState(kRouteSection));
        guided->GetGuidance()->Stop();
    }
    const int count = Route24Count();
    ASSERT_GT(count, 2);

    CTrackRoute restored;
    ASSERT_TRUE(restored.RestoreState(kRouteSection));
    EXPECT_EQ(restored.GetTrack(), track);
    EXPECT_EQ(restored.GetPointCount(), count);
    PointInfo point;
    ASSERT_TRUE(restored.GetPoint(0, point));
    EXPECT_NEAR(point.latitude, 44.007, 1e-5);
    EXPECT_EQ(point.name, QStringLiteral("Valley"));
    EXPECT_NEAR(Route24FirstLatitude(), 44.007, 1e-5);
}

TEST_F(PointListRoutesTest, ATrackRouteBeforeItsFirstLegStepsBackToo)
{
    // Started at index -1: the component picks the leg; only index 0 has no previous one.
    const Manager::UgdsID_t track = NewTrack(QStringLiteral("Ridge"), 46.0, 6);
    const RouteManager::IRoutePtr route(RouteObjects::CreateP2PRoute(track, false));
    ASSERT_FALSE(route.isNull());
    ASSERT_TRUE(route->GetGuidance()->Start());
    ASSERT_EQ(route->GetCurrentPointIndex(), -1);
    recorder->Taken();
    EXPECT_TRUE(route->AsPointListRoute()->PreviousPoint());
    const std::vector<P2PRecorder::Command> commands = recorder->Taken();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, RouteObjects::kPreviousLeg);
    EXPECT_TRUE(route->GetGuidance()->Stop());
}

TEST_F(PointListRoutesTest, ActiveTrackBacktrackAndThePreviewConversion)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Store().TRK_AddActivePoint(TrackPointAt(45.0 + i * 0.001, 7.0, 1000000000 + 10 * i, 300)), 1);
    const RouteManager::IRoutePtr back(RouteObjects::CreateP2PRoute(RouteObjects::kActiveTrack, true));
    ASSERT_FALSE(back.isNull());
    EXPECT_TRUE(back->AsTrackRoute()->IsBacktrack());
    PointInfo point;
    ASSERT_TRUE(back->GetPoint(0, point));
    EXPECT_EQ(point.name, QStringLiteral("Active Track"));
    EXPECT_NEAR(point.latitude, 45.003, 1e-5);  // reversed: the newest point first

    const Manager::UgdsID_t track = NewTrack(QStringLiteral("Ridge"), 46.0, 6);
    const RouteManager::IRoutePtr preview(RouteObjects::CreateTrackPreviewRoute(track, nullptr));
    ASSERT_FALSE(preview.isNull());
    RouteManager::IPointListRoute* list = preview->AsPointListRoute();
    EXPECT_GT(preview->GetPointCount(), 1);
    EXPECT_EQ(preview->GetGuidance(), nullptr);
    EXPECT_FALSE(preview->SaveState(kRouteSection));
    EXPECT_TRUE(list->NeedsConversion());
    ASSERT_TRUE(preview->GetPoint(0, point));
    EXPECT_NEAR(point.latitude, 46.0, 1e-5);
    EXPECT_EQ(point.name, QString());

    // The manager's listener starts the conversion instead; the preview route cannot start.
    CRouteManager manager;
    EXPECT_FALSE(manager.StartRoute(preview, false));
    const RouteManager::IRoutePtr converted = list->Convert();
    ASSERT_FALSE(converted.isNull());
    EXPECT_EQ(converted->AsTrackRoute()->GetTrack(), track);
    EXPECT_FALSE(converted->AsTrackRoute()->IsBacktrack());
    EXPECT_FALSE(converted->AsPointListRoute()->NeedsConversion());
    EXPECT_TRUE(manager.StartRoute(converted, false));
    EXPECT_TRUE(manager.StopActiveRoute());

    // Given points are taken as they are.
    const QVector<RoutePoint> given{RoutePointAt(1.0, 2.0, u"a"), RoutePointAt(1.5, 2.5, u"b")};
    const RouteManager::IRoutePtr held(RouteObjects::CreateTrackPreviewRoute(track, &given));
    EXPECT_EQ(held->GetPointCount(), 2);
}

TEST_F(PointListRoutesTest, ASavedRouteFollowsItsNewIdWhileGuiding)
{
    auto newRoute = [this](const QString& name, int points) {
        std::unique_ptr<RouteRecord> record = CreateRouteRecord(2, nullptr);
        record->SetValue(0x40, name);
        QVector<RoutePoint> list;
        for (int i = 0; i < points; ++i)
            list.push_back(RoutePointAt(45.0 + i * 0.01, 7.0 + (i % 2) * 0.01, u"P"));
        return manager_->CreateRouteFile(record.get(), &list);
    };
    const Manager::UgdsID_t first = newRoute(QStringLiteral("Old"), 2);
    const Manager::UgdsID_t saved = newRoute(QStringLiteral("Saved again"), 4);
    ASSERT_NE(first, 0u);
    ASSERT_NE(saved, 0u);
    CP2PRouteImpl route(first);
    ASSERT_EQ(route.GetPointCount(), 2);

    // Not guiding: ignored.
    emit manager_->ObjectChangeNotify(UGDS_Object_e::Route, first, saved);
    EXPECT_EQ(route.GetRouteId(), first);

    ASSERT_TRUE(route.Start());
    emit manager_->ObjectChangeNotify(UGDS_Object_e::Waypoint, first, saved);  // another kind
    emit manager_->ObjectChangeNotify(UGDS_Object_e::Route, first, 0);          // deleted: kept
    EXPECT_EQ(route.GetRouteId(), first);
    emit manager_->ObjectChangeNotify(UGDS_Object_e::Route, first, saved);
    EXPECT_EQ(route.GetRouteId(), saved);
    EXPECT_EQ(route.GetPointCount(), 4);
    EXPECT_TRUE(route.Stop());
}
