// The machinery of the navigation fields provider: connections and the items they subscribe,
// the refresh groups, the grace after a lost fix, the time tick and the shared instance.
#include "NavFieldsTestSupport.h"

#include "CCurrentPositionProvider.h"
#include "CPositionInfo.h"

#include <QMetaObject>

namespace navfieldstest {
namespace {

namespace Key = SettingsSchema::Key;
using Provider = CNavFieldsProvider;

TEST_F(NavFieldsTest, EveryRowsSignalsResolveOnTheClass)
{
    const QMetaObject* meta = &Provider::staticMetaObject;
    int texts = 0;
    int numbers = 0;
    for (int kind = 0; kind < Provider::kKinds; ++kind) {
        SCOPED_TRACE(kind);
        const Provider::FieldRow& row = Provider::Row(kind);
        for (const char* signal : {row.textSignal, row.numberSignal}) {
            if (signal == nullptr)
                continue;
            ASSERT_EQ(signal[0], '2');
            EXPECT_GE(meta->indexOfSignal(QMetaObject::normalizedSignature(signal + 1).constData()), 0) << signal;
        }
        texts += row.textSignal != nullptr ? 1 : 0;
        numbers += row.numberSignal != nullptr ? 1 : 0;
    }
    EXPECT_EQ(texts, 39);  // all but kinds 3 and 40
    EXPECT_EQ(numbers, 5);
}

TEST_F(NavFieldsTest, TwoScreensOnOneKindSubscribeItsItemOnceUntilBothAreGone)
{
    FieldReceiver first;
    FieldReceiver second;
    provider->ConnectField(1, &first, kTextSlot);
    provider->ConnectField(1, &second, kTextSlot);
    EXPECT_EQ(fix->subscribed[Provider::kDetailedFixId], 1);
    EXPECT_TRUE(provider->IsItemSubscribed(Provider::kDetailedFixId));
    // Each connection already had the field once.
    EXPECT_EQ(first.texts.size(), 2u);
    EXPECT_EQ(second.texts.size(), 1u);

    provider->DisconnectField(1, &first, kTextSlot);
    EXPECT_TRUE(provider->IsItemSubscribed(Provider::kDetailedFixId));
    EXPECT_EQ(fix->unsubscribed[Provider::kDetailedFixId], 0);
    Fix(1);
    EXPECT_EQ(first.texts.size(), 2u);
    EXPECT_EQ(second.texts.size(), 2u);

    provider->DisconnectField(1, &second, kTextSlot);
    EXPECT_FALSE(provider->IsItemSubscribed(Provider::kDetailedFixId));
    EXPECT_EQ(fix->unsubscribed[Provider::kDetailedFixId], 1);
    provider->DisconnectField(1, &second, kTextSlot);  // nothing left to undo
    EXPECT_EQ(fix->unsubscribed[Provider::kDetailedFixId], 1);
}

TEST_F(NavFieldsTest, KindsOutsideTheTableAndKindFortyChangeNothing)
{
    FieldReceiver receiver;
    for (int kind : {41, -1, -5, 40}) {
        SCOPED_TRACE(kind);
        provider->ConnectField(kind, &receiver, kTextSlot);
        provider->ConnectFieldValue(kind, &receiver, kNumberSlot);
        EXPECT_EQ(provider->TextConnections(kind), 0);
    }
    Fix(1);
    EXPECT_TRUE(receiver.texts.empty());
    EXPECT_TRUE(receiver.numbers.empty());
    for (uint32_t id : {Provider::kDetailedFixId, Provider::kGuidanceId, Provider::kTripId, Provider::kOdometerId})
        EXPECT_FALSE(provider->IsItemSubscribed(id));
    EXPECT_FALSE(provider->IsTickRunning());
}

TEST_F(NavFieldsTest, TheGuidanceItemBringsTheRouteSignalsOnceAndKindThreeGoesToTheMapEngine)
{
    FieldReceiver a;
    FieldReceiver b;
    provider->ConnectField(7, &a, kTextSlot);
    provider->ConnectField(18, &b, kTextSlot);
    EXPECT_EQ(guidance->subscribed[Provider::kGuidanceId], 1);
    EXPECT_EQ(services.routeSignals, 1);
    provider->DisconnectField(7, &a, kTextSlot);
    EXPECT_EQ(services.routeSignals, 1);
    provider->DisconnectField(18, &b, kTextSlot);
    EXPECT_EQ(services.routeSignals, 0);
    EXPECT_FALSE(provider->IsItemSubscribed(Provider::kGuidanceId));

    provider->ConnectField(3, &a, kTextSlot);
    EXPECT_EQ(services.mapEngineFields, 1);
    provider->DisconnectField(3, &a, kTextSlot);
    EXPECT_EQ(services.mapEngineFields, 0);
}

TEST_F(NavFieldsTest, TheTimeKindsStartTheTickAndEmitAtOnce)
{
    formatter.now.minute = 7;
    FieldReceiver receiver;
    provider->ConnectField(33, &receiver, kTextSlot);
    ASSERT_EQ(receiver.texts.size(), 1u);
    EXPECT_EQ(receiver.texts[0], std::make_pair(QStringLiteral("10:07"), true));
    EXPECT_TRUE(provider->IsTickRunning());
    EXPECT_EQ(provider->GetFieldText(33), QStringLiteral("10:07"));
    EXPECT_TRUE(provider->GetFieldText(34).isEmpty());

    // The first tick always refreshes; then only a new minute does.
    clock.Advance(1000);
    EXPECT_EQ(receiver.texts.size(), 2u);
    clock.Advance(5000);
    EXPECT_EQ(receiver.texts.size(), 2u);
    services.now.minute = 8;
    formatter.now.minute = 8;
    clock.Advance(1000);
    ASSERT_EQ(receiver.texts.size(), 3u);
    EXPECT_EQ(receiver.texts[2].first, QStringLiteral("10:08"));
    // Resuming forces one refresh.
    provider->onResume(false);
    EXPECT_EQ(receiver.texts.size(), 4u);

    provider->DisconnectField(33, &receiver, kTextSlot);
    EXPECT_FALSE(provider->IsTickRunning());
}

TEST_F(NavFieldsTest, TheSunTimesAreComputedOncePerMinuteChange)
{
    FieldReceiver rise;
    FieldReceiver set;
    provider->ConnectField(35, &rise, kTextSlot);
    provider->ConnectField(36, &set, kTextSlot);
    EXPECT_EQ(services.sunComputations, 1);
    ASSERT_FALSE(set.texts.empty());
    EXPECT_EQ(set.texts.back().first, QStringLiteral("19:48"));
    clock.Advance(1000);  // the first tick: a minute change
    EXPECT_EQ(services.sunComputations, 2);
    clock.Advance(10000);
    EXPECT_EQ(services.sunComputations, 2);
}

TEST_F(NavFieldsTest, ALostFixShowsValidValuesForTwoMinutes)
{
    GpsOn();
    FieldReceiver speed;
    provider->ConnectField(1, &speed, kTextSlot);
    Fix(1, 3.0f);
    ASSERT_EQ(speed.texts.back(), std::make_pair(QStringLiteral("3 m/s"), true));

    Fix(2, 0.5f);  // lost at t
    EXPECT_TRUE(provider->IsDisplayedValid());
    EXPECT_EQ(speed.texts.back().first, QStringLiteral("0.5 m/s"));
    clock.Advance(Provider::kFixGraceMs - 100);
    Fix(2, 0.5f);
    EXPECT_TRUE(provider->IsDisplayedValid());
    EXPECT_EQ(speed.texts.back().first, QStringLiteral("0.5 m/s"));

    const size_t before = speed.texts.size();
    clock.Advance(100);  // t + 120 s
    EXPECT_FALSE(provider->IsDisplayedValid());
    EXPECT_EQ(speed.texts.size(), before);  // the next arrival shows it
    Fix(2, 0.5f);
    EXPECT_EQ(speed.texts.back(), std::make_pair(QStringLiteral("-----"), true));

    // A new fix ends it at once.
    Fix(1, 2.0f);
    EXPECT_EQ(speed.texts.back(), std::make_pair(QStringLiteral("2 m/s"), true));
    EXPECT_FALSE(provider->IsFixGraceRunning());
}

TEST_F(NavFieldsTest, TurningTheReceiverOffEmptiesThePositionFieldsAtOnce)
{
    GpsOn();
    FieldReceiver speed;
    provider->ConnectField(1, &speed, kTextSlot);
    Fix(1, 3.0f);
    Fix(2, 3.0f);  // in the grace period
    ASSERT_TRUE(provider->IsFixGraceRunning());
    Setting(Key::GPS_ON_OFF, 0);
    EXPECT_EQ(speed.texts.back(), std::make_pair(QStringLiteral("-----"), true));
    EXPECT_FALSE(provider->IsFixGraceRunning());
    EXPECT_FALSE(provider->IsDisplayedValid());
}

// The receiver stored off, as after a start with the GPS switched off: the settings component
// hands the value over inside the provider's construction.
TEST_F(NavFieldsTest, AProviderMadeWhileTheReceiverIsStoredOffStartsWithItOff)
{
    provider->Release();
    auto* settings = new providertest::RecordNode<cvnCSettingValue>;
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, settings), 0);
    settings->Hold(SettingsSchema::CurrentSettingId(Key::GPS_ON_OFF), cvnCSettingValue(int32_t{0}));
    provider = Provider::Instance();
    EXPECT_FALSE(provider->IsFixGraceRunning());
    FieldReceiver quality;
    provider->ConnectFieldValue(38, &quality, kNumberSlot);
    ASSERT_FALSE(quality.numbers.empty());
    EXPECT_EQ(quality.numbers.back(), 1.0);  // the receiver is off
    // Switched on later, the fields follow as ever.
    settings->Send(SettingsSchema::CurrentSettingId(Key::GPS_ON_OFF), cvnCSettingValue(int32_t{1}));
    EXPECT_NE(quality.numbers.back(), 1.0);
}

TEST_F(NavFieldsTest, TheDistanceUnitsRecomputeTheFourDataGroupsOnly)
{
    struct Field {
        int kind;
        FieldReceiver receiver;
        size_t expected;
    } fields[] = {{12, {}, 1}, {1, {}, 1}, {19, {}, 1}, {20, {}, 1}, {33, {}, 0}, {39, {}, 0}};
    for (Field& field : fields)
        provider->ConnectField(field.kind, &field.receiver, kTextSlot);
    for (Field& field : fields)
        field.receiver.texts.clear();
    Setting(Key::DISTANCE_UNITS, 1);
    for (const Field& field : fields)
        EXPECT_EQ(field.receiver.texts.size(), field.expected) << field.kind;
}

TEST_F(NavFieldsTest, KindsWithANumberEmitEachSignalOnlyForItsOwnConnections)
{
    FieldReceiver number;
    provider->ConnectFieldValue(38, &number, kNumberSlot);
    ASSERT_EQ(number.numbers.size(), 1u);
    EXPECT_TRUE(number.texts.empty());
    EXPECT_EQ(number.numbers[0], 1.0);  // the receiver is off

    FieldReceiver text;
    provider->ConnectField(38, &text, kTextSlot);
    GpsOn();
    EXPECT_EQ(text.texts.back().first, QStringLiteral("Tracking"));  // quality 0
    EXPECT_EQ(number.numbers.back(), 4.0);
    EXPECT_TRUE(number.texts.empty());
}

TEST_F(NavFieldsTest, PowerChangesReachTheBatteryField)
{
    FieldReceiver battery;
    provider->ConnectField(39, &battery, kTextSlot);
    provider->ConnectFieldValue(39, &battery, kNumberSlot);
    ShellManager::singleton_t::Instance()->SigPowerChange(1, 0, 35);
    EXPECT_EQ(battery.texts.back(), std::make_pair(QStringLiteral("Low"), true));
    EXPECT_EQ(battery.numbers.back(), 3.0);
    EXPECT_EQ(provider->GetPowerSource(), 1);
}

TEST_F(NavFieldsTest, VehicleModeFollowsTheRoutingMethodAndTheTripStatus)
{
    const struct {
        int method, status;
        bool vehicle;
    } cases[] = {{1, 3, true}, {1, 7, true}, {1, 1, false}, {0, 3, false}, {2, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + "/" + std::to_string(c.status));
        Setting(Key::ROUTING_METHOD, c.method);
        provider->OnActiveTripStatus(c.status);
        EXPECT_EQ(provider->IsVehicleMode(), c.vehicle);
    }
}

TEST_F(NavFieldsTest, AProviderMadeAfterTheShellManagerIsGoneDoesNotAskForIt)
{
    provider->Release();
    ShellManager::singleton_t::Destroy();
    EXPECT_NO_THROW(provider = Provider::Instance());
    EXPECT_EQ(provider->GetPowerSource(), 0);
}

TEST_F(NavFieldsTest, TwoInstanceCallsNeedTwoReleases)
{
    Provider* again = Provider::Instance();
    EXPECT_EQ(again, provider);
    provider->Release();
    EXPECT_TRUE(Provider::Exists());
    provider->Release();
    EXPECT_FALSE(Provider::Exists());
    provider = Provider::Instance();
    EXPECT_TRUE(Provider::Exists());
}

// A stored object's direction arrow turns with the user's course and its bearing follows the
// north reference: the position information asks this provider for both, holding it only
// for the question.
TEST_F(NavFieldsTest, APositionInfoTakesTheNorthReferenceAndTheCourseFromTheProvider)
{
    services.declination = 50.0f;
    Setting(Key::NORTH_REFERENCE, 0);  // magnetic
    Fix(1, 3.0f, 180.0f);
    // Without a current-position provider the relation stays at bearing 0 (true north).
    UserDataObjects::CPositionInfo info(GeoPosition{7.0, 47.0, 0.0}, nullptr);
    EXPECT_EQ(info.GetBearingSector(), 7);   // 310 magnetic
    EXPECT_EQ(info.GetRelativeSector(), 4);  // behind a course of 130 magnetic
    EXPECT_EQ(info.GetProviderFlag(), 0);

    provider->Release();
    EXPECT_FALSE(Provider::Exists()) << "every question gives its reference back";
    EXPECT_EQ(info.GetBearingSector(), 0);  // a new provider: true north, no declination
    EXPECT_FALSE(Provider::Exists());
    provider = Provider::Instance();
}

}  // namespace
}  // namespace navfieldstest
