// The waypoint layer over a real user store on a device root of its own: the store's words
// divided by the zoom level's divisor and carried back by the transform, names below level 14,
// geocaches with their state symbols, custom points of interest only with a style of the
// store's skin (one lookup per symbol), the four settings, and the store search it holds.
#include "DrawerViewTest.h"

#include "IMapRenderer.h"
#include "MapWaypointLayer.h"
#include "ProductConfig.h"
#include "SettingsItems.h"
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsBlockFile.h"
#include "UgdsMediaPoints.h"
#include "UgdsPointIndex.h"
#include "UgdsStrips.h"
#include "UserLayerTestSupport.h"
#include "cvnCManager.h"
#include "cvnHost.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace drawertest;
using namespace userlayertest;
using Layer = cvnMdWayPointUserData;

// Point symbol indexes of the symbol tables and skins below.
constexpr uint16_t kWaypointSymbol = 3;
constexpr uint16_t kGeocacheSymbol = 4;
constexpr uint16_t kMediaSymbol = 5;
constexpr uint16_t kTrapSymbol = 6;
constexpr uint16_t kFoundSymbol = 20;
constexpr uint16_t kNotFoundSymbol = 21;
constexpr uint16_t kMaintenanceSymbol = 22;
constexpr uint16_t kUnskinnedSymbol = 23;  // in the table, not in the skin
constexpr uint16_t kPoiSymbol = 40;        // custom points of interest: the store's skin
constexpr uint16_t kBarePoiSymbol = 41;    // a custom symbol the store's skin lacks

uint32_t StoreX(double longitude)
{
    UgdsStorePoint_t point;
    return UgdsApi::LonToStoreUnits(point, longitude);
}
uint32_t StoreY(double latitude)
{
    UgdsStorePoint_t point;
    return UgdsApi::LatToStoreUnits(point, latitude);
}

// One record as the drawer's point reader holds it.
struct Pulled {
    uint32_t id, x, y;
    std::optional<std::u16string> label;
    const cvnSkin::StyleRecord* const* style;  // the style's levels; null for none
};

// A fresh device root with the store's file in it, the store opened over it.
class WaypointLayerTest : public DrawerViewTest {
protected:
    void SetUp() override
    {
        DrawerViewTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnWaypointRoot.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        cvnHost::SetDeviceRoot(root_);
        // The store's start-up trace is not this test's.
        cvnHost::SetDebugSink([](std::u16string_view) {});
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        UgdsInitParams_t params;
        params.binFile = u"\\HDD\\USR\\UGDS.BIN";
        params.mountedStorages = 0xF;
        ASSERT_EQ(store_.Create(), 1);
        ASSERT_EQ(store_.Init(params), 1);
        ASSERT_TRUE(userSkin_.compiled);
        ASSERT_TRUE(storeSkin_.compiled);
        table_ = {{"WAYPOINT", kWaypointSymbol},
                  {"GEOCACHE", kGeocacheSymbol},
                  {"PICTURES", kMediaSymbol},
                  {"SPEED_TRAP", kTrapSymbol},
                  {"FOUND", kFoundSymbol},
                  {"NOT_FOUND", kNotFoundSymbol},
                  {"NEEDS_MAINTENANCE", kMaintenanceSymbol},
                  {"OLD_FLAG", kUnskinnedSymbol}};
    }
    void TearDown() override
    {
        store_.DeInit();
        UgdsSetWriteBackTiming({});
        cvnHost::SetDebugSink({});
        cvnHost::SetDeviceRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        DrawerViewTest::TearDown();
    }

    cvnMdWayPointSources Sources()
    {
        cvnMdWayPointSources sources;
        sources.store = &store_;
        sources.pointSymbols = &table_;
        sources.userDataSkin = &userSkin_;
        sources.storeSkin = [this] { return storeSkinShown_ ? &storeSkin_ : nullptr; };
        return sources;
    }

    // Registers one point of a kind; its store id.
    uint32_t Add(UGDS_Object_e kind, double longitude, double latitude, const std::u16string& name, uint16_t symbol,
                 uint32_t flags = 0)
    {
        PointRecord record;
        record.cp.lon = StoreX(longitude);
        record.cp.lat = StoreY(latitude);
        record.cp.id = UGDS_MakeId(0, kind);
        record.cp.flags = flags;
        record.cp.symbol = symbol;
        std::memcpy(record.cp.name, name.c_str(), 2 * name.size());
        if (kind == UGDS_Object_e::Geocache) {
            const std::u16string code = u"GC" + std::u16string(1, static_cast<char16_t>(u'A' + codes_++));
            std::memcpy(record.kind.geocache.code, code.c_str(), 2 * code.size());
        }
        if (kind == UGDS_Object_e::MediaPoint) {
            // A media point's position is the tag in its file's name.
            UgdsMediaTag tag;
            tag.lon = record.cp.lon;
            tag.lat = record.cp.lat;
            char16_t text[kUgdsMediaTagChars + 1] = {};
            UgdsApi::MP_BuildName(tag, text);
            const std::u16string path = u"\\HDD\\Media\\" + name + text + u".jpg";
            record.cp.flags |= UgdsMediaType::kPicture << UgdsMediaType::kShift;
            std::memcpy(record.kind.mediaPath, path.c_str(), 2 * path.size());
        }
        UGDS& engine = *store_.Engine();
        EXPECT_EQ(engine.StartSession(), 1);
        if (kind == UGDS_Object_e::CustomPoi)
            record.location = PoiFile(engine) << 20;
        EXPECT_EQ(Point_IndexCPEverywhere(engine, &record, 1), 1) << std::string(name.begin(), name.end());
        EXPECT_EQ(engine.EndSession(), 1);
        return record.cp.id;
    }

    // One pass as the drawer runs it, over the view's area about 8 E 47 N.
    std::vector<Pulled> Pull(Layer& layer, int32_t zoomLevel, const double* area = nullptr)
    {
        static const double kArea[4] = {7.0, 48.0, 9.0, 46.0};
        std::vector<Pulled> records;
        const auto read = [&](const MapViewDrawer::ItemKindProtocol&, OverlayPart& part) {
            const auto& point = static_cast<const OverlayPartA&>(part);
            Pulled pulled{static_cast<uint32_t>(point.id), static_cast<uint32_t>(point.mapPoint[0]),
                          static_cast<uint32_t>(point.mapPoint[1]), std::nullopt, point.styles.levels};
            if (point.label != nullptr)
                pulled.label = std::u16string(point.label);
            records.push_back(pulled);
        };
        PullThroughDrawer(drawer(), layer, area != nullptr ? area : kArea, zoomLevel, read);
        return records;
    }
    static const Pulled* Find(const std::vector<Pulled>& records, uint32_t id)
    {
        for (const Pulled& record : records)
            if (record.id == id)
                return &record;
        return nullptr;
    }
    const cvnSkin::StyleRecord* const* UserStyle(int number) const
    {
        return userSkin_.Symbol(kPointSymbolCategory, number)->levels;
    }
    const cvnSkin::StyleRecord* const* StoreStyle(int number) const
    {
        return storeSkin_.Symbol(kPointSymbolCategory, number)->levels;
    }

    // A setting as the settings store hands it over.
    static void Deliver(Layer& layer, uint32_t id, int value)
    {
        DeliverTo(layer, id, cvnCSettingValue(int32_t{value}));
    }
    static void ShowNames(Layer& layer)
    {
        Deliver(layer, Layer::kShowWaypointsId, Layer::kWithNames);
        Deliver(layer, Layer::kShowGeocachesId, Layer::kWithNames);
    }

    std::string root_;
    UgdsApi store_;
    std::vector<cvnMdPointSymbol> table_;
    // The point symbols, and the store's skin of custom points of interest.
    CompiledSkin userSkin_{PointSkinRoot({kWaypointSymbol, kGeocacheSymbol, kMediaSymbol, kTrapSymbol, kFoundSymbol,
                                          kNotFoundSymbol, kMaintenanceSymbol})};
    CompiledSkin storeSkin_{PointSkinRoot({kPoiSymbol})};
    bool storeSkinShown_ = true;
    int codes_ = 0;
    uint32_t poiFile_ = 0;

    // The data file of the custom points, one the map shows; made inside the caller's session.
    uint32_t PoiFile(UGDS& engine)
    {
        if (poiFile_ != 0)
            return poiFile_;
        poiFile_ = engine.Strips().XmlSlotAlloc();
        const std::u16string path = u"\\HDD\\USR\\POI\\huts.kml";
        {
            UgdsXmlSlotAccess access(engine, poiFile_, true);
            EXPECT_TRUE(access.Ok());
            std::memset(access.Data(), 0, UgdsXmlSlotAccess::kSlotBytes);
            std::memcpy(access.Data() + UgdsXmlSlotAccess::kPathOffset, path.c_str(), 2 * path.size());
            access.MarkChanged();
        }
        EXPECT_EQ(store_.SetFileSelection(path.c_str()), 1);
        return poiFile_;
    }
};

TEST_F(WaypointLayerTest, WordsAreDividedByTheLevelsDivisorAndTheTransformCarriesThemBack)
{
    const uint32_t id = Add(UGDS_Object_e::Waypoint, 8.0, 47.0, u"Alpha", kWaypointSymbol);
    Layer layer(Sources());
    EXPECT_EQ(layer.Divisor(), 0) << "no pass yet";
    struct Case {
        int32_t level;
        int32_t divisor;
    } cases[] = {{0, 1}, {7, 1}, {8, 50}, {13, 200}, {15, 288}, {27, 1152}};
    const cvnMdStoreTransform whole = StoreUnitTransform();
    for (const Case& c : cases) {
        EXPECT_EQ(Layer::DivisorOf(c.level), c.divisor) << c.level;
        const std::vector<Pulled> records = Pull(layer, c.level);
        ASSERT_EQ(records.size(), 1u) << c.level;
        EXPECT_EQ(layer.Divisor(), c.divisor);
        EXPECT_EQ(records[0].id, id);
        EXPECT_EQ(records[0].x, StoreX(8.0) / static_cast<uint32_t>(c.divisor)) << c.level;
        EXPECT_EQ(records[0].y, StoreY(47.0) / static_cast<uint32_t>(c.divisor)) << c.level;
        const cvnMdStoreTransform t = layer.GetStoreTransform();
        EXPECT_EQ(t.scaleX, c.divisor * whole.scaleX) << c.level;
        EXPECT_EQ(t.scaleY, c.divisor * whole.scaleY) << c.level;
        EXPECT_EQ(t.offsetX, -180.0);
        EXPECT_EQ(t.offsetY, -90.0);
        // Back on the plane within one divided step.
        EXPECT_NEAR(records[0].x * t.scaleX + t.offsetX, 8.0, t.scaleX) << c.level;
        EXPECT_NEAR(records[0].y * t.scaleY + t.offsetY, -47.0, t.scaleY) << c.level;
    }
    // Levels outside the renderer's range keep a divisor the words can be divided by.
    EXPECT_EQ(Layer::DivisorOf(-3), 1);
    EXPECT_EQ(Layer::DivisorOf(1000000), 1152);

    // The drawer finds the point where the view shows 47 N 8 E at the divisors 1, 50 and 288.
    const ScreenPoint at = view().GeoToView(MapPoint{8.0, -47.0});
    for (const int32_t level : {3, 8, 15}) {
        symbols_.SetLevel(level);
        std::vector<int32_t> ids;
        EXPECT_NE(drawer().HitTestOverlayItem(&layer, at.x, at.y, 2, &ids), 0) << level;
        ASSERT_EQ(ids.size(), 1u) << level;
        EXPECT_EQ(static_cast<uint32_t>(ids[0]), id);
        EXPECT_EQ(layer.Divisor(), Layer::DivisorOf(level));
        ids.clear();
        EXPECT_EQ(drawer().HitTestOverlayItem(&layer, at.x + 20, at.y, 2, &ids), 0) << level;
        EXPECT_FALSE(layer.SearchOpen()) << "every pass ends its search";
    }
}

TEST_F(WaypointLayerTest, NamesAndStateSymbolsBelowLevel14ByTheSettings)
{
    const uint32_t waypoint = Add(UGDS_Object_e::Waypoint, 8.0, 47.0, u"Alpha", kWaypointSymbol);
    const uint32_t trap = Add(UGDS_Object_e::SpeedTrap, 8.1, 47.0, u"Trap", kTrapSymbol);
    const uint32_t poi = Add(UGDS_Object_e::CustomPoi, 8.2, 47.0, u"Hut", kPoiSymbol);
    const uint32_t child = Add(UGDS_Object_e::GeocacheChild, 8.3, 47.0, u"Parking", kWaypointSymbol);
    const uint32_t cache = Add(UGDS_Object_e::Geocache, 8.4, 47.0, u"Cache", kGeocacheSymbol, Layer::kStateNotFound);
    const uint32_t media = Add(UGDS_Object_e::MediaPoint, 8.5, 47.0, u"Lake", kMediaSymbol);
    Layer layer(Sources());
    const auto poiStyle = StoreStyle(kPoiSymbol);

    struct Case {
        const char* what;
        int waypoints, geocaches;
        int32_t level;
        bool waypointNames, geocacheNames, stateSymbol;
    } cases[] = {
        {"both names at level 13", 2, 2, 13, true, true, true},
        {"no names at level 14, nor the state", 2, 2, 14, false, false, false},
        {"waypoints without names", 1, 2, 13, false, true, true},
        {"geocaches without names keep the state symbol", 2, 0, 13, true, false, true},
        {"none at level 0", 0, 1, 0, false, false, true},
    };
    for (const Case& c : cases) {
        Deliver(layer, Layer::kShowWaypointsId, c.waypoints);
        Deliver(layer, Layer::kShowGeocachesId, c.geocaches);
        const std::vector<Pulled> records = Pull(layer, c.level);
        ASSERT_EQ(records.size(), 6u) << c.what;
        for (const uint32_t id : {waypoint, trap, poi, child}) {
            const Pulled* record = Find(records, id);
            ASSERT_NE(record, nullptr) << c.what;
            EXPECT_EQ(record->label.has_value(), c.waypointNames) << c.what << " " << std::hex << id;
        }
        EXPECT_EQ(Find(records, waypoint)->label.value_or(u""), c.waypointNames ? u"Alpha" : u"") << c.what;
        EXPECT_EQ(Find(records, poi)->style, poiStyle) << c.what;
        EXPECT_EQ(Find(records, trap)->style, UserStyle(kTrapSymbol)) << c.what;
        const Pulled* geocache = Find(records, cache);
        ASSERT_NE(geocache, nullptr);
        EXPECT_EQ(geocache->label.value_or(u"-"), c.geocacheNames ? u"Cache" : u"-") << c.what;
        EXPECT_EQ(geocache->style, UserStyle(c.stateSymbol ? kNotFoundSymbol : kGeocacheSymbol)) << c.what;
        const Pulled* picture = Find(records, media);
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->label.has_value()) << c.what << ": a media point has no name";
        EXPECT_EQ(picture->style, UserStyle(kMediaSymbol)) << c.what;
    }
}

TEST_F(WaypointLayerTest, AGeocacheShowsTheSymbolOfItsState)
{
    struct Case {
        const char* what;
        uint32_t state;
        uint16_t drawn;
    } cases[] = {
        {"found", Layer::kStateFound, kFoundSymbol},
        {"not found", Layer::kStateNotFound, kNotFoundSymbol},
        {"state 0x4000 keeps its own", 0x4000, kGeocacheSymbol},
        {"state 0x6000 keeps its own", 0x6000, kGeocacheSymbol},
        {"needs maintenance", Layer::kStateNeedsMaintenance, kMaintenanceSymbol},
    };
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < std::size(cases); ++i)
        ids.push_back(Add(UGDS_Object_e::Geocache, 8.0 + 0.01 * static_cast<double>(i), 47.0, u"Cache",
                          kGeocacheSymbol, cases[i].state));
    Layer layer(Sources());
    EXPECT_EQ(layer.FoundSymbol(), kFoundSymbol);
    EXPECT_EQ(layer.NotFoundSymbol(), kNotFoundSymbol);
    EXPECT_EQ(layer.NeedsMaintenanceSymbol(), kMaintenanceSymbol);
    const std::vector<Pulled> records = Pull(layer, 10);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Pulled* record = Find(records, ids[i]);
        ASSERT_NE(record, nullptr) << cases[i].what;
        EXPECT_EQ(record->style, UserStyle(cases[i].drawn)) << cases[i].what;
        EXPECT_FALSE(record->label.has_value()) << "names are off until SHOW_GEOCACHES is 2";
    }

    // A state symbol the skin has no style for, or a table without the state names: the
    // geocache's own symbol. The first entry of a name counts.
    table_ = {{"GEOCACHE", kGeocacheSymbol},
                      {"NOT_FOUND", kUnskinnedSymbol},
                      {"NOT_FOUND", kNotFoundSymbol},
                      {"NEEDS_MAINTENANCE", kMaintenanceSymbol}};
    Layer partial(Sources());
    EXPECT_EQ(partial.NotFoundSymbol(), kUnskinnedSymbol);
    EXPECT_EQ(partial.FoundSymbol(), 0);
    const std::vector<Pulled> again = Pull(partial, 10);
    EXPECT_EQ(Find(again, ids[0])->style, UserStyle(kGeocacheSymbol)) << "no FOUND entry";
    EXPECT_EQ(Find(again, ids[1])->style, UserStyle(kGeocacheSymbol)) << "NOT_FOUND without a style";
    EXPECT_EQ(Find(again, ids[4])->style, UserStyle(kMaintenanceSymbol));
}

TEST_F(WaypointLayerTest, ACustomPointIsDrawnOnlyWithAStyleOfTheStoresSkinLookedUpOncePerSymbol)
{
    const uint32_t bare = Add(UGDS_Object_e::CustomPoi, 8.0, 47.0, u"Bare", kBarePoiSymbol);
    const uint32_t hut = Add(UGDS_Object_e::CustomPoi, 8.1, 47.0, u"Hut", kPoiSymbol);
    const uint32_t hut2 = Add(UGDS_Object_e::CustomPoi, 8.2, 47.0, u"Hut 2", kPoiSymbol);
    const uint32_t waypoint = Add(UGDS_Object_e::Waypoint, 8.3, 47.0, u"Alpha", kPoiSymbol);

    // Before the store's skin is loaded no custom point is drawn, and nothing is kept.
    storeSkinShown_ = false;
    Layer layer(Sources());
    std::vector<Pulled> records = Pull(layer, 10);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, waypoint);
    EXPECT_EQ(records[0].style, nullptr) << "a waypoint's symbol comes from the user-data skin alone";
    EXPECT_EQ(layer.CachedCustomPoiStyles(), 0u);

    storeSkinShown_ = true;
    for (int pass = 0; pass < 3; ++pass) {
        records = Pull(layer, 10);
        ASSERT_EQ(records.size(), 3u) << pass;
        EXPECT_EQ(Find(records, bare), nullptr) << "a symbol the store's skin lacks: not drawn";
        ASSERT_NE(Find(records, hut), nullptr);
        ASSERT_NE(Find(records, hut2), nullptr);
        EXPECT_EQ(Find(records, hut)->style, StoreStyle(kPoiSymbol));
        EXPECT_EQ(Find(records, hut2)->style, StoreStyle(kPoiSymbol));
    }
    EXPECT_EQ(layer.CachedCustomPoiStyles(), 2u);
    EXPECT_EQ((storeSkin_.lookups[{kPointSymbolCategory, kPoiSymbol}]), 1);
    EXPECT_EQ((storeSkin_.lookups[{kPointSymbolCategory, kBarePoiSymbol}]), 1) << "a missing style is asked once";
    EXPECT_EQ(storeSkin_.lookups.size(), 2u) << "only custom points ask the store's skin";
}

TEST_F(WaypointLayerTest, SymbolsComeFromTheTablesAndTheUserDataSkin)
{
    const uint32_t plain = Add(UGDS_Object_e::Waypoint, 8.0, 47.0, u"Plain", kWaypointSymbol);
    const uint32_t beyond = Add(UGDS_Object_e::Waypoint, 8.1, 47.0, u"Beyond", 300);
    const uint32_t last = Add(UGDS_Object_e::Waypoint, 8.2, 47.0, u"Last", 0xFFFF);
    const uint32_t cache = Add(UGDS_Object_e::Geocache, 8.3, 47.0, u"Cache", kGeocacheSymbol, Layer::kStateFound);
    const uint32_t poi = Add(UGDS_Object_e::CustomPoi, 8.4, 47.0, u"Hut", kPoiSymbol);

    {
        Layer layer(Sources());
        EXPECT_EQ(layer.SymbolCount(), uint32_t{kUnskinnedSymbol} + 1);
        EXPECT_EQ(layer.SymbolStyle(kUnskinnedSymbol), nullptr);
        const std::vector<Pulled> records = Pull(layer, 10);
        ASSERT_EQ(records.size(), 5u);
        EXPECT_EQ(Find(records, plain)->style, UserStyle(kWaypointSymbol));
        EXPECT_EQ(Find(records, beyond)->style, nullptr) << "an index past the table";
        EXPECT_EQ(Find(records, cache)->style, UserStyle(kFoundSymbol));
    }
    {
        // The table's last index: 65536 symbols, counted without wrapping to none.
        CompiledSkin wide(PointSkinRoot({kWaypointSymbol, 0xFFFF}));
        ASSERT_TRUE(wide.compiled);
        const std::vector<cvnMdPointSymbol> table = {{"WAYPOINT", kWaypointSymbol}, {"LAST", 0xFFFF}};
        cvnMdWayPointSources sources = Sources();
        sources.pointSymbols = &table;
        sources.userDataSkin = &wide;
        Layer layer(sources);
        EXPECT_EQ(layer.SymbolCount(), 65536u);
        const std::vector<Pulled> records = Pull(layer, 10);
        EXPECT_EQ(Find(records, last)->style, wide.Symbol(kPointSymbolCategory, 0xFFFF)->levels);
        EXPECT_EQ(Find(records, plain)->style, wide.Symbol(kPointSymbolCategory, kWaypointSymbol)->levels);
    }
    {
        // Tables not loaded: every point with the renderer's default but custom points.
        cvnMdWayPointSources sources = Sources();
        sources.pointSymbols = nullptr;
        Layer layer(sources);
        EXPECT_EQ(layer.SymbolCount(), 0u);
        const std::vector<Pulled> records = Pull(layer, 10);
        ASSERT_EQ(records.size(), 5u);
        for (const Pulled& record : records)
            EXPECT_EQ(record.style, record.id == poi ? StoreStyle(kPoiSymbol) : nullptr);
    }
    {
        // Tables without the user-data skin: no styles and no state symbols.
        cvnMdWayPointSources sources = Sources();
        sources.userDataSkin = nullptr;
        Layer layer(sources);
        EXPECT_EQ(layer.SymbolCount(), uint32_t{kUnskinnedSymbol} + 1);
        EXPECT_EQ(layer.FoundSymbol(), 0);
        EXPECT_EQ(Find(Pull(layer, 10), cache)->style, nullptr);
    }
}

TEST_F(WaypointLayerTest, AMediaPointKeepsItsSymbolAndNeverANameOnAProductWithMedia)
{
    // Model kind 0 has media; the product's own kind comes back however the test ends.
    struct MediaProduct {
        MediaProduct() { ProductConfig::ResetForTest(0); }
        ~MediaProduct() { ProductConfig::ResetForTest(); }
    } product;
    ASSERT_TRUE(ProductConfig::HasMedia());
    const uint32_t media = Add(UGDS_Object_e::MediaPoint, 8.0, 47.0, u"Lake", kMediaSymbol);
    Layer layer(Sources());
    ShowNames(layer);
    for (const int32_t level : {5, 13, 20}) {
        const std::vector<Pulled> records = Pull(layer, level);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].id, media);
        EXPECT_FALSE(records[0].label.has_value()) << level;
        EXPECT_EQ(records[0].style, UserStyle(kMediaSymbol)) << level;
    }
}

TEST_F(WaypointLayerTest, EverySettingArrivalAsksForARedrawAndOnlyTwoChangeTheNames)
{
    Layer layer(Sources());
    QSignalSpy redraws(&layer, &Layer::UpdateRequested);
    EXPECT_FALSE(layer.ShowsWaypointNames());
    EXPECT_FALSE(layer.ShowsGeocacheNames());
    struct Case {
        const char* what;
        uint32_t id;
        int value;
        bool waypointNames, geocacheNames;
    } cases[] = {
        {"waypoints with names", Layer::kShowWaypointsId, 2, true, false},
        {"geocaches with names", Layer::kShowGeocachesId, 2, true, true},
        {"media points", Layer::kShowMediaPointsId, 2, true, true},
        {"the geocache filter", Layer::kShowGeocachesFilterId, 7, true, true},
        {"waypoints shown without names", Layer::kShowWaypointsId, 1, false, true},
        {"geocaches hidden", Layer::kShowGeocachesId, 0, false, false},
    };
    int expected = 0;
    for (const Case& c : cases) {
        Deliver(layer, c.id, c.value);
        EXPECT_EQ(redraws.count(), ++expected) << c.what;
        EXPECT_EQ(layer.ShowsWaypointNames(), c.waypointNames) << c.what;
        EXPECT_EQ(layer.ShowsGeocacheNames(), c.geocacheNames) << c.what;
    }
    layer.OnDataArrived(0x1B001116, 0);
    EXPECT_EQ(redraws.count(), expected) << "another item's arrival is not this layer's";
}

TEST_F(WaypointLayerTest, APassHoldsTheStoresSearchUntilItsEndAndEndsNoOtherSearch)
{
    Add(UGDS_Object_e::Waypoint, 8.0, 47.0, u"Alpha", kWaypointSymbol);
    auto searching = [this] { return (store_.Engine()->Flags() & UGDS::kFlagSearch) != 0; };
    const double area[4] = {7.0, 48.0, 9.0, 46.0};
    auto layer = std::make_unique<Layer>(Sources());
    EXPECT_EQ(layer->GetItemKind(), MapDrawKindItem::kPoint);
    EXPECT_EQ(layer->GetItemFormat(), MapDrawKindItem::kMapUnits);
    EXPECT_EQ(layer->GetPointDetail(), 1);

    for (const auto& [level, detail] : {std::pair{15, 0}, std::pair{16, 1}, std::pair{3, 0}}) {
        ASSERT_EQ(layer->Prepare(area, level, nullptr), 1);
        EXPECT_EQ(layer->GetPointDetail(), detail) << level;
        EXPECT_TRUE(searching());
        // A pass left open is ended by the next one, which starts afresh.
        ASSERT_EQ(layer->Prepare(area, level, nullptr), 1);
        OverlayPartA part;
        EXPECT_EQ(layer->Next(&part), 1);
        EXPECT_EQ(layer->Next(&part), 0);
        EXPECT_EQ(layer->Next(nullptr), 0);
        layer->Finish();
        EXPECT_FALSE(searching()) << level;
        EXPECT_FALSE(layer->SearchOpen());
    }

    // A view without points is a pass all the same, with no records.
    const double empty[4] = {-60.0, -40.0, -59.0, -41.0};
    ASSERT_EQ(layer->Prepare(empty, 10, nullptr), 1);
    OverlayPartA nothing;
    EXPECT_EQ(layer->Next(&nothing), 0);
    layer->Finish();

    // Its end and its destruction leave another kind's search alone.
    ASSERT_NE(store_.TRK_BeginSearchPassive(7.0, 48.0, 9.0, 46.0, 0, 0, 0, 0, 5000.0, true, 0, false), 0);
    ASSERT_TRUE(searching());
    layer->Finish();
    EXPECT_TRUE(searching()) << "the track search still runs";
    store_.TRK_EndSearchPassive();
    ASSERT_FALSE(searching());

    // Destroyed in a pass: the search ends with it.
    ASSERT_EQ(layer->Prepare(area, 10, nullptr), 1);
    layer.reset();
    EXPECT_FALSE(searching());

    // No store, or one that refuses: nothing to draw, nothing held.
    cvnMdWayPointSources none = Sources();
    none.store = nullptr;
    Layer storeless(none);
    EXPECT_EQ(storeless.Prepare(area, 10, nullptr), 0);
    OverlayPartA part;
    EXPECT_EQ(storeless.Next(&part), 0);
    UgdsApi closed;
    cvnMdWayPointSources refusing = Sources();
    refusing.store = &closed;
    ASSERT_EQ(closed.Create(), 1);
    Layer refused(refusing);
    EXPECT_EQ(refused.Prepare(area, 10, nullptr), 0) << "a store not initialised";
    EXPECT_EQ(closed.GetLastError(), UGDS_ERR_NOT_INITIALISED);
    EXPECT_FALSE(refused.SearchOpen());
}

TEST_F(WaypointLayerTest, TheProgramsLayerTakesTheStoreAndTablesTheUserDataManagerInstalled)
{
    const uint32_t id = Add(UGDS_Object_e::Waypoint, 8.0, 47.0, u"Alpha", kWaypointSymbol);
    class Link final : public IWaypointLayerLink {
    public:
        explicit Link(const std::vector<cvnMdPointSymbol>* table) : table_(table) {}
        const std::vector<cvnMdPointSymbol>* PointSymbols() override { return table_; }

    private:
        const std::vector<cvnMdPointSymbol>* table_;
    } link(&table_);
    SetWaypointLayerLink(&link);
    SetUserLayerStore(&store_);
    struct Uninstall {
        ~Uninstall()
        {
            SetWaypointLayerLink(nullptr);
            SetUserLayerStore(nullptr);
        }
    } uninstall;
    Layer layer;
    EXPECT_EQ(layer.SymbolCount(), uint32_t{kUnskinnedSymbol} + 1);
    const std::vector<Pulled> records = Pull(layer, 10);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, id);
    EXPECT_EQ(records[0].style, nullptr) << "no resource manager: no user-data skin";
}

TEST(WaypointLayerBus, MadeWithTheFourSettingsAndTheValuesTheStoreHolds)
{
    // The settings store holding the name settings.
    Bus bus;
    auto* store = new SettingsStore;
    store->Hold(Layer::kShowWaypointsId, cvnCSettingValue(int32_t{2}));
    store->Hold(Layer::kShowGeocachesId, cvnCSettingValue(int32_t{1}));
    store->Hold(Layer::kShowMediaPointsId, cvnCSettingValue(int32_t{1}));
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, store), 0);

    // No link installed: no store, no tables, no skins; nothing to draw.
    ASSERT_EQ(GetWaypointLayerLink(), nullptr);
    auto layer = std::make_unique<Layer>();
    EXPECT_TRUE(layer->ShowsWaypointNames()) << "the held values arrive as it subscribes";
    EXPECT_FALSE(layer->ShowsGeocacheNames());
    EXPECT_EQ(layer->SymbolCount(), 0u);
    const double area[4] = {7.0, 48.0, 9.0, 46.0};
    EXPECT_EQ(layer->Prepare(area, 10, nullptr), 0);

    // SHOW_GEOCACHES, SHOW_WAYPOINTS, SHOW_MEDIA_POINTS, SHOW_GEOCACHES_FILTER.
    ASSERT_EQ(layer->GetItemCount(), 4);
    const uint32_t expected[4] = {0x1B00111A, 0x1B001119, 0x1B001115, 0x1B00111B};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(dynamic_cast<SettingItem*>(layer->FindData(expected[i], i)), nullptr) << i;
        EXPECT_TRUE(layer->IsSubscribed(i)) << i;
    }
    EXPECT_NE(layer->qt_metacast("cvnMdWayPointUserData"), nullptr);
    EXPECT_GE(layer->metaObject()->indexOfSignal("UpdateRequested()"), 0) << "what the view connects";

    QSignalSpy redraws(layer.get(), &Layer::UpdateRequested);
    store->Hold(Layer::kShowGeocachesFilterId, cvnCSettingValue(int32_t{3}));
    store->Publish(Layer::kShowGeocachesFilterId);
    EXPECT_EQ(redraws.count(), 1);
    store->Hold(Layer::kShowGeocachesId, cvnCSettingValue(int32_t{2}));
    store->Publish(Layer::kShowGeocachesId);
    EXPECT_TRUE(layer->ShowsGeocacheNames());
    EXPECT_EQ(redraws.count(), 2);

    // Gone: the store's later values reach nobody.
    layer.reset();
    store->Publish(Layer::kShowGeocachesId);
}

}  // namespace
