// The destination search's session views over the demo device's maps with the program's own
// start-up: there once the maps are open, out while a reload closes them, back over the list
// the reload opened, and gone at the end.
#include "CMapList.h"
#include "CPlaceSearchEngine.h"
#include "CSessionPlaceDBMaps.h"
#include "CAddressNameListDatabase.h"
#include "DemoDeviceTest.h"
#include "DemoPlaces.h"
#include "DemoRoot.h"
#include "IPlaceDBMaps.h"
#include "MapManager.h"
#include "CategoryNameTable.h"
#include "PlaceSearchServices.h"
#include "PoiLevelEngine.h"
#include "SessionSearchInstallation.h"
#include "SettingsStoreFixture.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "TownMapSet.h"
#include "cvnGeodesy.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnZephraManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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

// With the program's start-up the installed views give the demo town its place view: the six
// categories of the town's POI table, and for each the place the engine finds first from the
// town's centre is the nearest one (by the platform's geodesy) of the places written.
TEST_F(SessionSearchStartup, TheTownsPlacesAreFoundNearestFirst)
{
    auto system = std::make_unique<SystemManager>();
    auto installation = std::make_unique<SessionSearchInstallation>(*system);
    QSignalSpy complete(system.get(), &SystemManager::InitializationComplete);
    ASSERT_TRUE(system->StartInitialization(QCoreApplication::instance()));
    ASSERT_TRUE(complete.wait(30000));
    int state = -1;
    ASSERT_TRUE(system->CompleteInitialization(state));
    ASSERT_NE(Installed(), nullptr);
    CMapList* list = cvnZephraManager::GetDbEngine();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->GetCount(), 1);
    CMapInfoEntry* town = list->GetAt(0)->GetMapAt(0);
    ASSERT_NE(town, nullptr);
    CMapHandle* handle = nullptr;
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
    IPlaceSearchMap* search = Installed()->PlaceSearchMap(handle, town);
    IPlaceEngineMap* engineMap = Installed()->PlaceEngineMap(handle, town);
    ASSERT_NE(search, nullptr);
    ASSERT_NE(engineMap, nullptr);

    const std::vector<demo::TownPlace> written = demo::TownPlaceList(town::MakeScene(cvnDemoRoot::kTownSeed));
    const std::vector<std::string> names = {"FUEL", "FOOD", "LODGING", "SHOPS", "PARKING", "MARINA"};
    IPlaceCategorySource& categories = search->Categories();
    ASSERT_EQ(categories.CategoryCount(), static_cast<int16_t>(names.size()));
    CPlaceSearchEngine engine(engineMap, search);
    ASSERT_TRUE(engine.IsBound());
    CCallbackNearSearchNotifyer goOn([](int, double, void*) { return true; }, nullptr);
    const double latitude = town::kSouth + town::kHeight * town::kUnitsPerPixel * town::kDegreesPerUnit / 2;
    const double longitude = town::kWest + town::kWidth * town::kUnitsPerPixel * town::kDegreesPerUnit / 2;
    const MapPoint centre{longitude, latitude};
    for (int16_t c = 0; c < categories.CategoryCount(); ++c) {
        SCOPED_TRACE(names[static_cast<size_t>(c)]);
        char name[64] = {};
        ASSERT_TRUE(categories.CategoryName(c, -1, name, sizeof name));
        EXPECT_EQ(std::string(name), names[static_cast<size_t>(c)]);
        std::vector<std::pair<double, std::string>> expected;
        for (const demo::TownPlace& p : written) {
            if (p.category == c + 1)
                expected.push_back({cvnGeoInverse(latitude, longitude, p.latitude, p.longitude, nullptr, nullptr, 1),
                                    p.name});
        }
        ASSERT_GE(expected.size(), 2u) << "places of every category along the streets";
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(engine.SearchNear(centre, c, -1, -1, 10, 15.0, 0, nullptr, &goOn, nullptr, 0, 5.0f), kPlaceOk);
        ASSERT_NE(engine.Results(), nullptr);
        EXPECT_EQ(engine.Results()->Count(), static_cast<int>(expected.size()));
        COutputPlace* out = nullptr;
        ASSERT_EQ(engine.Step(kPlaceStepFirst, &out), kPlaceOk);
        ASSERT_NE(engineMap->CurrentFeature(), nullptr);
        EXPECT_EQ(std::string(engineMap->CurrentFeature()->Name()), expected.front().second);
    }
    cvnDropSessionSearchHandle(handle);
    cvnZephraManager::ReleaseDbHandle(handle);

    // The place search's own category root over the open maps, installed as the program's main
    // installs it, lists the same categories.
    ns_PlaceSearch::CNameTable::Install();
    ns_PlaceSearch::InstallPoiLevelEngine();
    ns_PlaceSearch::InstallEngineCategoryGroupMaker();
    std::unique_ptr<IPoiCategoryBrowser> browser = ns_PlaceSearch::CreatePoiCategoryBrowser();
    ASSERT_NE(browser, nullptr);
    std::vector<std::string> listed;
    for (int i = 0; i < browser->GetCount(); ++i) {
        if (browser->IsCategory(i))
            listed.push_back(browser->GetName(i).toStdString());
    }
    EXPECT_EQ(listed, names);
    browser.reset();
    installation.reset();
    system.reset();
}

}  // namespace
