// The drawing facade over a real map view: a session on the object map of the test records,
// opened by the engine through the map service opener, with the drawer, symbol set and layer
// items still recording doubles.
#include "CAttrFilterTable.h"
#include "CScaleTable.h"
#include "EnginePoolTest.h"
#include "EngineDoubles.h"
#include "CMarineDepthServices.h"
#include "CMarineTypeMap.h"
#include "EngSettings.h"
#include "MapDrawInterface.h"
#include "RecordsMapView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace engine_doubles;

namespace {

constexpr double kGroundFactor = 100000.0;   // scale units per degree: a pixel is scale / 1e5 degrees

// An attribute table whose fields have the given numbers of values.
class CountTable final : public ILayerAttrTable {
public:
    explicit CountTable(std::vector<uint32_t> counts) : m_counts(std::move(counts)) {}
    bool IsUsable() override { return true; }
    IDbCollation* KeyCollation() override { return nullptr; }
    uint32_t GetFieldCount() override { return static_cast<uint32_t>(m_counts.size()); }
    uint32_t GetSubFieldCount(uint32_t field) override { return field < m_counts.size() ? m_counts[field] : 0; }
    void GetFieldName(char* out, size_t, uint32_t, int32_t) override { out[0] = '\0'; }
    uint8_t GetFieldType(uint32_t) override { return 0; }
    uint8_t GetSubFieldType(uint32_t, uint32_t) override { return 0; }
    uint16_t GetFieldValueType(uint32_t, int32_t) override { return 0; }

private:
    std::vector<uint32_t> m_counts;
};

// Table 1 for every layer type.
class OneTable final : public ILayerAttrTables {
public:
    explicit OneTable(ILayerAttrTable* table) : m_table(table) {}
    uint32_t TableCount() override { return 2; }
    ILayerAttrTable* Table(uint32_t index) override { return index == 1 ? m_table : nullptr; }
    int32_t TableOfType(uint32_t) override { return 1; }

private:
    ILayerAttrTable* m_table;
};

class TypeList final : public ILayerTypeProvider {
public:
    int GetLayerTypes(void*, LayerTypeList* out) override
    {
        out->count = 1;
        out->types = &m_type;
        return 1;
    }

private:
    uint16_t m_type = 12;
};

class MapServiceViewTest : public cvnMapTesting::EnginePoolTest, protected cvnRenderTesting::RecordsMapView {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(BindRecords(&stateView_, kGroundFactor));
        ASSERT_TRUE(state_->IsReady());
    }
    void TearDown() override
    {
        facade_.reset();
        CloseView();
        CScaleTable::Destroy();
        EnginePoolTest::TearDown();
    }

    // A facade at (47 N, 8 E) on a 240 x 320 bitmap with its memory handed over.
    MapDrawInterface& Create(int32_t zoom = 10, EngineRect screen = {0, 0, 240, 320}, ILayerItems* items = nullptr,
                             uint32_t drawOptions = 0x030201u)
    {
        const PositionRecord position{47.0, 8.0, 0, 0x1234};
        facade_ = std::make_unique<MapDrawInterface>(0, screen, screen, nullptr, nullptr, &position, zoom, 0,
                                                     drawOptions, 1.0, 1.0, 0.5,
                                                     MapDrawParts{opener_.get(), &services_, items != nullptr ? items : &layerItems_});
        EXPECT_TRUE(facade_->HasEngine());
        int32_t needed = 0;
        EXPECT_FALSE(facade_->SetDrawMemory({nullptr, 0}, &needed));
        memory_.assign(static_cast<size_t>(needed), 0);
        EXPECT_TRUE(facade_->SetDrawMemory({memory_.data(), needed}, nullptr));
        return *facade_;
    }
    MapServiceViewPort& Port() { return *static_cast<MapServiceViewPort*>(facade_->Engine()->View()); }
    void Frame()
    {
        EnginePoint window;
        ASSERT_NE(facade_->Draw(&window, 1), nullptr);
    }
    EnginePoint ToScreen(double lon, double lat)
    {
        EnginePoint p;
        facade_->GeoToScreen(&p, lon, lat);
        return p;
    }
    void ToGeo(EnginePoint p, double* lon, double* lat)
    {
        double out[2];
        facade_->ScreenToGeo(out, p.x, p.y);
        *lon = out[0];
        *lat = out[1];
    }
    double DegreesPerPixel() const { return facade_->Engine()->Scale() / kGroundFactor; }

    cvnRenderTesting::StateView stateView_;
    FakeServices services_;
    FakeLayerItems layerItems_;
    std::vector<uint8_t> memory_;
    std::unique_ptr<MapDrawInterface> facade_;
};

TEST_F(MapServiceViewTest, CreatedOnTheSessionItDividesTheMemoryAndCentresTheView)
{
    MapDrawInterface& facade = Create();
    MapServiceViewPort& port = Port();
    EXPECT_EQ(std::strncmp(port.View().Session().ClientName(), "Map", 3), 0);
    EXPECT_EQ(port.Values().userPosition, 3.0);
    EXPECT_EQ(port.Values().screenSize, 60000.0);
    EXPECT_EQ(port.Values().dataFlag, 1);
    const EngDrawParams params = EngGetDrawParams();
    EXPECT_EQ(params.second, 20.0);
    EXPECT_EQ(params.flags[0], 1);
    EXPECT_EQ(params.flags[3], 3);

    EXPECT_EQ(memory_.size(), size_t{4} * 240 * 320 + 1048576);
    Bitmap16* bitmap = facade.GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(static_cast<void*>(bitmap), static_cast<void*>(memory_.data() + (16 - reinterpret_cast<uintptr_t>(memory_.data()) % 16) % 16));
    EXPECT_EQ(bitmap->width, 240);
    EXPECT_EQ(bitmap->height, 320);
    const IntRect box = port.View().GetViewBox();
    EXPECT_EQ(box.right, 240);
    EXPECT_EQ(box.bottom, 320);

    // The first frame builds the view about the position at the session's scale.
    Frame();
    EXPECT_NEAR(port.GetScale(), MapDrawEngine::kZoomScales[10], 1e-6);
    const EnginePoint centre = ToScreen(8.0, 47.0);
    EXPECT_NEAR(centre.x, 120, 1);
    EXPECT_NEAR(centre.y, 160, 1);
    // North is up: a point north of the centre lies above it.
    EXPECT_LT(ToScreen(8.0, 47.0 + 50 * DegreesPerPixel()).y, centre.y - 40);
}

// The facade's drawing parameters are what the marine chart handlers draw by: soundings,
// annotations and light sectors by the three option bytes, contours through the renderer's
// filter, depth areas by its limits (20 m and 10 m).
TEST_F(MapServiceViewTest, TheDrawingParametersReachTheMarineChartHandlers)
{
    MarineSetDepthServices(nullptr);
    CMarineDepthServices::Install();
    const auto big = [](std::initializer_list<int32_t> decimetres) {
        std::vector<uint8_t> bytes;
        for (const int32_t d : decimetres) {
            const auto u = static_cast<uint32_t>(d);
            bytes.insert(bytes.end(), {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
                                       static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)});
        }
        return bytes;
    };
    const auto record = [](uint8_t kind, const std::vector<uint8_t>& bytes) {
        MarineRecord r;
        r.kind = kind;
        r.payload = bytes.data();
        r.length = static_cast<uint32_t>(bytes.size());
        return r;
    };
    const std::vector<uint8_t> sounding = {0x40, 0x07};   // 7 m
    const std::vector<uint8_t> contour = big({150});
    struct Area {
        int32_t shallow, deep;
        int32_t drawn;
        int16_t areaClass;
    };
    const Area areas[] = {{50, 80, 1, 1}, {120, 180, 1, 2}, {250, 300, 0, 0}};
    struct Case {
        const char* what;
        uint32_t options;
        int sounding;
        int32_t annotations, lightSectors;
    };
    const Case cases[] = {
        {"no option byte", 0x000000u, 0, 0, 0},
        {"every option byte", 0x010101u, 1, 1, 1},
        {"the soundings' byte", 0x000001u, 1, 0, 0},
        {"the light sectors' byte", 0x010000u, 0, 0, 1},
    };
    for (const Case& c : cases) {
        Create(10, {0, 0, 240, 320}, nullptr, c.options);
        CDepthSpotHandler spot;
        EXPECT_EQ(spot.Decode(record(11, sounding)), c.sounding) << c.what;
        const MarineDepthSettings settings = MarineGetDepthSettings();
        EXPECT_EQ(settings.showAnnotations, c.annotations) << c.what;
        EXPECT_EQ(settings.showLightSectors, c.lightSectors) << c.what;

        CDepthLineHandler line;
        ASSERT_EQ(line.Decode(record(13, contour)), 1) << c.what;
        EXPECT_EQ(line.drawn, 1) << c.what;
        for (const Area& a : areas) {
            CDepthAreaHandler area;
            const std::vector<uint8_t> bytes = big({a.shallow, a.deep});
            ASSERT_EQ(area.Decode(record(12, bytes)), 1) << c.what;
            EXPECT_EQ(area.drawn, a.drawn) << c.what << " " << a.shallow;
            if (a.drawn != 0) {
                EXPECT_EQ(area.areaClass, a.areaClass) << c.what << " " << a.shallow;
            }
        }
    }
    MarineSetDepthServices(nullptr);
    MarineSetDepthSettings(MarineDepthSettings{});
}

TEST_F(MapServiceViewTest, ZoomLevelsAndScalesReachTheSession)
{
    struct Case {
        int32_t created;
        int32_t level;
    } starts[] = {{2, 4}, {30, 27}, {12, 12}};
    for (const Case& c : starts) {
        SCOPED_TRACE(c.created);
        Create(c.created);
        Frame();
        EXPECT_EQ(facade_->GetZoomLevel(), c.level);
        EXPECT_NEAR(Port().GetScale() / MapDrawEngine::kZoomScales[static_cast<size_t>(c.level)], 1.0, 1e-9);
    }
    Create(10);
    struct Step {
        bool level;       // SetZoomLevel, else SetScale
        double value;
        int32_t zoomLevel;
        double scale;
    } steps[] = {
        {true, 3, 10, 793.6992},   {true, 28, 10, 793.6992},   {true, 20, 20, 63495.936},
        {false, 30.0, 20, 63495.936}, {false, 3174796.9, 20, 63495.936}, {false, 50000.0, 20, 50000.0},
        {true, 5, 5, 60.96},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        if (s.level)
            facade_->SetZoomLevel(static_cast<int32_t>(s.value));
        else
            facade_->SetScale(s.value);
        Frame();
        EXPECT_EQ(facade_->GetZoomLevel(), s.zoomLevel);
        EXPECT_NEAR(Port().GetScale() / s.scale, 1.0, 1e-9);
        const EnginePoint centre = ToScreen(8.0, 47.0);
        EXPECT_NEAR(centre.x, 120, 1);
        EXPECT_NEAR(centre.y, 160, 1);
    }
}

TEST_F(MapServiceViewTest, FitBoxShowsTheBoxAtTheFirstLevelAboveItsScale)
{
    Create(10);
    EXPECT_EQ(facade_->FitBox(8.0, 8.4, 47.2, 47.5), 0);
    EXPECT_TRUE(facade_->IsPanned());
    Frame();
    const int32_t level = facade_->GetZoomLevel();
    ASSERT_GT(level, MapDrawEngine::minZoomLevel);
    // The level's scale shows the box; the one below is no coarser than the fit (5% margins).
    for (const auto& corner : {std::pair{8.0, 47.2}, std::pair{8.4, 47.5}}) {
        const EnginePoint p = ToScreen(corner.first, corner.second);
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 240);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 320);
    }
    EXPECT_GT(0.4 / (MapDrawEngine::kZoomScales[static_cast<size_t>(level - 1)] / kGroundFactor), 240.0 * 0.9);
    const EnginePoint middle = ToScreen(8.2, 47.35);
    EXPECT_NEAR(middle.x, 120, 1);
    EXPECT_NEAR(middle.y, 160, 1);

    // A whole-world box takes the first level above its scale; one wider than the largest
    // scale shows selects level 27.
    facade_->FitBox(-170.0, 170.0, -80.0, 80.0);
    EXPECT_EQ(facade_->GetZoomLevel(), 22);
    facade_->FitBox(-4000.0, 4000.0, -80.0, 80.0);
    EXPECT_EQ(facade_->GetZoomLevel(), MapDrawEngine::kMaxZoomLevel);
}

TEST_F(MapServiceViewTest, SetCenterPutsTheFollowedPositionAtTheAnchor)
{
    Create(10);
    Frame();
    const double step = DegreesPerPixel();
    EXPECT_EQ(facade_->SetCenter(47.0 + 100 * step, 8.0 + 100 * step, 0), 1);
    Frame();
    EnginePoint p = ToScreen(8.0 + 100 * step, 47.0 + 100 * step);
    EXPECT_NEAR(p.x, 120, 1);
    EXPECT_NEAR(p.y, 160, 1);

    facade_->SetAnchor(60, 80);
    Frame();
    p = ToScreen(8.0 + 100 * step, 47.0 + 100 * step);
    EXPECT_NEAR(p.x, 60, 1);
    EXPECT_NEAR(p.y, 80, 1);

    EXPECT_EQ(facade_->SetCenter(0.0, 180.0, 0), 0);
    EXPECT_EQ(facade_->SetCenter(-180.0, 0.0, 0), 0);
}

TEST_F(MapServiceViewTest, KeysAndDragsMoveTheSessionsView)
{
    Create(10);
    Frame();
    // Three key steps east: 3, 3 and 6 pixels. The point under the moved window's centre
    // becomes the view's centre.
    for (int i = 0; i < 3; ++i)
        facade_->PanStep(6, 0, 0);
    EXPECT_EQ(facade_->Engine()->Window().x, 12);
    double lon = 0.0, lat = 0.0;
    ToGeo({132, 160}, &lon, &lat);
    Frame();
    EXPECT_EQ(facade_->Engine()->Window().x, 0);
    EnginePoint p = ToScreen(lon, lat);
    EXPECT_NEAR(p.x, 120, 1);
    EXPECT_NEAR(p.y, 160, 1);
    EXPECT_GT(lon, 8.0);

    // A drag carries the point under the finger along with it.
    ToGeo({100, 100}, &lon, &lat);
    facade_->OnPointerEvent(0, 100, 100);
    facade_->OnPointerEvent(2, 130, 90);
    facade_->OnPointerEvent(1, 130, 90);
    Frame();
    p = ToScreen(lon, lat);
    EXPECT_NEAR(p.x, 130, 1);
    EXPECT_NEAR(p.y, 90, 1);
}

TEST_F(MapServiceViewTest, PositionsConvertBothWaysFlatAndTilted)
{
    Create(8);
    Frame();
    for (const int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        facade_->SetDisplayMode(mode);
        Frame();
        EXPECT_EQ(facade_->Engine()->DisplayMode(), mode);
        const double step = DegreesPerPixel();
        const EnginePoint points[] = {{120, 160}, {10, 300}, {230, 200}, {60, 250}};
        for (const EnginePoint& s : points) {
            double lon = 0.0, lat = 0.0;
            ToGeo(s, &lon, &lat);
            const EnginePoint back = ToScreen(lon, lat);
            EXPECT_NEAR(back.x, s.x, 2) << s.x << "," << s.y;
            EXPECT_NEAR(back.y, s.y, 2) << s.x << "," << s.y;
            // Flat, the plane point moves by the scale's degrees per pixel.
            if (mode == 0) {
                EXPECT_NEAR(lon - 8.0, (s.x - 120) * step, 2 * step);
                EXPECT_NEAR(47.0 - lat, (s.y - 160) * step, 2 * step);
            }
        }
    }
}

TEST_F(MapServiceViewTest, ElevationUnitsFollowTheUnitSystem)
{
    Create(10);
    int32_t before = 0;
    EngGetSetting(kEngSettingElevationUnit, &before);
    // The engine's 1 (metres, even unit systems) is the map engine's 2; its 2 (feet) the 1.
    struct Case {
        int32_t system;
        int32_t given;
        int32_t setting;   // 2 metres, 1 feet
    } cases[] = {{0, 0, 2}, {1, 0, 1}, {2, 0, 2}, {3, 0, 1}, {1, 1, 2}, {0, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system * 10 + c.given);
        facade_->SetUnits(c.system, c.given);
        int32_t setting = 0;
        EngGetSetting(kEngSettingElevationUnit, &setting);
        EXPECT_EQ(setting, c.setting);
    }
    EngSetSetting(kEngSettingElevationUnit, &before);
    // No elevation data: nothing under any point.
    EXPECT_EQ(facade_->GetElevationAt(120, 160), MapDrawEngine::kNoElevation);
    EXPECT_EQ(facade_->PickObjectAt(120, 160, 5), 0);
}

// Layer items are the view's attribute fields and their values, switched in the view
// session's attribute filter: with ids, one item and one of its sub-items; without, all.
TEST_F(MapServiceViewTest, LayerItemsSwitchTheViewSessionsAttributeFilter)
{
    const uint16_t counts[3] = {2, 0, 4};
    const AttrRecordTable records{counts, 3};
    const AttrRecordTable* tables[2] = {nullptr, &records};
    const AttrLayerTable layers{tables, 2};
    ASSERT_EQ(CAttrFilterTable::Build(*state_->filter, &layers), 1);
    CountTable table({2, 0, 4});
    OneTable attrTables(&table);
    MapViewSources sources;
    sources.attrTables = &attrTables;
    opener_ = std::make_unique<MapServiceOpener>(set_, sources);
    MapServiceLayerItems items;
    Create(10, {0, 0, 240, 320}, &items);
    items.SetEngine(facade_->Engine());
    TypeList object;
    CLayerRef& ref = Port().View().GetLayerAccess().GetLayerRef();

    const int32_t ids[1] = {3 | (2 << 16)};   // item 3, its sub-item 2
    facade_->ShowObjectItems(ids, 1, &object, 0);
    ASSERT_TRUE(ref.IsBound());
    EXPECT_FALSE(ref.IsFieldEnabled(0));
    EXPECT_FALSE(ref.IsValueEnabled(0, 1));
    EXPECT_TRUE(ref.IsFieldEnabled(2));
    EXPECT_TRUE(ref.IsValueEnabled(2, 1));
    EXPECT_FALSE(ref.IsValueEnabled(2, 0));
    EXPECT_FALSE(ref.IsValueEnabled(2, 3));

    facade_->ShowObjectItems(nullptr, 0, &object, 0);
    for (uint32_t field = 0; field < 3; ++field) {
        EXPECT_TRUE(ref.IsFieldEnabled(field)) << field;
        for (uint32_t value = 0; value < counts[field]; ++value)
            EXPECT_TRUE(ref.IsValueEnabled(field, value)) << field << "." << value;
    }
    // No object binds nothing and switches nothing.
    facade_->ShowObjectItems(ids, 1, nullptr, 0);
    EXPECT_TRUE(ref.IsFieldEnabled(0));
}

}  // namespace
