// The application's helpers reach the route manager over its link: the route signals, the
// active route's state, stopping, the go-to factory and replacing a route after asking; without
// a manager nothing is active. Also the route services of the navigation fields and alarms.
#include "MapServiceLinks.h"
#include "RouteManagerFixture.h"
#include "RouteManagerHelpers.h"
#include "RouteManagerServices.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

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

// The navigation fields' and menus' slot forms: with the flag, without it, and one that does
// not fit.
class StatusReceiver : public QObject {
    Q_OBJECT
public slots:
    void OnStatus(bool routeGiven) { flags.push_back(routeGiven); }
    void OnChanged() { ++changed; }
    void OnNumber(int) { ++numbers; }

public:
    std::vector<bool> flags;
    int changed = 0;
    int numbers = 0;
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

// Replacing a route: the question only while one guides, its answer decides, the old route
// stops before the new one starts; mode 1 keeps a go-to destination among the recent ones.
TEST_F(RouteManagerTest, StartRouteToObjectAsksOnlyWhileARouteGuides)
{
    enum class Box { None, Declines, Accepts };
    struct Case {
        const char* name;
        bool guiding;
        bool nullRoute;
        Box box;
        int mode;
        bool started;
        bool asked;
    };
    const Case cases[] = {
        {"idle: no question", false, false, Box::Declines, 0, true, false},
        {"idle, mode 1", false, false, Box::Declines, 1, true, false},
        {"guiding, declined", true, false, Box::Declines, 0, false, true},
        {"guiding, accepted", true, false, Box::Accepts, 1, true, true},
        {"guiding, no box to ask", true, false, Box::None, 0, false, false},
        {"null route", true, true, Box::Accepts, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->StopActiveRoute();
        const RouteManager::IRoutePtr old = GotoRoute(47.0, 8.0);
        if (c.guiding) {
            ASSERT_TRUE(manager->StartRoute(old, false));
        }
        listener.calls.clear();
        struct Asked {
            QString text;
            QString title;
            unsigned int flags = 0;
            int timeout = 0;
        };
        std::vector<Asked> asked;
        if (c.box != Box::None) {
            const bool accept = c.box == Box::Accepts;
            RouteManager::SetModalQuestion(
                [&asked, accept](const QString& text, const QString& title, unsigned int flags, int timeoutMs) {
                    asked.push_back({text, title, flags, timeoutMs});
                    return accept;
                });
        }
        const RouteManager::IRoutePtr next = c.nullRoute ? RouteManager::IRoutePtr() : GotoRoute(46.5, 7.5);

        EXPECT_EQ(RouteManager::StartRouteToObject(next, c.mode), c.started);
        RouteManager::SetModalQuestion(nullptr);

        ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(asked[0].text, QStringLiteral("Cancel current route and start new one?"));
            EXPECT_EQ(asked[0].title, QStringLiteral("Cancel"));
            EXPECT_EQ(asked[0].flags, 0x200Cu);
            EXPECT_EQ(asked[0].timeout, 600000);
        }
        const bool stoppedOld = c.guiding && c.started;
        EXPECT_EQ(listener.calls.find('T') != std::string::npos, stoppedOld) << listener.calls;
        if (stoppedOld) {
            EXPECT_LT(listener.calls.find('T'), listener.calls.find('A')) << listener.calls;
        }
        EXPECT_EQ(listener.calls.find('D') != std::string::npos, c.started && c.mode == 1) << listener.calls;
        EXPECT_TRUE(RouteManager::HasActiveRoute() == (c.started || c.guiding));
        if (c.started) {
            EXPECT_EQ(manager->GetActiveRoute(), next);
        } else if (c.guiding) {
            EXPECT_EQ(manager->GetActiveRoute(), old);
        }
    }
    manager->StopActiveRoute();
}

// Without a manager nothing is active, so nothing is asked, and nothing can start.
TEST(RouteHelpersWithoutManagerTest, NoQuestionAndNoStart)
{
    int asked = 0;
    RouteManager::SetModalQuestion([&asked](const QString&, const QString&, unsigned int, int) {
        ++asked;
        return true;
    });
    EXPECT_TRUE(RouteManager::ConfirmCancelRoute());
    EXPECT_FALSE(RouteManager::StartRouteToObject(RouteManager::IRoutePtr(new CGotoRoute), 1));
    RouteManager::SetModalQuestion(nullptr);
    EXPECT_EQ(asked, 0);
}

// The fields, the alarms and the providers see the guiding route's destination and current
// point, and its start and stop through slots of their own form; a held route or an index beyond
// it shows nothing.
TEST_F(RouteManagerTest, ServicesOfFieldsAndAlarmsFollowTheGuidingRoute)
{
    RouteNavFieldsServices fields(GetNavFieldsServices(), *manager);
    RouteAlarmServices alarms(GetAlarmServices(), *manager);
    RouteActiveRouteServices routes(GetActiveRouteServices(), *manager);
    StatusReceiver receiver, other;
    fields.ConnectRouteStatus(&receiver, SLOT(OnStatus(bool)), true);
    fields.ConnectRouteStatus(&receiver, SLOT(OnChanged()), true);
    fields.ConnectRouteStatus(&receiver, SLOT(OnNumber(int)), true);
    fields.ConnectRouteStatus(&other, SLOT(OnChanged()), true);
    fields.ConnectRouteStatus(&other, SLOT(NoSuchSlot()), true);
    fields.ConnectRouteStatus(&other, "", true);

    NavRoutePoint point;
    QString name;
    EXPECT_EQ(fields.ActiveRoutePointIndex(true), -1);
    EXPECT_FALSE(fields.ActiveRoutePoint(0, point));
    EXPECT_FALSE(alarms.GetActiveRoutePointName(0, name));
    ActiveRouteState state;
    PointInfo info;
    EXPECT_FALSE(routes.HasActiveRoute());
    EXPECT_FALSE(routes.ActiveRoute(state));
    EXPECT_EQ(routes.CurrentTargetIndex(), -1);
    EXPECT_FALSE(routes.RoutePoint(0, info));

    ASSERT_TRUE(manager->StartRoute(GotoRoute(46.5, 7.5), false));
    EXPECT_TRUE(routes.HasActiveRoute());
    ASSERT_TRUE(routes.ActiveRoute(state));
    EXPECT_EQ(state.kind, 0);  // a go-to route
    EXPECT_EQ(state.state, 0);
    EXPECT_EQ(state.pointCount, 1);
    EXPECT_EQ(state.currentPointIndex, 0);
    EXPECT_EQ(routes.CurrentTargetIndex(), 0);
    ASSERT_TRUE(routes.RoutePoint(0, info));
    EXPECT_DOUBLE_EQ(info.latitude, 46.5);
    EXPECT_FALSE(routes.RoutePoint(1, info));
    EXPECT_TRUE(fields.HasActiveRoute());
    EXPECT_TRUE(alarms.HasActiveRoute());
    EXPECT_EQ(fields.ActiveRoutePointIndex(true), 0);
    EXPECT_EQ(fields.ActiveRoutePointIndex(false), 0);
    ASSERT_TRUE(fields.ActiveRoutePoint(0, point));
    EXPECT_DOUBLE_EQ(point.latitude, 46.5);
    EXPECT_DOUBLE_EQ(point.longitude, 7.5);
    EXPECT_EQ(point.name, QStringLiteral("Hut"));
    EXPECT_EQ(point.kind, 0);  // a waypoint, not a plain position
    for (const int index : {-1, 1, 1000}) {
        EXPECT_FALSE(fields.ActiveRoutePoint(index, point)) << index;
        EXPECT_FALSE(alarms.GetActiveRoutePointName(index, name)) << index;
    }
    ASSERT_TRUE(alarms.GetActiveRoutePointName(0, name));
    EXPECT_EQ(name, QStringLiteral("Hut"));

    // Disconnecting one slot leaves the others.
    fields.ConnectRouteStatus(&receiver, SLOT(OnChanged()), false);
    ASSERT_TRUE(manager->StopActiveRoute());
    EXPECT_FALSE(fields.HasActiveRoute());
    EXPECT_EQ(fields.ActiveRoutePointIndex(false), -1);
    EXPECT_FALSE(routes.ActiveRoute(state));
    EXPECT_EQ(routes.CurrentTargetIndex(), -1);
    EXPECT_EQ(receiver.flags, (std::vector<bool>{true, true}));
    EXPECT_EQ(receiver.changed, 1);
    EXPECT_EQ(receiver.numbers, 0);
    EXPECT_EQ(other.changed, 2);

    // After all are taken back nothing arrives.
    fields.DisconnectAll();
    ASSERT_TRUE(manager->StartRoute(GotoRoute(46.5, 7.5), false));
    EXPECT_EQ(receiver.flags.size(), 2u);
    EXPECT_EQ(other.changed, 2);
    manager->StopActiveRoute();
}

#include "RouteHelpersTest.moc"
