// The system settings on the real store: start values, the receiver and SBAS switches with
// their commands, the receiver's own report, identifiers that share a low byte, and the award
// filtering of the background and compass pictures.
#include "CSystemSettingsImp.h"
#include "FakeProviderServices.h"
#include "FakeSettingsServices.h"
#include "SettingsStoreFixture.h"
#include "cvnRecordingComponent.h"

#include "AppEnvironment.h"
#include "LdpCommandsManager.h"
#include "ProductConfig.h"
#include "cvnBCComponent.h"
#include "cvnBCLDP.h"
#include "cvnCDataItem.h"
#include "cvnDataIDs.h"
#include "cvnHost.h"
#include "cvnSirfSettingsData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace SettingsSchema;
using settingstest::Int;
using settingstest::ProcessUntil;

constexpr uint32_t kGps = CurrentSettingId(Key::GPS_ON_OFF);
constexpr uint32_t kSbas = CurrentSettingId(Key::SBAS_ON_OFF);

// The positioning side's receiver configuration record, published on the bus.
class ReceiverNode : public cvnBCComponent {
public:
    cvnData* GetDataObject(uint32_t id) override { return id == item.GetDataID() && held ? &item : nullptr; }
    void Publish(int32_t sbas)
    {
        item.Lock();
        item.Record().m_sbas = sbas;
        item.Unlock();
        held = true;
        SetDataObject(item.GetDataID(), &item);
        cvnBCComponent::Publish(item.GetDataID());
    }
    cvnCSirfSettingsData item{CVN_ID_STARTUP_ACTIVATION, true};
    bool held = false;
};

class SystemSettings : public settingstest::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, positioning), 0);
    }
    void TearDown() override
    {
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        SettingsStoreTest::TearDown();
    }
    int32_t IntAt(uint32_t id) { return store->GetValue(id).GetInt(); }
    bool Empty(uint32_t id) { return store->GetValue(id).GetKind() == cvnCSettingValue::kEmpty; }
    static void UseModelKind(int kind)
    {
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::ResetForTest(kind);
    }
    static void Put(const QString& devicePath)
    {
        const std::optional<std::string> host = cvnHost::ResolvePath(devicePath.toStdU16String());
        ASSERT_TRUE(host.has_value());
        std::filesystem::create_directories(std::filesystem::path(*host).parent_path());
        std::ofstream(*host) << "x";
        cvnHost::FlushPathCache();
    }

    RecordingComponent* positioning = new RecordingComponent;  // the bus deletes it
    FakeSettingsServices settingsServices;
    FakeProviderServices services;
};

TEST_F(SystemSettings, StartValuesStandUntilTheStoreAnswers)
{
    StartStore();
    CSystemSettingsImp settings;
    EXPECT_EQ(settings.GetNightMode(), 2);
    EXPECT_EQ(settings.GetBacklightTimer(), 1);
    EXPECT_EQ(settings.GetBacklightTimerNames()[1], QStringLiteral("15 sec"));
    EXPECT_EQ(settings.GetSuspendTimer(), 5);
    EXPECT_EQ(settings.GetPoweroffTimer(), 3);
    EXPECT_EQ(settings.GetPoweroffTimerNames()[3], QStringLiteral("5 hrs"));
    // Never stored: the receiver and SBAS count as on.
    EXPECT_EQ(settings.GetGpsOnOff(), 0);
    EXPECT_EQ(settings.GetGpsOnOffNames()[0], QStringLiteral("On"));
    EXPECT_TRUE(settings.GetSbasOnOff());
    EXPECT_TRUE(positioning->Ids().empty());
}

TEST_F(SystemSettings, SwitchesStoreTheValueAndCommandThePositioningSide)
{
    StartStore({{kGps, Int(1)}, {kSbas, Int(1)}});
    CSystemSettingsImp settings;
    ASSERT_EQ(settings.GetGpsOnOff(), 0);

    settings.SetGpsOnOff(1);  // "Off"
    EXPECT_EQ(IntAt(kGps), 0);
    ASSERT_TRUE(ProcessUntil([&] { return settings.GetGpsOnOff() == 1; }));
    settings.SetSbasOnOff(false);
    EXPECT_FALSE(settings.GetSbasOnOff());  // at once, before the store's answer
    EXPECT_EQ(IntAt(kSbas), 0);
    settings.SetGpsOnOff(7);  // no such position: nothing stored, nothing sent
    EXPECT_EQ(IntAt(kGps), 0);
    settings.SetGpsOnOff(0);
    settings.SetSbasOnOff(true);
    EXPECT_EQ(IntAt(kGps), 1);
    EXPECT_EQ(IntAt(kSbas), 1);

    EXPECT_EQ(positioning->Ids(), (std::vector<uint32_t>{LdpCommandsManager::kGpsOff, LdpCommandsManager::kSbasOff,
                                                         LdpCommandsManager::kGpsOn, LdpCommandsManager::kSbasOn}));
}

TEST_F(SystemSettings, TheStoredSbasFollowsTheReceiversReport)
{
    auto* receiver = new ReceiverNode;
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1F000000, receiver), 0);
    StartStore({{kSbas, Int(1)}});
    CSystemSettingsImp settings;
    ASSERT_TRUE(settings.GetSbasOnOff());

    receiver->Publish(0);
    ASSERT_TRUE(ProcessUntil([&] { return !settings.GetSbasOnOff(); }));
    EXPECT_EQ(IntAt(kSbas), 0);
    EXPECT_TRUE(positioning->Ids().empty());  // a report is not a command
}

// The store's NMEA protocol shares its low byte with BUTTON_SOUNDS: each keeps its own value.
TEST_F(SystemSettings, SettingsAreTakenByTheirWholeIdentifier)
{
    constexpr uint32_t kNmeaProtocol = 0x1B000746;
    StartStore({{CurrentSettingId(Key::BUTTON_SOUNDS), Int(0)},
                {kNmeaProtocol, Int(3)},
                {CurrentSettingId(Key::BAUD_RATE), Int(4)},
                {CurrentSettingId(Key::LAST_SET_LATITUDE), settingstest::Real(47.5)},
                {CurrentSettingId(Key::COMPASS_BKGND_PATH), settingstest::Text(u"\\x\\c.png")}});
    CSystemSettingsImp settings;
    EXPECT_EQ(settings.GetButtonSounds(), 0);
    EXPECT_EQ(settings.GetNmeaOption(), 3);
    EXPECT_EQ(settings.GetBaudRate(), 4);
    EXPECT_DOUBLE_EQ(settings.GetLastSetLatitude(), 47.5);
    EXPECT_EQ(settings.GetCompassBkgndPath(), QStringLiteral("\\x\\c.png"));

    settings.SetNmeaOption(1);
    EXPECT_EQ(IntAt(kNmeaProtocol), 1);
    EXPECT_EQ(IntAt(CurrentSettingId(Key::BUTTON_SOUNDS)), 0);
}

// The receiver switched off for the first time: the device assumes where it was last, as the
// positioning side saved it, until a position is set.
TEST_F(SystemSettings, TheAssumedPositionIsTheLastKnownOneUntilOneIsSet)
{
    StartStore({{cvnBCLDP::kLatitudeSetting, settingstest::Real(47.0005)},
                {cvnBCLDP::kLongitudeSetting, settingstest::Real(8.00363)}});
    CSystemSettingsImp settings;
    EXPECT_DOUBLE_EQ(settings.GetLastSetLatitude(), 47.0005);
    EXPECT_DOUBLE_EQ(settings.GetLastSetLongitude(), 8.00363);

    settings.SetLastSetLatitude(-33.5);
    settings.SetLastSetLongitude(0.0);
    EXPECT_DOUBLE_EQ(settings.GetLastSetLatitude(), -33.5);
    EXPECT_DOUBLE_EQ(settings.GetLastSetLongitude(), 0.0);
}

TEST_F(SystemSettings, WithoutAnyPositionTheAssumedOneIsZero)
{
    StartStore();
    CSystemSettingsImp settings;
    EXPECT_EQ(settings.GetLastSetLatitude(), 0.0);
    EXPECT_EQ(settings.GetLastSetLongitude(), 0.0);
}

TEST_F(SystemSettings, CompassPicturesFollowTheAwards)
{
    const QString folder = AppDirectory() + QStringLiteral("\\APP\\Kestra\\");
    const QStringList all = {QStringLiteral("Copper"), QStringLiteral("Silver"),     QStringLiteral("Gold"),
                             QStringLiteral("Antique"), QStringLiteral("Futuristic"), QStringLiteral("Strip")};
    for (const QString& name : all)
        Put(folder + QStringLiteral("bkgd_Compass_%1.png").arg(name));
    StartStore();

    struct Case {
        int modelKind;
        bool provider;
        int level;
        int counter;
        QStringList earned;
        QStringList kept;
    };
    const Case cases[] = {
        {3, true, 2, 1, {}, {"Silver", "Strip"}},
        {3, true, 1, 4, {"Compass Antique"}, {"Antique", "Copper", "Strip"}},
        {3, true, 9, 1, {"Compass Futuristic"}, {"Futuristic", "Gold", "Strip"}},
        {3, true, 0, 1, {}, {"Strip"}},
        {3, true, 2, 0, {}, {"Strip"}},  // nothing counted yet
        {3, true, -1, 0, {}, {"Copper", "Gold", "Silver", "Strip"}},
        {3, false, 2, 1, {}, {"Strip"}},  // no provider: nothing reached
        {1, true, 2, 1, {}, {"Antique", "Copper", "Futuristic", "Gold", "Silver"}},  // no awards on this model
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept.join(QLatin1Char(',')).toStdString());
        UseModelKind(c.modelKind);
        services.awardsProvider = c.provider;
        services.awardLevel = c.level;
        services.firstCounter = c.counter;
        services.earned = QSet<QString>(c.earned.begin(), c.earned.end());
        CSystemSettingsImp settings;
        QStringList list;
        EXPECT_EQ(settings.GetCompassBkgndList(list), folder.size());
        QStringList expected;
        for (const QString& name : c.kept)
            expected << folder + QStringLiteral("bkgd_Compass_%1.png").arg(name);
        list.sort();
        EXPECT_EQ(list, expected);
    }
}

TEST_F(SystemSettings, BackgroundsOfAwardsShowOnceEarned)
{
    for (const char* name : {"bkgd_AntiqueMap.png", "bkgd_TreasureMap.png", "Default.png", "Forest.png"})
        Put(services.backgrounds + QLatin1String(name));
    StartStore();
    UseModelKind(3);
    services.awardsProvider = true;
    services.earned = {QStringLiteral("Map Treasure")};
    CSystemSettingsImp settings;
    QStringList list;
    EXPECT_EQ(settings.GetBaseScreenList(list), services.backgrounds.size());
    list.sort();
    EXPECT_EQ(list, QStringList({services.backgrounds + QStringLiteral("Forest.png"),
                                 services.backgrounds + QStringLiteral("bkgd_TreasureMap.png")}));

    UseModelKind(1);  // no awards: every picture but the default
    EXPECT_EQ(settings.GetBaseScreenList(list), services.backgrounds.size());
    EXPECT_EQ(list.size(), 3);
}

}  // namespace
