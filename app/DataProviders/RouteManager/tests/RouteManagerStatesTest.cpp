// The route manager's states: start, refusals, held routes, stop, recent destinations, the map
// reload and the restore, and the calls that come from other threads.
#include "BusSettings.h"
#include "RouteManagerFixture.h"
#include "UgdsManager.h"
#include "cvnCRouteCalculationManager.h"
#include "cvnP2PComponent.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace routetest;
using RouteManager::IRoutePtr;
using RouteManager::IRoutePtrConst;

namespace {

// A started route of another kind: guidance always accepted.
class ListRoute : public RouteManager::IRoute, public RouteManager::IRouteGuidance {
public:
    explicit ListRoute(int type, bool guided = true) : m_type(type), m_guided(guided) {}
    int GetPointCount() const override { return 2; }
    int GetRouteType() const override { return m_type; }
    bool SaveState(int) const override { return true; }
    bool RestoreState(int) override { return false; }
    bool IsStarted() const override { return m_started; }
    bool GetPoint(int, PointInfo&) const override { return false; }
    RouteManager::IRouteGuidance* GetGuidance() const override
    {
        return m_guided ? const_cast<ListRoute*>(this) : nullptr;
    }
    int GetCurrentPointIndex() const override { return m_started ? 0 : -1; }
    bool Start() override { return m_started = true; }
    bool Resume() override { return m_started = true; }
    bool Stop() override
    {
        m_started = false;
        return true;
    }

private:
    int m_type;
    bool m_guided;
    bool m_started = false;
};

}  // namespace

TEST_F(RouteManagerTest, StartGuideStopAndTheRefusals)
{
    ASSERT_TRUE(manager->Init());  // nothing remembered
    EXPECT_EQ(listener.calls, "R");
    listener.calls.clear();
    QSignalSpy started(manager.get(), &CRouteManager::sigRouteStarted);
    QSignalSpy stopped(manager.get(), &CRouteManager::sigRouteStopped);

    // Nothing to stop: true, no signal, no save.
    EXPECT_TRUE(manager->StopActiveRoute());
    EXPECT_EQ(stopped.count(), 0);
    EXPECT_EQ(listener.calls, "");

    const IRoutePtr route = GotoRoute(47.5, 8.75);
    ASSERT_TRUE(manager->StartRoute(route, false));
    EXPECT_TRUE(manager->HasActiveRoute());
    EXPECT_EQ(listener.calls, "BAS");
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).value<IRoutePtrConst>(), route);
    EXPECT_EQ(manager->GetCalculationManager()->ActiveTrip(), route);
    std::vector<P2PRecorder::Command> commands = recorder->Taken();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, RouteObjects::kStartGoTo);
    EXPECT_DOUBLE_EQ(commands[0].goTo.originLatitude, 47.25);
    EXPECT_DOUBLE_EQ(commands[0].goTo.originLongitude, 8.5);
    EXPECT_DOUBLE_EQ(commands[0].goTo.destinationLatitude, 47.5);
    EXPECT_DOUBLE_EQ(commands[0].goTo.destinationLongitude, 8.75);

    // A running route is never replaced: nothing asked, sent or emitted.
    listener.calls.clear();
    EXPECT_FALSE(manager->StartRoute(GotoRoute(1.0, 2.0), true));
    EXPECT_EQ(listener.calls, "");
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(recorder->Taken().empty());
    EXPECT_EQ(manager->GetActiveRoute(), route);

    ASSERT_TRUE(manager->StopActiveRoute());
    EXPECT_FALSE(manager->HasActiveRoute());
    EXPECT_TRUE(manager->GetActiveRoute().isNull());
    EXPECT_EQ(listener.calls, "Ts");
    ASSERT_EQ(stopped.count(), 1);
    EXPECT_EQ(stopped.at(0).at(0).value<IRoutePtrConst>(), route);
    EXPECT_TRUE(manager->GetCalculationManager()->ActiveTrip().isNull());
    commands = recorder->Taken();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, RouteObjects::kStopGuidance);

    // The listener refuses: false, nothing held, nothing emitted.
    listener.calls.clear();
    listener.refuse = true;
    EXPECT_FALSE(manager->StartRoute(GotoRoute(1.0, 2.0), false));
    EXPECT_EQ(listener.calls, "B");
    EXPECT_TRUE(manager->GetActiveRoute().isNull());
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(recorder->Taken().empty());

    // A route without guidance is refused as well.
    listener.refuse = false;
    EXPECT_FALSE(manager->StartRoute(IRoutePtr(new ListRoute(RouteManager::kTrackRoute, false)), false));
    EXPECT_TRUE(manager->GetActiveRoute().isNull());
    EXPECT_EQ(started.count(), 1);
}

TEST_F(RouteManagerTest, RecentDestinationsOnlyForGotoRoutesAskedFor)
{
    struct Case {
        const char* what;
        IRoutePtr route;
        bool addToRecent;
        bool added;
    };
    const Case cases[] = {
        {"go-to, asked", GotoRoute(1.0, 2.0), true, true},
        {"go-to, not asked", GotoRoute(1.0, 2.0), false, false},
        {"saved route, asked", IRoutePtr(new ListRoute(RouteManager::kSavedRoute)), true, false},
        {"track route, asked", IRoutePtr(new ListRoute(RouteManager::kTrackRoute)), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listener.calls.clear();
        ASSERT_TRUE(manager->StartRoute(c.route, c.addToRecent));
        EXPECT_EQ(listener.calls.find('D') != std::string::npos, c.added);
        ASSERT_TRUE(manager->StopActiveRoute());
    }
}

class RouteManagerWithoutComponentTest : public RouteManagerTest {
protected:
    bool WithComponent() const override { return false; }
};

TEST_F(RouteManagerWithoutComponentTest, RefusedGuidanceHoldsTheRouteAndALaterStartReplacesIt)
{
    QSignalSpy started(manager.get(), &CRouteManager::sigRouteStarted);
    QSignalSpy stopped(manager.get(), &CRouteManager::sigRouteStopped);
    const IRoutePtr first = GotoRoute(1.0, 2.0);
    EXPECT_FALSE(manager->StartRoute(first, false));
    EXPECT_FALSE(manager->HasActiveRoute());
    EXPECT_EQ(manager->GetActiveRoute(), first);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(listener.calls, "BAS");

    // Held, not guiding: the next start goes through without a stop.
    const IRoutePtr second = IRoutePtr(new ListRoute(RouteManager::kSavedRoute));
    EXPECT_TRUE(manager->StartRoute(second, false));
    EXPECT_EQ(manager->GetActiveRoute(), second);
    EXPECT_TRUE(manager->HasActiveRoute());
    EXPECT_EQ(stopped.count(), 0);
    EXPECT_EQ(started.count(), 2);
}

// The real point-to-point component in the table: the states it publishes follow the
// manager's starts, refusals and stops.
class RouteManagerOverComponentTest : public RouteManagerTest {
protected:
    bool WithComponent() const override { return false; }
    void SetUp() override
    {
        RouteManagerTest::SetUp();
        component = new cvnP2PComponent;  // the table owns it from here
        ASSERT_EQ(cvnCManager::RegisterComponent(cvnP2PComponent::kComponentId, component), 0);
        ASSERT_EQ(component->Init(), 0);
    }
    int32_t State()
    {
        auto* item = dynamic_cast<cvnCDataItem<cvnIntValue_t>*>(component->GetDataObject(cvnP2PComponent::kState));
        if (item == nullptr || item->Lock() != 0)
            return -1;
        const int32_t value = item->Record().m_value;
        item->Unlock();
        return value;
    }
    bool StateBecomes(int32_t wanted)
    {
        return settingstest::ProcessUntil([&] { return State() == wanted; });
    }

    cvnP2PComponent* component = nullptr;
};

TEST_F(RouteManagerOverComponentTest, GuidanceStatesFollowStartsRefusalsAndStops)
{
    ASSERT_TRUE(manager->Init());
    EXPECT_EQ(State(), cvnP2PComponent::kStateNone);
    QSignalSpy started(manager.get(), &CRouteManager::sigRouteStarted);

    const IRoutePtr first = GotoRoute(47.5, 8.75);
    ASSERT_TRUE(manager->StartRoute(first, true));
    EXPECT_TRUE(manager->HasActiveRoute());
    EXPECT_TRUE(StateBecomes(cvnP2PComponent::kStateGoTo));
    EXPECT_EQ(listener.calls, "RBDAS");

    // Not replaced while it guides; the component keeps guiding.
    EXPECT_FALSE(manager->StartRoute(GotoRoute(1.0, 2.0), false));
    EXPECT_EQ(manager->GetActiveRoute(), first);

    ASSERT_TRUE(manager->StopActiveRoute());
    EXPECT_TRUE(StateBecomes(cvnP2PComponent::kStateNone));
    EXPECT_FALSE(manager->HasActiveRoute());

    // Refused by the listener: nothing reaches the component. The next accepted start is the
    // only one it sees, so its state goes straight to guiding again.
    listener.refuse = true;
    EXPECT_FALSE(manager->StartRoute(GotoRoute(3.0, 4.0), false));
    EXPECT_TRUE(manager->GetActiveRoute().isNull());
    listener.refuse = false;
    EXPECT_EQ(State(), cvnP2PComponent::kStateNone);
    ASSERT_TRUE(manager->StartRoute(GotoRoute(5.0, 6.0), false));
    EXPECT_TRUE(StateBecomes(cvnP2PComponent::kStateGoTo));
    EXPECT_EQ(started.count(), 2);
    ASSERT_TRUE(manager->StopActiveRoute());
    EXPECT_TRUE(StateBecomes(cvnP2PComponent::kStateNone));
}

TEST_F(RouteManagerTest, MapReloadStopsAndResumesTheRememberedRoute)
{
    ASSERT_TRUE(manager->StartRoute(GotoRoute(47.5, 8.75, 2), false));
    const RouteManager::RoutePosition start = position;
    recorder->Taken();
    // The receiver moves on: the resumed route keeps the start it had.
    position = {9.0, 46.0, 1200.0};
    QSignalSpy started(manager.get(), &CRouteManager::sigRouteStarted);
    QSignalSpy stopped(manager.get(), &CRouteManager::sigRouteStopped);
    listener.calls.clear();

    manager->OnMapsReloading();
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_EQ(listener.calls, "S");  // saved, not told of a stop
    EXPECT_FALSE(manager->HasActiveRoute());
    EXPECT_FALSE(manager->GetActiveRoute().isNull());
    std::vector<P2PRecorder::Command> commands = recorder->Taken();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, RouteObjects::kStopGuidance);

    manager->OnMapsReloaded();
    EXPECT_EQ(listener.calls, "SRBA");  // resumed, not saved again
    EXPECT_TRUE(listener.lastRestoring);
    ASSERT_TRUE(manager->HasActiveRoute());
    EXPECT_EQ(manager->GetActiveRoute(), listener.restored);
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(manager->GetCalculationManager()->Restoring());
    commands = recorder->Taken();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, RouteObjects::kStartGoTo);
    EXPECT_DOUBLE_EQ(commands[0].goTo.originLatitude, start.latitude);
    EXPECT_DOUBLE_EQ(commands[0].goTo.originLongitude, start.longitude);
    EXPECT_DOUBLE_EQ(commands[0].goTo.destinationLatitude, 47.5);
    EXPECT_EQ(manager->GetActiveRoute()->GetStartPosition().elevation, start.elevation);
}

TEST_F(RouteManagerTest, MapReloadWithoutARouteCleansThePreviewOnly)
{
    QSignalSpy status(manager->GetCalculationManager(), &cvnCRouteCalculationManager::PreviewRouteStatus);
    const IRoutePtr preview = GotoRoute(1.0, 2.0);
    EXPECT_TRUE(manager->PreviewRoute(preview));
    EXPECT_EQ(manager->GetCalculationManager()->PreviewRoute(), preview);
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(0).toInt(), 1);

    QSignalSpy stopped(manager.get(), &CRouteManager::sigRouteStopped);
    manager->OnMapsReloading();
    EXPECT_TRUE(manager->GetCalculationManager()->PreviewRoute().isNull());
    EXPECT_EQ(stopped.count(), 0);
    EXPECT_EQ(listener.calls, "");
    EXPECT_TRUE(recorder->Taken().empty());
}

TEST_F(RouteManagerTest, NoRememberedRouteAppliesTheListenersRoutingMethod)
{
    listener.restoreMethod = 2;
    EXPECT_TRUE(manager->Init());
    EXPECT_EQ(listener.calls, "R");
    EXPECT_TRUE(manager->GetActiveRoute().isNull());
    EXPECT_EQ(manager->GetCalculationManager()->RoutingMethod(), 2);
    const auto method = ReadBusSetting(SettingsSchema::CurrentSettingId(SettingsSchema::Key::ROUTING_METHOD));
    ASSERT_TRUE(method.has_value());
    EXPECT_EQ(method->GetInt(), 2);
}

TEST_F(RouteManagerTest, TransitionAnswersSwitchOffRoadOrStop)
{
    ASSERT_TRUE(manager->StartRoute(GotoRoute(1.0, 2.0), false));
    const uint32_t methodId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ROUTING_METHOD);
    ASSERT_EQ(store->SetValue(methodId, cvnCSettingValue(static_cast<int32_t>(3))), 0);
    manager->OnTransitionPointAnswer(true);
    EXPECT_TRUE(manager->HasActiveRoute());
    EXPECT_EQ(ReadBusSetting(methodId)->GetInt(), CRouteManager::kOffRoadMethod);
    manager->OnTransitionPointAnswer(false);
    EXPECT_FALSE(manager->HasActiveRoute());

    ASSERT_TRUE(manager->StartRoute(GotoRoute(1.0, 2.0), false));
    manager->OnContinueAsked(1);
    EXPECT_FALSE(manager->HasActiveRoute());
}

// The map manager's signals come from its own thread, Init from the start-up thread: the
// restored route must still live in the interface thread, or its queued notices are lost.
TEST_F(RouteManagerTest, RestoresFromOtherThreadsIntoTheInterfaceThread)
{
    ASSERT_TRUE(manager->StartRoute(GotoRoute(47.5, 8.75, RouteObjects::kWaypointPoint, 77), false));

    std::atomic<bool> done{false};
    std::thread worker([&] {
        manager->OnMapsReloading();  // blocks until the interface thread stopped the route
        EXPECT_FALSE(manager->HasActiveRoute());
        manager->OnMapsReloaded();
        done = true;
    });
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return done.load() && manager->HasActiveRoute(); }));
    worker.join();

    const IRoutePtrConst restored = manager->GetActiveRoute();
    const auto* object = dynamic_cast<const QObject*>(restored.data());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->thread(), QThread::currentThread());

    // A store notice from another thread is queued to the restored route: its waypoint was
    // deleted, the destination is a free point now.
    const PointInfo* destination = restored->AsGotoRoute()->GetDestination();
    ASSERT_EQ(destination->storeId, 77);
    UserDataObjects::UgdsManager store;
    UserDataObjects::UgdsManager::SetInstance(&store);
    restored->GetGuidance()->Stop();
    ASSERT_TRUE(restored->GetGuidance()->Resume());
    std::thread notifier([&] { emit store.ObjectChangeNotify(UGDS_Object_e::Waypoint, 0, 0); });
    notifier.join();
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return destination->objectType == RouteObjects::kFreePoint; }));
    EXPECT_EQ(destination->storeId, 0);

    // Init from the start-up thread restores in the interface thread too.
    ASSERT_TRUE(manager->StopActiveRoute());
    UserDataObjects::UgdsManager::SetInstance(nullptr);
    ASSERT_TRUE(manager->StartRoute(GotoRoute(1.0, 2.0, RouteObjects::kFreePoint), false));
    manager->GetActiveRoute()->GetGuidance()->Stop();
    std::thread startup([&] { manager->Init(); });
    startup.join();
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return manager->HasActiveRoute(); }));
    EXPECT_EQ(dynamic_cast<const QObject*>(manager->GetActiveRoute().data())->thread(), QThread::currentThread());
}
