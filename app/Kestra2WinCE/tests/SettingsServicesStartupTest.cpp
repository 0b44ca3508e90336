// What the settings objects ask of the running program, with main's services and the program's
// own start-up over the demo device: the routing profiles the open maps' configuration made
// available and the marine charts the open maps carry, from the start through a reload to the
// end, when the defaults answer again.
#include "CCommonSettingsImp.h"
#include "CRouteProfileTable.h"
#include "CSystemSettingsImp.h"
#include "ChartStationInstallation.h"
#include "DemoDeviceTest.h"
#include "DemoRoot.h"
#include "FileUtils.h"
#include "MapManager.h"
#include "ProgramProviderServices.h"
#include "RoutingConfigReaders.h"
#include "RoutingReadersHook.h"
#include "SettingsServices.h"
#include "SettingsStoreFixture.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "UIResourceManager.h"
#include "UnitFormatter.h"
#include "cvnSavedSettingsComponent.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using ns_MapManager::MapManager;
using SettingsServicesStartup = DemoDeviceTest;

// The profiles the settings see as available, of the routing engine's fourteen.
std::vector<int> AvailableProfiles()
{
    std::vector<int> available;
    for (int profile = -1; profile <= static_cast<int>(kRCProfileCount); ++profile) {
        if (GetSettingsServices().IsRoutingProfileAvailable(profile))
            available.push_back(profile);
    }
    return available;
}

void ChooseMaps(MapManager& maps, const QString& choice, int reloads)
{
    QSignalSpy reloaded(&maps, &MapManager::MapsReloaded);
    const std::u16string wide = choice.toStdU16String();
    ASSERT_EQ(cvnSavedSettingsComponent::Instance()->SetValue(MapManager::kMapFilesSetting, cvnCSettingValue(wide.c_str())), 0);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return reloaded.count() == reloads; }));
}

TEST_F(SettingsServicesStartup, RoutingProfilesAndMarineChartsFollowTheOpenMaps)
{
    // As main: the routing engine reads the open maps' routing configuration.
    InstallRoutingReadersHook(&RegisterRoutingConfigReaders);
    auto system = std::make_unique<SystemManager>();
    MapManager* maps = system->GetTescaManager()->GetMapManager();
    ASSERT_NE(maps, nullptr);
    // As main installs them.
    auto services = std::make_unique<ProgramServicesInstallation>(*system->GetTescaManager());
    ChartStationInstallation chartStations(*system);
    EXPECT_FALSE(GetSettingsServices().HasMarineCharts()) << "nothing before the maps open";
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));

    // The town's routing configuration gives the first profile alone; its chart file makes the
    // map-engine service report marine charts.
    EXPECT_EQ(AvailableProfiles(), std::vector<int>{0});
    EXPECT_TRUE(GetSettingsServices().HasMapEngineService());
    EXPECT_TRUE(GetSettingsServices().HasMarineCharts());

    // A profile the table gains is available at once; the table is the process's, so it is put
    // back.
    cvnRCProfile saved;
    ASSERT_TRUE(cvnRC_GetProfile(8, saved));
    cvnRCProfile pedestrian;
    ASSERT_TRUE(cvnRC_GetProfile(0, pedestrian));
    ASSERT_EQ(cvnRC_StoreProfile(8, pedestrian), 1);
    EXPECT_EQ(AvailableProfiles(), (std::vector<int>{0, 8}));
    ASSERT_EQ(cvnRC_StoreProfile(8, saved), 1);

    // The second map alone has no chart: no service, no marine charts.
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteSecondDemoMap(root_, cvnDemoRoot::kMapFolder, error)) << error;
    ASSERT_NO_FATAL_FAILURE(
        ChooseMaps(*maps, QStringLiteral("%1|||||||||").arg(QString::fromLatin1(cvnDemoRoot::kSecondMapPath)), 1));
    EXPECT_FALSE(GetSettingsServices().HasMapEngineService());
    EXPECT_FALSE(GetSettingsServices().HasMarineCharts());
    ASSERT_NO_FATAL_FAILURE(
        ChooseMaps(*maps, QStringLiteral("%1|||||||||").arg(QString::fromLatin1(cvnDemoRoot::kTownMapPath)), 1));
    EXPECT_TRUE(GetSettingsServices().HasMarineCharts());
    EXPECT_EQ(AvailableProfiles(), std::vector<int>{0});

    // Without main's services the defaults answer no again.
    services.reset();
    EXPECT_TRUE(AvailableProfiles().empty());
    EXPECT_FALSE(GetSettingsServices().HasMarineCharts());
    chartStations.Uninstall();
    system.reset();
    InstallRoutingReadersHook(nullptr);
}

// What lies on the internal storage is decided by the system manager's root from the ini file,
// while main's services are installed; the default comes back after them.
TEST_F(SettingsServicesStartup, TheInternalStorageIsBelowTheSystemManagersRoot)
{
    {
        const std::string ini = Host("HDD/App/Tesca.ini");
        std::ifstream in(ini, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = "HddRoot=\\HDD\\";
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), "HddRoot=\\Flash\\");
        std::ofstream(ini, std::ios::binary) << text;
    }
    // The program's instance, as main makes it.
    SystemManager* system = SystemManager::Instance();
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    {
        ProgramServicesInstallation services(*system->GetTescaManager());
        EXPECT_TRUE(IsUnderHddRoot(QStringLiteral("\\Flash\\USR\\GC\\a.gpx")));
        EXPECT_FALSE(IsUnderHddRoot(QStringLiteral("\\HDD\\USR\\GC\\a.gpx")));
    }
    EXPECT_TRUE(IsUnderHddRoot(QStringLiteral("\\HDD\\USR\\GC\\a.gpx"))) << "the default again";
}

// The language list reads the resource manager's folder on the device (below the program's
// folder, not the root's "\App\Lang\"), and the profile's currencies are the formatter's.
TEST_F(SettingsServicesStartup, LanguagesComeFromTheResourceManagersFolderAndCurrenciesFromTheFormatter)
{
    for (const char* name : {"Tesca_de_DE.qm", "Tesca_xx.qm"})
        std::ofstream(Host(std::string(cvnDemoRoot::kAppFolder) + "/Lang/" + name)) << "not a translation";
    UIResourceManager::Create(QString(), QString(), QString(), QString(), QStringLiteral("\\HDD\\App\\Lang\\"), true,
                              nullptr);
    TescaManager tesca;
    {
        ProgramServicesInstallation services(tesca);
        EXPECT_EQ(GetSettingsServices().GetLanguageFolder(), UIResourceManager::Instance()->LanguageFolder());
        CCommonSettingsImp common;
        EXPECT_EQ(common.GetLanguageNames(), (QStringList{QStringLiteral("en_US"), QStringLiteral("de_DE")}));
        QList<QString> currencies;
        UnitFormatter::GetCurrencyList(currencies, true);
        ASSERT_FALSE(currencies.isEmpty());
        EXPECT_EQ(GetSettingsServices().GetCurrencyNames(), QStringList(currencies));
    }
    EXPECT_TRUE(GetSettingsServices().GetCurrencyNames().isEmpty()) << "the defaults again";
    UIResourceManager::Destroy();
}

// The backgrounds offered are the pictures of the resource manager's folder, the one the
// screens paint theirs from; its default picture is not among them.
TEST_F(SettingsServicesStartup, TheBackgroundsOfferedAreThoseOfTheResourceManagersFolder)
{
    UIResourceManager::Create(QString(), QString(), QString(), QStringLiteral("\\HDD\\App\\Backgrounds\\"),
                              QString(), true, nullptr);
    const QString folder = UIResourceManager::Instance()->BackgroundsFolder();
    const QString forest = folder + QStringLiteral("bkgd_Forest.png");
    ASSERT_TRUE(QDir().mkpath(HostPathOf(folder)));
    for (const QString& picture : {forest, folder + QStringLiteral("Default.png")}) {
        QFile file(HostPathOf(picture));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << picture.toStdString();
        file.write("png");
    }
    TescaManager tesca;
    {
        ProgramServicesInstallation services(tesca);
        CSystemSettingsImp settings;
        QStringList offered;
        EXPECT_EQ(settings.GetBaseScreenList(offered), folder.size());
        EXPECT_EQ(offered, QStringList{forest});
    }
    UIResourceManager::Destroy();
}

}  // namespace
