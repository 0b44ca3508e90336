// The map's links into a real store in the test's device root: nothing through a closed store,
// a geocache found by its plain code only, the waypoint layer's symbols once the store
// has them, and the installation that takes back only its own links.
#include "LinearMapView.h"
#include "MapEngineQuickInfoObjects.h"
#include "MapFeatureObject.h"
#include "MapObjectStoreLinks.h"
#include "ProductConfig.h"
#include "ShapeInterfaces.h"
#include "UgdsApi.h"
#include "cvnMapQuickInfo.h"
#include "UdoFramework.h"
#include "UgdsManagerFixture.h"
#include "UgdsSymbolFile.h"
#include "UnitFormatter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include <memory>
#include <string>
#include <vector>

namespace {

using UgdsManagerTesting::ManagerTest;
using UserDataObjects::UgdsManager;

constexpr int kWaypoints = 0x1;

class MapObjectStoreLinksTest : public ManagerTest {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        ManagerTest::SetUp();
        std::vector<UgdsManagerTesting::SymbolRow> points{{"Waypoint", "Waypoint", "", 9},
                                                          {"Geocache", "Geocache", "", 12}};
        WriteHost("HDD/APP/usr_symbols.bin", UgdsManagerTesting::SymbolFile({points}));
    }
    void TearDown() override
    {
        UgdsManager::SetInstance(nullptr);
        UserDataObjects::SetUdoServices({});
        ManagerTest::TearDown();
    }

    UgdsManager& Open()
    {
        manager_ = std::make_unique<UgdsManager>(Services());
        UgdsManager::SetInstance(manager_.get());
        EXPECT_TRUE(manager_->Init(nullptr)) << manager_->GetLastError();
        UserDataObjects::UdoServices objects;
        objects.ugds = [this] { return manager_.get(); };
        objects.formatter = [this] { return &formatter_; };
        UserDataObjects::SetUdoServices(objects);
        return *manager_;
    }

    // One traditional cache of that code, imported from a GPX file.
    void ImportGeocache(const std::string& code)
    {
        WriteHost("HDD/in/cache.gpx",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"t\" "
                  "xmlns=\"http://www.topografix.com/GPX/1/1\" "
                  "xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\">\r\n"
                  "<wpt lat=\"46.6\" lon=\"7.3\"><name>" +
                      code +
                      "</name><sym>Geocache</sym><type>Geocache|Traditional Cache</type>"
                      "<groundspeak:cache archived=\"False\" available=\"True\"><groundspeak:name>Mill"
                      "</groundspeak:name><groundspeak:type>Traditional Cache</groundspeak:type>"
                      "</groundspeak:cache></wpt>\r\n</gpx>\r\n");
        QStringList files{QStringLiteral("\\HDD\\in\\cache.gpx")};
        ASSERT_EQ(manager_->ImportFiles(files), 1);
    }

    UnitFormatter formatter_;
};

TEST_F(MapObjectStoreLinksTest, AClosedStoreHasNoRoomNoGeocacheAndNoSymbols)
{
    ProgramMapUserDataLink store;
    ProgramWaypointLayerLink layer;
    EXPECT_FALSE(store.HasFreeSpace(kWaypoints));
    EXPECT_FALSE(store.IsBelowLimit(kWaypoints));
    EXPECT_EQ(store.FindGeocache(0x12), nullptr);
    EXPECT_EQ(store.FindGeocacheByCode(QStringLiteral("GC1D001")), 0u);
    EXPECT_EQ(layer.PointSymbols(), nullptr) << "asked again once the store is open";

    Open();
    EXPECT_TRUE(store.HasFreeSpace(kWaypoints));
    EXPECT_TRUE(store.IsBelowLimit(kWaypoints));
    const std::vector<cvnMdPointSymbol>* symbols = layer.PointSymbols();
    ASSERT_NE(symbols, nullptr);
    ASSERT_EQ(symbols->size(), 2u);
    EXPECT_EQ((*symbols)[0].name, QByteArray("Waypoint"));
    EXPECT_EQ((*symbols)[0].index, 9);
    EXPECT_EQ((*symbols)[1].name, QByteArray("Geocache"));
    EXPECT_EQ((*symbols)[1].index, 12);
}

TEST_F(MapObjectStoreLinksTest, AGeocacheIsFoundByItsPlainCodeOnly)
{
    Open();
    ASSERT_NO_FATAL_FAILURE(ImportGeocache("GC1ABC"));
    ProgramMapUserDataLink store;
    const UserDataObjects::UdoID_t id = store.FindGeocacheByCode(QStringLiteral("GC1ABC"));
    ASSERT_NE(id, 0u);
    // A code that would change the store's query text, or one beyond any code's length, finds
    // nothing.
    for (const char* code : {"GC1ABC\")", "GC1ABC\"),NAME(\"x", "GC1 ABC", "", "GC1ABCGC1ABCGC1ABCGC1ABCGC1ABCGC1ABC"}) {
        EXPECT_EQ(store.FindGeocacheByCode(QString::fromLatin1(code)), 0u) << code;
    }

    EXPECT_NE(store.FindGeocache(id), nullptr);
    EXPECT_EQ(store.FindGeocache(id + 0x10), nullptr);
    EXPECT_EQ(store.FindGeocache(0), nullptr);
}

// The quick information's objects come with the store's links: a tap on a KML line of the
// store makes it the current object, with its name and position.
TEST_F(MapObjectStoreLinksTest, TheQuickInformationPicksTheStoresShapesThroughTheInstalledObjects)
{
    WriteHost("HDD/USR/POI/trails.kml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\">"
              "<Document><Placemark><name>Trail</name>"
              "<LineString><coordinates>8.24,47.49 8.26,47.51</coordinates></LineString></Placemark>"
              "</Document></kml>");
    Open();
    // The file selected, as the map selection selects its overlays: only then its shapes show.
    ASSERT_TRUE(manager_->SetSelectedFiles({QStringLiteral("\\HDD\\USR\\POI\\trails.kml")}));
    LinearMapView view(8.25, 47.5, 0.001, 160, 3);  // centre at pixel (120, 160)
    EXPECT_EQ(MakeMapQuickInfoObjects(view), nullptr) << "before the installation";
    MapObjectStoreLinks links;
    links.Install();
    const std::unique_ptr<IMapQuickInfoObjects> objects = MakeMapQuickInfoObjects(view);
    ASSERT_NE(objects, nullptr);

    Shapes::IShapesDataManagerPtr shapes;
    Shapes::CreateShapesDataManager(shapes);
    const Shapes::IShapeListPtr list = shapes->CreateList(QStringLiteral("SEARCH(POLYLINES),SORT_BY(NAME)"));
    ASSERT_EQ(list->Count(), 1);
    const UserDataObjects::UdoID_t id = list->GetItem(0)->GetId();
    const IMapQuickInfoObjects::ObjectPtr trail = objects->ShapeObject(id);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(objects->NameOf(trail), QStringLiteral("Trail"));
    EXPECT_EQ(objects->TypeOf(trail), 11);
    EXPECT_EQ(objects->ShapeObject(0), nullptr);

    // A tap on the line, as the program's quick information makes it.
    UgdsQuickInfoStore store(manager_->Store());
    cvnMapQuickInfoServices services;
    services.view = &view;
    services.store = &store;
    services.objects = objects.get();
    services.formatter = &formatter_;
    services.showTracks = [] { return 1; };
    cvnMapQuickInfo info(services);
    info.PickAt(view.GeoToScreen(8.25, 47.5));
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapObject);
    EXPECT_EQ(info.GetName(), QStringLiteral("Trail"));
    double latitude = 0.0;
    double longitude = 0.0;
    info.GetPositionPair(latitude, longitude);
    EXPECT_NEAR(latitude, objects->LatitudeOf(trail), 1e-9);
    EXPECT_NEAR(longitude, objects->LongitudeOf(trail), 1e-9);

    links.Uninstall();
    EXPECT_EQ(MakeMapQuickInfoObjects(view), nullptr);
}

TEST(MapEngineQuickInfoObjectsTest, APointRecordReachesTheFeatureReaderWholeAndUnreadGivesNoObject)
{
    ns_PlaceSearch::MapPickRecord seen{};
    int reads = 0;
    ns_PlaceSearch::SetMapFeatureReader(
        [&](const ns_PlaceSearch::MapPickRecord& pick, bool, ns_PlaceSearch::AddressDetails&,
            ns_PlaceSearch::MapFeatureFacts&) {
            seen = pick;
            ++reads;
            return false;
        });
    LinearMapView view(11.0, 48.0, 0.001);
    MapEngineQuickInfoObjects objects(view);
    const std::array<uint32_t, 3> reference{0x11223344u, 0x55667788u, 0x99AABBCCu};
    EXPECT_FALSE(objects.PointObject(7, reference, 48.5, 11.25));
    ns_PlaceSearch::SetMapFeatureReader({});

    ASSERT_EQ(reads, 1);
    // The feature identifier and the position where the feature object reads them...
    EXPECT_EQ(ns_PlaceSearch::PickLatitude(seen), 48.5);
    EXPECT_EQ(ns_PlaceSearch::PickLongitude(seen), 11.25);
    uint32_t words[4] = {};
    std::memcpy(words, seen.data(), sizeof words);
    EXPECT_EQ(words[1], reference[0]);
    EXPECT_EQ(words[2], reference[1]);
    // ...and the type and the third word kept with them.
    EXPECT_EQ(words[0], 7u);
    EXPECT_EQ(words[3], reference[2]);
}

TEST_F(MapObjectStoreLinksTest, TheInstallationTakesBackOnlyItsOwnLinks)
{
    {
        MapObjectStoreLinks links;
        links.Install();
        EXPECT_NE(GetMapUserDataLink(), nullptr);
        EXPECT_NE(GetGeocacheScreensLink(), nullptr);
        EXPECT_NE(GetMapAwardsLink(), nullptr);
        EXPECT_NE(GetWaypointLayerLink(), nullptr);
        // A later owner's link stays when this installation goes.
        ProgramMapAwardsLink later;
        SetMapAwardsLink(&later);
        links.Uninstall();
        EXPECT_EQ(GetMapUserDataLink(), nullptr);
        EXPECT_EQ(GetGeocacheScreensLink(), nullptr);
        EXPECT_EQ(GetWaypointLayerLink(), nullptr);
        EXPECT_EQ(GetMapAwardsLink(), &later);
        SetMapAwardsLink(nullptr);
    }
    // Without a product with awards or an awards provider a log reaches none, and no page of
    // geocache 0 opens.
    EXPECT_TRUE(ProgramMapAwardsLink().UpdateAwards(0x12).empty());
    EXPECT_FALSE(ProgramGeocacheScreensLink().ShowGeocacheFlow(GeocachePage::kDetails, 0, nullptr, nullptr));
}

}  // namespace
