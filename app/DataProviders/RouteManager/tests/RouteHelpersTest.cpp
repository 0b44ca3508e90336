// The application's helpers reach the route manager over its link: the route signals, the
// active route's state, stopping and the go-to factory; without a manager nothing is active.
#include "MapServiceLinks.h"
#include "RouteManagerFixture.h"
#include "RouteManagerHelpers.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace routetest;

namespace {

class RouteReceiver : public QObject {
    Q_OBJECT
public slots:
    void OnStarted(RouteManager::IRoutePtrConst) { ++started; }
    void OnStopped(RouteManager::IRoutePtrConst) { ++stopped; }

public:
    int started = 0;
    int stopped = 0;
};

}  // namespace

TEST_F(RouteManagerTest, HelpersOverTheManagersLink)
{
    RouteReceiver both, startOnly;
    ASSERT_TRUE(RouteManager::ConnectRouteStarted(&both, SLOT(OnStarted(RouteManager::IRoutePtrConst))));
    ASSERT_TRUE(RouteManager::ConnectRouteStopped(&both, SLOT(OnStopped(RouteManager::IRoutePtrConst))));
    ASSERT_TRUE(RouteManager::ConnectRouteStarted(&startOnly, SLOT(OnStarted(RouteManager::IRoutePtrConst))));

    RouteManager::IGotoRoute* made = RouteManager::CreateGotoRoute();
    ASSERT_NE(made, nullptr);
    const RouteManager::IRoutePtr route(made);
    PointInfo destination;
    destination.latitude = 47.0;
    ASSERT_TRUE(made->SetDestination(destination));
    EXPECT_FALSE(RouteManager::HasActiveRoute());
    ASSERT_TRUE(manager->StartRoute(route, false));
    EXPECT_TRUE(RouteManager::HasActiveRoute());
    EXPECT_TRUE(RouteManager::StopActiveRoute());
    EXPECT_FALSE(RouteManager::HasActiveRoute());
    EXPECT_EQ(both.started, 1);
    EXPECT_EQ(both.stopped, 1);
    EXPECT_EQ(startOnly.started, 1);

    // Connected to one signal only: that one goes, the answer is false.
    EXPECT_FALSE(RouteManager::DisconnectRouteSignals(&startOnly));
    EXPECT_TRUE(RouteManager::DisconnectRouteSignals(&both));
    ASSERT_TRUE(manager->StartRoute(route, false));
    EXPECT_EQ(both.started, 1);
    EXPECT_EQ(startOnly.started, 1);

    // The kinds not made yet answer null.
    EXPECT_EQ(RouteManager::CreateSavedRoute(300), nullptr);

    // The manager gone: no route, stopping has nothing to do, nothing is made.
    manager.reset();
    EXPECT_EQ(GetRouteManagerLink(), nullptr);
    EXPECT_FALSE(RouteManager::HasActiveRoute());
    EXPECT_TRUE(RouteManager::StopActiveRoute());
    EXPECT_EQ(RouteManager::CreateGotoRoute(), nullptr);
    EXPECT_FALSE(RouteManager::ConnectRouteStarted(&both, SLOT(OnStarted(RouteManager::IRoutePtrConst))));
}

#include "RouteHelpersTest.moc"
