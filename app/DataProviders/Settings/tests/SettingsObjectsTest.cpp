// The settings objects on the real store: caches, setters, signals, connectors, the
// accessors' lifetimes, profile activation and the pushes to the store's built-in settings.
#include "CAlarmClockSettingsImp.h"
#include "CCommonSettingsImp.h"
#include "CDateTimeSettingsImp.h"
#include "CPlayRecLogSettingsImp.h"
#include "CProfileSettingsImp.h"
#include "FakeSettingsServices.h"
#include "ISystemSettings.h"
#include "ProfileDefaultsReset.h"
#include "SettingsAccessors.h"
#include "SettingsStoreFixture.h"

#include "CorvanaControls.h"
#include "ProductConfig.h"
#include "SettingsAccess.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <iterator>
#include <mutex>
#include <set>
#include <vector>

namespace {

using namespace SettingsSchema;
using settingstest::Describe;
using settingstest::Int;
using settingstest::ProcessUntil;
using settingstest::Text;

constexpr uint32_t kActive = CurrentSettingId(Key::ACTIVE_PROFILE);

class Receiver : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    int last = 0;
public slots:
    void OnChanged(int id)
    {
        ++calls;
        last = id;
    }
};

class SettingsObjects : public settingstest::SettingsStoreTest {
protected:
    void TearDown() override
    {
        // Every object goes before the store does.
        while (GetSettingsUserCount() > 0)
            ReleaseSettingsRef();
        GetSettingsRef();
        ReleaseSettingsRef();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettingsStoreTest::TearDown();
    }
    int32_t IntAt(uint32_t id) { return store->GetValue(id).GetInt(); }
    bool Empty(uint32_t id) { return store->GetValue(id).GetKind() == cvnCSettingValue::kEmpty; }
    // A value the object under test must not touch.
    void Sentinel(uint32_t id) { ASSERT_EQ(store->SetValue(id, Int(-77)), 0); }

    FakeSettingsServices services;
};

TEST_F(SettingsObjects, CachesAreFullWhenTheConstructorReturns)
{
    StartStore({{kActive, Int(2)},
                {CurrentSettingId(Key::LANGUAGE), Text(u"de_DE")},
                {CurrentSettingId(Key::BAR_REF_ELEVATION), settingstest::Real(123.9)},
                {CurrentSettingId(Key::USER_FULL_NAME), Text(u"Ann")},
                {ProfileSettingId(kProfileUser1, Key::PROFILE_NAME), Text(u"Dog walks")},
                {ProfileSettingId(2, Key::DISTANCE_UNITS), Int(4)},
                {ProfileSettingId(2, Key::PROFILE_NAME), Text(u"Boat")},
                {ProfileSettingId(2, Key::CURRENCY_VALUE), Text(u"1.5")}});
    CCommonSettingsImp common;
    EXPECT_EQ(common.GetActiveProfile(), 2);
    EXPECT_EQ(common.GetLanguage(), QStringLiteral("de_DE"));
    EXPECT_EQ(common.GetBarRefElevation(), 123);
    EXPECT_EQ(common.GetUserFullName(), QStringLiteral("Ann"));
    EXPECT_EQ(common.GetRoutingMethod(), -1);  // never stored: the start value stays
    const QStringList names = common.GetProfileNames();
    ASSERT_EQ(names.size(), 8);
    EXPECT_EQ(names[0], QStringLiteral("Hiking"));
    EXPECT_EQ(names[6], QStringLiteral("Dog walks"));
    EXPECT_EQ(names[7], QStringLiteral("User 2"));
    EXPECT_EQ(common.GetProfileIcons()[2], QStringLiteral(":/Icons/i_wp_boat ramp.mif"));

    CProfileSettingsImp profile(2, 2);
    EXPECT_EQ(profile.GetDistanceUnits(), 4);
    EXPECT_EQ(profile.GetProfileName(), QStringLiteral("Boat"));
    EXPECT_EQ(profile.GetCurrencyValue(), QStringLiteral("1.5"));
    EXPECT_EQ(profile.GetSpeedUnits(), 0);  // missing integers read 0
    // but missing units read what the unit formatter shows without them: square kilometres
    // and its third barometer unit; a stored 0 stays.
    EXPECT_EQ(profile.GetAreaUnits(), 3);
    EXPECT_EQ(profile.GetBarometerUnits(), 2);
    ASSERT_EQ(store->SetValue(ProfileSettingId(3, Key::AREA_UNITS), Int(0)), 0);
    ASSERT_EQ(store->SetValue(ProfileSettingId(3, Key::BAROMETER_UNITS), Int(0)), 0);
    CProfileSettingsImp stored(2, 3);
    EXPECT_EQ(stored.GetAreaUnits(), 0);
    EXPECT_EQ(stored.GetBarometerUnits(), 0);

    // Both names answer qt_metacast.
    EXPECT_EQ(common.qt_metacast("ICommonSettings"), static_cast<ICommonSettings*>(&common));
    EXPECT_EQ(profile.qt_metacast("IProfileSettings"), static_cast<IProfileSettings*>(&profile));
    EXPECT_EQ(profile.qt_metacast("CProfileSettingsImp"), &profile);

    // A negative elevation is cut toward zero.
    common.SetBarRefElevation(-0.5);
    EXPECT_EQ(common.GetBarRefElevation(), 0);
}

TEST_F(SettingsObjects, ASettersValueReturnsWithItsSignalAndConnectorsConnectOnce)
{
    StartStore({{kActive, Int(1)}});
    CProfileSettingsImp profile(1, 1);
    QSignalSpy changed(&profile, &CProfileSettingsImp::ProfileSettingsChanged);
    QSignalSpy logging(&profile, &CProfileSettingsImp::LoggingModeChanged);
    profile.SetSpeedUnits(2);
    EXPECT_EQ(profile.GetSpeedUnits(), 0);  // the cache follows the store's publication
    ASSERT_TRUE(ProcessUntil([&] { return profile.GetSpeedUnits() == 2; }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), Key::SPEED_UNITS);
    EXPECT_EQ(IntAt(ProfileSettingId(1, Key::SPEED_UNITS)), 2);
    EXPECT_EQ(IntAt(CurrentSettingId(Key::SPEED_UNITS)), 2);  // the shown profile is active

    profile.SetTrackLoggingMode(3);
    ASSERT_TRUE(ProcessUntil([&] { return logging.count() == 1; }));

    CCommonSettingsImp common;
    Receiver receiver;
    common.ConnectCommonSettingsChanged(&receiver, SLOT(OnChanged(int)));
    common.ConnectCommonSettingsChanged(&receiver, SLOT(OnChanged(int)));
    common.SetLanguage(QStringLiteral("fr_FR"));  // no signal for other settings
    WriteIntSetting(kActive, 4, false);
    ASSERT_TRUE(ProcessUntil([&] { return receiver.calls > 0 && common.GetLanguage() == QStringLiteral("fr_FR"); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(static_cast<uint32_t>(receiver.last), kActive);
    EXPECT_EQ(common.GetActiveProfile(), 4);
}

TEST_F(SettingsObjects, AccessorsShareRebuildAndDeleteLater)
{
    StartStore({{kActive, Int(0)}});
    GetSettingsRef();
    GetSettingsRef();
    // Asking whether there is one makes none.
    EXPECT_EQ(ExistingCommonSettings(), nullptr);
    EXPECT_EQ(ExistingCommonSettings(), nullptr);
    ICommonSettings* common = GetCommonSettings();
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(GetCommonSettings(), common);
    EXPECT_EQ(ExistingCommonSettings(), common);
    ISystemSettings* system = GetSystemSettings();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(GetSystemSettings(), system);
    QPointer<QObject> keptSystem = KeepSettingsObject(system);

    common->SetSelectedProfile(3);
    IProfileSettings* profile = GetProfileSettings();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(GetProfileSettings(), profile);
    EXPECT_EQ(static_cast<CProfileSettingsImp*>(profile)->GetShownProfile(), 3);
    QPointer<QObject> kept = KeepSettingsObject(profile);

    // Another selection rebuilds the profile object; the old one goes only later, so that a
    // caller still inside it (a save through an interface it kept) does not touch freed memory.
    common->SetSelectedProfile(5);
    IProfileSettings* rebuilt = GetProfileSettings();
    EXPECT_EQ(static_cast<CProfileSettingsImp*>(rebuilt)->GetShownProfile(), 5);
    ASSERT_FALSE(kept.isNull());
    profile->SetSpeedUnits(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull());

    // Two users: the first release keeps everything, the second lets it go.
    QPointer<QObject> keptCommon = KeepSettingsObject(common);
    ReleaseSettingsRef();
    EXPECT_EQ(GetCommonSettings(), common);
    ReleaseSettingsRef();
    EXPECT_FALSE(keptCommon.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(keptCommon.isNull());
    EXPECT_TRUE(keptSystem.isNull());
    EXPECT_EQ(ExistingCommonSettings(), nullptr);
    ICommonSettings* fresh = GetCommonSettings();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetSelectedProfile(), -1);
}

// The date and time, log, simulator and alarm clock objects live as the others do: one each
// while there are users, all gone after the last release, fresh ones after that.
TEST_F(SettingsObjects, EveryAccessorSharesItsObjectUntilTheLastRelease)
{
    StartStore({{kActive, Int(0)}});
    struct Accessor {
        const char* name;
        QObject* (*get)();
        const char* className;
    };
    const Accessor accessors[] = {
        {"date and time", [] { return KeepSettingsObject(GetDateTimeSettings()).data(); }, "CDateTimeSettingsImp"},
        {"log player and recorder", [] { return KeepSettingsObject(GetPlayRecLogSettings()).data(); },
            "CPlayRecLogSettingsImp"},
        {"route simulator", [] { return KeepSettingsObject(GetMmSimulatorSettings()).data(); },
            "CMmSimulatorSettingsImp"},
        {"alarm clock", [] { return KeepSettingsObject(GetAlarmClockSettings()).data(); }, "CAlarmClockSettingsImp"},
    };
    GetSettingsRef();
    GetSettingsRef();
    std::vector<QPointer<QObject>> first;
    for (const Accessor& accessor : accessors) {
        SCOPED_TRACE(accessor.name);
        QObject* object = accessor.get();
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->metaObject()->className(), accessor.className);
        EXPECT_EQ(accessor.get(), object);
        first.emplace_back(object);
    }
    // No alarm is in edit in the shared alarm clock object.
    EXPECT_EQ(GetAlarmClockSettings()->GetAlarmClockSettings(), -1);

    ReleaseSettingsRef();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (std::size_t i = 0; i < std::size(accessors); ++i) {
        SCOPED_TRACE(accessors[i].name);
        EXPECT_FALSE(first[i].isNull());
        EXPECT_EQ(accessors[i].get(), first[i].data());
    }
    ReleaseSettingsRef();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (std::size_t i = 0; i < std::size(accessors); ++i) {
        SCOPED_TRACE(accessors[i].name);
        EXPECT_TRUE(first[i].isNull());
        QObject* fresh = accessors[i].get();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(accessors[i].get(), fresh);
    }
}

TEST_F(SettingsObjects, ActivatingAProfileCopiesItsValuesAndSetsTheRoutingMethod)
{
    settingstest::Entries entries = {{kActive, Int(0)}, {CurrentSettingId(Key::ROUTING_METHOD), Int(7)}};
    for (int key = 0; key < Key::PROFILE_NAME; ++key) {
        if (key != Key::CURRENCY_VALUE && key != Key::POI_VISIBILITY)
            entries.push_back({ProfileSettingId(kProfileVehicle, key), Int(100 + key)});
    }
    entries.push_back({ProfileSettingId(kProfileVehicle, Key::ALARM_OFF_COURSE), Int(2)});
    entries.push_back({ProfileSettingId(kProfileVehicle, Key::PROFILE_NAME), Text(u"Car")});
    StartStore(entries);
    CCommonSettingsImp common;
    common.SetActiveProfile(kProfileVehicle);
    EXPECT_EQ(IntAt(CurrentSettingId(Key::ROUTING_METHOD)), 3);
    EXPECT_EQ(IntAt(kActive), kProfileVehicle);
    for (int key = 0; key < Key::PROFILE_NAME; ++key) {
        if (key == Key::CURRENCY_VALUE || key == Key::POI_VISIBILITY)
            continue;
        const int32_t expected = key == Key::ALARM_OFF_COURSE ? 2 : 100 + key;
        EXPECT_EQ(IntAt(CurrentSettingId(key)), expected) << "key " << key;
    }
    EXPECT_EQ(Describe(store->GetValue(CurrentSettingId(Key::PROFILE_NAME))), Describe(Text(u"Car")));
    // The cross-track alarm of the new profile reached the alarm component's settings.
    EXPECT_EQ(IntAt(0x1B000528), 1);
    EXPECT_EQ(IntAt(0x1B000529), 30);

    // Again: only the routing method is written.
    ASSERT_TRUE(ProcessUntil([&] { return common.GetActiveProfile() == kProfileVehicle; }));
    Sentinel(CurrentSettingId(Key::DISTANCE_UNITS));
    WriteIntSetting(CurrentSettingId(Key::ROUTING_METHOD), 9, false);
    common.SetActiveProfile(kProfileVehicle);
    EXPECT_EQ(IntAt(CurrentSettingId(Key::ROUTING_METHOD)), 3);
    EXPECT_EQ(IntAt(CurrentSettingId(Key::DISTANCE_UNITS)), -77);

    // Routing by profile: pedestrian needs routing profile 8, bike 9; no map display: 0.
    struct Case {
        int profile;
        int displayState;
        std::set<int> routing;
        int32_t method;  // -77: left as it was
    } cases[] = {
        {kProfilePedestrian, 1, {}, -77}, {kProfilePedestrian, 1, {8}, 1}, {kProfileBike, 1, {9}, 2},
        {kProfileBike, 1, {8}, -77},      {kProfileUser1, 1, {8, 9}, -77}, {kProfileMarine, 1, {}, 0},
        {kProfileUser2, 0, {}, 0},        {-1, 1, {}, -77},
    };
    for (const Case& c : cases) {
        services.mapDisplayState = c.displayState;
        services.routingProfiles = c.routing;
        Sentinel(CurrentSettingId(Key::ROUTING_METHOD));
        common.SetActiveProfile(c.profile);
        EXPECT_EQ(IntAt(CurrentSettingId(Key::ROUTING_METHOD)), c.method) << "profile " << c.profile;
    }
    // A profile outside the sections is not activated.
    EXPECT_NE(IntAt(kActive), -1);
}

TEST_F(SettingsObjects, WithMarineChartsAnActivatedProfileGoes2D)
{
    StartStore({{kActive, Int(0)}, {ProfileSettingId(kProfileBike, Key::MAP_VIEW_MODE), Int(1)}});
    services.mapEngine = true;
    services.marineCharts = true;
    CCommonSettingsImp common;
    common.SetActiveProfile(kProfileBike);
    EXPECT_EQ(IntAt(ProfileSettingId(kProfileBike, Key::MAP_VIEW_MODE)), 0);
    EXPECT_EQ(IntAt(CurrentSettingId(Key::MAP_VIEW_MODE)), 0);
}

TEST_F(SettingsObjects, AStoredActiveProfileOutsideTheProfilesActsAsTheFirst)
{
    StartStore({{kActive, Int(9)}});
    CCommonSettingsImp common;
    EXPECT_EQ(common.GetActiveProfile(), 0);
    CProfileSettingsImp profile(common.GetActiveProfile(), 0);
    EXPECT_TRUE(profile.IsShownActive());
    profile.SetElevationUnits(2);
    EXPECT_EQ(IntAt(CurrentSettingId(Key::ELEVATION_UNITS)), 2);
    EXPECT_TRUE(Empty(SettingId(kCurrentRouteInternal, Key::ELEVATION_UNITS)));
}

TEST_F(SettingsObjects, MappedChoicesStoreListValuesAndRefusePositionsOutside)
{
    StartStore({{kActive, Int(0)}, {ProfileSettingId(0, Key::SHOW_TRACKS), Int(1)},
                {ProfileSettingId(0, Key::SHOW_POI), Int(9)}});
    CProfileSettingsImp profile(0, 0);
    EXPECT_EQ(profile.GetShowTracks(), 1);  // a stored 1 is "Off" of the two-value list
    EXPECT_EQ(profile.GetShowPoi(), -1);    // 9 is in no position
    profile.SetShowTracks(0);
    EXPECT_EQ(IntAt(ProfileSettingId(0, Key::SHOW_TRACKS)), 2);

    for (int position : {-1, 2, 100}) {
        Sentinel(ProfileSettingId(0, Key::SHOW_TRACKS));
        profile.SetShowTracks(position);
        EXPECT_EQ(IntAt(ProfileSettingId(0, Key::SHOW_TRACKS)), -77) << position;
    }
    // The getter's -1 handed back to the setter stores nothing.
    Sentinel(ProfileSettingId(0, Key::SHOW_POI));
    profile.SetShowPoi(profile.GetShowPoi());
    EXPECT_EQ(IntAt(ProfileSettingId(0, Key::SHOW_POI)), -77);
    EXPECT_EQ(profile.GetShowPoiValue(1), 2);
    EXPECT_EQ(profile.GetShowPoiValue(-1), -1);
    EXPECT_EQ(profile.GetShowPoiValue(3), -1);
    Sentinel(ProfileSettingId(0, Key::MAP_AUTO_ZOOM));
    profile.SetMapAutoZoom(-1);
    EXPECT_EQ(IntAt(ProfileSettingId(0, Key::MAP_AUTO_ZOOM)), -77);
}

TEST_F(SettingsObjects, EachAlarmSetterPushesItsTableValuesOnce)
{
    StartStore({{kActive, Int(0)}, {ProfileSettingId(0, Key::ALARM_ARRIVAL), Int(1)},
                {ProfileSettingId(0, Key::ALARM_ARRIVAL_DISTANCE), Int(3)}});
    CProfileSettingsImp profile(0, 0);
    using Setter = void (CProfileSettingsImp::*)(int);
    struct Case {
        const char* name;
        Setter setter;
        int argument;
        uint32_t flagId;
        int32_t flag;
        uint32_t distanceId;  // 0: none written
        int32_t metres;
    } cases[] = {
        {"off course", &CProfileSettingsImp::SetAlarmOffCourse, 3, 0x1B000528, 1, 0x1B000529, 75},
        {"off course off", &CProfileSettingsImp::SetAlarmOffCourse, 0, 0x1B000528, 0, 0, 0},
        {"waypoint", &CProfileSettingsImp::SetAlarmWaypointProximity, 7, 0x1B00052C, 1, 0x1B00052D, 1600},
        {"geocache", &CProfileSettingsImp::SetAlarmGeocacheProximity, 1, 0x1B00052E, 1, 0x1B00052F, 15},
        {"place past the end", &CProfileSettingsImp::SetAlarmPlaceProximity, 12, 0x1B000530, 1, 0x1B000531, 1600},
        {"anchor", &CProfileSettingsImp::SetAlarmAnchor, 5, 0x1B000537, 1, 0x1B000539, 300},
        {"arrival distance", &CProfileSettingsImp::SetAlarmArrivalDistance, 0, 0x1B00052A, 1, 0x1B00052B, 6},
        {"arrival off", &CProfileSettingsImp::SetAlarmArrival, 1, 0x1B00052A, 0, 0x1B00052B, 6},
        {"fix acquired on", &CProfileSettingsImp::SetAlarmGpsFixAcquired, 0, 0x1B000525, 1, 0, 0},
        {"fix lost on", &CProfileSettingsImp::SetAlarmGpsFixLost, 0, 0x1B000526, 1, 0, 0},
        {"fix lost off", &CProfileSettingsImp::SetAlarmGpsFixLost, 1, 0x1B000526, 0, 0, 0},
        {"sunrise on", &CProfileSettingsImp::SetAlarmSunrise, 0, 0x1B000532, 1, 0, 0},
        {"sunset on", &CProfileSettingsImp::SetAlarmSunset, 0, 0x1B000533, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sentinel(c.flagId);
        if (c.distanceId != 0)
            Sentinel(c.distanceId);
        else
            Sentinel(0x1B000539);
        (profile.*c.setter)(c.argument);
        EXPECT_EQ(IntAt(c.flagId), c.flag);
        if (c.distanceId != 0) {
            EXPECT_EQ(IntAt(c.distanceId), c.metres);
        }
        // The same value again writes and pushes nothing.
        Sentinel(c.flagId);
        (profile.*c.setter)(c.argument);
        EXPECT_EQ(IntAt(c.flagId), -77);
    }
}

TEST_F(SettingsObjects, AProfileThatIsNotActiveWritesItsOwnSectionAndApplyToAllPushes)
{
    StartStore({{kActive, Int(0)}});
    CProfileSettingsImp other(0, 5);
    EXPECT_FALSE(other.IsShownActive());
    Sentinel(0x1B000528);
    Sentinel(CurrentSettingId(Key::ALARM_OFF_COURSE));
    other.SetAlarmOffCourse(2);
    EXPECT_EQ(IntAt(ProfileSettingId(5, Key::ALARM_OFF_COURSE)), 2);
    EXPECT_EQ(IntAt(CurrentSettingId(Key::ALARM_OFF_COURSE)), -77);
    EXPECT_EQ(IntAt(0x1B000528), -77);

    // Applied to all profiles, the value becomes the active profile's: the alarm component
    // must hear of it, or an alarm switched off for all profiles keeps sounding.
    other.ApplyAlarmsToAllProfiles();
    EXPECT_EQ(IntAt(ProfileSettingId(0, Key::ALARM_OFF_COURSE)), 2);
    EXPECT_EQ(IntAt(CurrentSettingId(Key::ALARM_OFF_COURSE)), 2);
    EXPECT_EQ(IntAt(0x1B000528), 1);
    EXPECT_EQ(IntAt(0x1B000529), 30);

    other.SetTrackLoggingMode(2);
    ASSERT_TRUE(ProcessUntil([&] { return other.GetTrackLoggingMode() == 2; }));
    other.ApplyTrackLoggingToAllProfiles();
    EXPECT_EQ(IntAt(0x1B000641), 2);
    EXPECT_EQ(IntAt(0x1B000642), 1);  // by time, detail 0: 1 second
}

TEST_F(SettingsObjects, KeyGroupsAndApplyingThemToAllProfiles)
{
    StartStore({{kActive, Int(0)},
                {ProfileSettingId(4, Key::DISTANCE_UNITS), Int(0)},
                {ProfileSettingId(4, Key::SPEED_UNITS), Int(2)},
                {ProfileSettingId(4, Key::CURRENCY_VALUE), Text(u"2.5")},
                {ProfileSettingId(4, Key::POI_VISIBILITY), Text(u"7;9")},
                {ProfileSettingId(4, Key::TRACK_LOGGING_MODE), Int(3)},
                {ProfileSettingId(4, Key::TRACK_LOGGING_MODE_DETAILED), Int(9)}});
    CProfileSettingsImp pedestrian(0, 4);
    EXPECT_EQ(pedestrian.GetKeyGroup(0), (QVector<int>{0x00, 0x01, 0x02, 0x04, 0x03, 0x05}));
    EXPECT_EQ(pedestrian.GetKeyGroup(3), (QVector<int>{0x27, 0x28}));
    EXPECT_EQ(pedestrian.GetKeyGroup(5).size(), 14);
    EXPECT_EQ(pedestrian.GetKeyGroup(6).size(), 6 + 19 + 6 + 2 + 4 + 14);
    EXPECT_EQ(pedestrian.GetKeyGroup(-1), pedestrian.GetKeyGroup(6));
    EXPECT_TRUE(pedestrian.GetKeyGroup(7).isEmpty());
    EXPECT_TRUE(pedestrian.GetKeyGroup(-2).isEmpty());

    Sentinel(0x1B000101);
    pedestrian.ApplyUnitsToAllProfiles();
    for (int profile : {0, 3, 7}) {
        EXPECT_EQ(IntAt(ProfileSettingId(profile, Key::SPEED_UNITS)), 2) << profile;
        EXPECT_EQ(Describe(store->GetValue(ProfileSettingId(profile, Key::CURRENCY_VALUE))), Describe(Text(u"2.5")));
    }
    EXPECT_EQ(IntAt(CurrentSettingId(Key::SPEED_UNITS)), 2);
    EXPECT_EQ(Describe(store->GetValue(CurrentSettingId(Key::CURRENCY_VALUE))), Describe(Text(u"2.5")));
    EXPECT_EQ(IntAt(0x1B000101), 1);  // kilometres and metres

    pedestrian.ApplyMapOptionsToAllProfiles();
    EXPECT_EQ(Describe(store->GetValue(ProfileSettingId(1, Key::POI_VISIBILITY))), Describe(Text(u"7;9")));

    // Logging by distance, a detail past the table: its last entry.
    pedestrian.ApplyTrackLoggingToAllProfiles();
    EXPECT_EQ(IntAt(CurrentSettingId(Key::TRACK_LOGGING_MODE)), 3);
    EXPECT_EQ(IntAt(0x1B000641), 3);
    EXPECT_EQ(IntAt(0x1B000642), 3200);
}

TEST_F(SettingsObjects, CompassThresholdsAreStoredInMillimetresPerSecond)
{
    // Expected values from GNU units, written by compass_thresholds.sh.
    struct Case {
        int32_t speedUnits;
        int position;
        int32_t millimetres;
    } cases[] = {
#include "compass_thresholds.inc"
    };
    StartStore({{kActive, Int(0)}});
    CProfileSettingsImp profile(0, 0);
    for (const Case& c : cases) {
        profile.SetSpeedUnits(c.speedUnits);
        ASSERT_TRUE(ProcessUntil([&] { return profile.GetSpeedUnits() == c.speedUnits; }));
        profile.SetCompassSpeedThreshold(c.position);
        EXPECT_EQ(IntAt(ProfileSettingId(0, Key::COMPASS_SPEED_THRESH)), c.millimetres)
            << "units " << c.speedUnits << " position " << c.position;
        EXPECT_EQ(IntAt(ProfileSettingId(0, Key::COMPASS_SPEED_THRESH_INDEX)), c.position);
    }
    Sentinel(ProfileSettingId(0, Key::COMPASS_SPEED_THRESH_INDEX));
    profile.SetCompassSpeedThreshold(4);
    profile.SetCompassSpeedThreshold(-1);
    EXPECT_EQ(IntAt(ProfileSettingId(0, Key::COMPASS_SPEED_THRESH_INDEX)), -77);
    EXPECT_EQ(profile.GetCompassSpeedThresholdNames().front(), QStringLiteral("1.5 Kts"));
}

TEST_F(SettingsObjects, NameListsByUnitsModelAndKeypad)
{
    StartStore({{kActive, Int(0)}, {ProfileSettingId(0, Key::DISTANCE_UNITS), Int(5)},
                {ProfileSettingId(1, Key::DISTANCE_UNITS), Int(0)},
                {ProfileSettingId(1, Key::NAVIONICS_DEPTH_UNITS), Int(2)}});
    CProfileSettingsImp fathoms(0, 0);
    EXPECT_EQ(fathoms.GetAlarmOffCourseNames(), QStringList{QStringLiteral("Off")});
    EXPECT_TRUE(fathoms.GetAlarmArrivalDistanceNames().isEmpty());
    EXPECT_TRUE(fathoms.GetNavionicsHideChartsNames().isEmpty());

    CProfileSettingsImp metres(0, 1);
    EXPECT_EQ(metres.GetAlarmOffCourseNames().size(), 8);
    EXPECT_EQ(metres.GetAlarmArrivalDistanceNames().size(), 8);
    EXPECT_EQ(metres.GetAlarmArrivalDistanceNames().front(), QStringLiteral("6 m"));
    EXPECT_EQ(metres.GetNavionicsSafetyDepthNames(),
              (QStringList{"60 ft", "30 ft", "18 ft", "6 ft", "Off"}));
    EXPECT_EQ(metres.GetNavionicsContourLineSpacingNames().size(), 5);

    // The program's model (kind 1) offers every distance unit; keypad navigation (which that
    // model's configuration turns on) drops the last.
    ProductConfig::GetModelKind();
    CorvanaControls::SetKeypadNavigation(false);
    EXPECT_EQ(metres.GetDistanceUnitsNames().size(), 6);
    CorvanaControls::SetKeypadNavigation(true);
    EXPECT_EQ(metres.GetDistanceUnitsNames().size(), 5);
    EXPECT_EQ(metres.GetSpeedUnitsNames().size(), 3);
    EXPECT_EQ(metres.GetShowGeocachesFilterNames().size(), 6);
    EXPECT_EQ(metres.GetMapOrientationNames().size(), 3);

    // Marine charts take 3D away from the active profile only.
    EXPECT_EQ(fathoms.GetMapViewModeNames().size(), 2);
    services.mapEngine = true;
    services.marineCharts = true;
    EXPECT_EQ(fathoms.GetMapViewModeNames(), QStringList{QStringLiteral("2D")});
    EXPECT_EQ(metres.GetMapViewModeNames().size(), 2);
}

TEST_F(SettingsObjects, SmallerModelsOfferFewerChoices)
{
    ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
    StartStore({{kActive, Int(0)}, {ProfileSettingId(0, Key::MAP_ORIENTATION), Int(2)}});
    ProductConfig::ResetForTest(3);
    {
        // No Track Up on kind 3: a stored one reads as Course Up.
        CProfileSettingsImp profile(0, 0);
        EXPECT_EQ(profile.GetMapOrientation(), 0);
        EXPECT_EQ(profile.GetMapOrientationNames(), (QStringList{"Course Up", "North Up"}));
        ProductConfig::ResetForTest(2);
        EXPECT_EQ(profile.GetSpeedUnitsNames(), (QStringList{"Kph", "Mph"}));
        EXPECT_EQ(profile.GetDistanceUnitsNames().size(), 3);
        EXPECT_EQ(profile.GetShowGeocachesFilterNames().size(), 5);
    }
    ProductConfig::ResetForTest();
    ProductConfig::SetAddHeapCallForTest(nullptr);
}

TEST_F(SettingsObjects, ViewAndOrientationRules)
{
    StartStore({{kActive, Int(0)}});
    CProfileSettingsImp profile(0, 0);
    profile.SetMapViewMode(1);  // 3D with Course Up: Track Up first
    EXPECT_EQ(profile.GetMapOrientation(), 2);
    EXPECT_EQ(IntAt(ProfileSettingId(0, Key::MAP_ORIENTATION)), 2);
    EXPECT_EQ(IntAt(CurrentSettingId(Key::MAP_VIEW_MODE)), 1);
    profile.SetMapOrientation(0);  // Course Up while in 3D stores Track Up
    EXPECT_EQ(IntAt(ProfileSettingId(0, Key::MAP_ORIENTATION)), 2);
    EXPECT_EQ(profile.GetMapOrientationNames(), QStringList{QStringLiteral("Track Up")});
    profile.SetMapViewMode(0);
    profile.SetMapOrientation(1);
    EXPECT_EQ(profile.GetMapOrientation(), 1);
}

TEST_F(SettingsObjects, LanguagesFromTheTranslationFiles)
{
    StartStore();
    WriteHost("App/Lang/Tesca_de_DE.qm", "x");
    WriteHost("App/Lang/Tesca_xx.qm", "x");
    WriteHost("App/Lang/Other_fr_FR.qm", "x");
    CCommonSettingsImp common;
    EXPECT_EQ(common.GetLanguageNames(), (QStringList{"en_US", "de_DE"}));
}

TEST_F(SettingsObjects, ZonesAndDatumsByGrid)
{
    StartStore();
    CCommonSettingsImp common;
    const QStringList grids = common.GetPrimaryCoordinateSystemLabels();
    ASSERT_EQ(grids.size(), 27);
    EXPECT_EQ(common.GetPrimaryZoneNames(grids[0]), (QStringList{"Degree", "Degree/Minute", "Degree/Minute/Second"}));
    EXPECT_TRUE(common.GetPrimaryZoneNames(grids[1]).isEmpty());
    EXPECT_TRUE(common.GetPrimaryZoneNames(grids[2]).isEmpty());
    EXPECT_TRUE(common.GetPrimaryZoneNames(QStringLiteral("No such grid")).isEmpty());
    EXPECT_EQ(common.GetPrimaryMapDatumNames().size(), 152);  // Lat/Lon takes any datum
    common.SetPrimaryCoordinateSystem(17);
    EXPECT_EQ(common.GetPrimaryMapDatumNames().size(), 1);
    EXPECT_EQ(common.GetPrimaryMapDatumLabels().size(), 1);

    common.SetPrimaryZone(QStringLiteral("Degree/Minute"));
    ASSERT_TRUE(ProcessUntil([&] { return common.GetPrimaryZone() == QStringLiteral("Degree/Minute"); }));
    EXPECT_EQ(Describe(store->GetValue(CurrentSettingId(Key::PRIMARY_ZONE))), Describe(Text(u"Degree/Minute")));
}

TEST_F(SettingsObjects, TheWebPasswordStaysOutOfTheSettingsFile)
{
    StartStore({{kActive, Int(0)}, {CurrentSettingId(Key::USER_WWW_PASSWORD), Text(u"old-secret")}});
    {
        CCommonSettingsImp common;
        common.SetUserWwwLogin(QStringLiteral("walker"));
        common.SetUserWwwPassword(QStringLiteral("s3cr3t-Pass"));
        EXPECT_EQ(common.GetUserWwwPassword(), QStringLiteral("s3cr3t-Pass"));
        store->Save();
    }
    settingstest::StoreManager manager;
    manager.Shutdown();
    for (const char* file : {"App/settings.xml", "App/settings.xml.bak"}) {
        const std::string text = settingstest::DecodeUtf16File(ReadHost(file));
        EXPECT_EQ(text.find("s3cr3t-Pass"), std::string::npos) << file;
        if (std::string(file) == "App/settings.xml") {
            EXPECT_EQ(text.find("old-secret"), std::string::npos);
            EXPECT_NE(text.find("walker"), std::string::npos);
        }
    }
    struct stat st {};
    ASSERT_EQ(::stat(Host("App/UserWwwPassword.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadHost("App/UserWwwPassword.dat"), "s3cr3t-Pass");

    // A new object reads it back from its own file.
    StartStore();
    CCommonSettingsImp again;
    EXPECT_EQ(again.GetUserWwwPassword(), QStringLiteral("s3cr3t-Pass"));
}

TEST_F(SettingsObjects, ResetProfileKeysInOrderAndPushesForTheActiveProfile)
{
    settingstest::Entries defaults;
    for (int profile : {2, 5, kCurrentSettings}) {
        defaults.push_back({SettingId(profile, 0x1C), Int(1)});
        defaults.push_back({SettingId(profile, 0x1D), Text(u"")});
        defaults.push_back({SettingId(profile, Key::ALARM_OFF_COURSE), Int(3)});
    }
    StartStore({{kActive, Int(2)}}, defaults);
    ICommonSettings* common = GetCommonSettings();
    common->SetSelectedProfile(2);

    // Which settings the store publishes, in order: a node subscribed to each.
    struct Recorder : cvnBCComponent {
        static int OnData(cvnBCComponent* self, cvnBCComponent*, uint32_t id, cvnData*)
        {
            auto* recorder = static_cast<Recorder*>(self);
            std::lock_guard<std::mutex> hold(recorder->lock);
            recorder->ids.push_back(id);
            return 0;
        }
        cvnDataCallback GetCallback(uint32_t) override { return &Recorder::OnData; }
        std::mutex lock;
        std::vector<uint32_t> ids;
    } recorder;
    const uint32_t watched[] = {0x1B000B1C, 0x1B00111C, 0x1B000B1D, 0x1B00111D, 0x1B000E1C, 0x1B000E1D};
    for (uint32_t id : watched)
        ASSERT_EQ(recorder.Subscribe(store, id, CVN_DEFAULT_PRIORITY), 0);
    auto recorded = [&] {
        std::lock_guard<std::mutex> hold(recorder.lock);
        return recorder.ids;
    };
    // The defaults the store already holds arrive with the subscriptions: not resets.
    ASSERT_TRUE(ProcessUntil([&] { return recorded().size() == std::size(watched); }));
    {
        std::lock_guard<std::mutex> hold(recorder.lock);
        recorder.ids.clear();
    }

    ResetProfileKeys({0x1C, 0x1D}, -1);
    ASSERT_TRUE(ProcessUntil([&] { return recorded().size() >= 4; }));
    EXPECT_EQ(recorded(), (std::vector<uint32_t>{0x1B000B1C, 0x1B00111C, 0x1B000B1D, 0x1B00111D}));

    // A profile that is not active: its own keys only. An empty list does nothing.
    ResetProfileKeys({0x1C, 0x1D}, 5);
    ResetProfileKeys({}, 2);
    ASSERT_TRUE(ProcessUntil([&] { return recorded().size() >= 6; }));
    const std::vector<uint32_t> all = recorded();
    EXPECT_EQ(std::vector<uint32_t>(all.begin() + 4, all.end()), (std::vector<uint32_t>{0x1B000E1C, 0x1B000E1D}));
    for (uint32_t id : watched)
        recorder.Unsubscribe(store, id);

    // Resetting the active profile's alarm reaches the alarm component's settings.
    Sentinel(0x1B000529);
    ResetProfileKeys({Key::ALARM_OFF_COURSE}, 2);
    EXPECT_EQ(IntAt(CurrentSettingId(Key::ALARM_OFF_COURSE)), 3);
    EXPECT_EQ(IntAt(0x1B000528), 1);
    EXPECT_EQ(IntAt(0x1B000529), 75);
    // Not the active one: nothing pushed. A profile outside the sections: nothing reset.
    Sentinel(0x1B000529);
    ResetProfileKeys({Key::ALARM_OFF_COURSE}, 5);
    EXPECT_EQ(IntAt(0x1B000529), -77);
    common->SetSelectedProfile(-1);
    Sentinel(SettingId(-1, Key::ALARM_OFF_COURSE));
    ResetProfileKeys({Key::ALARM_OFF_COURSE}, -1);
    EXPECT_EQ(IntAt(SettingId(-1, Key::ALARM_OFF_COURSE)), -77);
}

}  // namespace

#include "SettingsObjectsTest.moc"
