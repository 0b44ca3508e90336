// The map manager in the program's start-up over the demo device: the platform step opens the
// map the stored choice names, and a second set published in the setting reloads the platform
// with both open.
#include "CMapDbSet.h"
#include "CMapList.h"
#include "IElevationSource.h"
#include "DemoDeviceTest.h"
#include "DemoRoot.h"
#include "MapManager.h"
#include "MapServiceLinks.h"
#include "SettingsServices.h"
#include "SettingsStoreFixture.h"
#include "ShellManager.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnZephraManager.h"

#include <QSignalSpy>

#include <string>

namespace {

using ns_MapManager::MapManager;

using DemoStartup = DemoDeviceTest;

TEST_F(DemoStartup, ThePlatformStepOpensTheTownAndASecondSetPublishedReloadsWithBoth)
{
    auto system = std::make_unique<SystemManager>();
    MapManager* maps = system->GetTescaManager()->GetMapManager();
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(GetMapManagerObject(), maps);
    QSignalSpy complete(system.get(), &SystemManager::InitializationComplete);
    ASSERT_TRUE(system->StartInitialization(QCoreApplication::instance()));
    ASSERT_TRUE(complete.wait(30000));
    int state = -1;
    ASSERT_TRUE(system->CompleteInitialization(state));

    // The device's choice: the town and its streets, open in the map database.
    EXPECT_TRUE(maps->IsInitialized());
    EXPECT_EQ(maps->GetVectorMaps(), (QStringList{QString::fromLatin1(cvnDemoRoot::kTownMapPath),
                                                  QString::fromLatin1(cvnDemoRoot::kStreetMapPath)}));
    ASSERT_NE(cvnZephraManager::GetDbEngine(), nullptr);
    EXPECT_EQ(cvnZephraManager::GetDbEngine()->GetCount(), 2);
    EXPECT_TRUE(IsOpen(cvnDemoRoot::kTownMapPath));
    EXPECT_TRUE(IsOpen(cvnDemoRoot::kStreetMapPath));
    EXPECT_EQ(maps->GetMapRoots(), (QStringList{QStringLiteral("\\HDD\\Maps\\"), QStringLiteral("\\HDD\\Media\\")}));
    // The elevation source comes over this thread's map handle; the town has no elevation data.
    ASSERT_TRUE(GetElevationSourceMaker());
    EXPECT_EQ(GetElevationSourceMaker()(), nullptr);
    // The settings see the open set from now on.
    EXPECT_EQ(GetSettingsServices().GetMapDisplayState(), CMapDbSet::GetInstance()->GetContextFlag() ? 1 : 0);

    // The installed files: the town, its streets and the second set once written, never the
    // empty map.
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteSecondDemoMap(root_, cvnDemoRoot::kMapFolder, error)) << error;
    QStringList installed;
    for (const ns_MapManager::CMapFileInfo& info : maps->GetMapFiles())
        installed.append(info.Path());
    installed.sort();
    EXPECT_EQ(installed, (QStringList{QString::fromLatin1(cvnDemoRoot::kStreetMapPath),
                                      QString::fromLatin1(cvnDemoRoot::kTownMapPath),
                                      QString::fromLatin1(cvnDemoRoot::kSecondMapPath)}));

    QSignalSpy reloading(maps, &MapManager::MapsReloading);
    QSignalSpy reloaded(maps, &MapManager::MapsReloaded);
    QSignalSpy failed(maps, &MapManager::MapsReloadingError);
    const QString choice = QStringLiteral("%1|%2||||||||").arg(QString::fromLatin1(cvnDemoRoot::kTownMapPath),
                                                                   QString::fromLatin1(cvnDemoRoot::kSecondMapPath));
    const std::u16string wide = choice.toStdU16String();
    ASSERT_EQ(cvnSavedSettingsComponent::Instance()->SetValue(MapManager::kMapFilesSetting, cvnCSettingValue(wide.c_str())), 0);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return reloaded.count() == 1; }));
    EXPECT_EQ(reloading.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(maps->GetVectorMaps().size(), 2);
    ASSERT_NE(cvnZephraManager::GetDbEngine(), nullptr);
    EXPECT_EQ(cvnZephraManager::GetDbEngine()->GetCount(), 2);
    EXPECT_TRUE(IsOpen(cvnDemoRoot::kTownMapPath));
    EXPECT_TRUE(IsOpen(cvnDemoRoot::kSecondMapPath));

    system.reset();
    EXPECT_EQ(GetMapManagerObject(), nullptr);
    EXPECT_FALSE(GetElevationSourceMaker());
    EXPECT_EQ(cvnZephraManager::GetDbEngine(), nullptr);
}

}  // namespace
