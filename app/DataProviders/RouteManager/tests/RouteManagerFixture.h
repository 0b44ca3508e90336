// The route manager over the real saved-settings store, a recorder in the point-to-point
// component's place and a listener double that remembers routes in the route section as the
// application's state keeper does.
#pragma once

#include "CRouteManager.h"
#include "RouteObjects.h"
#include "SettingsStoreFixture.h"
#include "cvnCDataItem.h"
#include "cvnP2PData.h"

#include <mutex>
#include <string>
#include <vector>

namespace routetest {

constexpr int kRouteSection = SettingsSchema::kCurrentRouteInternal;
constexpr uint32_t kP2PComponent = 0x1C000000;

// One entry per command taken; for a go-to start its payload.
class P2PRecorder : public cvnBCComponent {
public:
    struct Command {
        uint32_t id = 0;
        cvnP2PGoToParams_t goTo;
    };
    void ProcessData(cvnData* item) override
    {
        std::lock_guard<std::mutex> hold(lock);
        Command command;
        command.id = item->GetDataID();
        if (auto* start = dynamic_cast<cvnCDataItem<cvnP2PGoToParams_t>*>(item))
            command.goTo = start->Record();
        commands.push_back(command);
    }
    std::vector<Command> Taken()
    {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<Command> taken;
        taken.swap(commands);
        return taken;
    }

    std::mutex lock;
    std::vector<Command> commands;
    // The current-leg item, published by a test.
    cvnCDataItem<cvnP2PLegData_t> leg{0x1C000026, true};
};

// Calls as letters: R restore, S save (s: save of no route), B starting, A started, T stopped,
// D recent destination.
class ListenerDouble : public RouteManager::IRouteManagerListener {
public:
    RouteManager::IRoutePtr RestoreRoute(CRouteManager*, int& routingMethod) override
    {
        calls += "R";
        routingMethod = restoreMethod;
        if (savedType != RouteManager::kGotoRoute)
            return {};
        RouteManager::IRoutePtr route(new CGotoRoute);
        if (!route->RestoreState(kRouteSection))
            return {};
        restored = route;
        return route;
    }
    void SaveRouteState(CRouteManager*, const RouteManager::IRoutePtrConst& route) override
    {
        calls += route.isNull() ? "s" : "S";
        savedType = route.isNull() ? 255 : route->GetRouteType();
        if (!route.isNull())
            route->SaveState(kRouteSection);
    }
    RouteManager::IRoutePtr OnRouteStarting(CRouteManager*, const RouteManager::IRoutePtr& route, bool) override
    {
        calls += "B";
        return refuse ? RouteManager::IRoutePtr() : route;
    }
    void OnRouteStarted(CRouteManager*, const RouteManager::IRoutePtrConst&, bool restoring) override
    {
        calls += "A";
        lastRestoring = restoring;
    }
    void OnRouteStopped(CRouteManager*, const RouteManager::IRoutePtrConst&, bool) override { calls += "T"; }
    void AddRecentDestination(const RouteManager::IRoutePtrConst&) override { calls += "D"; }

    std::string calls;
    bool refuse = false;
    bool lastRestoring = false;
    int savedType = 255;
    int restoreMethod = -1;
    RouteManager::IRoutePtr restored;
};

class RouteManagerTest : public settingstest::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        StartStore();
        if (WithComponent())
            RegisterComponent();
        RouteObjects::SetCurrentPositionSource([this] { return position; });
        manager = std::make_unique<CRouteManager>();
        manager->SetListener(&listener);
    }
    void TearDown() override
    {
        manager.reset();
        RouteObjects::SetCurrentPositionSource(nullptr);
        SettingsStoreTest::TearDown();
    }
    virtual bool WithComponent() const { return true; }
    // The manager's table owns the recorder; it stays until the store fixture shuts the table.
    void RegisterComponent()
    {
        recorder = new P2PRecorder;
        ASSERT_EQ(cvnCManager::RegisterComponent(kP2PComponent, recorder), 0);
    }
    static RouteManager::IRoutePtr GotoRoute(double latitude, double longitude, int type = 0, int32_t id = 0)
    {
        auto* route = new CGotoRoute;
        PointInfo destination;
        destination.latitude = latitude;
        destination.longitude = longitude;
        destination.name = QStringLiteral("Hut");
        destination.objectType = type;
        destination.storeId = id;
        route->SetDestination(destination);
        return RouteManager::IRoutePtr(route);
    }

    RouteManager::RoutePosition position{8.5, 47.25, 410.0};
    P2PRecorder* recorder = nullptr;
    ListenerDouble listener;
    std::unique_ptr<CRouteManager> manager;
};

}  // namespace routetest
