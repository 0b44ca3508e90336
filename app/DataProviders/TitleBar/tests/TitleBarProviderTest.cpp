// The title bar's provider over a settings node on the bus, the shell manager's backlight
// signal, an active-route double with the route manager's signals, and a clock the test steps:
// the backlight indicator under the brightness, the trip icon, the compass-calibration state
// every two seconds, settings subscribed only while connected, and the provider's end inside
// its last disconnect.
#include "TescaTitleBarProvider.h"

#include "CNavFieldsProvider.h"
#include "FakeActiveRouteServices.h"
#include "FakeUnitFormatter.h"
#include "ManualUiClock.h"
#include "ProviderTestBus.h"
#include "RouteStatusServices.h"
#include "ShellManager.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using SettingsNode = providertest::RecordNode<cvnCSettingValue>;
constexpr uint32_t kBrightnessId = TescaTitleBarProvider::kBrightnessId;
constexpr uint32_t kTripId = TescaTitleBarProvider::kTripRecordingStartedId;

// The title bar's three slots, recorded.
class TitleBarOwner : public QObject {
    Q_OBJECT
public:
    QList<bool> brightness;
    QList<bool> tripIcon;
    QList<int> doe;
public slots:
    void onBrightnessData(bool on) { brightness.append(on); }
    void onTrackRecordingStateData(bool on) { tripIcon.append(on); }
    void updateDOE(int state) { doe.append(state); }
};

cvnCSettingValue IntSetting(int32_t value)
{
    cvnCSettingValue setting;
    setting.SetInt(value);
    return setting;
}

class TitleBarProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShellManager::singleton_t::ResetForTest();
        settings = new SettingsNode;
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, settings), 0);
        SetNavFieldsServices(&routeSignals);
        SetActiveRouteServices(&routes);
        owner = std::make_unique<TitleBarOwner>();
    }
    void TearDown() override
    {
        owner.reset();
        SetElectronicCompassCheck(nullptr);
        SetActiveRouteServices(nullptr);
        SetNavFieldsServices(nullptr);
        manager.Shutdown();
        ShellManager::singleton_t::ResetForTest();
    }

    ITescaTitleBarProvider* Make()
    {
        provider = CreateTitleBarProvider(owner.get());
        alive = dynamic_cast<QObject*>(provider);
        return provider;
    }
    bool ConnectBrightness() { return provider->ConnectBrightness(owner.get(), SLOT(onBrightnessData(bool))); }
    bool ConnectTripIcon()
    {
        return provider->ConnectTripIconState(owner.get(), SLOT(onTrackRecordingStateData(bool)));
    }
    bool ConnectDoe() { return provider->ConnectDOE(owner.get(), SLOT(updateDOE(int))); }
    bool DisconnectBrightness() { return provider->DisconnectBrightness(owner.get(), SLOT(onBrightnessData(bool))); }
    bool DisconnectTripIcon()
    {
        return provider->DisconnectTripIconState(owner.get(), SLOT(onTrackRecordingStateData(bool)));
    }
    bool DisconnectDoe() { return provider->DisconnectDOE(owner.get(), SLOT(updateDOE(int))); }

    void Send(uint32_t id, int32_t value)
    {
        settings->Send(id, IntSetting(value));
        QCoreApplication::processEvents();
    }
    void Backlight(bool on) { ShellManager::singleton_t::Instance()->SigBacklightSwitched(on); }
    void Route(bool started)
    {
        routes.active = started;
        routeSignals.Send(started);
    }

    providertest::BusManager manager;
    cvnUICoreTesting::ManualUiClock clock;
    FakeUnitFormatter formatter;
    RouteStatusServices routeSignals;
    FakeActiveRouteServices routes;
    SettingsNode* settings = nullptr;
    std::unique_ptr<TitleBarOwner> owner;
    ITescaTitleBarProvider* provider = nullptr;
    // Null once the provider has deleted itself.
    QPointer<QObject> alive;
};

TEST_F(TitleBarProviderTest, TheBacklightIndicatorNeedsABrightnessOfTwenty)
{
    struct Case {
        int32_t level;
        QList<bool> expected;  // after the level, the backlight on, then off
    };
    const Case cases[] = {
        {19, {false, false}},  // switched on: nothing, the light is too dim to show
        {20, {true, true, false}},
        {100, {true, true, false}},
        {0, {false, false}},
    };
    // Each provider starts from its own level, not the one the node kept from the case before.
    settings->givesHeldValue = false;
    for (const Case& c : cases) {
        Make();
        ASSERT_TRUE(ConnectBrightness());
        Send(kBrightnessId, c.level);
        Backlight(true);
        Backlight(false);
        EXPECT_EQ(owner->brightness, c.expected) << c.level;
        owner->brightness.clear();
        EXPECT_TRUE(DisconnectBrightness());
        EXPECT_TRUE(alive.isNull());
    }
}

TEST_F(TitleBarProviderTest, TheTripIconFollowsRecordingAndTheActiveRoute)
{
    // A route active and recording off when the icon connects; the route stops.
    routes.active = true;
    settings->Hold(kTripId, IntSetting(0));
    Make();
    ASSERT_TRUE(ConnectTripIcon());
    QCoreApplication::processEvents();
    EXPECT_EQ(owner->tripIcon, QList<bool>{true});
    Route(false);
    EXPECT_EQ(owner->tripIcon, (QList<bool>{true, false}));

    owner->tripIcon.clear();
    Send(kTripId, 1);
    Route(true);
    Route(false);
    Send(kTripId, 0);
    EXPECT_EQ(owner->tripIcon, (QList<bool>{true, true, true, false}));

    // Disconnected: the route signals no longer reach it.
    ASSERT_TRUE(ConnectDoe());
    EXPECT_TRUE(DisconnectTripIcon());
    EXPECT_EQ(routeSignals.connections, 0);
    owner->tripIcon.clear();
    Route(true);
    EXPECT_TRUE(owner->tripIcon.isEmpty());
    EXPECT_TRUE(DisconnectDoe());
}

TEST_F(TitleBarProviderTest, TheCalibrationStateIsHiddenAtOnceAndEveryTwoSeconds)
{
    Make();
    ASSERT_TRUE(ConnectDoe());
    EXPECT_EQ(owner->doe, QList<int>{-1});
    clock.Advance(1999);
    EXPECT_EQ(owner->doe.size(), 1);
    clock.Advance(1);
    EXPECT_EQ(owner->doe.size(), 2);
    clock.Advance(4000);
    EXPECT_EQ(owner->doe, (QList<int>{-1, -1, -1, -1}));
    // Connected twice: still one timer.
    EXPECT_TRUE(ConnectDoe());
    EXPECT_EQ(clock.ActiveTimers(), 1);
    ASSERT_TRUE(ConnectBrightness());
    EXPECT_TRUE(DisconnectDoe());
    EXPECT_EQ(clock.ActiveTimers(), 0);
    clock.Advance(10000);
    EXPECT_EQ(owner->doe.size(), 4);

    // With the compass on, nothing is sent, neither at once nor later.
    SetElectronicCompassCheck([] { return true; });
    owner->doe.clear();
    ASSERT_TRUE(ConnectDoe());
    clock.Advance(6000);
    EXPECT_TRUE(owner->doe.isEmpty());
    EXPECT_TRUE(DisconnectDoe());
    EXPECT_TRUE(DisconnectBrightness());
}

TEST_F(TitleBarProviderTest, SettingsAreSubscribedOnlyWhileTheirSignalIsConnected)
{
    Make();
    EXPECT_EQ(settings->subscribed[kBrightnessId], 0);
    EXPECT_EQ(settings->subscribed[kTripId], 0);
    ASSERT_TRUE(ConnectBrightness());
    ASSERT_TRUE(ConnectBrightness());
    ASSERT_TRUE(ConnectTripIcon());
    ASSERT_TRUE(ConnectTripIcon());
    EXPECT_EQ(settings->subscribed[kBrightnessId], 1);
    EXPECT_EQ(settings->subscribed[kTripId], 1);
    EXPECT_EQ(routeSignals.connections, 1);
    // One emission per value: each receiver is connected once.
    Send(kBrightnessId, 50);
    EXPECT_EQ(owner->brightness, QList<bool>{true});

    EXPECT_TRUE(DisconnectBrightness());
    EXPECT_EQ(settings->unsubscribed[kBrightnessId], 1);
    EXPECT_EQ(settings->unsubscribed[kTripId], 0);
    EXPECT_FALSE(DisconnectBrightness());
    EXPECT_EQ(settings->unsubscribed[kBrightnessId], 1);
    Send(kBrightnessId, 10);
    EXPECT_EQ(owner->brightness, QList<bool>{true});
    EXPECT_TRUE(DisconnectTripIcon());
    EXPECT_EQ(settings->unsubscribed[kTripId], 1);
}

TEST_F(TitleBarProviderTest, TheProviderEndsInsideItsLastDisconnect)
{
    EXPECT_EQ(CreateTitleBarProvider(nullptr), nullptr);

    Make();
    EXPECT_TRUE(CNavFieldsProvider::Exists());
    EXPECT_EQ(alive->parent(), owner.get());
    ASSERT_TRUE(ConnectBrightness());
    ASSERT_TRUE(ConnectTripIcon());
    ASSERT_TRUE(ConnectDoe());
    // Signals that are not connected, or a second disconnect, leave it alive.
    EXPECT_TRUE(DisconnectBrightness());
    EXPECT_FALSE(DisconnectBrightness());
    EXPECT_TRUE(DisconnectTripIcon());
    EXPECT_FALSE(DisconnectTripIcon());
    EXPECT_FALSE(alive.isNull());
    EXPECT_TRUE(DisconnectDoe());
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(CNavFieldsProvider::Exists());
    EXPECT_EQ(clock.ActiveTimers(), 0);
    EXPECT_EQ(routeSignals.connections, 0);
    EXPECT_EQ(settings->unsubscribed[kBrightnessId], 1);
    EXPECT_EQ(settings->unsubscribed[kTripId], 1);
    // What it was connected to reaches nothing now.
    Backlight(false);
    Route(true);
    clock.Advance(4000);
    Send(kTripId, 1);
    EXPECT_TRUE(owner->brightness.isEmpty());
    EXPECT_TRUE(owner->doe == QList<int>{-1});

    // A provider that was never connected stays until a disconnect of a connected signal.
    Make();
    EXPECT_FALSE(DisconnectDoe());
    EXPECT_FALSE(alive.isNull());
    ASSERT_TRUE(ConnectDoe());
    EXPECT_TRUE(DisconnectDoe());
    EXPECT_TRUE(alive.isNull());
}

TEST_F(TitleBarProviderTest, AnOwnerThatGoesTakesItsConnectedProviderWithIt)
{
    Make();
    ASSERT_TRUE(ConnectTripIcon());
    ASSERT_TRUE(ConnectDoe());
    owner.reset();
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(CNavFieldsProvider::Exists());
    EXPECT_EQ(clock.ActiveTimers(), 0);
    EXPECT_EQ(routeSignals.connections, 0);
    EXPECT_EQ(settings->unsubscribed[kTripId], 1);
    Route(true);
    clock.Advance(4000);
}

TEST_F(TitleBarProviderTest, ARefusedConnectionSubscribesNothing)
{
    Make();
    EXPECT_FALSE(provider->ConnectBrightness(owner.get(), SLOT(noSuchSlot(bool))));
    EXPECT_FALSE(provider->ConnectTripIconState(nullptr, SLOT(onTrackRecordingStateData(bool))));
    EXPECT_FALSE(provider->ConnectDOE(owner.get(), nullptr));
    EXPECT_EQ(settings->subscribed[kBrightnessId], 0);
    EXPECT_EQ(settings->subscribed[kTripId], 0);
    EXPECT_EQ(routeSignals.connections, 0);
    EXPECT_EQ(clock.ActiveTimers(), 0);
    EXPECT_FALSE(DisconnectBrightness());
    EXPECT_FALSE(alive.isNull());
    // The owner's end takes it.
}

}  // namespace

#include "TitleBarProviderTest.moc"
