// The town's places on the map with the program's own start-up over the demo device: a tap on a
// place picks that place of the vector map (its name, its position, its description with its
// category and region), a tap where none lies the plain point; and the places the map shows
// follow the POI display of Map Options, all, none, or the categories its custom choice keeps.
// The map engine's headers first: a member of theirs is named like Qt's keyword macro.
#include "CMapList.h"
#include "CMapSession.h"

#include "AddressDetails.h"
#include "CDisplayMapManagerProvider.h"
#include "CategoryNameTable.h"
#include "CvnMapControl.h"
#include "CvnMapViewProvider.h"
#include "DemoDeviceTest.h"
#include "DemoPlaces.h"
#include "DemoRoot.h"
#include "DisplayMapView.h"
#include "DisplayMapViews.h"
#include "IMapRenderer.h"
#include "MapDrawInterface.h"
#include "MapObjectStoreLinks.h"
#include "MapRendererResources.h"
#include "POIVisibilityFilter.h"
#include "POIVisibilityProvider.h"
#include "PickResults.h"
#include "PlaceSearchServices.h"
#include "PoiLevelEngine.h"
#include "PoiTableInstallation.h"
#include "ResourceManager.h"
#include "SessionSearchInstallation.h"
#include "SettingsSchema.h"
#include "SettingsStoreFixture.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "TownMapSet.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnMapQuickInfo.h"
#include "cvnPVTData.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnZephraManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPositionId = 0x02000003u;
// The map's zoom level: the town on about a screen, its places drawn.
constexpr int kZoomLevel = 11;

class MapPlacesStartup : public DemoDeviceTest {
protected:
    void SetUp() override
    {
        DemoDeviceTest::SetUp();
        // No drive: the map stays where the test puts it. The region line of the places'
        // descriptions is on.
        std::string error;
        ASSERT_TRUE(cvnDemoRoot::WriteDemoSettings(root_, error, false)) << error;
        std::ofstream ini(std::filesystem::path(root_) / "HDD" / "App" / "Tesca.ini", std::ios::app | std::ios::binary);
        ini << "\r\n[SPECIAL_ABILITY]\r\nShowRegionsInPlaceSearch=1\r\n";
        ini.close();
        ASSERT_TRUE(ini.good());
        const std::u16string iniPath = QString::fromLatin1(cvnDemoRoot::kIniPath).toStdU16String();
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(iniPath.c_str()), 0);
        ns_PlaceSearch::ForgetRegionSwitch();
        InstallMapRenderer(&renderer_);
        // As main puts them in: the destination search's views and the POI tables over the open
        // maps, the map's links into the store and its objects, the place search's map view.
        system_ = SystemManager::Instance();
        sessionSearch_ = std::make_unique<SessionSearchInstallation>(*system_);
        poiTables_ = std::make_unique<PoiTableInstallation>(*system_);
        links_.Install();
        ProgramDisplayMapViews::AllowOpening(true);
        ns_PlaceSearch::SetDisplayMapViewMaker(
            [](CMapHandle* handle, double width, double height, const char* clientName, int) {
                return ProgramDisplayMapViews::Open(handle, width, height, clientName);
            });
        ASSERT_NO_FATAL_FAILURE(StartSystem(*system_));
        system_->GetResourceManager()->LoadMapSkinForMode(true);
        provider_ = system_->GetTescaManager()->GetMapViewProvider();
        ASSERT_NE(provider_, nullptr);
        ASSERT_NE(provider_->MapDraw(), nullptr) << "a renderer over the open maps";
        control_ = std::make_unique<CvnMapControl>();
        control_->resize(240, 320);
        control_->SetMapViewInterface(provider_);
        control_->show();
        places_ = demo::TownPlaceList(town::MakeScene(cvnDemoRoot::kTownSeed));
    }
    void TearDown() override
    {
        if (control_ != nullptr)
            control_->SetMapViewInterface(nullptr);
        control_.reset();
        ns_PlaceSearch::CDisplayMapManagerProvider::Instance()->DestroyInstance();
        ns_PlaceSearch::SetDisplayMapViewMaker({});
        ProgramDisplayMapViews::DropSessions();
        links_.Uninstall();
        if (poiTables_ != nullptr)
            poiTables_->Uninstall();
        poiTables_.reset();
        sessionSearch_.reset();
        InstallMapRenderer(nullptr);
        ns_PlaceSearch::ForgetRegionSwitch();
        DemoDeviceTest::TearDown();
    }

    // The position at the place, the map at the places' level, a frame drawn.
    void ShowAround(double longitude, double latitude)
    {
        auto* item = dynamic_cast<cvnCDataItem<cvnPVTData_t>*>(provider_->FindData(kPositionId, 0));
        ASSERT_NE(item, nullptr);
        cvnPVTData_t pvt;
        pvt.position.latitude = latitude;
        pvt.position.longitude = longitude;
        pvt.fixType = 0;
        ASSERT_EQ(item->Lock(), 0);
        item->SetRecord(pvt);
        item->Unlock();
        provider_->OnDataArrived(static_cast<int>(kPositionId), 0);
        provider_->MapDraw()->SetZoomLevel(kZoomLevel);
        // The view follows the position on its own clock: until the position stands still at
        // the view's anchor (within the frame's offset in the screen), and a frame drawn there.
        const QPoint anchor = provider_->GetCursorPoint();
        EnginePoint at{-1, -1};
        EnginePoint before{-2, -2};
        ASSERT_TRUE(settingstest::ProcessUntil([&] {
            before = at;
            Draw();
            provider_->MapDraw()->GeoToScreen(&at, longitude, latitude);
            return at.x == before.x && at.y == before.y && std::abs(at.x - anchor.x()) <= 8 &&
                   std::abs(at.y - anchor.y()) <= 8;
        })) << at.x << "," << at.y << " anchor " << anchor.x() << "," << anchor.y();
        provider_->MapDraw()->Invalidate(1);
        Draw();
    }
    void Draw()
    {
        QCoreApplication::processEvents();
        control_->grab();
        // A frame past its time budget ends half drawn; the next paint draws on.
        for (int paint = 0; paint < 100 && provider_->MapDraw()->IsDrawComplete() == 0; ++paint)
            control_->grab();
    }
    QPoint ScreenOf(const demo::TownPlace& place)
    {
        EnginePoint at;
        provider_->MapDraw()->GeoToScreen(&at, place.longitude, place.latitude);
        return {at.x, at.y};
    }
    // The places on the screen with no other place within reach of a tap.
    std::vector<demo::TownPlace> ApartOnScreen()
    {
        std::vector<demo::TownPlace> apart;
        for (const demo::TownPlace& place : places_) {
            const QPoint at = ScreenOf(place);
            if (at.x() < 20 || at.y() < 20 || at.x() > 220 || at.y() > 300)
                continue;
            // Beyond the reach of the renderer's pick from a tap beside the place.
            bool alone = true;
            for (const demo::TownPlace& other : places_) {
                const QPoint there = ScreenOf(other);
                if (&other != &place && std::abs(there.x() - at.x()) <= 24 && std::abs(there.y() - at.y()) <= 24)
                    alone = false;
            }
            if (alone)
                apart.push_back(place);
        }
        return apart;
    }
    // Map Options' POI display, through the settings store as the settings flow saves it.
    static void ShowPoi(int mode, const QString& visibility = QString())
    {
        namespace Key = SettingsSchema::Key;
        cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance();
        if (!visibility.isEmpty()) {
            const std::u16string text = visibility.toStdU16String();
            ASSERT_EQ(settings->SetValue(SettingsSchema::CurrentSettingId(Key::POI_VISIBILITY),
                                         cvnCSettingValue(text.c_str())), 0);
        }
        ASSERT_EQ(settings->SetValue(SettingsSchema::CurrentSettingId(Key::SHOW_POI), cvnCSettingValue(mode)), 0);
    }
    // The town's places the renderer's own pick finds at their points: those the map shows.
    std::set<std::string> PlacesTheMapShows()
    {
        std::set<std::string> shown;
        for (const demo::TownPlace& place : places_) {
            const QPoint at = ScreenOf(place);
            PickResults results;
            provider_->MapDraw()->PickFeatures(EnginePoint{at.x(), at.y()}, &results, 0);
            for (const auto& record : results.records) {
                if (record != nullptr && record->category == 16)
                    shown.insert(QString::fromStdU16String(record->description).toStdString());
            }
        }
        return shown;
    }

    MapRendererResources renderer_;
    SystemManager* system_ = nullptr;
    std::unique_ptr<SessionSearchInstallation> sessionSearch_;
    std::unique_ptr<PoiTableInstallation> poiTables_;
    MapObjectStoreLinks links_;
    CvnMapViewProvider* provider_ = nullptr;
    std::unique_ptr<CvnMapControl> control_;
    std::vector<demo::TownPlace> places_;
};

std::string Joined(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return "{" + text + "}";
}

const char* const kCategoryNames[] = {"", "FUEL", "FOOD", "LODGING", "SHOPS", "PARKING", "MARINA"};

// A tap beside a place picks that place of the vector map, wrapped as the place search's map
// feature: named, at the place itself, described with its category and its map's region, as
// the details of the map's quick information show it. A tap where no place lies is the plain
// point on the map.
TEST_F(MapPlacesStartup, ATapOnAPlacePicksThatPlaceWithItsNameCategoryAndRegion)
{
    // The region of the town's places: its map's name, as the place search's results give it.
    CMapList* list = cvnZephraManager::GetDbEngine();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->GetCount(), 1);
    const CMapInfoEntry* town = list->GetAt(0)->GetMapAt(0);
    ASSERT_NE(town, nullptr);
    const QString region = QString::fromLatin1(town->GetName());
    ASSERT_FALSE(region.isEmpty());

    // Map Options: all points of interest.
    ASSERT_NO_FATAL_FAILURE(ShowPoi(1));
    ProviderQuickInfo program(*provider_);
    ASSERT_NE(program.Objects(), nullptr) << "the program's objects of the quick information";
    cvnMapQuickInfo& info = program.Info();
    std::set<std::string> tried;
    // Around every fourth place in turn.
    for (size_t first = 0; first < places_.size(); first += 4) {
        const demo::TownPlace& around = places_[first];
        ASSERT_NO_FATAL_FAILURE(ShowAround(around.longitude, around.latitude));
        std::set<std::string> shown;
        ASSERT_TRUE(settingstest::ProcessUntil([&] { return !(shown = PlacesTheMapShows()).empty(); }));
        for (const demo::TownPlace& place : ApartOnScreen()) {
            if (shown.count(place.name) == 0 || !tried.insert(place.name).second)
                continue;
            SCOPED_TRACE(place.name);
            info.PickAt(ScreenOf(place) + QPoint(4, -3));
            EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapObject);
            EXPECT_EQ(info.GetName().toStdString(), place.name);
            const ns_PlaceSearch::ISearchableMapObject_Ptr object = info.GetObjectPointer();
            ASSERT_NE(object, nullptr);
            QString name;
            EXPECT_EQ(object->GetName(name).toStdString(), place.name);
            // At the place, not at the tap.
            double latitude = 0.0;
            double longitude = 0.0;
            info.GetPositionPair(latitude, longitude);
            EXPECT_NEAR(latitude, place.latitude, 1e-6);
            EXPECT_NEAR(longitude, place.longitude, 1e-6);
            QString description;
            object->GetDescription(description);
            const std::string text = description.toStdString();
            EXPECT_NE(text.find("<b>Name:</b> " + place.name), std::string::npos) << text;
            EXPECT_NE(text.find(std::string("<b>Category:</b> ") + kCategoryNames[place.category]), std::string::npos)
                << text;
            EXPECT_NE(text.find("<b>Region:</b> " + region.toStdString()), std::string::npos) << text;
        }
    }
    EXPECT_GE(tried.size(), 4u) << "places apart on the screen";

    // Off the town, where the map holds nothing: the plain point, unnamed, at the tap.
    ASSERT_NO_FATAL_FAILURE(ShowAround(places_.front().longitude + 0.2, places_.front().latitude + 0.2));
    info.PickAt(QPoint(120, 160));
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapPoint);
    EXPECT_EQ(info.GetObjectPointer(), nullptr);
    EXPECT_TRUE(info.GetName().isEmpty());
}

// Map Options' POI display over the renderer: all places, none, or those of the categories the
// custom choice keeps (stored by the choice of the POI selection, as the settings flow saves
// it); a custom choice that keeps none shows none, and all again after it.
TEST_F(MapPlacesStartup, ThePlacesTheMapShowsFollowThePoiDisplayAndItsCustomCategories)
{
    ASSERT_NO_FATAL_FAILURE(ShowAround(places_.front().longitude, places_.front().latitude));

    // The codes of FUEL and MARINA, as the POI selection takes them from the place search.
    ns_PlaceSearch::CNameTable::Install();
    ns_PlaceSearch::InstallPoiLevelEngine();
    ns_PlaceSearch::InstallEngineCategoryGroupMaker();
    std::unique_ptr<IPoiCategoryBrowser> browser = ns_PlaceSearch::CreatePoiCategoryBrowser();
    ASSERT_NE(browser, nullptr);
    POIVisibilityFilter kept;
    for (int i = 0; i < browser->GetCount(); ++i) {
        const QString row = browser->GetName(i);
        if (browser->IsCategory(i) && (row == QLatin1String("FUEL") || row == QLatin1String("MARINA")))
            kept.AddCodes(*browser->GetCodes(i));
    }
    browser.reset();
    ASSERT_EQ(kept.GetTableCount(), 1);

    std::map<uint8_t, std::set<std::string>> byCategory;
    for (const demo::TownPlace& place : places_)
        byCategory[place.category].insert(place.name);
    // Every place the map shows with all of them, some of each category chosen and of others.
    ASSERT_NO_FATAL_FAILURE(ShowPoi(1));
    std::set<std::string> all;
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return !(all = PlacesTheMapShows()).empty(); }));
    const auto shownOf = [&](std::initializer_list<uint8_t> categories) {
        std::set<std::string> names;
        for (const uint8_t category : categories)
            for (const std::string& name : byCategory[category])
                if (all.count(name) != 0)
                    names.insert(name);
        return names;
    };
    const std::set<std::string> fuelAndMarina = shownOf({1, 6});
    ASSERT_FALSE(shownOf({1}).empty());
    ASSERT_FALSE(shownOf({6}).empty());
    ASSERT_FALSE(shownOf({2, 3, 4, 5}).empty());

    struct Case {
        const char* what;
        int mode;
        QString visibility;   // empty: unchanged
        std::set<std::string> shown;
    };
    // Each case changes what the one before showed.
    const Case cases[] = {
        {"none", 0, QString(), {}},
        {"custom: FUEL and MARINA", 2, kept.ToText(), fuelAndMarina},
        {"custom: every category", 2, QStringLiteral("[default]"), all},
        {"custom: no category", 2, QStringLiteral("[none]"), {}},
        {"all again", 1, QString(), all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(ShowPoi(c.mode, c.visibility));
        const std::set<std::string>& expected = c.shown;
        std::set<std::string> shown;
        EXPECT_TRUE(settingstest::ProcessUntil([&] { return (shown = PlacesTheMapShows()) == expected; }, 5000))
            << Joined(shown) << " shown, " << Joined(expected) << " expected";
    }
}

}  // namespace
