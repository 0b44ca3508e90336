// The destination search's session views over the demo device's maps with the program's own
// start-up: there once the maps are open, out while a reload closes them, back over the list
// the reload opened, and gone at the end.
#include "CMapList.h"
#include "CSessionPlaceDBMaps.h"
#include "CAddressNameListDatabase.h"
#include "DemoDeviceTest.h"
#include "DemoRoot.h"
#include "IPlaceDBMaps.h"
#include "MapManager.h"
#include "SessionSearchInstallation.h"
#include "SettingsStoreFixture.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnZephraManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ns_MapManager::MapManager;

CSessionPlaceDBMaps* Installed()
{
    return dynamic_cast<CSessionPlaceDBMaps*>(cvnGetDefaultPlaceDBMaps());
}

// Every map set of the open list through the installed views on this thread's handle: each
// has its session and its address index.
void ExpectViewsOfEveryMapSet(int sets)
{
    CSessionPlaceDBMaps* views = Installed();
    ASSERT_NE(views, nullptr);
    CMapList* list = cvnZephraManager::GetDbEngine();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), sets);
    CMapHandle* handle = nullptr;
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(views->SessionOf(handle), nullptr);
    for (uint16_t s = 0; s < list->GetCount(); ++s) {
        SCOPED_TRACE(s);
        EXPECT_NE(views->AddressIndexSession(handle, list->GetAt(s)), nullptr);
    }
    cvnDropSessionSearchHandle(handle);
    cvnZephraManager::ReleaseDbHandle(handle);
}

using SessionSearchStartup = DemoDeviceTest;

TEST_F(SessionSearchStartup, TheViewsFollowTheOpenMapsFromStartThroughAReloadToTheEnd)
{
    auto system = std::make_unique<SystemManager>();
    MapManager* maps = system->GetTescaManager()->GetMapManager();
    ASSERT_NE(maps, nullptr);
    auto installation = std::make_unique<SessionSearchInstallation>(*system);
    EXPECT_EQ(cvnGetDefaultPlaceDBMaps(), nullptr) << "nothing before the maps open";

    QSignalSpy complete(system.get(), &SystemManager::InitializationComplete);
    ASSERT_TRUE(system->StartInitialization(QCoreApplication::instance()));
    ASSERT_TRUE(complete.wait(30000));
    int state = -1;
    ASSERT_TRUE(system->CompleteInitialization(state));
    ASSERT_NE(Installed(), nullptr);
    EXPECT_NE(cvnGetSessionNameListDatabases(), nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectViewsOfEveryMapSet(1));

    // While the maps close nothing is installed; a session opened before is gone with it.
    CMapHandle* before = nullptr;
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(before), 0);
    ASSERT_NE(Installed()->SessionOf(before), nullptr);
    bool emptyWhileReloading = false;
    QObject::connect(maps, &MapManager::MapsReloading, maps,
                     [&] { emptyWhileReloading = cvnGetDefaultPlaceDBMaps() == nullptr; }, Qt::DirectConnection);
    cvnZephraManager::ReleaseDbHandle(before);

    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteSecondDemoMap(root_, cvnDemoRoot::kMapFolder, error)) << error;
    QSignalSpy reloaded(maps, &MapManager::MapsReloaded);
    const QString choice = QStringLiteral("%1|%2||||||||").arg(QString::fromLatin1(cvnDemoRoot::kTownMapPath),
                                                                   QString::fromLatin1(cvnDemoRoot::kSecondMapPath));
    const std::u16string wide = choice.toStdU16String();
    ASSERT_EQ(cvnSavedSettingsComponent::Instance()->SetValue(MapManager::kMapFilesSetting, cvnCSettingValue(wide.c_str())), 0);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return reloaded.count() == 1; }));
    EXPECT_TRUE(emptyWhileReloading);
    ASSERT_NE(Installed(), nullptr);
    // Made again over the reopened list: the second set is found in the list the views know.
    ASSERT_NO_FATAL_FAILURE(ExpectViewsOfEveryMapSet(2));

    installation->Uninstall();
    EXPECT_EQ(cvnGetDefaultPlaceDBMaps(), nullptr);
    EXPECT_EQ(cvnGetSessionNameListDatabases(), nullptr);
    // Disconnected: a later reload installs nothing.
    const QString town = QStringLiteral("%1|||||||||").arg(QString::fromLatin1(cvnDemoRoot::kTownMapPath));
    const std::u16string townOnly = town.toStdU16String();
    ASSERT_EQ(cvnSavedSettingsComponent::Instance()->SetValue(MapManager::kMapFilesSetting,
                                                              cvnCSettingValue(townOnly.c_str())), 0);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return reloaded.count() == 2; }));
    EXPECT_EQ(cvnGetDefaultPlaceDBMaps(), nullptr);
    installation.reset();
    system.reset();
}

}  // namespace
