// The main menu's trip state over a settings node on the bus, an active-route double and the
// route manager's signals: the setting and the route combined, and the state a receiver gets
// when it connects.
#include "CMainMenuProvider.h"

#include "FakeActiveRouteServices.h"
#include "ProviderTestBus.h"
#include "RouteStatusServices.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

using SettingsNode = providertest::RecordNode<cvnCSettingValue>;
constexpr uint32_t kTripId = CMainMenuProvider::kTripRecordingStartedId;

class TripStateReceiver : public QObject {
    Q_OBJECT
public:
    QList<bool> states;
public slots:
    void OnTripState(bool running) { states.append(running); }
};

cvnCSettingValue IntSetting(int32_t value)
{
    cvnCSettingValue setting;
    setting.SetInt(value);
    return setting;
}

class MainMenuProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = new SettingsNode;
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, settings), 0);
        SetNavFieldsServices(&routeSignals);
        SetActiveRouteServices(&routes);
    }
    void TearDown() override
    {
        provider.reset();
        SetActiveRouteServices(nullptr);
        SetNavFieldsServices(nullptr);
        manager.Shutdown();
    }

    CMainMenuProvider& Make()
    {
        provider = std::make_unique<CMainMenuProvider>();
        return *provider;
    }
    void Connect()
    {
        ASSERT_TRUE(provider->ConnectTripStateChanged(&receiver, SLOT(OnTripState(bool))));
        receiver.states.clear();
    }
    void SendTrip(int32_t value)
    {
        settings->Send(kTripId, IntSetting(value));
        QCoreApplication::processEvents();
    }
    // The route manager started or stopped a route.
    void Route(bool started)
    {
        routes.active = started;
        routeSignals.Send(started);
    }

    providertest::BusManager manager;
    RouteStatusServices routeSignals;
    FakeActiveRouteServices routes;
    SettingsNode* settings = nullptr;
    TripStateReceiver receiver;
    std::unique_ptr<CMainMenuProvider> provider;
};

TEST_F(MainMenuProviderTest, TheTripRunsWhileRecordingOrARouteIsActive)
{
    Make();
    Connect();
    SendTrip(1);
    Route(true);
    // Recording goes on after the route stops.
    Route(false);
    SendTrip(0);
    Route(true);
    SendTrip(0);
    Route(false);
    EXPECT_EQ(receiver.states, (QList<bool>{true, true, true, false, true, true, false}));
}

TEST_F(MainMenuProviderTest, AReceiverGetsTheStateAtOnceEvenBeforeTheSetting)
{
    // A producer that keeps nothing: the setting has not arrived when the screen connects.
    settings->givesHeldValue = false;
    for (bool active : {false, true}) {
        routes.active = active;
        Make();
        TripStateReceiver fresh;
        EXPECT_TRUE(provider->ConnectTripStateChanged(&fresh, SLOT(OnTripState(bool))));
        EXPECT_EQ(fresh.states, QList<bool>{active}) << active;
    }
    // A value held when the provider subscribes counts at once.
    settings->givesHeldValue = true;
    routes.active = false;
    settings->Hold(kTripId, IntSetting(1));
    Make();
    QCoreApplication::processEvents();
    TripStateReceiver late;
    EXPECT_TRUE(provider->ConnectTripStateChanged(&late, SLOT(OnTripState(bool))));
    EXPECT_EQ(late.states, QList<bool>{true});
}

TEST_F(MainMenuProviderTest, ARefusedConnectionSendsNothing)
{
    Make();
    EXPECT_FALSE(provider->ConnectTripStateChanged(&receiver, SLOT(NoSuchSlot(bool))));
    EXPECT_FALSE(provider->ConnectTripStateChanged(nullptr, SLOT(OnTripState(bool))));
    EXPECT_FALSE(provider->ConnectTripStateChanged(&receiver, nullptr));
    SendTrip(1);
    EXPECT_TRUE(receiver.states.isEmpty());
}

TEST_F(MainMenuProviderTest, TheSettingAndTheRouteSignalsAreFollowedForTheProvidersLife)
{
    Make();
    EXPECT_EQ(settings->subscribed[kTripId], 1);
    EXPECT_EQ(routeSignals.connections, 1);
    Connect();

    provider.reset();
    EXPECT_EQ(settings->unsubscribed[kTripId], 1);
    EXPECT_EQ(routeSignals.connections, 0);
    // A route signal after the provider has gone reaches nothing.
    Route(true);
    EXPECT_TRUE(receiver.states.isEmpty());
}

}  // namespace

#include "MainMenuProviderTest.moc"
